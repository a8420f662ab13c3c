// The stage start: the time limits and per-stage presets, the reseeding of
// the first stage only, the emptied pools, the machine's movement state and
// what carries over from one stage to the next.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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
#include "play/play_frame.h"
#include "play/play_screen.h"
#include "play/stage_start.h"
#include "shell/music.h"

namespace {

// Fills every byte with 0xA5, so any pool that reset_stage leaves untouched fails all_zero.
template <typename T, size_t N>
void scribble(T (&pool)[N]) {
    std::memset(static_cast<void*>(pool), 0xA5, sizeof(pool));
}

template <typename T, size_t N>
bool all_zero(const T (&pool)[N]) {
    // Reads all sizeof(pool) bytes, padding included, so a pool passes only if every byte is zero.
    const auto* p = reinterpret_cast<const unsigned char*>(pool);
    for (size_t i = 0; i < sizeof(pool); ++i)
        if (p[i] != 0) return false;
    return true;
}

// Every value the reset touches set to something else first.
void dirty_play_state() {
    // Every value gets something other than what reset_stage sets, so each check below proves the
    // reset wrote it.
    state_frame = 77;
    yes_no_cursor = 0;
    bgm_request = 1;
    stage_frame = 5000;
    time_left = 1234;
    stage_object_counter = 55;
    stage_event_count = 9;
    wave_slow_timer = 31;
    scribble(placed_enemies);
    scribble(wave_enemies);
    scribble(enemy_projectiles);
    scribble(scenery_objects);
    scribble(item_boxes);
    scribble(items);
    scribble(popups);
    scribble(effects);
    scribble(player_shots);
    scribble(enemy_bullets);
    player_hit = 1;
    player_hit_frames = 30;
    player_invulnerable = 12;
    knockback_angle = 300;
    knockback_speed = 3.5;
    fire_window = 7;
    fire_cooldown = 2;
    camera_floor = 640;
    stage_end_counter = 120;
    timeout_flash = 9;
    timeout_flash_step = -4;
    shake_active = 1;
    shake_elapsed = 3;
    shake_duration = 30;
    shake_amplitude = 8;
    shake_dx = 2;
    shake_dy = -3;
    for (short& t : weapon_hit_timer) t = 5;
    player_lean = -3;
    player_last_dir = 1;
    player_turn_frame = 0;
    player_tilt = 40;
    player_tilt_target = 41;
    player_aim = 42;
    player_walk_frames = 43;
    player_airborne = 44;
    player_jump_frames = 45;
    player_takeoff_timer = 46;
    player_rise_pose = 47;
    player_landing_timer = 48;
    player_crouch = 11;
    player_slide = -16;
    player_move_code = 21;
    player_vx = 1.5;
    player_vy = -2.5;
    player_walk_speed = 2.4;
    player_leg_phase[0] = 300;
    player_leg_phase[1] = 301;
    for (short& t : weapon_powerup_timer) t = 47;
    jump_held = 1;
    boss_defeated = 1;
    boss_engaged = 1;
    for (int g = 0; g < BOSS_GAUGE_COUNT; ++g) boss_gauge_hp[g] = boss_gauge_max[g] = 900;
    flash_level = 200;
    bg_set = 1;
    fast_forward = 1;
    frame_skip = 5;
    quit_playback = 1;
}

class StageStart : public ::testing::Test {
protected:
    // Every test starts from the dirtied state.
    void SetUp() override { dirty_play_state(); }
    void TearDown() override {
        // Resets at stage 1, which also reseeds the random source, so the next test starts from a
        // reset state.
        current_stage = 1;
        reset_stage();
    }
};

TEST_F(StageStart, TimeLimitAndPresetsPerStage) {
    struct Case {
        short stage;
        int time_left;
        short object_counter;
    };
    // Stages 1 to 6 set their own time limit, while stages 7 and 0 keep the dirty 1234. The object
    // counter is preset only for stage 5 (0) and stage 6 (7); other stages keep 55.
    const Case cases[] = {
        {1, 7200, 55}, {2, 10800, 55}, {3, 10800, 55}, {4, 14400, 55},
        {5, 10800, 0}, {6, 10800, 7},  {7, 1234, 55},  {0, 1234, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Dirtied again in each round because the previous reset cleared the values.
        dirty_play_state();
        current_stage = c.stage;
        reset_stage();
        EXPECT_EQ(time_left, c.time_left);
        EXPECT_EQ(stage_object_counter, c.object_counter);
        EXPECT_EQ(stage_event_count, 0);
        EXPECT_EQ(wave_slow_timer, 0);
        EXPECT_EQ(state_frame, 0);
        EXPECT_EQ(yes_no_cursor, 1);
        EXPECT_EQ(bgm_request, 0);
        EXPECT_EQ(stage_frame, 0);
    }
}

TEST_F(StageStart, OnlyTheFirstStageReseedsTheRandomSource) {
    // Records the first five values after seeding with 1.
    game_srand(1);
    std::vector<int> fresh;
    for (int i = 0; i < 5; ++i) fresh.push_back(game_rand());

    // Moves 100 values past the seed, so matching the recorded five again proves the stage 1 reset
    // reseeded.
    for (int i = 0; i < 100; ++i) game_rand();
    current_stage = 1;
    reset_stage();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(game_rand(), fresh[i]);

    // A practice run entering stage 2 directly continues the sequence.
    game_srand(1);
    game_rand();
    const int expected = game_rand();
    game_srand(1);
    game_rand();
    current_stage = 2;
    reset_stage();
    EXPECT_EQ(game_rand(), expected);
}

TEST_F(StageStart, EveryPoolReadsZero) {
    // Every byte of each pool holds 0xA5 from SetUp before this reset.
    current_stage = 3;
    reset_stage();
    EXPECT_TRUE(all_zero(placed_enemies));
    EXPECT_TRUE(all_zero(wave_enemies));
    EXPECT_TRUE(all_zero(enemy_projectiles));
    EXPECT_TRUE(all_zero(scenery_objects));
    EXPECT_TRUE(all_zero(item_boxes));
    EXPECT_TRUE(all_zero(items));
    EXPECT_TRUE(all_zero(popups));
    EXPECT_TRUE(all_zero(enemy_bullets));
    EXPECT_TRUE(all_zero(player_shots));
    EXPECT_TRUE(all_zero(effects));
}

TEST_F(StageStart, MachineBossAndPlaybackValues) {
    current_stage = 2;
    reset_stage();
    EXPECT_EQ(player_hit, 0);
    EXPECT_EQ(player_hit_frames, 0);
    EXPECT_EQ(player_invulnerable, 0);
    EXPECT_EQ(knockback_angle, 0);
    EXPECT_EQ(knockback_speed, 0.0);
    EXPECT_EQ(fire_window, 0);
    EXPECT_EQ(fire_cooldown, 0);
    EXPECT_EQ(camera_floor, 0);
    EXPECT_EQ(stage_end_counter, 0);
    EXPECT_EQ(timeout_flash, 0);
    // The only nonzero starting values are this step of 4, lean 4, turn frame 4 and the second leg
    // phase of 128.
    EXPECT_EQ(timeout_flash_step, 4);
    // The list copies the six shake values, and each must be zero.
    for (int v : {shake_active, shake_elapsed, shake_duration, shake_amplitude, shake_dx, shake_dy}) EXPECT_EQ(v, 0);
    for (short t : weapon_hit_timer) EXPECT_EQ(t, 0);
    EXPECT_EQ(player_lean, 4);
    EXPECT_EQ(player_last_dir, 0);
    EXPECT_EQ(player_turn_frame, 4);
    EXPECT_EQ(player_tilt, 0);
    EXPECT_EQ(player_tilt_target, 0);
    EXPECT_EQ(player_aim, 0);
    EXPECT_EQ(player_walk_frames, 0);
    EXPECT_EQ(player_airborne, 0);
    EXPECT_EQ(player_jump_frames, 0);
    EXPECT_EQ(player_takeoff_timer, 0);
    EXPECT_EQ(player_rise_pose, 0);
    EXPECT_EQ(player_landing_timer, 0);
    EXPECT_EQ(player_crouch, 0);
    EXPECT_EQ(player_slide, 0);
    EXPECT_EQ(player_move_code, 0);
    EXPECT_EQ(player_vx, 0.0);
    EXPECT_EQ(player_vy, 0.0);
    EXPECT_EQ(player_walk_speed, 0.0);
    EXPECT_EQ(player_leg_phase[0], 0);
    EXPECT_EQ(player_leg_phase[1], 128);
    for (short t : weapon_powerup_timer) EXPECT_EQ(t, 0);
    EXPECT_EQ(jump_held, 0);

    EXPECT_EQ(boss_defeated, 0);
    EXPECT_EQ(boss_engaged, 0);
    for (int g = 0; g < BOSS_GAUGE_COUNT; ++g) {
        EXPECT_EQ(boss_gauge_hp[g], 0);
        EXPECT_EQ(boss_gauge_max[g], 0);
    }
    EXPECT_EQ(flash_level, 0);
    EXPECT_EQ(bg_set, 0);
    EXPECT_EQ(fast_forward, 0);
    EXPECT_EQ(frame_skip, 0);
    EXPECT_EQ(quit_playback, 0);
}

TEST_F(StageStart, TheRunCarriesOver) {
    // Run values that reset_stage must leave as they are.
    weapon_life[0] = 80;
    weapon_life[3] = 12;
    weapon_power[2] = 75;
    weapon_enabled[4] = 1;
    current_weapon = 2;
    score = 123456;
    rank = 17;
    difficulty = 3;
    // Left at 640 because the map load, not reset_stage, places the player.
    player_x = 640.0;  // placed by the map load, not here
    current_stage = 4;
    reset_stage();
    EXPECT_EQ(weapon_life[0], 80);
    EXPECT_EQ(weapon_life[3], 12);
    EXPECT_EQ(weapon_power[2], 75);
    EXPECT_EQ(weapon_enabled[4], 1);
    EXPECT_EQ(current_weapon, 2);
    EXPECT_EQ(score, 123456);
    EXPECT_EQ(rank, 17);
    EXPECT_EQ(difficulty, 3);
    EXPECT_EQ(player_x, 640.0);
    // Puts difficulty, rank and score back to 0 so later tests do not start with this run's
    // values.
    difficulty = 0;
    rank = 0;
    score = 0;
}

}  // namespace
