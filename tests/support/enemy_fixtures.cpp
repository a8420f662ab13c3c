/*
 * Gives the enemy tests one known world. SetUp empties the enemy pools, effects, bullets, items,
 * boss and map, sets the camera, player, difficulty and stage globals to fixed values, builds the
 * default map and restarts the random source. Helpers place records, drive the per-group update
 * and count live records.
 */
#include "enemy_fixtures.h"

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/handler_tables.h"
#include "play/play_frame.h"
#include "play/stage_start.h"
#include "play/world_update.h"
#include "shell/music.h"
#include "shell/se_service.h"

namespace fixtures {

void EnemyWorld::SetUp() {
    build_angle_tables();
    // Passing nullptr here and in TearDown means tables a test substitutes do not carry into the
    // next test.
    set_enemy_handler_tables_for_test(nullptr);
    clear_enemy_pools();
    clear_effects();
    clear_enemy_bullets();
    clear_item_objects();
    clear_boss_state();
    clear_map_layers();
    reset_map_specials();
    clear_se_requests();
    for (short& c : se_cooldown) c = 0;
    camera_x = 0;
    camera_y = 0;
    camera_floor = 480;
    player_x = 320;
    player_y = 300;
    difficulty = 1;
    rank = 0;
    current_stage = 1;
    stage_frame = 200;
    stage_event_count = 0;
    stage_object_counter = 0;
    shake_active = 0;
    shake_duration = 0;
    bgm_request = 0;
    // 100 × 12 cells with the floor from row 10, so rows 10 and 11 are solid.
    make_map(100, 12, 10);
    // Reseeded last, so every test draws the same random sequence.
    game_srand(1);
}

void EnemyWorld::TearDown() { set_enemy_handler_tables_for_test(nullptr); }

void EnemyWorld::make_map(int columns, int rows, int floor_row) {
    clear_map_layers();
    map_columns = static_cast<short>(columns);
    map_rows = static_cast<short>(rows);
    for (int r = 0; r < rows; ++r) {
        // Code 1 at and below floor_row, 0 above; a floor_row of rows or more gives no floor.
        // Sizes are not checked against terrain_layer.
        for (int c = 0; c < columns; ++c) terrain_layer[r][c] = r >= floor_row ? 1 : 0;
    }
}

void EnemyWorld::solid(int column, int row, int code) { terrain_layer[row][column] = code; }

void EnemyWorld::step(EnemyPool pool, int group, int frames) {
    for (int i = 0; i < frames; ++i) {
        // The whole pool is passed as the count on every frame.
        update_enemy_group(pool, static_cast<short>(group), static_cast<short>(pool.size()));
    }
}

EnemyRecord& EnemyWorld::place(EnemyPool pool, int slot, short kind, double x, double y, int facing) {
    // init_enemy runs first, so the position and facing it sets are then overwritten.
    init_enemy(pool, slot, kind);
    EnemyRecord& r = pool[slot];
    r.x = x;
    r.y = y;
    r.facing = facing;
    return r;
}

int EnemyWorld::live_bullets() {
    int n = 0;
    // Any non-zero state counts as live.
    for (const BulletRecord& b : enemy_bullets) n += b.state != 0;
    return n;
}

int EnemyWorld::live_effects() {
    int n = 0;
    for (const EffectRecord& e : effects) n += e.state != 0;
    return n;
}

int EnemyWorld::live_records(EnemyPool pool) {
    int n = 0;
    for (const EnemyRecord& r : pool) n += r.state != 0;
    return n;
}

EnemyRecord& ProjectileWorld::launch(short kind, double x, double y, short angle, short timer) {
    // Always slot 0, so a second launch replaces the first.
    EnemyRecord& r = place(enemy_projectiles, 0, kind, x, y);
    r.angle = angle;
    r.timer = timer;
    return r;
}

void ProjectileWorld::run(int frames) { step(enemy_projectiles, 2, frames); }

}  // namespace fixtures
