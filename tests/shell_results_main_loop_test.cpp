// The result and end screens run by the main loop: a practice clear through
// GAME END back to the opening, and the back-to-title key leaving them with
// their pictures released.
#include <gtest/gtest.h>

#include "tests/shell_results_test_util.h"

namespace {

using namespace results_test;

constexpr int KEY_R = 19;

class ResultsInLoop : public shell_test::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        reset_run();
        key_assign[BUTTON_BACK_TO_TITLE] = KEY_R;
    }
    void TearDown() override {
        free_replay_file_list();
        LoopTest::TearDown();
    }
};

TEST_F(ResultsInLoop, PracticeClearEndsWithGameEndAndTheOpening) {
    run_mode = RUN_PRACTICE;
    current_stage = 4;
    game_state = STATE_STAGE_CLEAR;
    int frames = 0;
    while (game_state == STATE_STAGE_CLEAR && frames < 1000) {
        ASSERT_TRUE(frame());
        ++frames;
    }
    EXPECT_EQ(frames, 241);
    EXPECT_EQ(game_state, STATE_GAME_END);
    EXPECT_EQ(result_picture_loaded, 0);
    frames = 0;
    while (game_state == STATE_GAME_END && frames < 1000) {
        ASSERT_TRUE(frame());
        ++frames;
    }
    EXPECT_EQ(frames, 121);
    EXPECT_EQ(game_state, STATE_OPENING_LOAD);
    EXPECT_EQ(game_over_loaded, 0);
}

// The rank rises in the stage result's first drawn frame as the main loop
// runs it (replays rely on that drawing's side effect), once.
TEST_F(ResultsInLoop, TheStageResultRaisesTheRankInTheLoop) {
    run_mode = RUN_GAME;
    demo_playback = 0;
    difficulty = 2;
    rank = 0;
    current_stage = 2;
    time_left = 3000;  // 50 s left
    const short lives[WEAPON_COUNT] = {100, 50, 50, 0, 0};
    for (int w = 0; w < WEAPON_COUNT; ++w) {
        weapon_enabled[w] = w < 3;
        weapon_life[w] = lives[w];
        weapon_life_max[w] = lives[w];
        weapon_power[w] = 0;
    }
    game_state = STATE_STAGE_CLEAR;
    state_frame = 0;
    // (50 - 30) x 2 / 24 = 1 for the time, 6 x 2 = 12 for a full life, no
    // power bonus: 13 x 3 / 5 = 7.
    for (int f = 0; f < 3; ++f) {
        ASSERT_TRUE(frame());
        ASSERT_EQ(game_state, STATE_STAGE_CLEAR);
        EXPECT_EQ(rank, 7) << f;
    }
}

TEST_F(ResultsInLoop, BackToTitleLeavesTheScreensWithNothingLoaded) {
    for (int state : {STATE_STAGE_CLEAR, STATE_GAME_OVER, STATE_GAME_CLEAR, STATE_GAME_END}) {
        in.release_all();
        ASSERT_TRUE(frame());  // the key is up again
        unload_title_resources();  // as the run start does
        game_state = state;
        state_frame = 0;
        ASSERT_TRUE(frame());
        ASSERT_EQ(game_state, state);
        in.key(KEY_R, true);
        ASSERT_TRUE(frame());
        EXPECT_EQ(game_state, STATE_TITLE_RESET) << state;
        EXPECT_EQ(result_picture_loaded, 0) << state;
        EXPECT_EQ(game_over_loaded, 0) << state;
        EXPECT_EQ(screen_picture, 0) << state;
    }
}

}  // namespace
