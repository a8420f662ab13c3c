#include "play/stage_start.h"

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
#include "shell/music.h"

short stage_object_counter;
short stage_event_count;
short wave_slow_timer;

namespace {

// Frames at 60 per second.
int stage_time_limit(int stage) {
    switch (stage) {
        case 1: return 7200;
        case 2: case 3: case 5: case 6: return 10800;
        case 4: return 14400;
        default: return -1;  // keep the value in force
    }
}

void reset_stage_timing() {
    state_frame = 0;
    yes_no_cursor = 1;
    bgm_request = 0;  // the stage tune starts with the first play frame
    stage_frame = 0;
    stage_end_counter = 0;

    // Reseeding only for the first stage, so a run (and its replay) draws the
    // same numbers from its start while later stages continue the sequence.
    if (current_stage == 1) game_srand(1);
    const int limit = stage_time_limit(current_stage);
    if (limit >= 0) time_left = limit;
    if (current_stage == 5) stage_object_counter = 0;
    if (current_stage == 6) stage_object_counter = 7;

    stage_event_count = 0;
    wave_slow_timer = 0;
    timeout_flash = 0;
    timeout_flash_step = 4;
}

void reset_screen_shake() {
    shake_active = 0;
    shake_elapsed = 0;
    shake_duration = 0;
    shake_amplitude = 0;
    shake_dx = 0;
    shake_dy = 0;
}

// Every record of every pool reads zero afterwards.
void clear_record_pools() {
    clear_enemy_pools();    // placed enemies, wave enemies, projectiles, scenery
    clear_item_objects();   // item boxes, items, pop-ups
    clear_enemy_bullets();
    clear_player_shots();
    clear_effects();
}

// The machine's state.
void reset_player_motion() {
    player_hit = 0;
    player_hit_frames = 0;
    player_invulnerable = 0;
    player_lean = 4;
    player_last_dir = 0;
    player_turn_frame = 4;  // facing right
    player_tilt = 0;
    player_tilt_target = 0;
    player_aim = 0;
    player_walk_frames = 0;
    player_airborne = 0;
    player_jump_frames = 0;
    player_takeoff_timer = 0;
    player_rise_pose = 0;
    player_landing_timer = 0;
    player_crouch = 0;
    player_slide = 0;
    knockback_angle = 0;
    knockback_speed = 0.0;
    fire_window = 0;
    fire_cooldown = 0;
    player_move_code = 0;
    player_vx = 0.0;
    player_vy = 0.0;
    player_walk_speed = 0.0;
    player_leg_phase[0] = 0;
    player_leg_phase[1] = 128;
    for (short& t : weapon_hit_timer) t = 0;
    for (short& t : weapon_powerup_timer) t = 0;
    jump_held = 0;
}

}  // namespace

void reset_stage() {
    reset_stage_timing();
    clear_record_pools();
    reset_screen_shake();
    reset_player_motion();

    clear_boss_state();
    flash_level = 0;
    bg_set = 0;
    fast_forward = 0;
    frame_skip = 0;
    quit_playback = 0;
    camera_floor = 0;
}
