// The attract demo of an idle main page and the idle count behind it.
#include <gtest/gtest.h>

#include <string>

#include "common/game_state.h"
#include "common/player_state.h"
#include "common/replay_buffer.h"
#include "shell/resources.h"
#include "shell_menu_test_util.h"
#include "support/map_fixtures.h"

using namespace menu_test;

namespace {

class MenuDemoTest : public MenuTest {
protected:
    // Frames until the menu state is left, with a cursor press now and then
    // (which must not restart the count); -1 when it is never left.
    int frames_until_demo(int max_frames = 1300) {
        for (int n = 1; n <= max_frames; ++n) {
            if (n % 100 == 50) in.pad(PAD_DOWN, true);
            else in.release_all();
            if (!frame()) return -1;
            if (game_state != STATE_TITLE_MENU) return n;
        }
        return -1;
    }
};

// 1200 frames on the main page without a decision start the sample replay
// of the current difficulty, with its weapons, from stage 1.
TEST_F(MenuDemoTest, IdleMainPageStartsTheSampleReplayOfTheDifficulty) {
    std::string replay(20, '\0');
    replay[0] = 0x05;  // weapons 1 and 3
    for (int i = 1; i < 20; ++i) replay[i] = static_cast<char>(i);
    shell_test::write_file("dat/mihon2.rpy", replay);
    shell_test::write_file("dat/mihon1.rpy", std::string(1, '\x0F'));
    difficulty = 2;
    run_mode = RUN_GAME;

    EXPECT_EQ(frames_until_demo(), 1201);  // the frame that finds 1200 counted
    EXPECT_EQ(game_state, STATE_STAGE_START);
    EXPECT_EQ(demo_playback, 1);
    EXPECT_EQ(current_stage, 1);
    EXPECT_EQ(replay_frame, 1);
    const uint8_t enabled[WEAPON_COUNT] = {1, 1, 0, 1, 0};
    for (int w = 0; w < WEAPON_COUNT; ++w) EXPECT_EQ(weapon_enabled[w], enabled[w]) << w;
    EXPECT_EQ(weapon_pair, 1);
    EXPECT_EQ(total_life_max, 100 + 90 + 55);
    EXPECT_EQ(replay_input[0], 0x05);
    EXPECT_EQ(replay_input[19], 19);
    EXPECT_EQ(replay_input[20], '0');  // past the file's end
    EXPECT_EQ(replay_input[REPLAY_INPUT_SIZE - 1], '0');
    EXPECT_EQ(run_sheets_loaded, 1);

    // The stage start follows, and the demo plays back.
    ASSERT_TRUE(fixtures::write_minimal_stage_maps(".", 1));
    ASSERT_TRUE(frame());
    EXPECT_EQ(game_state, STATE_PLAY);
}

// Without a sample file every byte is '0': weapon 0 alone.
TEST_F(MenuDemoTest, MissingSampleReplayPlaysWithTheBaseWeaponAlone) {
    replay_input[0] = 0x03;
    weapon_enabled[1] = weapon_enabled[2] = 1;
    difficulty = 0;
    state_frame = 1199;
    ASSERT_TRUE(frame());
    EXPECT_EQ(game_state, STATE_TITLE_MENU);
    auto calls = drawn_frame();
    EXPECT_EQ(game_state, STATE_STAGE_START);
    EXPECT_TRUE(calls.empty());  // the menu draws nothing once the state has moved on
    EXPECT_EQ(demo_playback, 1);
    for (int w = 1; w < WEAPON_COUNT; ++w) EXPECT_EQ(weapon_enabled[w], 0) << w;
    EXPECT_EQ(weapon_enabled[0], 1);
    EXPECT_EQ(total_life_max, 100);
    EXPECT_EQ(weapon_pair, 0);
    EXPECT_EQ(replay_input[0], '0');
    EXPECT_EQ(replay_input[1234], '0');
}

// Only a return to the main page restarts the count: time on other pages
// counts on, and coming back starts it from 0.
TEST_F(MenuDemoTest, ReturningToTheMainPageRestartsTheCount) {
    state_frame = 1000;
    tap(PAD_SHOT);  // to the difficulty page
    ASSERT_EQ(menu_page, MENU_PAGE_DIFFICULTY);
    EXPECT_EQ(state_frame, 1002);
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(frame());
    EXPECT_EQ(game_state, STATE_TITLE_MENU);  // the demo starts only on the main page
    tap(PAD_JUMP);
    ASSERT_EQ(menu_page, MENU_PAGE_MAIN);
    EXPECT_EQ(state_frame, 1);
    EXPECT_EQ(frames_until_demo(), 1200);
}

// A decision and the demo frame can coincide: the demo starts all the same.
TEST_F(MenuDemoTest, DemoStartsEvenInTheFrameOfADecision) {
    in.pad(PAD_SHOT, true);
    ASSERT_TRUE(frame());
    in.release_all();
    ASSERT_TRUE(frame());
    enter_menu();
    state_frame = 1200;
    in.pad(PAD_SHOT, true);
    ASSERT_TRUE(frame());
    EXPECT_EQ(game_state, STATE_STAGE_START);
    EXPECT_EQ(demo_playback, 1);
}

}  // namespace
