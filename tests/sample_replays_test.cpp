// The sample replays of the attract demo, played through the game's own
// state machine from their files: each one found by the search player must
// clear all six stages on its difficulty and reach the end screen, and give
// the stage milestones kept beside its run file (clear frame, boss frame,
// score and state hash per stage). Any change of play shows here, named by
// the first stage it moves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/game_state.h"
#include "tools/replay/milestones.h"
#include "tools/replay/replay_runner.h"

namespace {

namespace fs = std::filesystem;

const char* const kTitles[4] = {"EASY", "NORMAL", "HARD", "SUPER HARD"};

const std::string kData = VELKARIS_BINARY_DIR "/run/dat";

std::string run_file(int difficulty) {
    return VELKARIS_SOURCE_DIR "/tools/datagen/runs/mihon" + std::to_string(difficulty) + ".txt";
}

std::string milestone_file(int difficulty) {
    return VELKARIS_SOURCE_DIR "/tools/datagen/runs/mihon" + std::to_string(difficulty) + ".milestones";
}

const char* const kWhatItMeans =
    "\nThe game's behaviour has changed: this sample run no longer plays as it was recorded. Find the change "
    "that did it and check it against what the game is meant to do before anything else. Only a change that "
    "is right may move the runs: then find the sample runs again where one stops clearing "
    "(bash tools/search/find-sample-runs.sh, README \"Sample replays\"), write the milestones again "
    "(bash tools/replay/write-milestones.sh), and say in the commit which behaviour changed and why.";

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
    MilestoneRecorder milestones;
    for (bool going = true; going;) {
        going = run.step();
        milestones.after_step(run);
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
                                   << " play frames" << kWhatItMeans;
    EXPECT_TRUE(reached_end) << "mihon" << d << ".rpy (" << kTitles[d] << ") never reached the end screen";

    std::ifstream in(milestone_file(d));
    ASSERT_TRUE(in) << "no milestone file " << milestone_file(d) << " (bash tools/replay/write-milestones.sh)";
    std::stringstream text;
    text << in.rdbuf();
    std::vector<StageMilestone> expected;
    ASSERT_TRUE(parse_milestone_file(text.str(), &expected, &error)) << milestone_file(d) << ": " << error;
    const std::string difference = first_milestone_difference(expected, milestones.stages());
    EXPECT_TRUE(difference.empty()) << "mihon" << d << ".rpy (" << kTitles[d] << "): " << difference << kWhatItMeans;
    // The figures of the run, for the log.
    std::printf("mihon%d.rpy (%s): %d stages, %ld play frames, score %d\n", d, kTitles[d], cleared, frames, final_score);
}

std::string difficulty_name(const testing::TestParamInfo<int>& info) {
    static const char* const names[4] = {"Easy", "Normal", "Hard", "SuperHard"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Difficulties, SampleReplay, testing::Values(0, 1, 2, 3), difficulty_name);

}  // namespace
