// A small world for the stage set pieces and bosses of stages 1 to 3: empty
// pools, a flat floor (rows 10 and 11 of a 100 x 12 map), the machine and
// the view placed by the test, a seeded random source, and helpers that step
// the placed pool, count bullets and follow the random draws.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "play/play_frame.h"
#include "play/stage_start.h"
#include "play/world_update.h"
#include "shell/music.h"
#include "shell/se_service.h"

class StageEnemies : public ::testing::Test {
protected:
    void SetUp() override {
        build_angle_tables();
        clear_enemy_pools();
        clear_effects();
        clear_enemy_bullets();
        clear_item_objects();
        clear_map_layers();
        reset_map_specials();
        clear_boss_state();
        std::memset(se_request, 0, sizeof se_request);
        std::memset(se_cooldown, 0, sizeof se_cooldown);
        shake_active = shake_elapsed = shake_duration = 0;
        bgm_request = -1;
        bgm_current = -1;
        difficulty = 1;
        rank = 0;
        current_stage = 1;
        stage_frame = 1000;
        flash_level = 0;
        wave_slow_timer = 0;
        map_columns = 100;
        map_rows = 12;
        for (int row = 10; row < 12; ++row)
            for (int col = 0; col < 100; ++col) terrain_layer[row][col] = 1;
        camera_x = 0;
        camera_y = 0;
        player_x = 100;
        player_y = 370;
        game_srand(1);
    }

    // A record of the placed pool in state 1, as a spawn code leaves it.
    static EnemyRecord& place(int slot, int kind, double x, double y) {
        init_enemy(placed_enemies, slot, static_cast<short>(kind));
        EnemyRecord& r = placed_enemies[slot];
        r.x = x;
        r.y = y;
        r.facing = 0;
        return r;
    }

    // n frames of the placed pool (handlers, then parts, in slot order).
    static void frames(int n) {
        for (int i = 0; i < n; ++i) update_enemy_group(placed_enemies, 0, PLACED_ENEMY_COUNT);
    }

    static int bullets_of_kind(int kind) {
        int n = 0;
        for (const BulletRecord& b : enemy_bullets) n += b.state != BULLET_FREE && b.kind == kind;
        return n;
    }

    static int projectiles_of_kind(int kind) {
        int n = 0;
        for (const EnemyRecord& r : enemy_projectiles) n += r.state != ENEMY_FREE && r.kind == kind;
        return n;
    }

    // The draws made since the last game_srand(1): the game's next two values
    // are looked up in a copy of its generator advanced draw by draw.
    static int draws_since_seed(int cap = 100000) {
        const int a = game_rand();
        const int b = game_rand();
        unsigned x = 1;
        int prev = -1;
        for (int n = 0; n <= cap + 1; ++n) {
            x = x * 214013u + 2531011u;
            const int v = static_cast<int>((x >> 16) & 0x7FFF);
            if (prev == a && v == b) return n - 1;
            prev = v;
        }
        return -1;
    }
};
