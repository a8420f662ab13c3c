#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "common/player_state.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/save_files.h"
#include "shell/screenshot.h"
#include "shell_test_util.h"
#include "support/pipe_fixtures.h"

using namespace shell_test;

namespace {

class SaveFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_shell_globals();
        for (int& h : high_score) h = 0;
    }
    void TearDown() override { reset_shell_globals(); }
    TempFolder folder;
};

std::vector<std::string> option_files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("Option")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SaveFilesTest, EmptyOptionFolderGivesTheBootDefaults) {
    fs::create_directory("Option");
    difficulty = 3;
    for (short& p : stage_progress) p = 5;
    screenshot_counter = 42;
    init_game();
    EXPECT_EQ(difficulty, 1);
    EXPECT_EQ(practice_stage, 1);
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(stage_progress[d], 1);
        EXPECT_EQ(high_score[d], 0);
        EXPECT_EQ(score_table[d][0], 50000 * (d + 1));
        EXPECT_EQ(score_table[d][3], 2500 * (d + 1));
    }
    // The counter keeps its value when its file is missing.
    EXPECT_EQ(screenshot_counter, 42);
    const int pad[8] = {1, 3, 2, 0, 0, 0, 0, 0};
    for (int b = 0; b < 8; ++b) EXPECT_EQ(button_assign[b], pad[b]);
    for (int k : key_assign) EXPECT_EQ(k, 0);
    EXPECT_EQ(weapon_pick[1], 1);
    EXPECT_EQ(weapon_pick[2], 2);
    EXPECT_EQ(weapon_enabled[2], 1);
    EXPECT_EQ(weapon_enabled[3], 0);
    EXPECT_EQ(bgm_set, -1);
    EXPECT_EQ(bgm_current, -1);
}

// Progress is a stage number: the file's value is kept within 1..6.
TEST_F(SaveFilesTest, ProgressIsClampedToTheStageRange) {
    struct Case {
        const char* text;
        short expected;
    } cases[] = {{"9\r\n", 6}, {"-3\r\n", 1}, {"0", 1}, {"4\r\n", 4}, {"6", 6},
                 {"  +5 trailing", 5}, {"abc", 1}, {"", 1}, {"99999999999", 1},
                 {"70000", 6}};
    for (const Case& c : cases) {
        write_file("Option/start1.dat", c.text);
        init_game();
        EXPECT_EQ(stage_progress[1], c.expected) << '"' << c.text << '"';
        EXPECT_EQ(stage_progress[0], 1);
    }
}

TEST_F(SaveFilesTest, ScoresAndCounterAreRead) {
    write_file("Option/score_easy.dat", "100\r\n");
    write_file("Option/score_super.dat", "99999999\r\n");
    write_file("Option/savess.dat", "2147483647\r\n");
    init_game();
    EXPECT_EQ(high_score[0], 100);
    EXPECT_EQ(high_score[1], 0);
    EXPECT_EQ(high_score[3], 99999999);
    EXPECT_EQ(screenshot_counter, INT_MAX);
}

// confKey1 holds RIGHT and confKey2 UP, while key_assign keeps UP before RIGHT.
TEST_F(SaveFilesTest, OptionFilesMapToTheirButtons) {
    for (int i = 0; i < 4; ++i) write_file("Option/conf" + std::to_string(i) + ".dat", std::to_string(10 + i));
    for (int i = 0; i < 9; ++i)
        write_file("Option/confKey" + std::to_string(i) + ".dat", std::to_string(100 + i) + "\r\n");
    load_options();
    EXPECT_EQ(button_assign[BUTTON_SHOT], 10);
    EXPECT_EQ(button_assign[BUTTON_SCREEN_SHOT], 13);
    EXPECT_EQ(key_assign[BUTTON_LEFT], 100);
    EXPECT_EQ(key_assign[BUTTON_RIGHT], 101);
    EXPECT_EQ(key_assign[BUTTON_UP], 102);
    EXPECT_EQ(key_assign[BUTTON_DOWN], 103);
    for (int b = BUTTON_SHOT; b <= BUTTON_BACK_TO_TITLE; ++b) EXPECT_EQ(key_assign[b], 100 + b);

    // Saved and read back, every assignment keeps its button.
    key_assign[BUTTON_RIGHT] = 205;
    key_assign[BUTTON_UP] = 200;
    save_options();
    EXPECT_EQ(read_file("Option/confKey1.dat"), "205\r\n");
    EXPECT_EQ(read_file("Option/confKey2.dat"), "200\r\n");
    key_assign[BUTTON_RIGHT] = key_assign[BUTTON_UP] = 0;
    load_options();
    EXPECT_EQ(key_assign[BUTTON_RIGHT], 205);
    EXPECT_EQ(key_assign[BUTTON_UP], 200);
}

// A folder named with other letter cases is the option folder all the same:
// its values are read, and saving writes them back into it.
TEST_F(SaveFilesTest, AMisCasedOptionFolderIsFound) {
    write_file("OPTION/score_easy.dat", "1234\r\n");
    write_file("OPTION/Start2.DAT", "4\r\n");
    write_file("OPTION/conf0.dat", "7\r\n");
    init_game();
    EXPECT_EQ(high_score[0], 1234);
    EXPECT_EQ(stage_progress[2], 4);
    EXPECT_EQ(button_assign[BUTTON_SHOT], 7);

    high_score[0] = 5678;
    save_high_score(0);
    button_assign[BUTTON_SHOT] = 9;
    save_options();
    EXPECT_EQ(read_file("OPTION/score_easy.dat"), "5678\r\n");
    EXPECT_EQ(read_file("OPTION/conf0.dat"), "9\r\n");
    EXPECT_EQ(read_file("OPTION/Start2.DAT"), "4\r\n");
    EXPECT_FALSE(fs::exists("Option"));
}

// Saving writes all 13 files even when nothing changed, out-of-range values
// unchanged, and leaves no temporary file behind.
TEST_F(SaveFilesTest, SaveWritesAllThirteenFilesAtomically) {
    fs::create_directory("Option");
    write_file("Option/conf1.dat", "a much longer old content that must vanish entirely\r\n");
    button_assign[BUTTON_JUMP] = 99;
    button_assign[BUTTON_SHOT] = -3;
    key_assign[BUTTON_SHOT] = 300;
    save_options();
    const std::vector<std::string> expected = {
        "conf0.dat",    "conf1.dat",    "conf2.dat",    "conf3.dat",    "confKey0.dat",
        "confKey1.dat", "confKey2.dat", "confKey3.dat", "confKey4.dat", "confKey5.dat",
        "confKey6.dat", "confKey7.dat", "confKey8.dat"};
    EXPECT_EQ(option_files(), expected);
    EXPECT_EQ(read_file("Option/conf0.dat"), "-3\r\n");
    EXPECT_EQ(read_file("Option/conf1.dat"), "99\r\n");
    EXPECT_EQ(read_file("Option/confKey4.dat"), "300\r\n");
    EXPECT_EQ(read_file("Option/confKey0.dat"), "0\r\n");

    button_assign[BUTTON_SHOT] = button_assign[BUTTON_JUMP] = key_assign[BUTTON_SHOT] = 0;
    load_options();
    EXPECT_EQ(button_assign[BUTTON_SHOT], -3);
    EXPECT_EQ(button_assign[BUTTON_JUMP], 99);
    EXPECT_EQ(key_assign[BUTTON_SHOT], 300);

    // The other writers replace their files the same way.
    high_score[2] = 1234500;
    stage_progress[3] = 4;
    screenshot_counter = 7;
    save_high_score(2);
    save_stage_progress(3);
    save_screenshot_counter();
    EXPECT_EQ(read_file("Option/score_hard.dat"), "1234500\r\n");
    EXPECT_EQ(read_file("Option/start3.dat"), "4\r\n");
    EXPECT_EQ(read_file("Option/savess.dat"), "7\r\n");
    for (const std::string& name : option_files()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(SaveFilesTest, MissingOptionFolderIsHarmless) {
    init_game();
    EXPECT_EQ(difficulty, 1);
    EXPECT_EQ(stage_progress[2], 1);
    save_options();
    save_screenshot_counter();
    save_high_score(0);
    EXPECT_FALSE(fs::exists("Option"));
    EXPECT_TRUE(fs::is_empty(fs::current_path()));
    int value = 5;
    EXPECT_FALSE(read_option_value("Option/conf0.dat", value));
    EXPECT_FALSE(write_option_value("Option/conf0.dat", 1));
    EXPECT_EQ(value, 5);
}

// A file that cannot be replaced (a folder in its place) keeps the old state
// and leaves no temporary file.
TEST_F(SaveFilesTest, FailedReplaceLeavesNoTemporaryFile) {
    fs::create_directories("Option/savess.dat");
    write_file("Option/savess.dat/keep", "x");
    EXPECT_FALSE(write_option_value("Option/savess.dat", 3));
    EXPECT_TRUE(fs::is_directory("Option/savess.dat"));
    for (const std::string& name : option_files()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// A pipe among the option files reads as a missing file: the boot does not
// wait on it, the value it would hold keeps its boot value, and the files
// around it are read as usual.
TEST_F(SaveFilesTest, PipesAmongTheOptionFilesReadAsMissing) {
    const std::vector<std::string> pipes = {"Option/score_normal.dat", "Option/confKey0.dat", "Option/conf0.dat",
                                            "Option/start1.dat", "Option/savess.dat"};
    for (const std::string& p : pipes) ASSERT_TRUE(fixtures::make_fifo(p)) << p;
    write_file("Option/score_easy.dat", "100\r\n");
    write_file("Option/confKey1.dat", "32\r\n");
    write_file("Option/conf1.dat", "5\r\n");
    write_file("Option/start2.dat", "4\r\n");
    high_score[1] = 777;
    key_assign[BUTTON_LEFT] = 30;
    button_assign[BUTTON_SHOT] = 4;
    screenshot_counter = 12;
    ASSERT_TRUE(fixtures::returns_within([] { init_game(); }, pipes)) << "the boot waited on a pipe";
    EXPECT_EQ(high_score[1], 777);
    EXPECT_EQ(key_assign[BUTTON_LEFT], 30);
    EXPECT_EQ(button_assign[BUTTON_SHOT], 4);
    EXPECT_EQ(stage_progress[1], 1);
    EXPECT_EQ(screenshot_counter, 12);
    EXPECT_EQ(high_score[0], 100);
    EXPECT_EQ(key_assign[BUTTON_RIGHT], 32);
    EXPECT_EQ(button_assign[BUTTON_JUMP], 5);
    EXPECT_EQ(stage_progress[2], 4);
}

// A save never waits on a pipe at its temporary name (the counter written at
// shutdown) and never writes through a link planted there: the file the link
// names keeps its content, and the value lands in the option file.
TEST_F(SaveFilesTest, SavesNeverGoThroughWhatStandsAtTheTemporaryName) {
    write_file("elsewhere/victim.txt", "untouched");
    ASSERT_TRUE(fixtures::make_fifo("Option/savess.dat.tmp"));
    fs::create_symlink(fs::absolute("elsewhere/victim.txt"), "Option/score_hard.dat.tmp");
    fs::create_symlink(fs::absolute("elsewhere/victim.txt"), "Option/conf2.dat.tmp");
    screenshot_counter = 41;
    high_score[2] = 1234500;
    button_assign[BUTTON_WEAPON_CHANGE] = 6;
    ASSERT_TRUE(fixtures::returns_within([] { save_screenshot_counter(); }, {"Option/savess.dat.tmp"}))
        << "the shutdown's save waited on a pipe";
    save_high_score(2);
    save_options();
    EXPECT_EQ(read_file("Option/savess.dat"), "41\r\n");
    EXPECT_EQ(read_file("Option/score_hard.dat"), "1234500\r\n");
    EXPECT_EQ(read_file("Option/conf2.dat"), "6\r\n");
    EXPECT_EQ(read_file("elsewhere/victim.txt"), "untouched");
    // The planted names stand as they were, and the saves left nothing else.
    EXPECT_TRUE(fs::is_fifo("Option/savess.dat.tmp"));
    EXPECT_TRUE(fs::is_symlink("Option/score_hard.dat.tmp"));
    EXPECT_TRUE(fs::is_symlink("Option/conf2.dat.tmp"));
    size_t temporary = 0;
    for (const std::string& name : option_files()) temporary += name.find(".tmp") != std::string::npos;
    EXPECT_EQ(temporary, 3u);
}

// An option file holds one number: what follows it is ignored however long
// the file is, but only the start of a file is read, so a number whose
// digits run past that start is refused rather than cut.
TEST_F(SaveFilesTest, OnlyTheStartOfAnOptionFileIsRead) {
    struct Case {
        std::string text;
        int expected;
    } cases[] = {
        {"7\r\n" + std::string(1 << 20, 'x'), 7},
        {std::string(100, ' ') + "8\r\n", 8},
        {std::string(4094, ' ') + "9\n", 9},
        {std::string(4094, ' ') + "12", -1},  // its digits reach the end of what is read
        {std::string(4096, ' ') + "5", -1},
    };
    for (const Case& c : cases) {
        write_file("Option/conf0.dat", c.text);
        int value = -1;
        read_option_value("Option/conf0.dat", value);
        EXPECT_EQ(value, c.expected) << c.text.size() << " bytes";
    }
}

}  // namespace
