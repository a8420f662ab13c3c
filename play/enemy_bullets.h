// The enemy-bullet kinds: one handler per kind, set up on its first call and
// then moving, hitting terrain and bursting; and the pool's frame, which
// ages, moves with a warp, runs the handlers and culls what left the view.
// The record, the pool and spawn_bullet are in common/bullet_record.h.
#pragma once

#include "common/bullet_record.h"

// Kind handlers, indexed by kind and called with the slot index. A slot
// outside the pool or a free slot is left alone.
using BulletHandler = void (*)(int slot);
extern const BulletHandler bullet_handlers[BULLET_KIND_COUNT];

void bullet_straight_update(int slot);        // 0
void bullet_gravity_update(int slot);         // 1
void bullet_rising_shell_update(int slot);    // 2
void bullet_bouncing_bomb_update(int slot);   // 3
void bullet_rolling_fire_update(int slot);    // 4
void bullet_slow_shell_update(int slot);      // 5
void bullet_round_update(int slot);           // 6
void bullet_accelerating_update(int slot);    // 7
void bullet_beam_segment_update(int slot);    // 8 and 10
void bullet_wide_beam_update(int slot);       // 9
void bullet_mid_beam_update(int slot);        // 11
void bullet_burst_shell_update(int slot);     // 12
void bullet_light_gravity_update(int slot);   // 13
void bullet_bouncing_fire_update(int slot);   // 14
void bullet_long_beam_update(int slot);       // 15
void bullet_growing_laser_update(int slot);   // 16
void bullet_charge_sparks_update(int slot);   // 17
void bullet_charge_glow_update(int slot);     // 18
void bullet_charge_laser_update(int slot);    // 19
void bullet_falling_spray_update(int slot);   // 20
void bullet_wall_bouncer_update(int slot);    // 21
void bullet_big_slow_update(int slot);        // 22
void bullet_spiral_update(int slot);          // 23
void bullet_sweep_beam_update(int slot);      // 24
void bullet_heavy_update(int slot);           // 25

// One frame of the pool, slot by slot: every live bullet's frame advanced
// and its age raised on every second frame (every fourth for kind 22), the
// bullet moved by (dx, dy) while warp is set, its kind handler run, and then
// freed once its age is 4 or more and its screen position lies outside the
// area of its tight_cull. A record whose kind has no handler is freed.
void update_enemy_bullets(bool warp, double dx, double dy);

// True when the screen position of (x, y) lies within -60..700 by -60..480.
bool bullet_point_on_screen(double x, double y);
