/*
 * Defines the player block, the hit circles, the weapon tables, the camera and the hit, scroll and
 * fire-control values, all zero at start.
 */
#include "common/player_state.h"

PlayerBlock player_block;

void clear_player_block() {
    // Assigns a value-initialised block, so every field, arrays included, becomes zero in one
    // step.
    player_block = PlayerBlock{};
}

short player_hit_radius[2];
short player_hit_dx[2];
short player_hit_dy[2];

uint8_t weapon_enabled[WEAPON_COUNT];
short weapon_life[WEAPON_COUNT];
short weapon_life_max[WEAPON_COUNT];
short weapon_power[WEAPON_COUNT];
short total_life_max;
short weapon_powerup_timer[WEAPON_COUNT];
short current_weapon;
short last_selected_weapon;

double camera_x;
double camera_y;

short player_hit;
int player_hit_frames;
short player_invulnerable;
double knockback_speed;
short knockback_angle;

int camera_floor;
double camera_bottom;
double scroll_left_limit;
double scroll_right_limit;

int fire_window;
int fire_cooldown;
