// A small stage for the stage-4 and stage-5 kinds: a flat floor, the view,
// the machine and the pools in their start condition, and frames of the
// enemy groups, of the world or of the whole play frame.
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
#include "common/player_shot.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "play/play_frame.h"
#include "play/stage_start.h"
#include "play/world_update.h"
#include "kit/kit_test.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/se_service.h"

namespace stage45 {

constexpr int FLOOR_ROW = 28;  // floor top at y 1120

// A flat map of the given size, floor from `floor_row` down, every special
// and latch at its "none" value.
inline void flat_map(int columns, int rows, int floor_row) {
    clear_map_layers();
    reset_map_specials();
    map_columns = static_cast<short>(columns);
    map_rows = static_cast<short>(rows);
    for (int r = floor_row; r < rows; ++r)
        for (int c = 0; c < columns; ++c) terrain_layer[r][c] = 1;
}

// The start of a stage's play: pools, boss, shake, sound and music cleared,
// the given stage and difficulty at rank 0, seed 1.
inline void start_stage(short stage, short diff = 1) {
    build_angle_tables();
    current_stage = stage;
    difficulty = diff;
    rank = 0;
    clear_enemy_pools();
    clear_enemy_bullets();
    clear_effects();
    clear_item_objects();
    clear_player_shots();
    clear_boss_state();
    std::memset(se_request, 0, sizeof se_request);
    std::memset(se_cooldown, 0, sizeof se_cooldown);
    shake_active = shake_elapsed = shake_duration = shake_amplitude = shake_dx = shake_dy = 0;
    bgm_request = 0;
    bgm_current = -1;
    stage_frame = 500;
    stage_event_count = 0;
    stage_object_counter = 0;
    game_srand(1);
}

// Puts the machine at (x, y) and centres the view on it.
inline void place_player(double x, double y) {
    player_x = x;
    player_y = y;
    camera_x = -(x - 320);
    camera_y = -(y - 210);
}

// A placed record created as its spawner would, in the given slot.
inline EnemyRecord& place(int slot, short kind, double x, double y, int facing = 0) {
    init_enemy(placed_enemies, slot, kind);
    EnemyRecord& r = placed_enemies[slot];
    r.x = x;
    r.y = y;
    r.facing = facing;
    return r;
}

// An owner that does nothing itself (a kind with no handler on stages 4 and
// 5), active and in view, to mount parts on.
inline EnemyRecord& stub_owner(int slot, double x, double y, short angle = 0) {
    EnemyRecord& r = place(slot, 17, x, y);
    r.state = ENEMY_ACTIVE;
    r.angle = angle;
    set_margins(r, 100, 100);
    return r;
}

// One frame of the placed records only, the stage clock advancing.
inline void step_placed(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        update_enemy_group(placed_enemies, 0, PLACED_ENEMY_COUNT);
        ++stage_frame;
    }
}

inline int live_bullets(int kind) {
    int n = 0;
    for (const BulletRecord& b : enemy_bullets)
        if (b.state != 0 && b.kind == kind) ++n;
    return n;
}

inline int live_records(EnemyPool pool, int kind) {
    int n = 0;
    for (const EnemyRecord& r : pool)
        if (r.state != ENEMY_FREE && r.kind == kind) ++n;
    return n;
}

// How many numbers were drawn since game_srand(1): the next two draws are
// looked up in the sequence from seed 1 (this consumes them). -1 if not
// found within the limit.
inline int draws_since_seed1(int limit = 200000) {
    const int a = game_rand();
    const int b = game_rand();
    game_srand(1);
    int prev = game_rand();
    for (int i = 0; i < limit; ++i) {
        const int next = game_rand();
        if (prev == a && next == b) return i;
        prev = next;
    }
    return -1;
}

// Stage 4's arena for the twin boss: a 170 x 30 map with the floor top at
// y 1120 and the machine on it at x 5500; the front goes in slot 10, the rear
// it creates in slot 83.
class Stage4Arena : public ::testing::Test {
public:
    static constexpr int FRONT = 10;
    static constexpr int REAR = 83;

protected:
    void SetUp() override {
        start_stage(4);
        flat_map(170, 30, FLOOR_ROW);
        place_player(5500, 1091);
    }

    EnemyRecord& front() { return placed_enemies[FRONT]; }
    EnemyRecord& rear() { return placed_enemies[REAR]; }
};

// Stage 5's boss arena: the floor top at y 400, the view locked at x 6000,
// the machine at x 6200 on the floor; the boss goes in slot 10.
class Stage5Arena : public ::testing::Test {
public:
    static constexpr int BOSS = 10;
    static constexpr int FLOOR5 = 10;  // floor top at y 400

protected:
    void SetUp() override {
        start_stage(5);
        flat_map(200, 12, FLOOR5);
        scroll_lock_x = 6000;
        place_player(6200, 371);
        camera_y = -60;
    }

    EnemyRecord& boss() { return placed_enemies[BOSS]; }

    // The boss placed on the floor and set up in one frame.
    void place_boss() {
        place(BOSS, 10, 6500, 360);
        step_placed();
    }
};

// The generated stage on NORMAL through the main loop (the game started in a
// sandbox already entered), up to its first frames of play: SHOT on pad
// button 4, every weapon at 100.
inline void start_generated_stage(short stage) {
    ASSERT_EQ(game_startup(), 0);
    ASSERT_TRUE(game_run_frame());
    run_mode = RUN_GAME;
    demo_playback = 0;
    current_stage = stage;
    difficulty = 1;
    button_assign[BUTTON_SHOT] = 4;
    for (int w = 0; w < WEAPON_COUNT; ++w) weapon_life[w] = weapon_life_max[w] = 100;
    game_state = STATE_STAGE_START;
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(game_run_frame());
    ASSERT_EQ(game_state, STATE_PLAY);
}

// SHOT held, the weapons kept whole, until play ends or the frames run out.
inline void shoot_until_play_ends(int limit) {
    kit_test_set_joypad(1, 1u << 4);
    for (int i = 0; i < limit && game_state == STATE_PLAY; ++i) {
        for (int w = 0; w < WEAPON_COUNT; ++w) weapon_life[w] = 100;
        ASSERT_TRUE(game_run_frame());
    }
}

}  // namespace stage45
