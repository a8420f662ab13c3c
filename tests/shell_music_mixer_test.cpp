// The game's loop-point readers in the kit's sound loader, heard through the
// mixer, and the track sets on real files.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "shell/music.h"
#include "tests/support/audio_fixtures.h"

namespace {

using namespace audio_fixtures;

using Track = OggTrack;

// Returns a stereo Ogg track of the given frame count whose comment list holds the given strings;
// the tests use its image as the file's bytes and its frames as the stream's end.
Track make_track(int frames, const std::vector<std::string>& comments) { return make_stereo_track(frames, comments); }

// Forwards to the fixture's mixer check with the expected loop region. The last argument is passed
// through as the frame count of the check, so the longer regions are given more frames.
void expect_loop(const Track& t, int64_t start, int64_t end, int frames) { expect_mixer_loop(t, start, end, frames); }

// Loads tracks from temporary files with the game's loop-point readers hooked into the kit's
// loader, and starts each one looping.
class MusicLoops : public ::testing::Test {
protected:
    // The readers are installed before any load, so every kit_load_sound in these tests goes
    // through them.
    void SetUp() override { install_loop_point_readers(); }
    // Deleting all sounds and clearing the hooks leaves later tests with a loader that has no
    // readers and holds no sounds.
    void TearDown() override {
        kit_delete_all_sounds(0);
        kit_set_sound_hooks(nullptr);
    }
    // Writes the track's bytes under the given name, loads that file and plays the sound looping.
    // A handle that is not positive is reported with the name, but the play call still runs.
    KitHandle load_and_loop(const std::string& name, const Track& t) {
        const KitHandle h = kit_load_sound(write_temp_file(name, t.image).c_str(), 3, -1);
        EXPECT_GT(h, 0) << name;
        kit_play_sound(h, KIT_PLAY_LOOP, 1);
        return h;
    }
};

// Each case gives the comments and the region they must produce. LOOPLENGTH alone starts at 0.
// LOOPSTART alone runs to the stream's end. Both together end at start plus length, so 4000 + 3000
// = 7000. A length past the stream is cut to its end, 12000. A start too large for 64 bits, or one
// past the 12000 frames, gives no region at all.
TEST_F(MusicLoops, CommentsSetTheRegion) {
    struct Case {
        const char* name;
        std::vector<std::string> comments;
        int64_t start, end;  // end -1: the stream's end
    } cases[] = {
        {"length_only.ogg", {"LOOPLENGTH=1000"}, 0, 1000},
        {"start_only.ogg", {"LOOPSTART=500"}, 500, -1},
        {"both.ogg", {"LOOPSTART=4000", "LOOPLENGTH=3000"}, 4000, 7000},
        {"too_long.ogg", {"LOOPSTART=6000", "LOOPLENGTH=9223372036854775807"}, 6000, -1},
        {"overflow.ogg", {"LOOPSTART=99999999999999999999"}, 0, -1},  // no region: the whole tune
        {"beyond.ogg", {"LOOPSTART=99999999999"}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses 12000 frames, so the stream's end that -1 stands for is 12000.
        const Track t = make_track(12000, c.comments);
        const KitHandle h = load_and_loop(c.name, t);
        // The -1 marker is swapped for the track's real frame count before the check.
        expect_loop(t, c.start, c.end < 0 ? t.frames : c.end, 30000);
        // The handle is freed before the next case loads its own file.
        kit_delete_handle(h, 0);
    }
}

// Each loop file is named after its track's stem with "_loop.txt" added, so it sits beside that
// track's .ogg in the temporary folder. It uses LOOPEND, not LOOPLENGTH, and CRLF line ends.
TEST_F(MusicLoops, LoopFileWinsOverTheComments) {
    const Track t = make_track(12000, {"LOOPSTART=1000", "LOOPLENGTH=2000"});
    write_temp_text("wins_loop.txt", "LOOPSTART=5000\r\nLOOPEND=6000\r\n");
    KitHandle h = load_and_loop("wins.ogg", t);
    // The region is 5000 to 6000 from the file, not 1000 to 1000 + 2000 from the comments.
    expect_loop(t, 5000, 6000, 9000);
    kit_delete_handle(h, 0);

    // A loop file the game rejects (start not below end) leaves the comments.
    write_temp_text("rejected_loop.txt", "LOOPSTART=100\r\nLOOPEND=50\r\n");
    h = load_and_loop("rejected.ogg", t);
    // The comments' region applies again: start 1000, end 1000 + 2000 = 3000.
    expect_loop(t, 1000, 3000, 9000);
    kit_delete_handle(h, 0);

    // A loop file past the stream's end is clamped by the loader.
    write_temp_text("far_loop.txt", "\xEF\xBB\xBFLOOPSTART=11000\r\nLOOPLENGTH=2000000\r\n");
    // The text starts with a UTF-8 byte-order mark, and LOOPSTART must still be read past it.
    h = load_and_loop("far.ogg", t);
    // The end 11000 + 2000000 lies far past the 12000 frames, so it is clamped to t.frames. This
    // sound is left for TearDown's delete-all.
    expect_loop(t, 11000, t.frames, 20000);
}

// Writes five tiny tracks under dat/music in the temporary folder and makes that folder the
// working directory, so the set table's relative paths find them.
class MusicSetsOnFiles : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        const std::filesystem::path dir = temp_dir();
        // Only these five tunes exist on disk. Sets 2 and 8, the sets used below, draw their
        // tracks from them.
        for (const char* name : {"gameover", "endgame", "stage2", "boss", "clear"}) {
            write_temp_file(std::string("dat/music/") + name + ".ogg", make_track(4000, {}).image);
        }
        std::filesystem::current_path(dir);
        install_loop_point_readers();
        // Unloading any set first means every test starts with nothing loaded.
        select_bgm_set(-1);
    }
    void TearDown() override {
        select_bgm_set(-1);
        kit_delete_all_sounds(0);
        kit_set_sound_hooks(nullptr);
        // The old working directory comes back only after the sounds are released and the hooks
        // cleared.
        std::filesystem::current_path(old_);
    }
    std::filesystem::path old_;
};

// Set 8 loads exactly two sounds. Its empty slots keep the handle -1.
TEST_F(MusicSetsOnFiles, SetEightHasTwoTunesAndNothingInSlotsTwoAndThree) {
    const int before = kit_test_live_sounds();
    select_bgm_set(8);
    EXPECT_GT(bgm_handles[0], 0);
    EXPECT_GT(bgm_handles[1], 0);
    EXPECT_EQ(bgm_handles[2], -1);
    EXPECT_EQ(bgm_handles[3], -1);
    EXPECT_EQ(kit_test_live_sounds(), before + 2);
    // Starting an empty slot plays nothing, and it leaves slots 0 and 1 silent.
    start_bgm_slot(2);
    EXPECT_EQ(kit_sound_playing(bgm_handles[0]), 0);
    EXPECT_EQ(kit_sound_playing(bgm_handles[1]), 0);
    start_bgm_slot(1);
    EXPECT_EQ(kit_sound_playing(bgm_handles[1]), 1);
}

// Set 2 loads three tunes. Selecting it again must keep the same handle and the current slot, and
// leave it playing.
TEST_F(MusicSetsOnFiles, SameSetKeepsPlayingAndAnotherSetStopsAndReleases) {
    const int before = kit_test_live_sounds();
    select_bgm_set(2);
    EXPECT_EQ(kit_test_live_sounds(), before + 3);
    start_bgm_slot(0);
    const KitHandle stage_tune = bgm_handles[0];
    // The mix buffer holds 100 stereo frames as interleaved floats, two per frame. The mix runs
    // the tune before the set is selected again.
    std::vector<float> out(2 * 100);
    kit_test_mix(out.data(), 100);
    select_bgm_set(2);
    EXPECT_EQ(bgm_handles[0], stage_tune);
    EXPECT_EQ(bgm_current, 0);
    EXPECT_EQ(kit_sound_playing(stage_tune), 1);

    // Switching slots stops the current one.
    start_bgm_slot(1);
    EXPECT_EQ(kit_sound_playing(stage_tune), 0);
    EXPECT_EQ(kit_sound_playing(bgm_handles[1]), 1);

    // Moving to set 8 stops and frees set 2's three sounds and loads set 8's two. The live count
    // is then before + 2 and no slot is current.
    select_bgm_set(8);
    EXPECT_EQ(kit_sound_playing(stage_tune), 0);
    EXPECT_EQ(kit_test_live_sounds(), before + 2);
    EXPECT_EQ(bgm_current, -1);
}

}  // namespace
