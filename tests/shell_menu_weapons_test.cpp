// The weapon picks, the confirmation pause and the start of a run.
#include <gtest/gtest.h>

#include "common/game_state.h"
#include "common/player_state.h"
#include "common/replay_buffer.h"
#include "shell/replay_files.h"
#include "shell/resources.h"
#include "shell/title_menu.h"
#include "shell_menu_test_util.h"

using namespace menu_test;

namespace {

class MenuWeaponsTest : public MenuTest {
protected:
    void on_first_pick() {
        menu_page = MENU_PAGE_WEAPON_FIRST;
        menu_cursor[MENU_PAGE_WEAPON_FIRST] = weapon_pick[0];
    }
    // RIGHT presses from the current cursor, then SHOT.
    void pick(int rights) {
        for (int i = 0; i < rights; ++i) tap(PAD_RIGHT);
        settle();
        tap(PAD_SHOT);
    }
};

// The base weapon cannot be picked first, nor the base or the first pick
// second: SHOT on them does nothing and plays nothing.
TEST_F(MenuWeaponsTest, PicksRefuseTheBaseWeaponAndDuplicates) {
    on_first_pick();
    tap(PAD_SHOT);
    EXPECT_EQ(menu_page, MENU_PAGE_WEAPON_FIRST);
    EXPECT_FALSE(requested(SE_OK));

    pick(2);
    EXPECT_EQ(menu_page, MENU_PAGE_WEAPON_SECOND);
    EXPECT_TRUE(requested(SE_OK));
    EXPECT_EQ(weapon_pick[1], 2);
    EXPECT_EQ(menu_cursor[MENU_PAGE_WEAPON_SECOND], 2);  // starts on the first pick

    settle();
    tap(PAD_SHOT);  // the first pick again
    EXPECT_EQ(menu_page, MENU_PAGE_WEAPON_SECOND);
    EXPECT_FALSE(requested(SE_OK));
    menu_cursor[MENU_PAGE_WEAPON_SECOND] = 0;
    tap(PAD_SHOT);  // the base weapon
    EXPECT_EQ(menu_page, MENU_PAGE_WEAPON_SECOND);
    EXPECT_FALSE(requested(SE_OK));
}

// SHOT and JUMP fresh in one frame: SHOT decides, whether it can pick or not;
// JUMP counts only without a fresh SHOT. With both on one pad bit (no option
// files) a keyboard player thus stays on the page on an unpickable weapon.
TEST_F(MenuWeaponsTest, ShotAndJumpTogetherLetShotDecide) {
    struct Case {
        const char* what;
        int page;
        short cursor;
        bool shot, jump;
        int page_after;
        int sound;  // -1: none
    };
    const Case cases[] = {
        {"first, pickable, both", MENU_PAGE_WEAPON_FIRST, 2, true, true, MENU_PAGE_WEAPON_SECOND, SE_OK},
        {"first, base weapon, both", MENU_PAGE_WEAPON_FIRST, 0, true, true, MENU_PAGE_WEAPON_FIRST, -1},
        {"first, base weapon, JUMP", MENU_PAGE_WEAPON_FIRST, 0, false, true, MENU_PAGE_MAIN, SE_CANCEL},
        {"second, pickable, both", MENU_PAGE_WEAPON_SECOND, 3, true, true, MENU_PAGE_WEAPON_CONFIRM, SE_OK},
        {"second, first pick, both", MENU_PAGE_WEAPON_SECOND, 2, true, true, MENU_PAGE_WEAPON_SECOND, -1},
        {"second, base weapon, both", MENU_PAGE_WEAPON_SECOND, 0, true, true, MENU_PAGE_WEAPON_SECOND, -1},
        {"second, first pick, JUMP", MENU_PAGE_WEAPON_SECOND, 2, false, true, MENU_PAGE_WEAPON_FIRST, SE_CANCEL},
    };
    for (const Case& c : cases) {
        settle();
        weapon_pick[1] = 2;
        menu_page = static_cast<short>(c.page);
        menu_cursor[c.page] = c.cursor;
        in.pad(PAD_SHOT, c.shot);
        in.pad(PAD_JUMP, c.jump);
        ASSERT_TRUE(frame());
        in.pad(PAD_SHOT, false);
        in.pad(PAD_JUMP, false);
        EXPECT_EQ(menu_page, c.page_after) << c.what;
        for (int se : {SE_OK, SE_CANCEL}) EXPECT_EQ(requested(se), se == c.sound) << c.what << " sound " << se;
    }
}

TEST_F(MenuWeaponsTest, CursorsWrapOverTheFivePositions) {
    on_first_pick();
    tap(PAD_LEFT);
    EXPECT_EQ(menu_cursor[MENU_PAGE_WEAPON_FIRST], 4);
    EXPECT_TRUE(requested(SE_CURSOR));
    tap(PAD_RIGHT);
    EXPECT_EQ(menu_cursor[MENU_PAGE_WEAPON_FIRST], 0);
    // UP and DOWN do not move it.
    tap(PAD_DOWN);
    tap(PAD_UP);
    EXPECT_EQ(menu_cursor[MENU_PAGE_WEAPON_FIRST], 0);

    menu_page = MENU_PAGE_WEAPON_SECOND;
    menu_cursor[MENU_PAGE_WEAPON_SECOND] = 4;
    tap(PAD_RIGHT);
    EXPECT_EQ(menu_cursor[MENU_PAGE_WEAPON_SECOND], 0);
    EXPECT_EQ(menu_cursor[MENU_PAGE_WEAPON_FIRST], 0);
}

// A pick and a move in the same frame move the cursor of the page entered.
TEST_F(MenuWeaponsTest, AMoveWithThePickMovesTheNextPagesCursor) {
    on_first_pick();
    menu_cursor[MENU_PAGE_WEAPON_FIRST] = 3;
    in.pad(PAD_SHOT, true);
    in.pad(PAD_RIGHT, true);
    ASSERT_TRUE(frame());
    EXPECT_EQ(menu_page, MENU_PAGE_WEAPON_SECOND);
    EXPECT_EQ(weapon_pick[1], 3);
    EXPECT_EQ(menu_cursor[MENU_PAGE_WEAPON_FIRST], 3);
    EXPECT_EQ(menu_cursor[MENU_PAGE_WEAPON_SECOND], 4);
}

TEST_F(MenuWeaponsTest, JumpGoesBackAPage) {
    on_first_pick();
    pick(1);
    ASSERT_EQ(menu_page, MENU_PAGE_WEAPON_SECOND);
    settle();
    tap(PAD_JUMP);
    EXPECT_EQ(menu_page, MENU_PAGE_WEAPON_FIRST);
    EXPECT_TRUE(requested(SE_CANCEL));
    settle();
    tap(PAD_JUMP);
    EXPECT_EQ(menu_page, MENU_PAGE_MAIN);
    EXPECT_EQ(state_frame, 1);
}

// Weapons 2 and 4 through the menu: the pause takes 17 frames, input is
// ignored in it, and the run starts with dialogue pair 4 and 100 + 50 + 60
// life.
TEST_F(MenuWeaponsTest, SecondPickConfirmsAndStartsTheRun) {
    run_mode = RUN_GAME;
    weapon_enabled[1] = 1;
    on_first_pick();
    pick(2);
    pick(2);
    ASSERT_EQ(menu_page, MENU_PAGE_WEAPON_CONFIRM);
    EXPECT_EQ(weapon_pick[2], 4);
    EXPECT_EQ(state_frame, 1);
    const uint8_t enabled[WEAPON_COUNT] = {1, 0, 1, 0, 1};
    for (int w = 0; w < WEAPON_COUNT; ++w) EXPECT_EQ(weapon_enabled[w], enabled[w]) << w;

    for (int f = 2; f <= 17; ++f) {
        in.pad(f % 2 ? PAD_JUMP : PAD_SHOT, true);
        ASSERT_TRUE(frame());
        in.release_all();
        ASSERT_EQ(game_state, STATE_TITLE_MENU) << f;
        ASSERT_EQ(menu_page, MENU_PAGE_WEAPON_CONFIRM);
    }
    ASSERT_TRUE(frame());
    EXPECT_EQ(game_state, STATE_STAGE_START);
    EXPECT_EQ(menu_page, MENU_PAGE_WEAPON_CONFIRM);
    EXPECT_EQ(state_frame, 1);  // set to 0, then counted by the menu state
    EXPECT_EQ(weapon_pair, 4);
    EXPECT_EQ(total_life_max, 210);
    EXPECT_EQ(weapon_life[2], 50);
    EXPECT_EQ(weapon_life[4], 60);
    EXPECT_EQ(replay_input[0], 2 + 8);
    EXPECT_EQ(current_stage, 1);
}

// The dialogue pair is the first pair of enabled weapons in the order
// (1,2) (1,3) (1,4) (2,3) (2,4) (3,4).
TEST_F(MenuWeaponsTest, StartRunNumbersEveryPairAndRecordsByteZero) {
    struct Case {
        int a, b;
        short pair;
        uint8_t byte0;
        short life;
    } cases[] = {{1, 2, 0, 0x03, 240}, {1, 3, 1, 0x05, 245}, {1, 4, 2, 0x09, 250},
                 {2, 3, 3, 0x06, 205}, {2, 4, 4, 0x0A, 210}, {3, 4, 5, 0x0C, 215}};
    for (const Case& c : cases) {
        game_state = STATE_TITLE_MENU;
        run_mode = RUN_GAME;
        demo_playback = 0;
        replay_frame = 999;
        for (int w = 1; w < WEAPON_COUNT; ++w) weapon_enabled[w] = 0;
        for (int w = 0; w < WEAPON_COUNT; ++w) weapon_life[w] = 0;
        weapon_enabled[c.a] = weapon_enabled[c.b] = 1;
        start_run();
        EXPECT_EQ(game_state, STATE_STAGE_START);
        EXPECT_EQ(weapon_pair, c.pair) << c.a << c.b;
        EXPECT_EQ(replay_input[0], c.byte0);
        EXPECT_EQ(total_life_max, c.life);
        EXPECT_EQ(weapon_life[c.a], weapon_life_max[c.a]);
        EXPECT_EQ(weapon_life[c.b], weapon_life_max[c.b]);
        EXPECT_EQ(replay_frame, 1);
        EXPECT_EQ(current_stage, 1);
    }
}

TEST_F(MenuWeaponsTest, StartRunByKindOfRun) {
    // Practice: the chosen stage, the picks as chosen, byte 0 untouched.
    run_mode = RUN_PRACTICE;
    practice_stage = 4;
    replay_input[0] = 0x77;
    for (int w = 1; w < WEAPON_COUNT; ++w) weapon_enabled[w] = w == 1 || w == 3;
    start_run();
    EXPECT_EQ(current_stage, 4);
    EXPECT_EQ(replay_input[0], 0x77);
    EXPECT_EQ(weapon_pair, 1);

    // Replay viewing: the weapons come from byte 0, stage 1.
    run_mode = RUN_REPLAY;
    replay_input[0] = 0xF6;  // bits 1 and 2 among 0..3: weapons 2 and 3
    start_run();
    EXPECT_EQ(current_stage, 1);
    const uint8_t enabled[WEAPON_COUNT] = {1, 0, 1, 1, 0};
    for (int w = 0; w < WEAPON_COUNT; ++w) EXPECT_EQ(weapon_enabled[w], enabled[w]) << w;
    EXPECT_EQ(weapon_pair, 3);
    EXPECT_EQ(total_life_max, 100 + 50 + 55);
}

// The run start releases the replay list and swaps the title pictures for
// the run's sheets.
TEST_F(MenuWeaponsTest, StartRunReleasesTheListAndTheTitlePictures) {
    game_state = STATE_TITLE_RESET;
    ASSERT_TRUE(frame());
    ASSERT_EQ(title_loaded, 1);
    replay_list_head = new ReplayListEntry{nullptr, nullptr, "a.rpy", 0};
    replay_list_tail = replay_list_head;
    run_mode = RUN_GAME;
    start_run();
    EXPECT_EQ(replay_list_head, nullptr);
    EXPECT_EQ(replay_list_tail, nullptr);
    EXPECT_EQ(title_loaded, 0);
    EXPECT_EQ(run_sheets_loaded, 1);
}

TEST_F(MenuWeaponsTest, WeaponPagesDrawTheirIconsCursorCaptionAndFace) {
    struct Expect {
        KitHandle h;
        int x, y;
    };
    auto check = [](const std::vector<KitDrawCall>& calls, std::vector<Expect> want) {
        ASSERT_EQ(calls.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(calls[i].handle, want[i].h) << i;
            EXPECT_EQ(calls[i].x, want[i].x) << i;
            EXPECT_EQ(calls[i].y, want[i].y) << i;
            EXPECT_EQ(calls[i].transparent, 1) << i;
        }
    };
    // First pick on weapon 3: highlighted.
    menu_page = MENU_PAGE_WEAPON_FIRST;
    menu_cursor[MENU_PAGE_WEAPON_FIRST] = 3;
    check(drawn_frame(), {{ICON_BASE, 0, 0},
                          {BOARD_BASE, 15, 54},
                          {ICON_BASE + 7 + 3, 15 + 369, 54},
                          {BOARD_BASE + 5, 13 + 369, 52},
                          {ICON_BASE + 2 + 3, 166, 355},
                          {PORTRAIT_BASE + 3, 0, 326}});
    // On the base weapon nothing is highlighted.
    menu_cursor[MENU_PAGE_WEAPON_FIRST] = 0;
    check(drawn_frame(), {{ICON_BASE, 0, 0},
                          {BOARD_BASE, 15, 54},
                          {BOARD_BASE + 5, 13, 52},
                          {ICON_BASE + 2, 166, 355},
                          {PORTRAIT_BASE, 0, 326}});
    // Second pick: the first pick shows plain; on it nothing is highlighted.
    menu_page = MENU_PAGE_WEAPON_SECOND;
    weapon_pick[1] = 2;
    menu_cursor[MENU_PAGE_WEAPON_SECOND] = 2;
    check(drawn_frame(), {{ICON_BASE, 0, 0},
                          {BOARD_BASE, 15, 54},
                          {BOARD_BASE + 2, 15 + 246, 54},
                          {BOARD_BASE + 5, 13 + 246, 52},
                          {ICON_BASE + 4, 166, 355},
                          {PORTRAIT_BASE + 2, 0, 326}});
    // The pause: both picks plain, no highlight, the second pick's cursor.
    menu_page = MENU_PAGE_WEAPON_CONFIRM;
    weapon_pick[2] = 4;
    menu_cursor[MENU_PAGE_WEAPON_SECOND] = 4;
    state_frame = -100;
    check(drawn_frame(), {{ICON_BASE, 0, 0},
                          {BOARD_BASE, 15, 54},
                          {BOARD_BASE + 2, 15 + 246, 54},
                          {BOARD_BASE + 4, 15 + 492, 54},
                          {BOARD_BASE + 5, 13 + 492, 52},
                          {ICON_BASE + 6, 166, 355},
                          {PORTRAIT_BASE + 4, 0, 326}});
    // A cursor outside the positions draws only the icons.
    menu_page = MENU_PAGE_WEAPON_FIRST;
    menu_cursor[MENU_PAGE_WEAPON_FIRST] = 9;
    check(drawn_frame(), {{ICON_BASE, 0, 0}, {BOARD_BASE, 15, 54}});
}

}  // namespace
