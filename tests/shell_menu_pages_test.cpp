// The main, difficulty, practice and configuration pages of the title menu,
// the page-change rule and the white flash, driven through the main loop.
#include <gtest/gtest.h>

#include "common/game_state.h"
#include "shell/key_config.h"
#include "shell/save_files.h"
#include "shell/title_menu.h"
#include "shell_menu_test_util.h"

using namespace menu_test;

namespace {

class MenuPagesTest : public MenuTest {};

bool has_text(const std::vector<DrawnText>& texts, int x, int y, const std::string& s) {
    for (const DrawnText& t : texts)
        if (t.x == x && t.y == y && t.text == s) return true;
    return false;
}

TEST_F(MenuPagesTest, MainCursorWrapsBothWaysWithTheCursorSound) {
    tap(PAD_UP);
    EXPECT_EQ(menu_cursor[0], 4);
    EXPECT_TRUE(requested(SE_CURSOR));
    EXPECT_EQ(se_cooldown[SE_CURSOR], 3);  // cooldown 4, counted down once by the loop
    tap(PAD_DOWN);
    EXPECT_EQ(menu_cursor[0], 0);
    for (int i = 1; i <= 4; ++i) {
        tap(PAD_DOWN);
        EXPECT_EQ(menu_cursor[0], i);
    }
    settle();
    tap(PAD_DOWN);
    EXPECT_EQ(menu_cursor[0], 0);
    EXPECT_TRUE(requested(SE_CURSOR));
    EXPECT_EQ(menu_page, MENU_PAGE_MAIN);
}

TEST_F(MenuPagesTest, MainPageDecisions) {
    struct Case {
        short row;
        short page;
    } cases[] = {{RUN_GAME, MENU_PAGE_DIFFICULTY},
                 {RUN_REPLAY, MENU_PAGE_DIFFICULTY},
                 {RUN_PRACTICE, MENU_PAGE_DIFFICULTY},
                 {3, MENU_PAGE_CONFIG}};
    for (const Case& c : cases) {
        enter_menu();
        settle();
        menu_cursor[0] = c.row;
        menu_cursor[MENU_PAGE_DIFFICULTY] = 3;
        menu_cursor[MENU_PAGE_CONFIG] = 2;
        difficulty = 1;
        tap(PAD_SHOT);
        EXPECT_EQ(menu_page, c.page) << c.row;
        EXPECT_TRUE(requested(SE_OK)) << c.row;
        EXPECT_EQ(run_mode, c.row);
        if (c.page == MENU_PAGE_DIFFICULTY) {
            EXPECT_EQ(menu_cursor[MENU_PAGE_DIFFICULTY], 1);
        } else {
            EXPECT_EQ(menu_cursor[MENU_PAGE_CONFIG], 0);
        }
    }
    // JUMP does nothing on the main page.
    enter_menu();
    settle();
    tap(PAD_JUMP);
    EXPECT_EQ(menu_page, MENU_PAGE_MAIN);
    EXPECT_FALSE(requested(SE_CANCEL));
}

// QUIT requests the decision sound and the program ends in the same frame.
TEST_F(MenuPagesTest, QuitEndsTheProgramInTheSameFrame) {
    menu_cursor[0] = 4;
    in.pad(PAD_SHOT, true);
    EXPECT_FALSE(frame());
    EXPECT_EQ(game_state, STATE_QUIT);
    EXPECT_TRUE(requested(SE_OK));
}

// After a decision on the main page the entered page's cursor moves in the
// same frame, over that page's own rows.
TEST_F(MenuPagesTest, ADecisionMovesTheEnteredPagesCursor) {
    difficulty = 1;  // two rows offered: EASY, NORMAL
    in.pad(PAD_SHOT, true);
    in.pad(PAD_DOWN, true);
    ASSERT_TRUE(frame());
    EXPECT_EQ(menu_page, MENU_PAGE_DIFFICULTY);
    EXPECT_EQ(menu_cursor[MENU_PAGE_DIFFICULTY], 0);  // 1 + 1 wraps over two rows
    EXPECT_EQ(menu_cursor[0], RUN_GAME);

    // The HARD cursor of a replay viewing is pulled back at once when a
    // normal run offers two rows.
    in.release_all();
    enter_menu();
    difficulty = 3;
    tap(PAD_SHOT);
    EXPECT_EQ(menu_cursor[MENU_PAGE_DIFFICULTY], 0);
}

TEST_F(MenuPagesTest, DifficultyRowsFollowProgressAndRunMode) {
    struct Case {
        short normal, hard, mode;
        int rows;
    } cases[] = {
        {1, 1, RUN_GAME, 2},   {2, 6, RUN_PRACTICE, 4}, {3, 1, RUN_GAME, 3},
        {3, 3, RUN_GAME, 4},   {1, 1, RUN_REPLAY, 4},   {6, 2, RUN_PRACTICE, 3},
    };
    for (const Case& c : cases) {
        stage_progress[1] = c.normal;
        stage_progress[2] = c.hard;
        run_mode = c.mode;
        menu_page = MENU_PAGE_DIFFICULTY;
        menu_cursor[MENU_PAGE_DIFFICULTY] = 0;
        settle();
        tap(PAD_UP);  // wraps to the last row offered
        EXPECT_EQ(menu_cursor[MENU_PAGE_DIFFICULTY], c.rows - 1) << c.normal << c.hard << c.mode;
        const auto texts = frame_texts();
        EXPECT_TRUE(has_text(texts, 280, 240, "EASY"));
        EXPECT_TRUE(has_text(texts, 280, 265, "NORMAL"));
        EXPECT_EQ(has_text(texts, 280, 290, "HARD"), c.normal >= 3 || c.mode == RUN_REPLAY);
        EXPECT_EQ(has_text(texts, 280, 315, "SUPER HARD"), c.hard >= 3 || c.mode == RUN_REPLAY);
        EXPECT_TRUE(has_text(texts, 260, 240 + 25 * (c.rows - 1), ">"));
    }
}

// A cursor left on a row that is no longer offered returns to 0 without a key.
TEST_F(MenuPagesTest, DifficultyCursorPulledBackWhenRowsShrink) {
    stage_progress[1] = 3;
    menu_page = MENU_PAGE_DIFFICULTY;
    menu_cursor[MENU_PAGE_DIFFICULTY] = 2;
    ASSERT_TRUE(frame());
    EXPECT_EQ(menu_cursor[MENU_PAGE_DIFFICULTY], 2);
    stage_progress[1] = 2;
    ASSERT_TRUE(frame());
    EXPECT_EQ(menu_cursor[MENU_PAGE_DIFFICULTY], 0);
    EXPECT_FALSE(requested(SE_CURSOR));
}

TEST_F(MenuPagesTest, DifficultyDecisionByRunMode) {
    struct Case {
        short mode, page;
    } cases[] = {{RUN_GAME, MENU_PAGE_WEAPON_FIRST},
                 {RUN_REPLAY, MENU_PAGE_REPLAY_LIST},
                 {RUN_PRACTICE, MENU_PAGE_PRACTICE}};
    stage_progress[1] = 3;
    for (const Case& c : cases) {
        run_mode = c.mode;
        menu_page = MENU_PAGE_DIFFICULTY;
        menu_cursor[MENU_PAGE_DIFFICULTY] = 2;
        menu_cursor[MENU_PAGE_WEAPON_FIRST] = 3;
        settle();
        state_frame = 500;
        tap(PAD_SHOT);
        EXPECT_EQ(menu_page, c.page);
        EXPECT_EQ(difficulty, 2);
        EXPECT_TRUE(requested(SE_OK));
        EXPECT_EQ(state_frame, 502);  // only a return to the main page restarts the count
        if (c.mode == RUN_GAME) {
            EXPECT_EQ(menu_cursor[MENU_PAGE_WEAPON_FIRST], 0);
        }
    }
    // Back out: the cancel sound and the idle count starts again.
    menu_page = MENU_PAGE_DIFFICULTY;
    menu_cursor[MENU_PAGE_DIFFICULTY] = 0;
    settle();
    tap(PAD_JUMP);
    EXPECT_EQ(menu_page, MENU_PAGE_MAIN);
    EXPECT_TRUE(requested(SE_CANCEL));
    EXPECT_EQ(state_frame, 1);  // reset to 0 by the return, then counted
    EXPECT_EQ(difficulty, 2);
}

TEST_F(MenuPagesTest, PracticeStageWithinTheStagesReached) {
    difficulty = 1;
    menu_page = MENU_PAGE_PRACTICE;

    // No progress: stage 1 alone, LEFT and RIGHT leave it there.
    stage_progress[1] = 1;
    practice_stage = 1;
    tap(PAD_LEFT);
    EXPECT_EQ(practice_stage, 1);
    EXPECT_TRUE(requested(SE_CURSOR));
    settle();
    tap(PAD_RIGHT);
    EXPECT_EQ(practice_stage, 1);

    // Stage 4 reached: RIGHT runs 2, 3, 4 and wraps to 1; LEFT wraps to 4.
    stage_progress[1] = 4;
    for (short expect : {2, 3, 4, 1}) {
        tap(PAD_RIGHT);
        EXPECT_EQ(practice_stage, expect);
    }
    tap(PAD_LEFT);
    EXPECT_EQ(practice_stage, 4);

    // A stage beyond the progress is lowered before anything else.
    stage_progress[1] = 2;
    ASSERT_TRUE(frame());
    EXPECT_EQ(practice_stage, 2);

    // The practice of another difficulty has its own limit.
    difficulty = 0;
    stage_progress[0] = 1;
    ASSERT_TRUE(frame());
    EXPECT_EQ(practice_stage, 1);
}

// A progress value outside the stages (an edited progress table) still
// starts a stage that exists.
TEST_F(MenuPagesTest, PracticeLimitStaysWithinTheStages) {
    difficulty = 2;
    menu_page = MENU_PAGE_PRACTICE;
    for (short progress : {-3, 0}) {
        stage_progress[2] = progress;
        practice_stage = 1;
        tap(PAD_LEFT);
        EXPECT_EQ(practice_stage, 1) << progress;
        tap(PAD_RIGHT);
        EXPECT_EQ(practice_stage, 1) << progress;
    }
    stage_progress[2] = 40;
    practice_stage = 1;
    tap(PAD_LEFT);
    EXPECT_EQ(practice_stage, 6);
}

TEST_F(MenuPagesTest, PracticeDecisionAndBackOut) {
    menu_page = MENU_PAGE_PRACTICE;
    menu_cursor[MENU_PAGE_WEAPON_FIRST] = 4;
    tap(PAD_SHOT);
    EXPECT_EQ(menu_page, MENU_PAGE_WEAPON_FIRST);
    EXPECT_EQ(menu_cursor[MENU_PAGE_WEAPON_FIRST], weapon_pick[0]);
    EXPECT_TRUE(requested(SE_OK));

    menu_page = MENU_PAGE_PRACTICE;
    settle();
    tap(PAD_JUMP);
    EXPECT_EQ(menu_page, MENU_PAGE_MAIN);
    EXPECT_TRUE(requested(SE_CANCEL));
}

TEST_F(MenuPagesTest, ConfigPageEntersTheAssignmentPagesWithoutASound) {
    const short rows[] = {0, 1};
    const short pages[] = {MENU_PAGE_PAD_CONFIG, MENU_PAGE_KEY_CONFIG};
    key_assign[BUTTON_SHOT] = 44;  // Z
    for (int i = 0; i < 2; ++i) {
        menu_page = MENU_PAGE_CONFIG;
        menu_cursor[MENU_PAGE_CONFIG] = rows[i];
        menu_cursor[pages[i]] = 7;
        last_key = 0;
        settle();
        tap_key(44);
        EXPECT_EQ(menu_page, pages[i]);
        EXPECT_EQ(menu_cursor[pages[i]], 0);
        EXPECT_EQ(last_key, 44);  // the key that chose is not assigned
        EXPECT_FALSE(requested(SE_OK));
    }
    // The cursor moves over three rows.
    menu_page = MENU_PAGE_CONFIG;
    menu_cursor[MENU_PAGE_CONFIG] = 0;
    tap(PAD_UP);
    EXPECT_EQ(menu_cursor[MENU_PAGE_CONFIG], 2);
}

// RETURN writes the 13 option files; JUMP keeps the assignments in memory
// only.
TEST_F(MenuPagesTest, ConfigReturnSavesAndJumpDoesNot) {
    shell_test::fs::create_directory("Option");
    key_assign[BUTTON_LEFT] = 16;
    button_assign[BUTTON_SCREEN_SHOT] = 9;

    menu_page = MENU_PAGE_CONFIG;
    tap(PAD_JUMP);
    EXPECT_EQ(menu_page, MENU_PAGE_MAIN);
    EXPECT_TRUE(requested(SE_CANCEL));
    EXPECT_FALSE(shell_test::fs::exists("Option/confKey0.dat"));
    EXPECT_EQ(key_assign[BUTTON_LEFT], 16);

    menu_page = MENU_PAGE_CONFIG;
    menu_cursor[MENU_PAGE_CONFIG] = 2;
    settle();
    state_frame = 300;
    tap(PAD_SHOT);
    EXPECT_EQ(menu_page, MENU_PAGE_MAIN);
    EXPECT_EQ(state_frame, 1);
    EXPECT_FALSE(requested(SE_OK));
    int files = 0;
    for (const auto& e : shell_test::fs::directory_iterator("Option"))
        if (e.path().extension() == ".dat") ++files;
    EXPECT_EQ(files, 13);
    EXPECT_EQ(shell_test::read_file("Option/confKey0.dat"), "16\r\n");
    EXPECT_EQ(shell_test::read_file("Option/conf3.dat"), "9\r\n");
}

}  // namespace
