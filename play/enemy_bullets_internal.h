// What the bullet kind files share: the kind numbers, the common set-up,
// flight and burst of the free-flying kinds.
#pragma once

#include "common/bullet_record.h"

namespace bullets {

// Kinds spawned by other kinds.
constexpr int KIND_STRAIGHT = 0;
constexpr int KIND_ROLLING_FIRE = 4;
constexpr int KIND_LIGHT_GRAVITY = 13;
constexpr int KIND_BOUNCING_FIRE = 14;

// Sound effects of the kinds; NO_SOUND for the silent ones.
constexpr int SE_SHOT1 = 0;
constexpr int SE_SHOT2 = 16;
constexpr int SE_SHOT3 = 17;
constexpr int NO_SOUND = -1;

// Gravities the game keeps in single precision, used widened.
constexpr double GRAVITY_HEAVY = static_cast<double>(0.15f);
constexpr double GRAVITY_MEDIUM = static_cast<double>(0.075f);
constexpr double GRAVITY_LIGHT = static_cast<double>(0.0375f);

// The live bullet of the slot, or nullptr for a slot outside the pool or free.
BulletRecord* live_bullet(int slot);

// (vx, vy) = (cos, sin)(angle) * speed.
void set_velocity(BulletRecord& b, short angle, double speed);

// The first call of a free-flying kind: state 2, radius and damage,
// opaque and rotated, the velocity along the angle unless at_rest (then 0).
// A bullet whose spawn point is off screen is freed and false returned;
// otherwise the kind's sound is requested (unless NO_SOUND) and true.
bool setup_free_bullet(BulletRecord& b, short radius, short damage, int sound, bool at_rest = false);

// True when the step ahead, from the position to position + velocity,
// meets the terrain.
bool step_ahead_hits(const BulletRecord& b);
// The position advances by the velocity.
void move_bullet(BulletRecord& b);
// Gravity added after the move; the angle follows the velocity.
void fall(BulletRecord& b, double gravity);
// The flight animation: +1 on every frame divisible by 3, 8 wraps back to 4.
void animate_flight(BulletRecord& b);
// The common burst of states 3 and 4: anim raised to 8, +1 on every frame
// divisible by 3, freed once it passes 11.
void burst_bullet(BulletRecord& b);
// An effect of the kind at the bullet with a random rotation (one draw).
void trail_effect(const BulletRecord& b, short effect_kind);

}  // namespace bullets
