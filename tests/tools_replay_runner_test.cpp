// velkaris-replay as a program: its summary line and hash log, its answers
// to missing or odd input, and that it writes nothing but the hash log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "shell/game_main.h"
#include "shell_test_util.h"
#include "support/map_fixtures.h"
#include "tools/replay/milestones.h"
#include "tools/replay/replay_runner.h"
#include "support/image_fixtures.h"

namespace fs = std::filesystem;

namespace {

const std::string kRunner = VELKARIS_BINARY_DIR "/tools/replay/velkaris-replay";
const std::string kData = VELKARIS_BINARY_DIR "/run/dat";

struct Result {
    int code = -1;
    std::string out, err;
};

// Runs the program in the current folder with the arguments (already quoted).
Result run_replay(const std::string& args) {
    Result r;
    const std::string cmd = kRunner + " " + args + " > runner.out 2> runner.err";
    const int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = shell_test::read_file("runner.out");
    r.err = shell_test::read_file("runner.err");
    fs::remove("runner.out");
    fs::remove("runner.err");
    return r;
}

// The last line of the output, checked against the summary form; its hash.
std::string summary_hash(const std::string& out, long* frames = nullptr) {
    std::istringstream in(out);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    static const std::regex form(R"(frames=(\d+) stage=(\d) cleared=(\d) score=(\d+) hash=([0-9a-f]{16}) fps=(\d+))");
    std::smatch m;
    if (!std::regex_match(last, m, form)) {
        ADD_FAILURE() << "no summary line at the end of: " << out;
        return {};
    }
    if (frames) *frames = std::stol(m[1]);
    return m[5];
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) v.push_back(line);
    return v;
}

}  // namespace

// A sample replay: the summary line last, one hash line per play frame whose
// last hash is the summary's, the same hashes on a second run, and nothing
// but the hash log left in the working folder.
TEST(ReplayRunner, PlaysASampleReplayWithItsHashLog) {
    shell_test::TempFolder folder;
    const std::string args = "--difficulty normal --data '" + kData + "' --frames 1500 --hashes h1.txt '" + kData +
                             "/mihon1.rpy'";
    const Result r = run_replay(args);
    ASSERT_EQ(r.code, 0) << r.err;
    long frames = 0;
    const std::string hash = summary_hash(r.out, &frames);
    EXPECT_EQ(frames, 1500);
    const std::vector<std::string> log = lines_of(shell_test::read_file("h1.txt"));
    ASSERT_EQ(log.size(), 1500u);
    EXPECT_EQ(log.front().substr(0, 2), "1 ");
    EXPECT_EQ(log.back(), "1500 " + hash);

    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"h1.txt"});

    const Result again = run_replay("--data '" + kData + "' --frames 1500 --hashes h2.txt '" + kData + "/mihon1.rpy'");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(shell_test::read_file("h2.txt"), shell_test::read_file("h1.txt"));
}

// The milestones of a whole run: a line per stage cleared, the boss falling
// 160 play frames before its stage ends, the hash that of the stage's last
// play frame in the hash log; and a file that reads back the same.
TEST(ReplayRunner, WritesTheStageMilestonesOfARun) {
    shell_test::TempFolder folder;
    const Result r = run_replay("--difficulty normal --data '" + kData + "' --hashes h.txt --milestones m.txt '" +
                                kData + "/mihon1.rpy'");
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<StageMilestone> stages;
    std::string error;
    ASSERT_TRUE(parse_milestone_file(shell_test::read_file("m.txt"), &stages, &error)) << error;
    ASSERT_FALSE(stages.empty());
    const std::vector<std::string> log = lines_of(shell_test::read_file("h.txt"));
    int last_score = 0;
    for (size_t i = 0; i < stages.size(); ++i) {
        const StageMilestone& m = stages[i];
        EXPECT_EQ(m.stage, static_cast<int>(i) + 1);
        EXPECT_EQ(m.boss_frame, m.clear_frame - 160) << "stage " << m.stage;
        EXPECT_GT(m.score, last_score) << "stage " << m.stage;
        last_score = m.score;
        ASSERT_LE(m.clear_frame, static_cast<long>(log.size()));
        char hash_line[48];
        std::snprintf(hash_line, sizeof hash_line, "%ld %016llx", m.clear_frame,
                      static_cast<unsigned long long>(m.hash));
        EXPECT_EQ(log[m.clear_frame - 1], hash_line) << "stage " << m.stage;
    }
    std::vector<StageMilestone> again;
    ASSERT_TRUE(parse_milestone_file(format_milestone_file("a header\nof two lines", stages), &again, &error));
    EXPECT_EQ(again, stages);
}

// A milestone file that does not read as one is refused with its line, and a
// run that differs is named by its first differing stage.
TEST(ReplayRunner, MilestoneFilesAndTheirDifferences) {
    std::vector<StageMilestone> out;
    std::string error;
    for (const char* bad : {"stage 1 clear_frame 10 boss_frame -1 score 5\n",
                            "stage 1 clear_frame 10 boss_frame -1 score 5 hash 0123456789abcdeg\n",
                            "stage 1 clear_frame 10 boss_frame -1 score 5 hash 0123456789abcdef extra\n",
                            "# fine\nstage x\n"}) {
        EXPECT_FALSE(parse_milestone_file(bad, &out, &error)) << bad;
        EXPECT_NE(error.find("line "), std::string::npos);
    }
    const std::vector<StageMilestone> a = {{1, 100, 60, 500, 0xabc}, {2, 300, 260, 900, 0xdef}};
    std::vector<StageMilestone> b = a;
    EXPECT_EQ(first_milestone_difference(a, b), "");
    b[1].hash ^= 1;
    EXPECT_EQ(first_milestone_difference(a, b).rfind("stage 2 differs first", 0), 0u);
    b.pop_back();
    EXPECT_NE(first_milestone_difference(a, b).find("(not cleared)"), std::string::npos);
}

// The difficulty is part of the run: the same replay at another difficulty
// does not hash alike.
TEST(ReplayRunner, DifficultyChangesTheRun) {
    shell_test::TempFolder folder;
    const std::string tail = " --data '" + kData + "' --frames 400 '" + kData + "/mihon1.rpy'";
    const Result easy = run_replay("--difficulty easy" + tail);
    const Result super = run_replay("--difficulty super" + tail);
    ASSERT_EQ(easy.code, 0) << easy.err;
    ASSERT_EQ(super.code, 0) << super.err;
    EXPECT_NE(summary_hash(easy.out), summary_hash(super.out));
}

// Missing or unusable input ends with a message that names the thing and a
// non-zero exit; nothing is played.
TEST(ReplayRunner, RefusesMissingInput) {
    shell_test::TempFolder folder;
    fs::create_directories("folder.rpy");
    shell_test::write_file("lacking/img/map/stage1/map1b.fmf", "x");
    shell_test::write_file("ok.rpy", std::string(100, '\0'));
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"--data '" + kData + "' none.rpy", 2, "replay file not found: none.rpy"},
        {"--data '" + kData + "' folder.rpy", 2, "replay is not a file: folder.rpy"},
        {"--data lacking ok.rpy", 2, "data folder lacks a file: lacking/img/map/stage1/map1.fmf"},
        {"--data nowhere ok.rpy", 2, "data folder not found: nowhere"},
        {"--data '" + kData + "' --hashes no/such/dir/h.txt ok.rpy", 2, "cannot write no/such/dir/h.txt"},
        {"--difficulty medium ok.rpy", 1, "unknown difficulty 'medium'"},
        {"--frames many ok.rpy", 1, "--frames needs a number"},
        {"", 1, "no replay given"},
    };
    for (const Case& c : cases) {
        const Result r = run_replay(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out.find("frames="), std::string::npos) << c.args;
    }
}

// Replays of any length and content play to their end without a crash: a
// short one is padded as the game pads it, says so and exits with 3; bytes
// with bit 7 set are taken as they come.
TEST(ReplayRunner, PlaysAnyLengthAndContent) {
    shell_test::TempFolder folder;
    std::mt19937 gen(7);
    struct Case {
        size_t size;
        int code;
        const char* note;
    };
    const Case cases[] = {
        {0, 3, "padded with '0' bytes"},
        {10, 3, "padded with '0' bytes"},
        {360000, 0, nullptr},
        {360005, 0, "bytes past 360000 are ignored"},
    };
    for (const Case& c : cases) {
        std::string bytes(c.size, '\0');
        for (char& b : bytes) b = static_cast<char>(gen() & 0xFF);
        shell_test::write_file("any.rpy", bytes);
        const Result r = run_replay("--data '" + kData + "' any.rpy");
        EXPECT_EQ(r.code, c.code) << c.size << "\n" << r.err;
        summary_hash(r.out);
        if (c.note) EXPECT_NE(r.err.find(c.note), std::string::npos) << c.size << "\n" << r.err;
        else EXPECT_EQ(r.err, "") << c.size;
    }
}

// A replay whose path has letters outside the game's code page plays as the
// same replay does anywhere else.
TEST(ReplayRunner, AReplayIsReadWhateverLettersItsPathHas) {
    shell_test::TempFolder folder;
    fs::create_directories("\xc3\xbc\xe3\x83\xa6");  // "ü" and a katakana in UTF-8
    fs::copy_file(kData + "/mihon1.rpy", "\xc3\xbc\xe3\x83\xa6/r.rpy");
    const Result there = run_replay("--data '" + kData + "' --frames 300 '\xc3\xbc\xe3\x83\xa6/r.rpy'");
    const Result here = run_replay("--data '" + kData + "' --frames 300 '" + kData + "/mihon1.rpy'");
    ASSERT_EQ(there.code, 0) << there.err;
    ASSERT_EQ(here.code, 0) << here.err;
    EXPECT_EQ(summary_hash(there.out), summary_hash(here.out));
}

// A stage whose map cannot be read ends the run with the file and its fault
// named and a failing exit, never as a run that went well.
TEST(ReplayRunner, AStageMapThatCannotBeReadFailsTheRunByName) {
    shell_test::TempFolder folder;
    for (int s = 1; s <= 6; ++s) ASSERT_TRUE(fixtures::write_minimal_stage_maps(".", s));
    const std::string map = "dat/img/map/stage1/map1.fmf";
    const std::string whole = shell_test::read_file(map);
    shell_test::write_file(map, whole.substr(0, whole.size() / 2));
    shell_test::write_file("ok.rpy", std::string(REPLAY_FILE_SIZE, '\0'));
    const Result r = run_replay("--data dat ok.rpy");
    EXPECT_EQ(r.code, 4) << r.err;
    EXPECT_NE(r.err.find("velkaris-replay: stage 1 could not start: " + map + " is cut short"), std::string::npos)
        << r.err;
}

// The runner's kit: null drawing keeps the draw log but touches no pixel and
// presents nothing; the frame-step clock moves a whole frame per reading.
class RunnerKit : public KitTest {};

TEST_F(RunnerKit, NullDrawingSkipsPixelsAndTheClockStepsByFrames) {
    const int pic = load_bmp(2, 2, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF});
    ASSERT_GT(pic, 0);
    fill(0x0000FF);
    kit_test_set_null_drawing(1);
    kit_test_record_draws(1);
    EXPECT_EQ(kit_draw_box(0, 0, 4, 4, kit_make_color(255, 0, 0), 1), 0);
    kit_draw_graphic(10, 10, pic, 0);
    kit_draw_text(20, 20, "A", kit_make_color(255, 255, 255), 0);
    EXPECT_EQ(kit_present_frame(), 0);
    EXPECT_EQ(kit_test_draw_calls().size(), 3u);
    EXPECT_EQ(kit_clear_screen(), 0);
    EXPECT_EQ(kit_test_pixel(1, 1), 0x0000FFu);
    EXPECT_EQ(kit_test_pixel(10, 10), 0x0000FFu);
    kit_test_set_null_drawing(0);
    kit_test_record_draws(0);
    kit_draw_graphic(10, 10, pic, 0);
    EXPECT_EQ(kit_test_pixel(10, 10), 0xFFFFFFu);

    kit_test_set_clock(3, 100);
    EXPECT_EQ(kit_now_ms(0), 100);
    EXPECT_EQ(kit_now_ms(0), 117);
    kit_test_set_clock(0, 0);
}

// A screen between stages that waits for a button gets presses from the
// runner as a player would give them (a long dialogue: SHOT turns a page,
// JUMP ends it); the press is let go before play, so the playback goes on.
TEST(ReplayRunnerInProcess, PressesThroughAWaitingScreenAndPlaysOn) {
    shell_test::TempFolder folder;
    for (int s = 1; s <= 6; ++s) ASSERT_TRUE(fixtures::write_minimal_stage_maps(".", s));
    shell_test::write_file("still.rpy", std::string(REPLAY_FILE_SIZE, '\0'));
    // Some hundred pages of ten seconds each (every line reads as a number).
    std::string script;
    for (int line = 0; line < 6000; ++line) script += "11\n";
    shell_test::write_file("dat/img/demo/demo3_0.txt", script);
    ReplayRunConfig config;
    config.data_dir = "dat";
    config.replay_path = "still.rpy";
    ReplayRun run;
    std::string error;
    ASSERT_TRUE(run.start(config, &error)) << error;
    ASSERT_TRUE(run.step());
    ASSERT_EQ(game_state, STATE_PLAY);

    // As if stage 2 had just been cleared in a run that shows the dialogue.
    unload_screen_resources();
    current_stage = 3;
    game_state = STATE_DIALOGUE_LOAD;
    long steps = 0;
    while (game_state != STATE_PLAY && steps < 20000 && run.step()) ++steps;
    ASSERT_EQ(game_state, STATE_PLAY) << run.error();
    EXPECT_GT(steps, 2 * 3600);  // a SHOT after a minute, then a JUMP after another
    EXPECT_LT(steps, 3 * 3600);
    EXPECT_EQ(current_stage, 3);
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(run.step()) << run.error();
    EXPECT_EQ(game_state, STATE_PLAY);
    EXPECT_EQ(quit_playback, 0);
    run.finish();
}
