#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "common/game_state.h"
#include "shell/input.h"
#include "shell/screenshot.h"
#include "shell_test_util.h"

using namespace shell_test;

namespace {

constexpr int PAD_SCREEN_SHOT = 7;
constexpr int DIK_V = 47;

using ScreenshotTest = LoopTest;

struct CounterCase {
    int counter;
    short page;
    int assign;
    int expected;
};

// The counter moves on once per fresh press, never on the config page, and
// not at all while it is negative (off) or at INT_MAX (where it stops).
TEST_F(ScreenshotTest, CounterAdvancesOncePerFreshPress) {
    const CounterCase cases[] = {
        {5, MENU_PAGE_MAIN, PAD_SCREEN_SHOT, 6},   {0, MENU_PAGE_DIFFICULTY, PAD_SCREEN_SHOT, 1},
        {5, MENU_PAGE_CONFIG, PAD_SCREEN_SHOT, 5}, {-1, MENU_PAGE_MAIN, PAD_SCREEN_SHOT, -1},
        {INT_MIN, MENU_PAGE_MAIN, PAD_SCREEN_SHOT, INT_MIN},
        {INT_MAX - 1, MENU_PAGE_MAIN, PAD_SCREEN_SHOT, INT_MAX},
        {INT_MAX, MENU_PAGE_MAIN, PAD_SCREEN_SHOT, INT_MAX}, {5, MENU_PAGE_MAIN, 99, 5},
        {5, MENU_PAGE_MAIN, -1, 5},
    };
    ASSERT_TRUE(frame());  // boot
    for (const CounterCase& c : cases) {
        in.release_all();
        ASSERT_TRUE(frame());
        game_state = STATE_TITLE_MENU;
        menu_page = c.page;
        button_assign[BUTTON_SCREEN_SHOT] = c.assign;
        screenshot_counter = c.counter;
        in.pad(PAD_SCREEN_SHOT, true);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(frame());  // held: one shot only
        EXPECT_EQ(screenshot_counter, c.expected) << c.counter << " page " << c.page << " bit " << c.assign;
    }
    menu_page = MENU_PAGE_MAIN;
}

uint32_t le32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
           uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}

// With SCREEN SHOT on pad bit 8 and key V from the option files, one press
// of V writes exactly SS0000.bmp, and the counter saved at the end reads 1.
TEST_F(ScreenshotTest, VKeyWritesOneBitmapAndTheCounterFile) {
    if (!kit_writes_screenshots())
        GTEST_SKIP() << "this kit cannot write screenshots yet (kit_save_screen_area writes nothing)";
    write_file("Option/conf3.dat", "8\r\n");
    write_file("Option/confKey7.dat", "47\r\n");
    fs::create_directory("ScreenShots");
    ASSERT_TRUE(frame());  // boot reads the options
    ASSERT_EQ(button_assign[BUTTON_SCREEN_SHOT], 8);
    ASSERT_EQ(key_assign[BUTTON_SCREEN_SHOT], DIK_V);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(frame());
    in.key(DIK_V, true);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(frame());
    in.key(DIK_V, false);
    ASSERT_TRUE(frame());
    in.key(KEY_ESCAPE, true);
    EXPECT_FALSE(frame());

    std::vector<std::string> shots;
    for (const auto& e : fs::directory_iterator("ScreenShots")) shots.push_back(e.path().filename().string());
    ASSERT_EQ(shots, std::vector<std::string>{"SS0000.bmp"});
    const std::string bmp = read_file("ScreenShots/SS0000.bmp");
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(le32(bmp, 18), 640u);
    const int32_t height = static_cast<int32_t>(le32(bmp, 22));
    EXPECT_EQ(height < 0 ? -height : height, 480);
    EXPECT_EQ(uint8_t(bmp[28]) | uint8_t(bmp[29]) << 8, 24);
    EXPECT_EQ(read_file("Option/savess.dat"), "1\r\n");
}

class ScreenshotNamesTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        ASSERT_TRUE(frame());  // boot
        game_state = STATE_TITLE_MENU;
        menu_page = MENU_PAGE_MAIN;
        button_assign[BUTTON_SCREEN_SHOT] = PAD_SCREEN_SHOT;
    }
    // One fresh press of SCREEN SHOT, let go in the next frame.
    void press() {
        in.pad(PAD_SCREEN_SHOT, true);
        ASSERT_TRUE(frame());
        in.release_all();
        ASSERT_TRUE(frame());
    }
    static std::vector<std::string> shots() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator("ScreenShots")) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// After a session that never saved its counter, the numbers from the saved
// one on are taken: each is passed over, whatever stands there (a picture, a
// link, a folder, an empty file), and left as it was; the picture goes to the first
// free number and the counter follows it.
TEST_F(ScreenshotNamesTest, TakenNamesArePassedOverNeverReplaced) {
    if (!kit_writes_screenshots()) GTEST_SKIP() << "this kit cannot write screenshots";
    write_file("ScreenShots/SS0000.bmp", "an earlier session's picture");
    write_file("elsewhere/victim.txt", "untouched");
    fs::create_symlink(fs::absolute("elsewhere/victim.txt"), "ScreenShots/SS0001.bmp");
    fs::create_directories("ScreenShots/SS0002.bmp");
    write_file("ScreenShots/SS0003.bmp", "");
    fs::create_symlink(fs::absolute("elsewhere/nowhere.bmp"), "ScreenShots/SS0005.bmp");
    screenshot_counter = 0;
    press();
    EXPECT_EQ(screenshot_counter, 5);
    press();
    EXPECT_EQ(screenshot_counter, 7);
    const std::vector<std::string> want = {"SS0000.bmp", "SS0001.bmp", "SS0002.bmp", "SS0003.bmp",
                                           "SS0004.bmp", "SS0005.bmp", "SS0006.bmp"};
    EXPECT_EQ(shots(), want);
    EXPECT_EQ(read_file("ScreenShots/SS0000.bmp"), "an earlier session's picture");
    EXPECT_EQ(read_file("elsewhere/victim.txt"), "untouched");
    EXPECT_FALSE(fs::exists("elsewhere/nowhere.bmp"));
    for (const char* made : {"ScreenShots/SS0004.bmp", "ScreenShots/SS0006.bmp"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(made))) << made;
        EXPECT_EQ(read_file(made).substr(0, 2), "BM") << made;
    }
}

// One press looks at most at every four-digit number's worth of names; when
// all of them are taken it saves nothing, and the next press goes on from
// there. The search never passes the counter's last number.
TEST_F(ScreenshotNamesTest, TheSearchForAFreeNameIsBounded) {
    if (!kit_writes_screenshots()) GTEST_SKIP() << "this kit cannot write screenshots";
    fs::create_directories("ScreenShots");
    char name[40];
    for (int n = 0; n < 10000; ++n) {
        std::snprintf(name, sizeof name, "ScreenShots/SS%04d.bmp", n);
        std::ofstream(name).put('x');
    }
    screenshot_counter = 0;
    press();
    EXPECT_EQ(screenshot_counter, 10000);
    EXPECT_EQ(shots().size(), 10000u);
    press();
    EXPECT_EQ(screenshot_counter, 10001);
    EXPECT_TRUE(fs::exists("ScreenShots/SS10000.bmp"));

    write_file("ScreenShots/SS2147483645.bmp", "taken");
    write_file("ScreenShots/SS2147483646.bmp", "taken");
    screenshot_counter = INT_MAX - 2;
    press();
    EXPECT_EQ(screenshot_counter, INT_MAX);
    press();
    EXPECT_EQ(screenshot_counter, INT_MAX);
    EXPECT_EQ(shots().size(), 10003u);
}

}  // namespace
