// The end of a run: the last stage played on the generated data through the
// main loop, its boss brought down round by round, and the game taken on
// through the stage result to the final dialogue, the ending and the
// game-clear screen (a normal run), or to the "GAME END" screen (practice).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "common/boss_state.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "enemies/stage6_handlers.h"
#include "kit/kit_test.h"
#include "play/play_frame.h"
#include "play/stage_map.h"
#include "shell/game_main.h"

namespace fs = std::filesystem;

namespace {

struct RunCase {
    short mode;
    short difficulty;
    int end_state;
};

// What the run went through on its way.
struct Trace {
    bool engaged = false;
    bool sub_body_down = false;
    bool core_down = false;
    bool final_form = false;
    bool stage_clear = false;
    bool final_dialogue = false;  // the dialogue of stage 7
    bool ending = false;
    int defeated_frame = -1;      // stage frame when the boss fell
    int clear_after = -1;         // play frames after the one of the boss's fall, up to the result
    int end_state = -1;
};

class StageSixEnding : public ::testing::TestWithParam<RunCase> {
protected:
    void SetUp() override {
        const fs::path run = fs::path(VELKARIS_BINARY_DIR) / "run";
        ASSERT_TRUE(fs::exists(run / "dat"));
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("velkaris_ending_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_ / "Option");
        fs::create_directory_symlink(run / "dat", dir_ / "dat");
        fs::current_path(dir_);
        kit_test_set_message_box_answer(7);
        kit_test_set_clock(2, 0);
        std::memset(keys_, 0, sizeof keys_);
        kit_test_set_keys(keys_);
        kit_test_set_joypad(1, 0);
    }
    void TearDown() override {
        game_shutdown();
        kit_test_set_keys(nullptr);
        kit_test_set_joypad(0, 0);
        kit_test_set_clock(0, 0);
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The machine stands in the arena, past the lock and within reach of the
    // boss walker; the test keeps its life up so that only the boss decides
    // how the stage ends.
    static void hold_in_arena() {
        for (int w = 0; w < WEAPON_COUNT; ++w)
            if (weapon_enabled[w]) weapon_life[w] = 100;
        for (const EnemyRecord& r : placed_enemies) {
            if (r.kind != 11 || r.state == ENEMY_FREE) continue;
            if (player_x < r.x - 320) player_x = r.x - 320;
            break;
        }
    }

    // Brings each round of the boss down once it is up, as shots would.
    static void knock_down_the_boss(Trace& t) {
        EnemyRecord& sub = placed_enemies[STAGE6_SUB_BODY_SLOT];
        EnemyRecord& core = placed_enemies[STAGE6_CORE_SLOT];
        EnemyRecord& form = placed_enemies[STAGE6_FINAL_FORM_SLOT];
        if (boss_engaged) t.engaged = true;
        if (sub.kind == 17 && sub.state == ENEMY_ACTIVE && sub.seen) {
            sub.state = ENEMY_DESTROYED;
            t.sub_body_down = true;
        }
        if (core.kind == 20 && core.state == ENEMY_ACTIVE && core.timer >= 3) {
            core.state = ENEMY_DESTROYED;
            t.core_down = true;
        }
        if (form.kind == 22 && form.state == ENEMY_ACTIVE && form.frame > 30) {
            form.state = ENEMY_DESTROYED;
            t.final_form = true;
        }
    }

    Trace play(const RunCase& r) {
        Trace t;
        if (game_startup() != 0) return t;
        game_run_frame();  // boot
        run_mode = r.mode;
        demo_playback = 0;
        current_stage = 6;
        practice_stage = 6;
        difficulty = r.difficulty;
        std::memset(weapon_enabled, 0, sizeof weapon_enabled);
        weapon_enabled[0] = 1;
        weapon_life[0] = 100;
        game_state = STATE_STAGE_START;
        int play_frames_after_fall = 0;
        for (int i = 0; i < 30000; ++i) {
            if (game_state == STATE_PLAY && stage_frame > PLAY_START_FRAME + 1) {
                hold_in_arena();
                knock_down_the_boss(t);
                if (boss_defeated && t.defeated_frame < 0) t.defeated_frame = stage_frame;
                if (boss_defeated) ++play_frames_after_fall;
            }
            // Through the closing dialogue and the ending the player taps a
            // button now and then (with no option files every button sits on
            // the pad's down direction), as one would to read on.
            const bool reading = (game_state == STATE_DIALOGUE || game_state == STATE_ENDING) && state_frame > 30;
            kit_test_set_joypad(1, reading && i % 20 == 0 ? 1 : 0);
            if (!game_run_frame()) break;
            if (game_state == STATE_STAGE_CLEAR && !t.stage_clear) {
                t.stage_clear = true;
                t.clear_after = play_frames_after_fall;
            }
            if (game_state == STATE_DIALOGUE && current_stage == 7) t.final_dialogue = true;
            if (game_state == STATE_ENDING) t.ending = true;
            if (game_state == STATE_GAME_CLEAR || game_state == STATE_GAME_END) {
                t.end_state = game_state;
                break;
            }
        }
        return t;
    }

    fs::path old_, dir_;
    unsigned char keys_[256];
};

TEST_P(StageSixEnding, TheLastBossFallsAndTheRunEnds) {
    const RunCase r = GetParam();
    const Trace t = play(r);
    EXPECT_TRUE(t.engaged);
    EXPECT_TRUE(t.sub_body_down);
    EXPECT_TRUE(t.core_down);
    // The final form flies only on the two harder levels, and there the
    // stage waits for its fall.
    EXPECT_EQ(t.final_form, r.difficulty >= 2);
    EXPECT_GE(t.defeated_frame, 0);
    EXPECT_TRUE(t.stage_clear);
    EXPECT_EQ(t.clear_after, STAGE_END_DELAY);  // the hand-over comes in the 161st frame
    EXPECT_EQ(t.final_dialogue, r.mode == RUN_GAME);
    EXPECT_EQ(t.ending, r.mode == RUN_GAME);
    EXPECT_EQ(t.end_state, r.end_state);
}

// The generated last stage holds what the end of the run needs: one boss
// walker between its stops beyond the scroll lock, on a floor whose top lies
// at y 560, the two fortresses and the airship, and few enough placed
// records that the fortresses' slot blocks and the boss's fixed slots stay
// clear of the ones the map places.
TEST(StageSixMap, HoldsTheArenaAndTheSetPieces) {
    const fs::path old = fs::current_path();
    fs::current_path(fs::path(VELKARIS_BINARY_DIR) / "run");
    const bool loaded = load_stage_map(6);
    fs::current_path(old);
    ASSERT_TRUE(loaded);
    int placed = 0, walker_col = -1, walkers = 0, fortresses = 0, airships = 0;
    for (int row = 0; row < map_rows; ++row)
        for (int col = 0; col < map_columns; ++col) {
            const int code = spawn_layer[row][col];
            if (code >= 1 && code <= 23) ++placed;
            if (code == 12) {
                ++walkers;
                walker_col = col;
            }
            fortresses += code == 11;
            airships += code == 22;
        }
    EXPECT_EQ(walkers, 1);
    EXPECT_EQ(fortresses, 2);
    EXPECT_EQ(airships, 1);
    EXPECT_LE(placed, 66);  // the second fortress's block starts at slot 66
    ASSERT_GT(scroll_lock_x, 0);
    EXPECT_LT(scroll_lock_x, walker_col * 40);
    const int lock_col = scroll_lock_x / 40;
    for (int col = lock_col; col < map_columns; ++col) EXPECT_EQ(terrain_layer[14][col], 1) << col;
    EXPECT_EQ(map_rows, 15);
    int left_stop = -1, right_stop = -1;
    for (int col = lock_col; col < map_columns; ++col) {
        if (terrain_layer[13][col] == 52) left_stop = col;
        if (terrain_layer[13][col] == 53) right_stop = col;
    }
    EXPECT_GT(left_stop, lock_col);
    EXPECT_LT(left_stop, walker_col);
    EXPECT_GT(right_stop, walker_col);
    unload_stage();
}

std::string run_name(const ::testing::TestParamInfo<RunCase>& info) {
    static const char* const levels[4] = {"Easy", "Normal", "Hard", "Super"};
    const short d = info.param.difficulty;
    return std::string(info.param.mode == RUN_GAME ? "Run" : "Practice") + (d >= 0 && d < 4 ? levels[d] : "Other");
}

INSTANTIATE_TEST_SUITE_P(Runs, StageSixEnding,
                         ::testing::Values(RunCase{RUN_GAME, 1, STATE_GAME_CLEAR}, RunCase{RUN_GAME, 2, STATE_GAME_CLEAR},
                                           RunCase{RUN_PRACTICE, 0, STATE_GAME_END}, RunCase{RUN_PRACTICE, 3, STATE_GAME_END}),
                         run_name);

}  // namespace
