// The test fixture of the stage-6 machines: a flat floor whose top lies at
// y 560, the stage-6 dispatch, the pools cleared, and frames of the world
// update run pool by pool.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/enemy_record.h"
#include "common/enemy_record_parts.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/map_layers.h"
#include "common/player_shot.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/stage6_handlers.h"
#include "play/collisions.h"
#include "play/play_frame.h"
#include "play/scaling.h"
#include "play/stage_start.h"
#include "play/world_update.h"
#include "shell/music.h"
#include "shell/se_service.h"

namespace stage6_test {

constexpr double FLOOR_Y = 560.0;

class Stage6 : public ::testing::Test {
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
        current_stage = 6;
        difficulty = 1;
        rank = 0;
        stage_frame = 500;
        stage_object_counter = 7;
        stage_event_count = 0;
        shake_active = 0;
        shake_elapsed = 0;
        shake_duration = 0;
        bgm_request = 0;
        bgm_current = -1;
        flash_level = 0;
        map_columns = 120;
        map_rows = 15;
        for (int c = 0; c < map_columns; ++c) terrain_layer[14][c] = 1;
        camera_x = 0.0;
        camera_y = -180.0;
        player_x = 100.0;
        player_y = 520.0;
        game_srand(1);
    }
    void TearDown() override {
        clear_enemy_pools();
        clear_boss_state();
        current_stage = 1;
    }

    // One frame of the four pools, as the world update runs them.
    static void frame() {
        update_enemy_group(placed_enemies, 0, PLACED_ENEMY_COUNT);
        update_enemy_group(wave_enemies, 1, WAVE_ENEMY_COUNT);
        update_enemy_group(enemy_projectiles, 2, ENEMY_PROJECTILE_COUNT);
        update_enemy_group(scenery_objects, 3, SCENERY_OBJECT_COUNT);
        // The shell counts the sound cooldowns down once a frame.
        for (auto& c : se_cooldown)
            if (c > 0) --c;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Only the placed pool (and the parts on it): records launched into the
    // other pools stay where they were put.
    static void placed_frame() { update_enemy_group(placed_enemies, 0, PLACED_ENEMY_COUNT); }
    // A placed record of `kind` in `slot`, standing on the floor at column x.
    static EnemyRecord& place(int slot, short kind, double x, double y = 520.0) {
        init_enemy(placed_enemies, slot, kind);
        placed_enemies[slot].x = x;
        placed_enemies[slot].y = y;
        return placed_enemies[slot];
    }
    // The number of game_rand draws since the generator stood at `before`
    // (-1 when more than 5000).
    static int draws_since(uint32_t before) {
        uint32_t x = before;
        for (int n = 0; n <= 5000; ++n) {
            if (x == game_rand_state) return n;
            x = x * 214013u + 2531011u;
        }
        return -1;
    }
    static int live_bullets(int kind) {
        int n = 0;
        for (const BulletRecord& b : enemy_bullets) n += b.state != BULLET_FREE && b.kind == kind;
        return n;
    }
    // The boss walker in slot 5 with the view on it, the machine past the lock.
    static EnemyRecord& boss_in_arena() {
        scroll_lock_x = 200;
        player_x = 300.0;
        camera_x = -200.0;  // the walker, its sub-body and its core all in view
        EnemyRecord& b = place(5, 11, 700.0);
        frame();
        return b;
    }
};

}  // namespace stage6_test
