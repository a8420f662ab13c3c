#include <gtest/gtest.h>

#include "common/game_state.h"
#include "common/replay_buffer.h"
#include "shell/input.h"
#include "shell_test_util.h"

using namespace shell_test;

namespace {

constexpr int DIK_A = 30;
constexpr int DIK_Z = 44;
constexpr int DIK_X = 45;
constexpr int DIK_V = 47;
constexpr int DIK_BACK = 14;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_shell_globals();
        // The boot's direction bits, and SHOT/JUMP/WEAPON CHANGE/SCREEN SHOT on buttons 1..4.
        const int pad[8] = {1, 3, 2, 0, 4, 5, 6, 7};
        for (int b = 0; b < 8; ++b) button_assign[b] = pad[b];
        game_state = STATE_TITLE_MENU;
    }
    void TearDown() override {
        run_mode = RUN_GAME;
        reset_shell_globals();
    }
    void frame() {
        update_key_hold();
        update_input_buttons();
    }
    Input in;
};

TEST_F(InputTest, KeyCountsFromAFreshPressAndStopsAt9999) {
    in.key(DIK_A, true);
    frame();
    EXPECT_EQ(key_hold[DIK_A], 1);
    frame();
    EXPECT_EQ(key_hold[DIK_A], 2);
    for (int i = 0; i < 10000; ++i) frame();
    EXPECT_EQ(key_hold[DIK_A], HOLD_MAX);
    in.key(DIK_A, false);
    frame();
    EXPECT_EQ(key_hold[DIK_A], 0);
}

TEST_F(InputTest, PadBitCountsAndCaps) {
    in.pad(4, true);
    for (int i = 0; i < 10005; ++i) frame();
    EXPECT_EQ(button_count(BUTTON_SHOT), HOLD_MAX);
    in.pad(4, false);
    frame();
    EXPECT_EQ(button_count(BUTTON_SHOT), 0);
}

// The key and the pad bit of one button merge by the larger count: pressing
// the other while one is held is no fresh press, and releasing one keeps it held.
TEST_F(InputTest, KeyAndPadMergeByTheLargerCount) {
    key_assign[BUTTON_SHOT] = DIK_Z;
    in.pad(4, true);
    for (int i = 0; i < 5; ++i) frame();
    in.key(DIK_Z, true);
    frame();
    EXPECT_EQ(button_count(BUTTON_SHOT), 6);
    EXPECT_FALSE(button_pressed(BUTTON_SHOT));
    in.pad(4, false);
    frame();
    // The pad counter restarts from the key's count, which is now 2.
    EXPECT_EQ(button_count(BUTTON_SHOT), 2);
    in.key(DIK_Z, false);
    frame();
    EXPECT_EQ(button_count(BUTTON_SHOT), 0);
}

TEST_F(InputTest, TwoButtonsOnOnePadBitShareOneCounter) {
    button_assign[BUTTON_JUMP] = 4;
    key_assign[BUTTON_JUMP] = DIK_X;
    in.key(DIK_X, true);
    frame();
    EXPECT_EQ(button_count(BUTTON_SHOT), 1);
    EXPECT_EQ(button_count(BUTTON_JUMP), 1);
    frame();
    EXPECT_EQ(button_count(BUTTON_SHOT), 2);
}

TEST_F(InputTest, ArrowKeysMoveDirectionsAndOnlyThemOnTheKeyConfigPage) {
    key_assign[BUTTON_LEFT] = DIK_A;
    struct Case {
        short page;
        int key;
        int expected_left;
    } cases[] = {
        {MENU_PAGE_MAIN, DIK_A, 1},
        {MENU_PAGE_MAIN, KEY_ARROW_LEFT, 1},
        {MENU_PAGE_KEY_CONFIG, DIK_A, 0},
        {MENU_PAGE_KEY_CONFIG, KEY_ARROW_LEFT, 1},
        {MENU_PAGE_PAD_CONFIG, DIK_A, 1},
    };
    for (const Case& c : cases) {
        in.release_all();
        frame();
        menu_page = c.page;
        in.key(c.key, true);
        frame();
        EXPECT_EQ(button_count(BUTTON_LEFT), c.expected_left) << "page " << c.page << " key " << c.key;
    }
    // The arrows reach every direction.
    in.release_all();
    menu_page = MENU_PAGE_KEY_CONFIG;
    in.key(KEY_ARROW_UP, true);
    in.key(KEY_ARROW_RIGHT, true);
    in.key(KEY_ARROW_DOWN, true);
    frame();
    EXPECT_EQ(button_count(BUTTON_UP), 1);
    EXPECT_EQ(button_count(BUTTON_RIGHT), 1);
    EXPECT_EQ(button_count(BUTTON_DOWN), 1);
}

// During playback the keys read as up, except ESC, the SCREEN SHOT key and
// the back-to-title key; the replay bytes drive the gameplay buttons.
TEST_F(InputTest, PlaybackForcesKeysUpAndFeedsTheReplayBytes) {
    key_assign[BUTTON_SHOT] = DIK_Z;
    key_assign[BUTTON_SCREEN_SHOT] = DIK_V;
    key_assign[BUTTON_BACK_TO_TITLE] = DIK_BACK;
    game_state = STATE_PLAY;
    run_mode = RUN_REPLAY;
    replay_frame = 10;
    replay_input[10] = 0x11;  // LEFT and SHOT
    replay_input[11] = 0x10;  // SHOT
    for (int k : {DIK_Z, DIK_A, KEY_ESCAPE, DIK_V, DIK_BACK}) in.key(k, true);
    in.pad(5, true);  // JUMP on the pad is ignored during playback
    in.pad(7, true);  // SCREEN SHOT's pad bit is not
    frame();
    EXPECT_EQ(key_hold[DIK_Z], 0);
    EXPECT_EQ(key_hold[DIK_A], 0);
    EXPECT_EQ(key_hold[KEY_ESCAPE], 1);
    EXPECT_EQ(key_hold[DIK_V], 1);
    EXPECT_EQ(key_hold[DIK_BACK], 1);
    EXPECT_EQ(button_count(BUTTON_LEFT), 1);
    EXPECT_EQ(button_count(BUTTON_SHOT), 1);
    EXPECT_EQ(button_count(BUTTON_JUMP), 0);
    EXPECT_EQ(button_count(BUTTON_SCREEN_SHOT), 1);
    replay_frame = 11;
    frame();
    EXPECT_EQ(button_count(BUTTON_LEFT), 0);
    EXPECT_EQ(button_count(BUTTON_SHOT), 2);
    EXPECT_EQ(button_count(BUTTON_SCREEN_SHOT), 2);

    // The attract demo plays back the same way.
    run_mode = RUN_GAME;
    demo_playback = 1;
    replay_frame = 12;
    replay_input[12] = 0x00;
    frame();
    EXPECT_EQ(button_count(BUTTON_SHOT), 0);
    EXPECT_EQ(key_hold[DIK_A], 0);

    // Past the end of the buffer no button is fed.
    replay_frame = REPLAY_INPUT_SIZE;
    in.release_all();
    frame();
    for (int b = 0; b < 7; ++b) EXPECT_EQ(button_count(b), 0);
}

TEST_F(InputTest, RecordingWritesTheSevenButtonsOfEachPlayFrame) {
    key_assign[BUTTON_WEAPON_CHANGE] = DIK_A;
    key_assign[BUTTON_SCREEN_SHOT] = DIK_V;
    game_state = STATE_PLAY;
    run_mode = RUN_GAME;
    demo_playback = 0;
    replay_frame = 1;
    replay_input[1] = 0xFF;
    in.pad(1, true);         // LEFT
    in.pad(4, true);         // SHOT
    in.key(DIK_A, true);     // WEAPON CHANGE
    in.key(DIK_V, true);     // SCREEN SHOT: never recorded
    in.key(KEY_ARROW_DOWN, true);
    frame();
    EXPECT_EQ(replay_input[1], 0x01 | 0x08 | 0x10 | 0x40);

    // Recording stops at the end of the buffer: the last frame is still written.
    replay_frame = REPLAY_INPUT_SIZE - 1;
    frame();
    EXPECT_EQ(replay_input[REPLAY_INPUT_SIZE - 1], 0x59);
    replay_frame = REPLAY_INPUT_SIZE;
    frame();  // nothing written (the sanitizer build catches a stray write)

    // Practice and the menus are not recorded.
    replay_input[5] = 0;
    replay_frame = 5;
    run_mode = RUN_PRACTICE;
    frame();
    EXPECT_EQ(replay_input[5], 0);
    run_mode = RUN_GAME;
    game_state = STATE_TITLE_MENU;
    frame();
    EXPECT_EQ(replay_input[5], 0);
}

// Pad bits outside 0..15 from an option file read as "not held" and are
// never used as an index; the raw value stays as it was.
TEST_F(InputTest, OutOfRangePadAssignmentsReadAsNotHeld) {
    key_assign[BUTTON_SHOT] = DIK_Z;
    for (int bad : {16, 99, -3, -2147483647 - 1}) {
        button_assign[BUTTON_SHOT] = bad;
        button_assign[BUTTON_SCREEN_SHOT] = bad;
        in.release_all();
        in.key(DIK_Z, true);
        in.pad(4, true);
        frame();
        EXPECT_EQ(button_count(BUTTON_SHOT), 0) << bad;
        EXPECT_EQ(button_count(BUTTON_SCREEN_SHOT), 0) << bad;
        EXPECT_EQ(button_assign[BUTTON_SHOT], bad);
        // Playback and recording with the bad assignment.
        game_state = STATE_PLAY;
        replay_frame = 3;
        replay_input[3] = 0x7F;
        run_mode = RUN_REPLAY;
        frame();
        run_mode = RUN_GAME;
        frame();
        EXPECT_EQ(replay_input[3] & 0x10, 0);
        game_state = STATE_TITLE_MENU;
    }
}

// Only the low 8 bits of a key assignment name the key.
TEST_F(InputTest, KeyAssignmentsAreMaskedToEightBits) {
    struct Case {
        int assigned;
        int key;
    } cases[] = {{DIK_Z + 256, DIK_Z}, {-1, 255}, {DIK_X + 0x7FFFFF00, DIK_X}};
    for (const Case& c : cases) {
        key_assign[BUTTON_SHOT] = c.assigned;
        key_assign[BUTTON_LEFT] = c.assigned;
        in.release_all();
        frame();
        in.key(c.key, true);
        frame();
        EXPECT_EQ(button_count(BUTTON_SHOT), 1) << c.assigned;
        EXPECT_EQ(button_count(BUTTON_LEFT), 1) << c.assigned;
        EXPECT_EQ(key_assign[BUTTON_SHOT], c.assigned);
    }
}

}  // namespace
