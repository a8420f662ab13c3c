// What the heavy projectiles share: the set-up, the end of a flight against
// terrain or below the map, and the burst.
#pragma once

#include "common/enemy_record.h"

namespace projectile {

// Gravity of the thrown and falling projectiles, kept in single precision.
constexpr double GRAVITY = static_cast<double>(0.15f);
constexpr double LIGHT_GRAVITY = static_cast<double>(0.075f);

// The record of a projectile slot, or nullptr for a slot outside the pool.
EnemyRecord* at(int slot);
// The shared set-up: begin_setup (frame kept for the rolling bomb), hit
// points, contact_hurts 1, circle 0 of the radius at (0, side), airborne 0,
// body height 0 and margins 480 by 480.
void set_up(EnemyRecord& r, int hp, short radius, short side = 0, bool keep_frame = false);
// The velocity `speed` along `angle` into vx, vy.
void aim_velocity(EnemyRecord& r, short angle);
// The end of a flight step from (old_x, old_y): crossing terrain destroys the
// record (state 3), reaching the map bottom frees it without a burst. True
// when the flight ended either way.
bool flight_ended(EnemyRecord& r, double old_x, double old_y);
// The map bottom alone (for the kinds that do not test terrain).
bool below_map(EnemyRecord& r);
// Freed, without a burst, once outside the view and its margins.
bool left_view(EnemyRecord& r);
// Steps sprite_frame on frames that are a multiple of 3, wrapping from
// `last` to `first` (so from a lower frame it climbs up to the range first).
void step_sprite(EnemyRecord& r, int first, int last);
// The burst of a destroyed projectile: explode_medium (explode_small when
// `small`) without debris, and the slot freed.
void burst(EnemyRecord& r, bool small = false);

}  // namespace projectile
