// Small pieces shared by the stage-6 kinds.
#pragma once

#include "common/enemy_record.h"
#include "play/play_frame.h"
#include "play/terrain.h"

namespace stage6 {

// A record of placed_enemies by a slot number read from a record field, or
// nullptr when the number lies outside the pool.
inline EnemyRecord* placed_at(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return nullptr;
    return &placed_enemies[slot];
}

// A stamp shake with more than 8 frames to run freezes the walkers.
inline bool stamp_freezes() { return shake_active > 0 && shake_duration - shake_elapsed > 8; }

// The turn code under a walker of the last stage: a code that points the way
// it already moves is passed over, and one met while it moves makes it
// stagger for 16 frames.
inline short walker_turn_code(short set, EnemyRecord& r) {
    short turn = find_turn_code(set, r.x, r.y, r.body_height);
    if ((turn == -1 && r.vx > 0.0) || (turn == 1 && r.vx < 0.0)) turn = 0;
    if (turn != 0 && r.vx != 0.0) r.stagger = 16;
    return turn;
}

// One frame of a stagger: push and speed stopped. False when it does not
// stagger.
inline bool walker_staggers(EnemyRecord& r) {
    if (r.stagger <= 0) return false;
    --r.stagger;
    r.push_speed = 0.0;
    r.speed = 0.0;
    return true;
}

// At a turn code the walker takes the stride's speed `s` and its push ends;
// it stands when that speed would carry it over the code.
inline void walker_meet_turn(EnemyRecord& r, short turn, double s) {
    if (turn == 0) return;
    r.speed = s;
    r.push_speed = 0.0;
    const double xv = r.facing == 0 ? -r.speed : r.speed;
    if ((turn == 1 && xv > 0.0) || (turn == -1 && xv < 0.0)) r.speed = 0.0;
}

// The gravity of the falls, a constant the game keeps in single precision.
constexpr double FALL_GRAVITY = static_cast<double>(0.075f);

}  // namespace stage6
