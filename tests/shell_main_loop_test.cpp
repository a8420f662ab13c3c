#include <gtest/gtest.h>

#include <vector>

#include "common/game_state.h"
#include "common/player_state.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/resources.h"
#include "shell_test_util.h"

using namespace shell_test;

namespace {

constexpr int DIK_BACK = 14;

using MainLoopTest = LoopTest;

// Without data the opening's script is missing: it shows its first picture
// until SHOT (here the pad's down direction, where SHOT sits without option
// files) is pressed.
TEST_F(MainLoopTest, BootRunsThroughOpeningAndIntroToTheTitleMenu) {
    std::vector<int> states = {game_state};
    int opening_frames = 0;
    for (int i = 0; i < 2000 && game_state != STATE_TITLE_MENU; ++i) {
        const bool press = game_state == STATE_OPENING && ++opening_frames == 300;
        in.pad(0, press);
        ASSERT_TRUE(frame());
        if (states.back() != game_state) states.push_back(game_state);
        if (press) EXPECT_EQ(game_state, STATE_TITLE_RESET);
    }
    in.pad(0, false);
    const std::vector<int> expected = {STATE_BOOT,        STATE_OPENING_LOAD, STATE_OPENING,
                                       STATE_TITLE_RESET, STATE_TITLE_INTRO,  STATE_TITLE_MENU};
    EXPECT_EQ(states, expected);
    // What the title reset left for the run.
    EXPECT_EQ(menu_page, MENU_PAGE_MAIN);
    EXPECT_EQ(title_loaded, 1);
    EXPECT_EQ(weapon_life_max[2], 50);
    EXPECT_EQ(weapon_life[0], 100);
    EXPECT_EQ(weapon_life[1], 0);
    EXPECT_EQ(player_hit_radius[0], 15);
    EXPECT_EQ(player_hit_dy[0], -8);
    EXPECT_EQ(player_body_extent[1], 29.0);
    EXPECT_EQ(difficulty, 1);
    // The menu state counts its frames.
    const int f = state_frame;
    ASSERT_TRUE(frame());
    EXPECT_EQ(state_frame, f + 1);
}

// ESC ends the program from every state, and the shutdown saves the counter.
TEST_F(MainLoopTest, EscapeQuitsFromEveryStateAndSavesTheCounter) {
    const int states[] = {STATE_TITLE_MENU,  STATE_TITLE_INTRO, STATE_OPENING,    STATE_OPENING_LOAD,
                          STATE_TITLE_RESET, STATE_STAGE_START, STATE_PLAY,       STATE_STAGE_CLEAR,
                          STATE_GAME_OVER,   STATE_GAME_END,    STATE_GAME_CLEAR, STATE_DIALOGUE_LOAD,
                          STATE_DIALOGUE,    STATE_ENDING_LOAD, STATE_ENDING,     12345};
    fs::create_directory("Option");
    int counter = 3;
    for (int s : states) {
        if (!running()) start();
        ASSERT_TRUE(frame());  // boot
        game_state = s;
        run_mode = s == STATE_PLAY ? RUN_REPLAY : RUN_GAME;  // keys are forced up in playback, ESC is not
        screenshot_counter = counter;
        in.key(KEY_ESCAPE, true);
        EXPECT_FALSE(frame()) << "state " << s;
        EXPECT_FALSE(running());
        EXPECT_EQ(read_file("Option/savess.dat"), std::to_string(counter) + "\r\n") << "state " << s;
        in.release_all();
        ++counter;
    }
    run_mode = RUN_GAME;
}

TEST_F(MainLoopTest, QuitStateEndsTheProgramInTheSameFrame) {
    ASSERT_TRUE(frame());
    game_state = STATE_QUIT;
    EXPECT_FALSE(frame());
}

// ESC held on: only its first frame counts.
TEST_F(MainLoopTest, HeldEscapeQuitsOnlyWhenFresh) {
    in.key(KEY_ESCAPE, true);
    key_assign[BUTTON_BACK_TO_TITLE] = KEY_ESCAPE;  // both fresh on the opening: nothing happens
    ASSERT_TRUE(frame());                           // boot -> opening load
    EXPECT_EQ(key_hold[KEY_ESCAPE], 1);
    ASSERT_TRUE(frame());
    EXPECT_EQ(key_hold[KEY_ESCAPE], 2);
    EXPECT_EQ(game_state, STATE_OPENING);
}

struct BackCase {
    int state;
    bool acts;
};

// The back-to-title key shows the title again, except on the title screens
// and the opening, where it ends the frame early and does nothing else.
TEST_F(MainLoopTest, BackToTitleKeyActsOutsideTitleAndOpening) {
    const BackCase cases[] = {
        {STATE_TITLE_MENU, false}, {STATE_TITLE_INTRO, false}, {STATE_OPENING, false},
        {STATE_PLAY, true},        {STATE_STAGE_CLEAR, true},  {STATE_GAME_OVER, true},
        {STATE_GAME_END, true},    {STATE_DIALOGUE, true},     {STATE_ENDING, true},
    };
    ASSERT_TRUE(frame());  // boot
    key_assign[BUTTON_BACK_TO_TITLE] = DIK_BACK + 0x100;  // only the low 8 bits count
    for (const BackCase& c : cases) {
        in.release_all();
        ASSERT_TRUE(frame());
        game_state = c.state;
        state_frame = 5;
        result_picture_loaded = 1;
        screen_picture = 0;
        const int frames_before = fps_frames;
        in.key(DIK_BACK, true);
        ASSERT_TRUE(frame());
        if (c.acts) {
            EXPECT_EQ(game_state, STATE_TITLE_RESET) << c.state;
            EXPECT_EQ(result_picture_loaded, 0) << c.state;
            EXPECT_NE(fps_frames, frames_before) << c.state;
            ASSERT_TRUE(frame());
            EXPECT_EQ(game_state, STATE_TITLE_INTRO);
        } else {
            EXPECT_NE(game_state, STATE_TITLE_RESET) << c.state;
            EXPECT_EQ(result_picture_loaded, 1) << c.state;
            EXPECT_EQ(fps_frames, frames_before) << c.state << ": the frame should end early";
        }
    }
    result_picture_loaded = 0;
}

// ESC and the back-to-title key in one frame on a title screen: the frame
// ends without quitting, and ESC is no longer fresh in the next one.
TEST_F(MainLoopTest, EscapeWithBackKeyOnTitleDoesNotQuit) {
    ASSERT_TRUE(frame());
    game_state = STATE_TITLE_MENU;
    key_assign[BUTTON_BACK_TO_TITLE] = DIK_BACK;
    in.key(KEY_ESCAPE, true);
    in.key(DIK_BACK, true);
    EXPECT_TRUE(frame());
    EXPECT_TRUE(frame());
    EXPECT_EQ(game_state, STATE_TITLE_MENU);
}

TEST_F(MainLoopTest, QuitPlaybackReturnsToTheTitleOnlyFromPlay) {
    ASSERT_TRUE(frame());
    game_state = STATE_PLAY;
    demo_playback = 1;
    quit_playback = 1;
    fast_forward = 1;
    ASSERT_TRUE(frame());
    EXPECT_EQ(game_state, STATE_TITLE_RESET);
    EXPECT_EQ(quit_playback, 0);
    ASSERT_TRUE(frame());
    EXPECT_EQ(demo_playback, 0);
    // Outside play the playback flags are cleared before the state runs.
    game_state = STATE_GAME_OVER;
    quit_playback = 1;
    fast_forward = 1;
    frame_skip = 3;
    ASSERT_TRUE(frame());
    EXPECT_EQ(game_state, STATE_GAME_OVER);
    EXPECT_EQ(fast_forward, 0);
    EXPECT_EQ(frame_skip, 0);
}

// A fast-forwarded frame ends after the screenshot step: no frame counting,
// no presentation, no wait.
TEST_F(MainLoopTest, SkippedFrameEndsBeforeCountingAndPacing) {
    ASSERT_TRUE(frame());
    game_state = STATE_PLAY;
    run_mode = RUN_REPLAY;
    // SHOT held on the raw pad keeps the replay fast-forwarding.
    button_assign[4] = 0;
    button_assign[5] = 1;
    in.pad(0, true);
    fast_forward = 1;
    frame_skip = 3;
    const int frames_before = fps_frames;
    const int time_before = frame_time;
    ASSERT_TRUE(frame());
    EXPECT_EQ(fps_frames, frames_before);
    EXPECT_EQ(frame_time, time_before);
    run_mode = RUN_GAME;
}

TEST_F(MainLoopTest, ReplayFrameAdvancesOnlyInPlay) {
    ASSERT_TRUE(frame());
    game_state = STATE_PLAY;
    replay_frame = 1;
    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame());
    EXPECT_EQ(replay_frame, 3);
    game_state = STATE_STAGE_CLEAR;
    ASSERT_TRUE(frame());
    EXPECT_EQ(replay_frame, 3);
}

TEST_F(MainLoopTest, FirstFrameSetsFpsValueToOne) {
    EXPECT_EQ(fps_value, 0);
    ASSERT_TRUE(frame());
    EXPECT_EQ(fps_value, 1);
    EXPECT_EQ(fps_frames, 0);
    ASSERT_TRUE(frame());
    EXPECT_EQ(fps_value, 1);
    EXPECT_EQ(fps_frames, 1);
}

TEST_F(MainLoopTest, PacingWaitsSeventeenMilliseconds) {
    ASSERT_TRUE(frame());
    const int before = frame_time;
    ASSERT_TRUE(frame());
    EXPECT_GE(frame_time - before, FRAME_MS);
}

// The 31-bit clock wraps after about 24.8 days: the wait must still end.
TEST_F(MainLoopTest, PacingSurvivesTheClockWrap) {
    ASSERT_TRUE(frame());
    kit_test_set_clock(2, 0x7FFFFFF8);
    frame_time = 0x7FFFFFF5;
    ASSERT_TRUE(frame());
    EXPECT_GE(frame_time, 6);
    EXPECT_LT(frame_time, 1000);
    // And a frame stamped just after the wrap still waits its 17 ms.
    const int before = frame_time;
    ASSERT_TRUE(frame());
    EXPECT_GE(frame_time - before, FRAME_MS);
}

// Closing the window shuts down in an orderly way. Needs the kit's close seam.
TEST_F(MainLoopTest, ClosedWindowShutsDown) {
    fs::create_directory("Option");
    ASSERT_TRUE(frame());
    screenshot_counter = 12;
    kit_test_request_close();
    if (frame()) GTEST_SKIP() << "this kit cannot close its window from a test";
    EXPECT_EQ(read_file("Option/savess.dat"), "12\r\n");
}

}  // namespace
