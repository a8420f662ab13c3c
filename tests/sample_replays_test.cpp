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
#include <vector>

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

// What one sample run gave, played through the game from its start.
struct PlayedRun {
    int cleared = 0;
    long frames = 0;
    int final_score = 0;
    int last_stage = 0;
    bool reached_end = false;
    std::string error;
    std::vector<StageMilestone> stages;
};

PlayedRun play_sample_run(int d) {
    PlayedRun out;
    ReplayRunConfig config;
    config.difficulty = d;
    config.data_dir = kData;
    config.replay_path = kData + "/mihon" + std::to_string(d) + ".rpy";
    ReplayRun run;
    if (!run.start(config, &out.error)) return out;
    MilestoneRecorder milestones;
    for (bool going = true; going;) {
        going = run.step();
        milestones.after_step(run);
        if (game_state == STATE_PLAY) out.last_stage = current_stage;
        if (game_state == STATE_GAME_END) out.reached_end = true;
    }
    out.cleared = run.stages_cleared();
    out.frames = run.play_frames();
    out.final_score = score;
    out.stages = milestones.stages();
    run.finish();
    out.error = run.error();
    return out;
}

// The difference from the run's milestone file, empty when it gives them all.
std::string milestone_difference(int d, const PlayedRun& played) {
    std::ifstream in(milestone_file(d));
    if (!in) return "no milestone file " + milestone_file(d) + " (bash tools/replay/write-milestones.sh)";
    std::stringstream text;
    text << in.rdbuf();
    std::vector<StageMilestone> expected;
    std::string error;
    if (!parse_milestone_file(text.str(), &expected, &error)) return milestone_file(d) + ": " + error;
    return first_milestone_difference(expected, played.stages);
}

class SampleReplay : public testing::TestWithParam<int> {};

TEST_P(SampleReplay, ClearsEveryStageAndReachesTheEnd) {
    const int d = GetParam();
    if (!fs::exists(run_file(d))) GTEST_SKIP() << "no sample run for " << kTitles[d] << " (the generator's fixed pattern)";

    const PlayedRun played = play_sample_run(d);
    EXPECT_TRUE(played.error.empty()) << played.error;
    EXPECT_EQ(played.cleared, LAST_STAGE) << "mihon" << d << ".rpy (" << kTitles[d] << ") cleared " << played.cleared
                                          << " stages and stopped in stage " << played.last_stage << " after "
                                          << played.frames << " play frames" << kWhatItMeans;
    EXPECT_TRUE(played.reached_end) << "mihon" << d << ".rpy (" << kTitles[d] << ") never reached the end screen";
    const std::string difference = milestone_difference(d, played);
    EXPECT_TRUE(difference.empty()) << "mihon" << d << ".rpy (" << kTitles[d] << "): " << difference << kWhatItMeans;
    // The figures of the run, for the log.
    std::printf("mihon%d.rpy (%s): %d stages, %ld play frames, score %d\n", d, kTitles[d], played.cleared,
                played.frames, played.final_score);
}

// The attract demo plays the runs one after another in one process: what a
// run leaves behind (the fourth stage's second background set, the last
// stages' object counter) must not show in the next run's state.
TEST(SampleReplays, PlayedOneAfterAnotherInOneProcessGiveTheirOwnMilestones) {
    for (int d : {3, 0, 2, 1}) {
        if (!fs::exists(run_file(d))) continue;
        const PlayedRun played = play_sample_run(d);
        const std::string difference = milestone_difference(d, played);
        EXPECT_TRUE(difference.empty()) << "mihon" << d << ".rpy (" << kTitles[d]
                                        << ") played after another run in the same process: " << difference;
    }
}

std::string difficulty_name(const testing::TestParamInfo<int>& info) {
    static const char* const names[4] = {"Easy", "Normal", "Hard", "SuperHard"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Difficulties, SampleReplay, testing::Values(0, 1, 2, 3), difficulty_name);

}  // namespace
