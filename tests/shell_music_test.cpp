// Track sets and slot switching.
#include <string>

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "shell/music.h"

namespace {

// Starts and ends every test with no set loaded and no current slot. No music files are written
// here, so only the table and the set and slot state are checked.
class MusicSets : public ::testing::Test {
protected:
    void SetUp() override {
        select_bgm_set(-1);  // nothing loaded
        bgm_current = -1;
    }
    void TearDown() override { select_bgm_set(-1); }
};

// bgm_track(set, slot) gives a path and play type. Set 0 is the opening. Sets 1 to 6 give the
// stage tune, the boss tune (boss2 for set 6) and the clear tune. Sets 7, 9 and 10 give the demo,
// second demo and ending. A set outside 0 to 10, or slot 3, gives a null path.
TEST_F(MusicSets, TableGivesTheTracksOfEachSet) {
    EXPECT_STREQ(bgm_track(0, 0).path, "dat/music/opening.ogg");
    EXPECT_EQ(bgm_track(0, 0).play_type, KIT_PLAY_BACKGROUND);
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(std::string(bgm_track(s, 0).path), "dat/music/stage" + std::to_string(s) + ".ogg");
        EXPECT_EQ(bgm_track(s, 0).play_type, KIT_PLAY_LOOP);
        EXPECT_STREQ(bgm_track(s, 1).path, s == 6 ? "dat/music/boss2.ogg" : "dat/music/boss.ogg");
        EXPECT_EQ(bgm_track(s, 1).play_type, KIT_PLAY_LOOP);
        EXPECT_STREQ(bgm_track(s, 2).path, "dat/music/clear.ogg");
        EXPECT_EQ(bgm_track(s, 2).play_type, KIT_PLAY_BACKGROUND);
    }
    EXPECT_STREQ(bgm_track(7, 0).path, "dat/music/demo.ogg");
    EXPECT_STREQ(bgm_track(8, 1).path, "dat/music/endgame.ogg");
    EXPECT_EQ(bgm_track(8, 2).path, nullptr);
    EXPECT_STREQ(bgm_track(9, 0).path, "dat/music/demo2.ogg");
    EXPECT_EQ(bgm_track(9, 0).play_type, KIT_PLAY_LOOP);
    EXPECT_STREQ(bgm_track(10, 0).path, "dat/music/ending.ogg");
    EXPECT_EQ(bgm_track(10, 0).play_type, KIT_PLAY_BACKGROUND);
    EXPECT_EQ(bgm_track(11, 0).path, nullptr);
    EXPECT_EQ(bgm_track(-1, 0).path, nullptr);
    EXPECT_EQ(bgm_track(3, 3).path, nullptr);
}

TEST_F(MusicSets, SelectingTheLoadedSetDoesNothing) {
    select_bgm_set(3);
    EXPECT_EQ(bgm_set, 3);
    EXPECT_EQ(bgm_current, -1);
    // Set 3's slot 0 is its stage tune, which the table marks KIT_PLAY_LOOP.
    EXPECT_EQ(bgm_play_type[0], KIT_PLAY_LOOP);
    bgm_current = 1;  // as if the boss tune were playing
    select_bgm_set(3);
    EXPECT_EQ(bgm_current, 1);
    // A different set resets the current slot to -1 and records the new set number.
    select_bgm_set(4);
    EXPECT_EQ(bgm_current, -1);
    EXPECT_EQ(bgm_set, 4);
}

// Set 8's two tunes both play as background, and its slots 2 and 3 hold no handle.
TEST_F(MusicSets, SetEightLeavesSlotsTwoAndThreeEmpty) {
    select_bgm_set(1);
    select_bgm_set(8);
    EXPECT_EQ(bgm_set, 8);
    EXPECT_EQ(bgm_play_type[0], KIT_PLAY_BACKGROUND);
    EXPECT_EQ(bgm_play_type[1], KIT_PLAY_BACKGROUND);
    EXPECT_EQ(bgm_handles[2], -1);
    EXPECT_EQ(bgm_handles[3], -1);
    // Starting the empty slot still makes it current, though nothing can play there.
    start_bgm_slot(2);
    EXPECT_EQ(bgm_current, 2);
    EXPECT_EQ(kit_sound_playing(bgm_handles[2]), 0);
}

// An out-of-range set number is still stored in bgm_set. It leaves every slot at -1 and no slot
// current, so the tunes of set 2 are gone too.
TEST_F(MusicSets, OutOfRangeSetLoadsNothing) {
    select_bgm_set(2);
    for (short s : {short(11), short(-2), short(100)}) {
        select_bgm_set(s);
        EXPECT_EQ(bgm_set, s);
        EXPECT_EQ(bgm_current, -1);
        for (int i = 0; i < BGM_SLOTS; ++i) EXPECT_EQ(bgm_handles[i], -1) << s;
    }
}

TEST_F(MusicSets, StartingASlotMakesItCurrent) {
    select_bgm_set(5);
    start_bgm_slot(0);
    EXPECT_EQ(bgm_current, 0);
    start_bgm_slot(1);
    EXPECT_EQ(bgm_current, 1);
    stop_current_bgm();
    EXPECT_EQ(bgm_current, 1);  // stopping keeps the slot named; callers clear it
}

}  // namespace
