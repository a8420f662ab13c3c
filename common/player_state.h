// The player's machine and its weapons.
//
// The run's weapon picks and the machine's movement state sit in one block
// (PlayerBlock) so that the boot can zero them in one step; each field is
// reached under its own name through a reference, so code reads player_x,
// not player_block.player_x.
#pragma once

#include <cstdint>

constexpr int WEAPON_COUNT = 5;

struct PlayerBlock {
    short weapon_pick[3];  // base weapon, first and second pick (0..4)
    double player_x;
    double player_y;
    double player_body_extent[2];  // above and below the position (9, 29)
    double player_vx;
    double player_vy;
    double player_walk_speed;
    double player_ground_vx;
    int player_airborne;      // frames off the ground, 0 standing
    int player_jump_frames;
    uint8_t jump_held;
    short player_crouch;      // 0..11
    short player_slide;       // +-16 at the start, toward 0
    int player_last_dir;      // -1 left, 1 right, 0 none yet
    int player_walk_frames;
    int player_lean;          // -4..4
    int player_turn_frame;    // 0 faces left, 4 right, 1..3 turning
    short player_aim;
    short player_tilt;
    short player_tilt_target;
    short player_leg_phase[2];
    short player_takeoff_timer;
    short player_rise_pose;
    short player_landing_timer;
    int player_move_code;     // 1 left, 2 right, 0 neither; +10 up, +20 down
};

extern PlayerBlock player_block;

// Zeroes the whole block.
void clear_player_block();

inline short (&weapon_pick)[3] = player_block.weapon_pick;
inline double& player_x = player_block.player_x;
inline double& player_y = player_block.player_y;
inline double (&player_body_extent)[2] = player_block.player_body_extent;
inline double& player_vx = player_block.player_vx;
inline double& player_vy = player_block.player_vy;
inline double& player_walk_speed = player_block.player_walk_speed;
inline double& player_ground_vx = player_block.player_ground_vx;
inline int& player_airborne = player_block.player_airborne;
inline int& player_jump_frames = player_block.player_jump_frames;
inline uint8_t& jump_held = player_block.jump_held;
inline short& player_crouch = player_block.player_crouch;
inline short& player_slide = player_block.player_slide;
inline int& player_last_dir = player_block.player_last_dir;
inline int& player_walk_frames = player_block.player_walk_frames;
inline int& player_lean = player_block.player_lean;
inline int& player_turn_frame = player_block.player_turn_frame;
inline short& player_aim = player_block.player_aim;
inline short& player_tilt = player_block.player_tilt;
inline short& player_tilt_target = player_block.player_tilt_target;
inline short (&player_leg_phase)[2] = player_block.player_leg_phase;
inline short& player_takeoff_timer = player_block.player_takeoff_timer;
inline short& player_rise_pose = player_block.player_rise_pose;
inline short& player_landing_timer = player_block.player_landing_timer;
inline int& player_move_code = player_block.player_move_code;

// The machine's two hit circles (radius and offsets from its position).
extern short player_hit_radius[2];
extern short player_hit_dx[2];
extern short player_hit_dy[2];

// Weapons of the run: entry 0 is the base weapon, always in the run.
extern uint8_t weapon_enabled[WEAPON_COUNT];
extern short weapon_life[WEAPON_COUNT];
extern short weapon_life_max[WEAPON_COUNT];
extern short weapon_power[WEAPON_COUNT];
extern short total_life_max;
// Frames left of a weapon's power-up blink on the status board (47 at a level up).
extern short weapon_powerup_timer[WEAPON_COUNT];
extern short current_weapon;
extern short last_selected_weapon;

// The view: screen = world + camera.
extern double camera_x;
extern double camera_y;

// Hit state: player_hit stays 1 for 61 frames after a hit (player_hit_frames
// counts them); player_invulnerable counts 1..50 after a hit, 0 when clear.
extern short player_hit;
extern int player_hit_frames;
extern short player_invulnerable;
// Push from collisions: the speed falls by 0.2 per frame.
extern double knockback_speed;
extern short knockback_angle;

// Camera limits of the frame: bottom y of the camera zone (or the map), the
// eased bottom of the view and the horizontal scroll limits.
extern int camera_floor;
extern double camera_bottom;
extern double scroll_left_limit;
extern double scroll_right_limit;

// Fire control: frames the trigger stays live after SHOT, and frames until
// the next shot may leave.
extern int fire_window;
extern int fire_cooldown;
