// Small pieces shared by the stage-6 kinds.
#pragma once

#include <cmath>

#include "common/enemy_record.h"
#include "common/random.h"
#include "play/effects.h"

namespace stage6 {

// A record of placed_enemies by a slot number read from a record field, or
// nullptr when the number lies outside the pool.
inline EnemyRecord* placed_at(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return nullptr;
    return &placed_enemies[slot];
}

// A medium burst with debris at a random point of a 235 x 200 box around
// (x, y): the first draw gives the y offset, the second the x offset (two
// draws before the burst's own).
inline void explode_medium_around(double x, double y) {
    const int r1 = game_rand();
    const int r2 = game_rand();
    explode_medium(1, x + (r2 % 235) - 117, y + (r1 % 200) - 100);
}

// The gravity of the falls, a constant the game keeps in single precision.
constexpr double FALL_GRAVITY = static_cast<double>(0.075f);

}  // namespace stage6
