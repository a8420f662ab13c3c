// The replay list page: cursor and window, the slide-in, loading the chosen
// replay, going back, and what the page draws.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/menu_pages.h"
#include "tests/shell_results_test_util.h"

namespace {

namespace fs = std::filesystem;
using namespace results_test;

class ReplayListPage : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        game_state = STATE_TITLE_MENU;
        menu_page = MENU_PAGE_DIFFICULTY;
    }
    // n replay files r00.rpy, r01.rpy ... of the replay size, file i filled with byte i + 1.
    static void make_replays(int n) {
        for (int i = 0; i < n; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "replay/normal/r%02d.rpy", i);
            shell_test::write_file(name, std::string(REPLAY_INPUT_SIZE, static_cast<char>(i + 1)));
        }
        fs::create_directories("replay/normal");
    }
    // The frame of page 1 that builds the list, and its draw of page 2.
    static void open_page() {
        run_mode = RUN_REPLAY;  // the list is the REPLAY entry's page
        build_replay_list();
        draw_replay_list_page();
    }
    // One frame of the page: update, then draw while the menu still shows it.
    static void frame() {
        clear_se_requests();
        update_replay_list_page();
        if (game_state == STATE_TITLE_MENU && menu_page == MENU_PAGE_REPLAY_LIST) draw_replay_list_page();
        service_se_requests();
        release_buttons();
    }
    static void slide_in() {
        for (int i = 0; i < 32; ++i) frame();
    }
    static short cursor() { return menu_cursor[MENU_PAGE_REPLAY_LIST]; }
};

TEST_F(ReplayListPage, EmptyListShowsNothingAndShotOrJumpGoBack) {
    open_page();
    slide_in();
    kit_test_record_draws(1);
    draw_replay_list_page();
    Expected want;
    want.graphic(0, 0, screen_picture, 0).text(16, 3, "NOTHING");
    EXPECT_EQ(recorded_draws(), want.draws());

    press(BUTTON_SHOT);
    frame();
    EXPECT_EQ(menu_page, MENU_PAGE_MAIN);
    EXPECT_EQ(se_request[26], 1);

    menu_page = MENU_PAGE_DIFFICULTY;
    open_page();
    press(BUTTON_JUMP);
    frame();  // JUMP needs no slide-in
    EXPECT_EQ(menu_page, MENU_PAGE_MAIN);
    EXPECT_EQ(se_request[27], 1);
    EXPECT_EQ(game_state, STATE_TITLE_MENU);
}

TEST_F(ReplayListPage, CursorWrapsAndTheWindowFollows) {
    make_replays(30);
    open_page();
    ASSERT_EQ(replay_count, 30);
    press(BUTTON_UP);
    frame();
    EXPECT_EQ(cursor(), 29);
    EXPECT_EQ(replay_list_top, 1);
    EXPECT_EQ(se_request[25], 1);
    EXPECT_EQ(replay_list_rows, 29);
    // UP and DOWN in one frame cancel out.
    press(BUTTON_UP);
    press(BUTTON_DOWN);
    frame();
    EXPECT_EQ(cursor(), 29);
    press(BUTTON_DOWN);
    frame();
    EXPECT_EQ(cursor(), 0);
    EXPECT_EQ(replay_list_top, 0);
    // Moving down past the last row shown moves the window by one row.
    for (int i = 0; i < 29; ++i) {
        press(BUTTON_DOWN);
        frame();
    }
    EXPECT_EQ(cursor(), 29);
    EXPECT_EQ(replay_list_top, 1);
    for (int i = 0; i < 28; ++i) {
        press(BUTTON_UP);
        frame();
    }
    EXPECT_EQ(cursor(), 1);
    EXPECT_EQ(replay_list_top, 1);
    press(BUTTON_UP);
    frame();
    EXPECT_EQ(replay_list_top, 0);
}

TEST_F(ReplayListPage, DrawsTheWindowOfNamesSlidingIn) {
    make_replays(30);
    open_page();
    press(BUTTON_UP);  // cursor 29, rows 1 to 29 shown
    update_replay_list_page();
    release_buttons();
    kit_test_record_draws(1);
    draw_replay_list_page();  // the second draw: the names are 40 pixels in
    Expected want;
    want.graphic(0, 0, screen_picture, 0);
    for (int i = 1; i <= 29; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "r%02d.rpy", i);
        want.text(1260 - 40 + 40, 3 + 16 * (i - 1), name);
    }
    want.text(16, 3 + 16 * 28, ">");
    EXPECT_EQ(recorded_draws(), want.draws());

    for (int i = 0; i < 40; ++i) draw_replay_list_page();
    EXPECT_EQ(replay_list_slide, 0);
    kit_test_record_draws(1);
    draw_replay_list_page();
    Expected settled;
    settled.text(40, 3, "r01.rpy");
    EXPECT_TRUE(contains_run(recorded_draws(), settled.draws()));
}

TEST_F(ReplayListPage, ShotWaitsForTheSlideIn) {
    make_replays(1);
    open_page();
    for (int f = 1; f <= 31; ++f) {
        press(BUTTON_SHOT);
        frame();
        ASSERT_EQ(se_request[26], 0) << "frame " << f;
        ASSERT_EQ(replay_input[0], 0) << "frame " << f;
    }
    press(BUTTON_SHOT);
    frame();
    EXPECT_EQ(se_request[26], 1);
    EXPECT_EQ(replay_input[0], 1);
}

TEST_F(ReplayListPage, ShotLoadsTheChosenReplay) {
    make_replays(3);
    open_page();
    slide_in();
    press(BUTTON_DOWN);
    frame();
    press(BUTTON_DOWN);
    frame();
    ASSERT_EQ(cursor(), 2);
    std::memset(replay_input, 0x55, sizeof replay_input);
    for (int i = 0; i < 4; ++i) frame();  // the cursor sound's cooldown runs out
    press(BUTTON_SHOT);
    frame();
    EXPECT_EQ(se_request[26], 1);
    EXPECT_EQ(replay_input[0], 3);
    EXPECT_EQ(replay_input[REPLAY_INPUT_SIZE - 1], 3);
    // The run started as a replay: weapons from byte 0 (bits of weapons 1
    // and 2), stage 1, the list freed.
    EXPECT_EQ(game_state, STATE_STAGE_START);
    EXPECT_EQ(run_mode, RUN_REPLAY);
    EXPECT_EQ(current_stage, 1);
    const uint8_t enabled[WEAPON_COUNT] = {1, 1, 1, 0, 0};
    for (int w = 1; w < WEAPON_COUNT; ++w) EXPECT_EQ(weapon_enabled[w], enabled[w]) << w;
    EXPECT_EQ(replay_list_head, nullptr);
    EXPECT_EQ(replay_count, 0);
}

// SHOT and JUMP in one frame: the chosen replay starts, and the page machine
// goes back to the main page all the same.
TEST_F(ReplayListPage, ShotAndJumpTogetherStartTheReplayAndLeaveThePage) {
    make_replays(1);
    open_page();
    slide_in();
    press(BUTTON_SHOT);
    press(BUTTON_JUMP);
    frame();
    EXPECT_EQ(game_state, STATE_STAGE_START);
    EXPECT_EQ(replay_input[0], 1);
    EXPECT_EQ(menu_page, MENU_PAGE_MAIN);
}

TEST_F(ReplayListPage, AReplayGoneSinceTheListingIsNotPlayed) {
    shell_test::write_file("replay/normal/short.rpy", std::string(10, '\x10'));
    open_page();
    slide_in();
    fs::remove("replay/normal/short.rpy");
    press(BUTTON_SHOT);
    frame();
    EXPECT_EQ(se_request[26], 1);
    EXPECT_EQ(menu_page, MENU_PAGE_REPLAY_LIST);
    EXPECT_EQ(game_state, STATE_TITLE_MENU);
}

}  // namespace
