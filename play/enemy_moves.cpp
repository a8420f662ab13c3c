#include "play/enemy_moves.h"

#include <climits>

#include "common/angles.h"
#include "play/terrain.h"

namespace {

// Gravity is a single-precision constant widened to double.
constexpr double ENEMY_GRAVITY = static_cast<double>(0.15f);
constexpr int MAX_TILT_TURN = 8;

// The body angle turns by at most 8 steps a frame toward the ground tilt,
// the short way round.
void turn_toward_tilt(EnemyRecord& r) {
    int diff = shortest_angle_turn(r.angle, r.ground_tilt);
    if (diff > MAX_TILT_TURN) diff = MAX_TILT_TURN;
    if (diff < -MAX_TILT_TURN) diff = -MAX_TILT_TURN;
    r.angle = static_cast<short>(reduce_angle(r.angle + diff));
}

// The airborne count handed to the terrain resolution: a very long fall
// stays airborne rather than wrapping to a standing 0.
short airborne_as_short(int frames) {
    if (frames > SHRT_MAX) return SHRT_MAX;
    if (frames < SHRT_MIN) return SHRT_MIN;
    return static_cast<short>(frames);
}

void move_with_gravity(EnemyRecord& r, double speed, bool never_right) {
    r.vx = r.facing == 0 ? -speed : speed;
    turn_toward_tilt(r);

    double px = 0.0;
    double py = 0.0;
    if (r.push_speed > 0.0) {
        // Push angles come from collisions; the table only has 1024 entries.
        const int a = reduce_angle(r.push_angle);
        px = cos_table[a] * r.push_speed;
        py = sin_table[a] * r.push_speed;
    }

    double tx = r.x + r.vx + px;
    double ty = r.y + r.vy + py;
    if (never_right && tx > r.x) {
        tx = r.x;
        ty = r.y;
    }
    r.vy += ENEMY_GRAVITY;
    r.ground_tilt = 0;

    const short result = move_body_on_map(tx, ty, airborne_as_short(r.airborne_frames), r.vx, r.ground_vx,
                                          r.ground_tilt, r.body_height, r.body_height, r.x, r.y);
    r.x = tx;
    r.y = ty;

    if (result >= MOVE_ON_GROUND && result < MOVE_ON_GROUND + 10) {
        r.airborne_frames = 0;
        r.vy = 0.0;
    } else {
        if (r.airborne_frames < INT_MAX) ++r.airborne_frames;
        if (result >= MOVE_HIT_CEILING && result < MOVE_HIT_CEILING + 10) r.vy = 0.0;
    }
}

}  // namespace

void move_enemy_with_gravity(EnemyPool pool, int slot, double speed) {
    if (slot < 0 || static_cast<size_t>(slot) >= pool.size()) return;
    move_with_gravity(pool[slot], speed, false);
}

void move_stage_enemy_with_gravity(int slot, double speed) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return;
    move_with_gravity(placed_enemies[slot], speed, true);
}
