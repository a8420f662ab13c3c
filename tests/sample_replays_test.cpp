// The sample replays of the attract demo, played through the game's own
// state machine from their files: each one found by the search player must
// clear all six stages on its difficulty and reach the end screen. This is
// the run that breaks when a change makes a stage unwinnable or a replay
// play differently.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/game_state.h"
#include "tools/replay/replay_runner.h"

namespace {

namespace fs = std::filesystem;

const char* const kTitles[4] = {"EASY", "NORMAL", "HARD", "SUPER HARD"};

const std::string kData = VELKARIS_BINARY_DIR "/run/dat";

std::string run_file(int difficulty) {
    return VELKARIS_SOURCE_DIR "/tools/datagen/runs/mihon" + std::to_string(difficulty) + ".txt";
}

std::string how_to_mend(int difficulty) {
    return "\nA change to the game logic or the maps has made this sample run fail. Find the sample runs again "
           "and commit the new run files (README, \"Sample replays\"):\n"
           "  cmake --build build --target velkaris-search velkaris_data && bash tools/search/find-sample-runs.sh\n"
           "(the options that found mihon" +
           std::to_string(difficulty) + " are on the \"Found with:\" line of tools/datagen/runs/mihon" +
           std::to_string(difficulty) + ".txt)";
}

class SampleReplay : public testing::TestWithParam<int> {};

TEST_P(SampleReplay, ClearsEveryStageAndReachesTheEnd) {
    const int d = GetParam();
    if (!fs::exists(run_file(d))) GTEST_SKIP() << "no sample run for " << kTitles[d] << " (the generator's fixed pattern)";

    ReplayRunConfig config;
    config.difficulty = d;
    config.data_dir = kData;
    config.replay_path = kData + "/mihon" + std::to_string(d) + ".rpy";
    ReplayRun run;
    std::string error;
    ASSERT_TRUE(run.start(config, &error)) << error;
    bool reached_end = false;
    int last_stage = 0;
    while (run.step()) {
        if (game_state == STATE_PLAY) last_stage = current_stage;
        if (game_state == STATE_GAME_END) reached_end = true;
    }
    const int cleared = run.stages_cleared();
    const long frames = run.play_frames();
    const int final_score = score;
    run.finish();

    EXPECT_TRUE(run.error().empty()) << run.error();
    EXPECT_EQ(cleared, LAST_STAGE) << "mihon" << d << ".rpy (" << kTitles[d] << ") cleared " << cleared
                                   << " stages and stopped in stage " << last_stage << " after " << frames
                                   << " play frames" << how_to_mend(d);
    EXPECT_TRUE(reached_end) << "mihon" << d << ".rpy (" << kTitles[d] << ") never reached the end screen";
    // The figures of the run, for the log.
    std::printf("mihon%d.rpy (%s): %d stages, %ld play frames, score %d\n", d, kTitles[d], cleared, frames, final_score);
}

std::string difficulty_name(const testing::TestParamInfo<int>& info) {
    static const char* const names[4] = {"Easy", "Normal", "Hard", "SuperHard"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Difficulties, SampleReplay, testing::Values(0, 1, 2, 3), difficulty_name);

}  // namespace
