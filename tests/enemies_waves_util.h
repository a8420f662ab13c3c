// A small world for the wave-enemy and scenery tests: empty pools, a flat
// floor at row 10 (world y 400) across a 100-column map, the view at the
// map's left, the machine standing on the floor, NORMAL, rank 0, stage 1 and
// the random sequence restarted.
#pragma once

#include <gtest/gtest.h>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/handler_tables.h"
#include "play/world_update.h"
#include "shell/music.h"
#include "shell/se_service.h"

namespace waves_test {

constexpr int FLOOR_ROW = 10;
constexpr double FLOOR_Y = FLOOR_ROW * 40.0;

class WaveWorld : public ::testing::Test {
protected:
    void SetUp() override {
        build_angle_tables();
        set_enemy_handler_tables_for_test(nullptr);
        clear_enemy_pools();
        clear_effects();
        clear_enemy_bullets();
        clear_boss_state();
        clear_map_layers();
        reset_map_specials();
        clear_se_requests();
        for (short& c : se_cooldown) c = 0;
        for (int k = 0; k < WAVE_KIND_COUNT; ++k) wave_live_count[k] = wave_cooldown[k] = 0;
        map_columns = 100;
        map_rows = 12;
        for (int row = FLOOR_ROW; row < 12; ++row)
            for (int col = 0; col < 100; ++col) terrain_layer[row][col] = 1;
        camera_x = 0.0;
        camera_y = -60.0;
        player_x = 320.0;
        player_y = FLOOR_Y - 20;
        difficulty = 1;
        rank = 0;
        current_stage = 1;
        stage_frame = 1000;
        bgm_request = 0;
        bg_set = 0;
        route_choice = 0;
        stage_trigger = 0;
        game_srand(1);
    }
    void TearDown() override {
        clear_enemy_pools();
        clear_effects();
        clear_enemy_bullets();
        clear_map_layers();
        reset_map_specials();
    }

    // A wave enemy as the generators make it: at a cell, facing the machine.
    static EnemyRecord& spawn(short kind, double x, double y, int slot = 0) {
        init_enemy(wave_enemies, slot, kind);
        EnemyRecord& r = wave_enemies[slot];
        r.x = x;
        r.y = y;
        r.facing = x < player_x ? 1 : 0;
        return r;
    }
    // A scenery object as its spawner makes it, at (x, y).
    static EnemyRecord& place_scenery(int slot, short kind, double x, double y) {
        init_enemy(scenery_objects, slot, kind);
        EnemyRecord& r = scenery_objects[slot];
        r.x = x;
        r.y = y;
        return r;
    }
    // Stage 6 with its ground line, a floor at y 560 (rows 14 and 15 of a
    // 16-row map in place of the usual floor), the machine at x 400 and a
    // burrower thrown straight up from (300, 300), not yet stepped.
    static EnemyRecord& burrower_over_stage6_ground() {
        current_stage = 6;
        map_rows = 16;
        for (int col = 0; col < 100; ++col) {
            terrain_layer[10][col] = terrain_layer[11][col] = 0;
            terrain_layer[14][col] = terrain_layer[15][col] = 1;
        }
        player_x = 400.0;
        EnemyRecord& r = spawn(10, 300.0, 300.0);
        r.angle = 768;
        return r;
    }
    static void step_waves(int frames = 1) {
        for (int i = 0; i < frames; ++i) update_enemy_group(wave_enemies, 1, WAVE_ENEMY_COUNT);
    }
    static void step_scenery(int frames = 1) {
        for (int i = 0; i < frames; ++i) update_enemy_group(scenery_objects, 3, SCENERY_OBJECT_COUNT);
    }
    static int live_effects(int kind = -1) {
        int n = 0;
        for (const EffectRecord& e : effects) n += e.state != 0 && (kind < 0 || e.kind == kind);
        return n;
    }
    static int live_bullets() {
        int n = 0;
        for (const BulletRecord& b : enemy_bullets) n += b.state != 0;
        return n;
    }
    static int live(EnemyPool pool, int kind = -1) {
        int n = 0;
        for (const EnemyRecord& r : pool) n += r.state != 0 && (kind < 0 || r.kind == kind);
        return n;
    }
    // How many numbers have been drawn since game_srand(1) (found by the next
    // two numbers of the sequence; draws them).
    static int draws_so_far() {
        const int a = game_rand();
        const int b = game_rand();
        game_srand(1);
        int prev = game_rand();
        for (int n = 0; n < 100000; ++n) {
            const int cur = game_rand();
            if (prev == a && cur == b) return n;
            prev = cur;
        }
        return -1;
    }
};

}  // namespace waves_test
