/*
 * Small helpers for the stage-4 and stage-5 kinds: easing a value, random bursts, turn-code and
 * distance checks against player_x, freeing a part with a flash, and bullets linked to the part
 * that fires them. None of them holds state between calls. Each acts only on the record, part or
 * bullet slot it is given or spawns.
 */
#include "enemies/stage45_shared.h"

#include <cmath>

#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/player_state.h"
#include "common/random.h"
#include "play/attached_bullets.h"
#include "play/terrain.h"

namespace {

constexpr short TURN_PAUSE = 16;
constexpr short EFFECT_PART_FLASH = 2;

}  // namespace

double approach(double value, double target, double step) {
    // Landing exactly on target: approach(3.98, 4.0, 0.05) would step to 4.03, so it returns 4.0.
    // A value already on target comes back unchanged.
    if (value < target) return value + step > target ? target : value + step;
    if (value > target) return value - step < target ? target : value - step;
    return value;
}

void scattered_burst(BurstFn burst, double x, double y, int range_x, int range_y) {
    const int r1 = game_rand();
    const int r2 = game_rand();
    // The two draws are stored first, so their order in the random stream is fixed. With range_x
    // 235 the x offset is r2 % 235 - 117, because 235 / 2 truncates to 117.
    burst(1, x + (r2 % range_x - range_x / 2), y + (r1 % range_y - range_y / 2));
}

short read_turn_code(EnemyRecord& r, short set) {
    short m = find_turn_code(set, r.x, r.y, r.body_height);
    if ((m == -1 && r.vx < 0.0) || (m == 1 && r.vx > 0.0)) {
        r.stagger = TURN_PAUSE;
    } else if (m != 0 && r.vx != 0.0) {
        m = 0;  // met against the motion
    }
    return m;
}

bool player_behind(const EnemyRecord& r) {
    const double d = player_x - r.x;
    return (d > 0.0 && r.facing == 0) || (d < 0.0 && r.facing == 1);
}

int keep_distance_want(const EnemyRecord& r, double keep) {
    if (player_behind(r)) return WANT_HOLD;
    const double distance = std::fabs(player_x - r.x);
    // The distance is truncated first. With keep 400, a distance of 400.7 reads as 400 and backs
    // off, even though the hold test below would also accept it.
    if (std::trunc(distance) <= keep) return WANT_BACK_OFF;
    if (keep <= distance && distance < keep + 40.0) return WANT_HOLD;
    return WANT_CLOSE_IN;
}

void stop_at_turn_code(EnemyRecord& r, short code) {
    if (code == 0) return;
    r.push_speed = 0.0;
    // A positive speed drives along the facing.
    const bool toward_plus_x = r.facing == 1 ? r.speed > 0.0 : r.speed < 0.0;
    const bool toward_minus_x = r.facing == 1 ? r.speed < 0.0 : r.speed > 0.0;
    if ((code == 1 && toward_plus_x) || (code == -1 && toward_minus_x)) r.speed = 0.0;
}

void end_part_with_flash(EnemyPart& p) {
    spawn_effect(EFFECT_PART_FLASH, 0, p.x, p.y, 0, 0.0);
    p.state = ENEMY_FREE;
}

int attached_bullet(int kind, short angle, double speed, EnemyPool owner_pool, short owner_slot,
                    PartList list, short index, double distance, short step) {
    const short slot = spawn_bullet(kind, angle, speed, 0.0, 0.0);
    if (slot < 0) return -1;
    link_bullet_to_part(slot, owner_pool, owner_slot, list, index, distance);
    // The step is set only after the link is made, and never when the pool is full.
    enemy_bullets[slot].step = step;
    return slot;
}
