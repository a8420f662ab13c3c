// The common enemies on the generated stage 1, played through the main loop
// with RIGHT and SHOT held: they are placed and set up when play starts, they
// shoot, they can be destroyed for score, and two runs from the same start
// play out the same.
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/bullet_record.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "common/random.h"
#include "kit/kit_test.h"
#include "play/play_frame.h"
#include "shell/game_main.h"
#include "shell/input.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned PAD_RIGHT = 1u << 2;
constexpr unsigned PAD_BUTTON_1 = 1u << 4;

struct Outcome {
    int placed_common = 0;   // common placed kinds alive and set up at the start of play
    int max_bullets = 0;
    int score = 0;
    int wrecks_or_gone = 0;  // common placed records destroyed along the way
    int next_rand = 0;
    std::vector<double> positions;
};

class StagePlay : public ::testing::Test {
protected:
    fs::path old_dir;
    fs::path dir;

    void SetUp() override {
        const fs::path run = fs::path(VELKARIS_BINARY_DIR) / "run";
        ASSERT_TRUE(fs::exists(run / "dat"));
        old_dir = fs::current_path();
        dir = fs::temp_directory_path() / ("velkaris_enemies_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "Option");
        fs::create_directory_symlink(run / "dat", dir / "dat");
        fs::current_path(dir);
        kit_test_set_message_box_answer(7);
        kit_test_set_clock(2, 0);
        static unsigned char keys[256] = {};
        kit_test_set_keys(keys);
        kit_test_set_joypad(1, 0);
        ASSERT_EQ(game_startup(), 0);
        ASSERT_TRUE(game_run_frame());  // boot
    }

    void TearDown() override {
        game_shutdown();
        kit_test_set_keys(nullptr);
        kit_test_set_joypad(0, 0);
        kit_test_set_clock(0, 0);
        fs::current_path(old_dir);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Stage 1 on NORMAL from its start, walking right and firing for the
    // given number of play frames; the machine is kept alive.
    Outcome play(int frames) {
        Outcome out;
        run_mode = RUN_GAME;
        demo_playback = 0;
        current_stage = 1;
        difficulty = 1;
        rank = 0;
        score = 0;
        std::memset(weapon_enabled, 0, sizeof weapon_enabled);
        weapon_enabled[0] = 1;
        weapon_life[0] = 100;
        std::memset(weapon_power, 0, sizeof weapon_power);  // no power carried over from the last run
        for (int b = 0; b < 4; ++b) button_assign[b] = (int[]){1, 3, 2, 0}[b];
        button_assign[4] = 4;  // SHOT on button 1
        button_assign[5] = 5;
        button_assign[6] = 6;
        kit_test_set_joypad(1, 0);
        game_srand(1);
        game_state = STATE_STAGE_START;
        while (game_state != STATE_PLAY || stage_frame <= PLAY_START_FRAME) {
            if (!game_run_frame()) return out;
        }
        std::vector<int> common_slots;
        for (int i = 0; i < PLACED_ENEMY_COUNT; ++i) {
            const EnemyRecord& r = placed_enemies[i];
            if (r.state >= ENEMY_ACTIVE && r.kind <= 8) common_slots.push_back(i);
        }
        out.placed_common = static_cast<int>(common_slots.size());
        kit_test_set_joypad(1, PAD_RIGHT | PAD_BUTTON_1);
        for (int f = 0; f < frames && game_state == STATE_PLAY; ++f) {
            weapon_life[0] = 100;
            if (!game_run_frame()) break;
            int bullets = 0;
            for (const BulletRecord& b : enemy_bullets) bullets += b.state != 0;
            out.max_bullets = std::max(out.max_bullets, bullets);
        }
        for (int i : common_slots) {
            const int state = placed_enemies[i].state;
            out.wrecks_or_gone += state == ENEMY_DYING || state == ENEMY_FREE;
        }
        for (const EnemyRecord& r : placed_enemies) {
            if (r.state != ENEMY_FREE) {
                out.positions.push_back(r.x);
                out.positions.push_back(r.y);
            }
        }
        out.score = static_cast<int>(score);
        out.next_rand = game_rand();
        kit_test_set_joypad(1, 0);
        return out;
    }
};

TEST_F(StagePlay, CommonEnemiesFightAndFallTheSameWayEachRun) {
    const Outcome first = play(1200);
    EXPECT_GT(first.placed_common, 0);
    EXPECT_GT(first.max_bullets, 0);
    EXPECT_GT(first.score, 0);
    EXPECT_GT(first.wrecks_or_gone, 0);

    const Outcome second = play(1200);
    EXPECT_EQ(second.placed_common, first.placed_common);
    EXPECT_EQ(second.score, first.score);
    EXPECT_EQ(second.next_rand, first.next_rand);
    EXPECT_EQ(second.positions, first.positions);
}

}  // namespace
