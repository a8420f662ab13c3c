// The stage result: the clear bonus, its timing, where the run goes next, the
// progress file, the rise of rank and what the screen draws.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/results.h"
#include "tests/shell_results_test_util.h"

namespace {

namespace fs = std::filesystem;
using namespace results_test;

// Each test starts from reset_run: only weapon 0 enabled at life 100, NORMAL difficulty, stage 1,
// with the named handles in place.
class StageResult : public RunTest {
protected:
    // Only weapon 0 in the run, with life points out of its 100.
    static void weapon0_life(int life) {
        // With weapon 0's maximum of 100, the life given equals the percent result_life_percent
        // reports.
        weapon_life[0] = static_cast<short>(life);
    }
    // Runs the whole result: 241 frames of update and draw.
    static void run_result() {
        // 241 frames take the result through its last shown frame and the switch to the next
        // state.
        for (int i = 0; i < 241; ++i) {
            update_stage_result();
            draw_stage_result();
        }
    }
};

TEST_F(StageResult, ClearBonusAddedOnceInTheFirstFrame) {
    struct Case {
        const char* what;
        int time_left, difficulty, life0;
        int score_before, bonus, score_after;
    };
    // Expected bonus is score_table[d][3] x whole seconds x life percent / 100, with reset_run's
    // table giving 2500 x (d + 1): NORMAL full life at 120 s is 5000 x 120 x 100 / 100 = 600000,
    // 7259 frames still make 120 s, 59 frames make 0 s, EASY at half life is 2500 x 50 x 50 / 100
    // = 62500, and SUPER HARD at 999 s gives 10000 x 999 = 9990000.
    const Case cases[] = {
        {"120 s, NORMAL, full life", 7200, 1, 100, 0, 600000, 600000},
        {"the score stops at 99,999,999", 7200, 1, 100, 99999000, 600000, 99999999},
        {"seconds truncate", 7259, 1, 100, 10, 600000, 600010},
        {"half life on EASY", 3000, 0, 50, 0, 62500, 62500},
        {"under a second left", 59, 3, 100, 7, 0, 7},
        {"SUPER HARD at the longest time", 59940, 3, 100, 0, 9990000, 9990000},
    };
    for (const Case& c : cases) {
        reset_run();
        time_left = c.time_left;
        difficulty = static_cast<short>(c.difficulty);
        weapon0_life(c.life0);
        score = c.score_before;
        EXPECT_EQ(clear_bonus(), c.bonus) << c.what;
        // The first update adds the bonus, capped at 99,999,999; ten more updates leave the score
        // alone.
        update_stage_result();
        EXPECT_EQ(score, c.score_after) << c.what;
        for (int i = 0; i < 10; ++i) update_stage_result();
        EXPECT_EQ(score, c.score_after) << c.what << ": added once";
    }
}

TEST_F(StageResult, LifePercentOverTheEnabledWeapons) {
    weapon_enabled[2] = 1;
    weapon_enabled[4] = 1;
    weapon_life[0] = 100;
    weapon_life[2] = 25;
    weapon_life[4] = 0;
    weapon_life[3] = 0;  // not in the run
    // (100 + 25) x 100 / (100 + 50 + 60)
    EXPECT_EQ(result_life_percent(), 59);
    // 12500 / 210 truncates to 59; 600 frames are 10 s and SUPER HARD's table entry is 10000, so
    // the bonus is 59 x 100000 / 100 = 59000.
    time_left = 600;
    difficulty = 3;
    EXPECT_EQ(clear_bonus(), 59 * (10000 * 10) / 100);
}

TEST_F(StageResult, NoWeaponInTheRunGivesNoLifeAndNoCrash) {
    weapon_enabled[0] = 0;
    time_left = 7200;
    // With no weapon enabled both the life total and the maximum total are 0; the expected result
    // is 0 percent, and with it no bonus.
    EXPECT_EQ(result_life_percent(), 0);
    update_stage_result();
    EXPECT_EQ(score, 0);
}

TEST_F(StageResult, ShownFor240FramesThenMovesOnInThe241st) {
    current_stage = 1;
    time_left = 600;
    // Frames 1 to 240 each draw something and keep the picture loaded.
    for (int f = 1; f <= 240; ++f) {
        kit_test_record_draws(1);
        update_stage_result();
        draw_stage_result();
        ASSERT_EQ(game_state, STATE_BOOT) << "frame " << f;  // left as it was
        ASSERT_EQ(state_frame, f);
        ASSERT_FALSE(kit_test_draw_calls().empty()) << "frame " << f;
        ASSERT_EQ(result_picture_loaded, 1);
    }
    kit_test_record_draws(1);
    // The 241st update switches state and sets state_frame back to 0, so the draw that follows is
    // empty and the picture is released.
    update_stage_result();
    draw_stage_result();
    EXPECT_EQ(game_state, STATE_STAGE_START);
    EXPECT_EQ(state_frame, 0);
    EXPECT_TRUE(kit_test_draw_calls().empty());
    EXPECT_EQ(result_picture_loaded, 0);
    EXPECT_EQ(screen_picture, 0);
}

TEST_F(StageResult, NextStateByRunAndStage) {
    struct Case {
        short run;
        uint8_t demo;
        short stage;
        int state;
        short stage_after;
    };
    // Dialogue follows stages 2, 5 and 6 only in a played game; replays and the attract demo go
    // straight on and end at STATE_GAME_END after stage 6. A practice run without the demo ends
    // after its one stage and keeps its stage number; every other row advances it.
    const Case cases[] = {
        {RUN_GAME, 0, 1, STATE_STAGE_START, 2},
        {RUN_GAME, 0, 2, STATE_DIALOGUE_LOAD, 3},
        {RUN_GAME, 0, 3, STATE_STAGE_START, 4},
        {RUN_GAME, 0, 4, STATE_STAGE_START, 5},
        {RUN_GAME, 0, 5, STATE_DIALOGUE_LOAD, 6},
        {RUN_GAME, 0, 6, STATE_DIALOGUE_LOAD, 7},  // the final dialogue
        {RUN_REPLAY, 0, 2, STATE_STAGE_START, 3},
        {RUN_REPLAY, 0, 5, STATE_STAGE_START, 6},
        {RUN_REPLAY, 0, 6, STATE_GAME_END, 7},
        {RUN_GAME, 1, 2, STATE_STAGE_START, 3},  // the attract demo shows no dialogue
        {RUN_GAME, 1, 6, STATE_GAME_END, 7},
        {RUN_PRACTICE, 1, 2, STATE_STAGE_START, 3},
        {RUN_PRACTICE, 0, 3, STATE_GAME_END, 3},
        {RUN_PRACTICE, 0, 6, STATE_GAME_END, 6},
    };
    for (const Case& c : cases) {
        reset_run();
        run_mode = c.run;
        demo_playback = c.demo;
        current_stage = c.stage;
        game_state = STATE_STAGE_CLEAR;
        run_result();
        EXPECT_EQ(game_state, c.state) << "run " << c.run << " demo " << int(c.demo) << " stage " << c.stage;
        EXPECT_EQ(current_stage, c.stage_after) << "run " << c.run << " stage " << c.stage;
    }
}

TEST_F(StageResult, WeaponsGetTwentyLifeBackBeforeTheNextStage) {
    weapon_enabled[1] = 1;
    weapon_enabled[3] = 1;
    weapon_life[0] = 95;   // capped at 100
    weapon_life[1] = 10;   // to 30
    weapon_life[2] = 5;    // not in the run: unchanged
    weapon_life[3] = -4;   // lost, still in the run: to 16
    // From stage 1 a played game goes to STATE_STAGE_START, the next state that comes with the
    // refill checked here.
    run_result();
    EXPECT_EQ(game_state, STATE_STAGE_START);
    EXPECT_EQ(weapon_life[0], 100);
    EXPECT_EQ(weapon_life[1], 30);
    EXPECT_EQ(weapon_life[2], 5);
    EXPECT_EQ(weapon_life[3], 16);

    // No refill when the run ends or a dialogue closes it.
    for (short run : {RUN_PRACTICE, RUN_GAME}) {
        // Per the table above, practice stage 6 ends at STATE_GAME_END and a played stage 6 goes
        // to STATE_DIALOGUE_LOAD.
        reset_run();
        run_mode = run;
        current_stage = 6;
        weapon_life[0] = 40;
        run_result();
        EXPECT_EQ(weapon_life[0], 40) << "run " << run;
    }
}

TEST_F(StageResult, ProgressWrittenInNormalRunsOnly) {
    fs::create_directories("Option");
    struct Case {
        const char* what;
        short run;
        uint8_t demo;
        short stage, progress_before, progress_after;
        const char* file;  // expected content of Option/start1.dat, or null for none
    };
    // Difficulty 1's progress is stage_progress[1] and Option/start1.dat; it is raised to the
    // cleared stage + 1, at most 6, never lowered, and written only for a played game outside the
    // demo.
    const Case cases[] = {
        {"stage 5 reaches 6", RUN_GAME, 0, 5, 5, 6, "6\r\n"},
        {"stage 1 reaches 2", RUN_GAME, 0, 1, 1, 2, "2\r\n"},
        {"stage 6 leaves 6", RUN_GAME, 0, 6, 6, 6, nullptr},
        {"never lowered", RUN_GAME, 0, 2, 5, 5, nullptr},
        {"replay", RUN_REPLAY, 0, 3, 1, 1, nullptr},
        {"practice", RUN_PRACTICE, 0, 3, 1, 1, nullptr},
        {"attract demo", RUN_GAME, 1, 3, 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        reset_run();
        fs::remove("Option/start1.dat");
        run_mode = c.run;
        demo_playback = c.demo;
        current_stage = c.stage;
        stage_progress[1] = c.progress_before;
        // A single update already raises and saves the progress.
        update_stage_result();
        EXPECT_EQ(stage_progress[1], c.progress_after) << c.what;
        if (c.file) EXPECT_EQ(shell_test::read_file("Option/start1.dat"), c.file) << c.what;
        else EXPECT_FALSE(fs::exists("Option/start1.dat")) << c.what;
        EXPECT_EQ(stage_progress[0], 1) << c.what;
    }
    // The file is replaced whole, leaving no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator("Option"), fs::directory_iterator()), 0);
}

TEST_F(StageResult, ProgressKeptInMemoryWithoutTheOptionFolder) {
    // Stage 3 raises progress to 4 in memory; with no Option folder the save creates none.
    current_stage = 3;
    update_stage_result();
    EXPECT_EQ(stage_progress[1], 4);
    EXPECT_FALSE(fs::exists("Option"));
}

TEST_F(StageResult, RankRisesInTheFirstDrawnFrame) {
    struct Case {
        const char* what;
        short stage, difficulty;
        int time_left, life0, power0;
        short rank_before, rank_after;
    };
    // Stage 1 and EASY leave rank as it is; otherwise it is held to at most 10 x (difficulty + 1):
    // 40 on SUPER HARD, and 20 on NORMAL, where 25 is brought down to 20.
    const Case cases[] = {
        {"HARD, 40 s, 90 %, power 160", 2, 2, 2400, 90, 160, 0, 8},
        {"stage 1 never moves it", 1, 2, 7200, 100, 400, 3, 3},
        {"EASY never moves it", 4, 0, 7200, 100, 400, 0, 0},
        {"NORMAL, 120 s, full, power 300", 3, 1, 7200, 100, 300, 0, 7},
        {"life 84 takes the next band", 2, 2, 600, 84, 0, 0, 5},
        {"life 61, power 150", 2, 1, 600, 61, 150, 0, 1},
        {"life 60 adds nothing", 2, 3, 600, 60, 0, 2, 2},
        {"just over 30 s adds no time share", 2, 3, 1860, 100, 0, 10, 20},
        {"capped at 10 x (d + 1)", 5, 3, 59940, 100, 400, 39, 40},
        {"a rank above the cap comes down to it", 2, 1, 600, 0, 0, 25, 20},
    };
    for (const Case& c : cases) {
        reset_run();
        current_stage = c.stage;
        difficulty = c.difficulty;
        time_left = c.time_left;
        weapon0_life(c.life0);
        weapon_power[0] = static_cast<short>(c.power0);
        // Weapon 3 is not enabled, so its power of 500 does not count toward the rank.
        weapon_power[3] = 500;  // not in the run: not counted
        rank = c.rank_before;
        // The rise happens when draw_stage_result sees state_frame 1; drawing frame 2 does not add
        // it again.
        state_frame = 1;
        draw_stage_result();
        EXPECT_EQ(rank, c.rank_after) << c.what;
        state_frame = 2;
        draw_stage_result();
        EXPECT_EQ(rank, c.rank_after) << c.what << ": once";
    }
}

TEST_F(StageResult, DrawsTimeLifeWeaponRowsAndBonus) {
    difficulty = 1;
    time_left = 7200;  // 120 s
    weapon_enabled[2] = 1;
    weapon_enabled[4] = 1;
    weapon_life[0] = 100;  // full gauge: 80 pixels
    weapon_life[2] = 0;    // no fill
    weapon_life[4] = 1;    // a fill 1 pixel wide
    // (100 + 0 + 1) x 100 / 210 = 48 %; bonus 48 x (5000 x 120) / 100.
    state_frame = 7;
    kit_test_record_draws(1);
    draw_stage_result();
    // Rows sit 60 pixels apart for the enabled weapons 0, 2 and 4; each gauge quad starts at x 154
    // and grows with life over its maximum: 100 of 100 spans 80 pixels to 234, 1 of 60 comes to 1
    // pixel, and 0 draws no quad. Time shows 120 in 3 cells, 23 apart.
    Expected want;
    want.graphic(0, 0, 6400, 0)
        .number(132, 116, 120, 3, 23)
        .text(279, 116, "REST OF TIME+ 120 SEC")
        .text(320, 257, "TOTAL OF LIFE+ 48$")
        .graphic(71, 177, 6033, 1)
        .graphic(71, 177, 6001, 1)
        .graphic(146, 200, 6100, 1)
        .quad(154, 204, 234, 212, 6200, 1)
        .graphic(71, 237, 6033, 1)
        .graphic(71, 237, 6013, 1)
        .graphic(146, 260, 6102, 1)
        .graphic(71, 297, 6033, 1)
        .graphic(71, 297, 6025, 1)
        .graphic(146, 320, 6104, 1)
        .quad(154, 324, 155, 332, 6204, 1)
        .text(42, 397, "BONUS+  5000 # 120 #  48$ =  288000 PTS");
    EXPECT_EQ(recorded_draws(), want.draws());
}

TEST_F(StageResult, DrawsNothingOutsideItsFrames) {
    kit_test_record_draws(1);
    // Frame 0 comes before the screen starts and 241 after it ends; neither these nor a far frame
    // draws anything.
    for (int f : {0, 241, 5000}) {
        state_frame = f;
        draw_stage_result();
    }
    EXPECT_TRUE(kit_test_draw_calls().empty());
}

}  // namespace
