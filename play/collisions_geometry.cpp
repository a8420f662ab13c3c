// Hit tests: swept circles, the shot against one record, and the contact of
// a record's body or of one part with the machine.
#include <cmath>

#include "common/angles.h"
#include "common/enemy_record_parts.h"
#include "common/player_shot.h"
#include "common/player_state.h"
#include "play/collisions.h"
#include "play/view_margins.h"

namespace {

// The game's own pi, not the library's: the sampled points must fall where
// the game's do.
constexpr double PI = 3.1415926535898;

// Shots in modes 4 and 6 burst without damage and are never homed on.
bool mode_takes_damage(short mode) { return mode != 4 && mode != 6; }

// The homing state moves from 1 to 2 on the first candidate centre. In state 2 the target changes
// only to a centre strictly nearer the shot by squared distance. Over one frame's records the shot
// therefore keeps the nearest centre it was offered. Any other homing value leaves the shot alone.
void update_homing(PlayerShot& shot, double tx, double ty) {
    if (shot.homing == 1) {
        shot.homing = 2;
        shot.target_x = tx;
        shot.target_y = ty;
    } else if (shot.homing == 2) {
        const double nd = (tx - shot.x) * (tx - shot.x) + (ty - shot.y) * (ty - shot.y);
        const double od = (shot.target_x - shot.x) * (shot.target_x - shot.x) +
                          (shot.target_y - shot.y) * (shot.target_y - shot.y);
        if (nd < od) {
            shot.target_x = tx;
            shot.target_y = ty;
        }
    }
}

// Strict comparison: circles whose edges only meet do not count as touching.
bool circles_touch(double x1, double y1, double r1, double x2, double y2, double r2) {
    const double r = r1 + r2;
    return r * r > (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

// Both of the machine's hit circles are tried, each offset from the machine's position.
bool touches_player(double cx, double cy, double r) {
    for (int k = 0; k < 2; ++k)
        if (circles_touch(player_x + player_hit_dx[k], player_y + player_hit_dy[k],
                          player_hit_radius[k], cx, cy, r))
            return true;
    return false;
}

// Only active parts with contact 2 or more stop shots. The sign flips each forward offset to
// follow the record's facing, and the first touching circle ends the search.
bool shot_hits_parts(const PlayerShot& shot, const EnemyPart* parts, short count, short sign) {
    for (int i = 0; i < count; ++i) {
        const EnemyPart& p = parts[i];
        if (p.state != ENEMY_ACTIVE || p.contact < 2) continue;
        for (int j = 0; j < PART_HIT_CIRCLES; ++j) {
            const double cx = polar_offset_x(p.angle, p.x, double(p.hit_forward[j]) * sign, p.hit_side[j]);
            const double cy = polar_offset_y(p.angle, p.y, double(p.hit_forward[j]) * sign, p.hit_side[j]);
            if (swept_circle_hit(shot.x, shot.y, cx, cy, shot.radius, p.hit_radius[j], shot.speed,
                                 shot.angle))
                return true;
        }
    }
    return false;
}

}  // namespace

short swept_circle_hit(double x1, double y1, double x2, double y2, double r1, double r2,
                       double step, double angle) {
    const double r = r1 + r2;
    // A zero or negative reach touches nothing (and would sample without end).
    if (!(r > 0)) return 0;
    // A step longer than the reach could jump past circle 2. The test goes back one step along the
    // angle, where angle*PI/512 makes 1024 units a full turn, and samples every r pixels. For step
    // 10 and r 4, n is 2.5, so i runs 0..2 and samples 10, 6 and 2 pixels behind the current
    // point.
    if (step > r) {
        const double theta = angle * PI / 512;
        const double c = std::cos(theta), s = std::sin(theta);
        const double sx = x1 - step * c, sy = y1 - step * s;
        const double n = step / r;
        for (int i = 0; i < n; ++i) {
            const double px = sx + i * r * c - x2, py = sy + i * r * s - y2;
            if (px * px + py * py < r * r) return 1;
        }
    }
    // The current position is always tested last, whether or not sampling ran.
    return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) < r * r ? 1 : 0;
}

// Returns 0 for indices out of range, a shot in its first frame, a collision_mode below 2 or an
// inactive record. Circles are tried first, then the box, then the parts, and the first hit
// decides the result.
short shot_vs_enemy(EnemyPool records, int shot_slot, int slot) {
    if (shot_slot < 0 || shot_slot >= PLAYER_SHOT_POOL_SIZE) return 0;
    if (slot < 0 || slot >= int(records.size())) return 0;
    PlayerShot& shot = player_shots[shot_slot];
    EnemyRecord& e = records[slot];
    if (shot.frame <= 0 || e.collision_mode < 2 || e.state != ENEMY_ACTIVE) return 0;
    const bool homed = mode_takes_damage(e.collision_mode);
    for (int j = 0; j < RECORD_HIT_CIRCLES; ++j) {
        const short r = e.hit_radius[j];
        if (r == 0) continue;
        double cx = 0, cy = 0;
        record_hit_circle_centre(e, j, cx, cy);
        // A circle out of view neither hits nor draws homing.
        if (!point_in_view(cx, cy, r, r)) continue;
        // Homing is offered before the hit test. A circle after the one that hits is never
        // offered.
        if (homed) update_homing(shot, cx, cy);
        if (swept_circle_hit(shot.x, shot.y, cx, cy, shot.radius, r, shot.speed, shot.angle)) return 1;
    }
    if (e.box_half_w > 0 && e.box_half_h > 0) {
        const double cx = e.x + e.box_dx, cy = e.y + e.box_dy;
        if (point_in_view(cx, cy, e.box_half_w, e.box_half_h)) {
            if (homed) update_homing(shot, cx, cy);
            // The box is grown by the shot radius on each side, edges included. It gives 1 only
            // when box_damageable is 1, otherwise 2.
            if (std::fabs(shot.x - cx) <= e.box_half_w + shot.radius &&
                std::fabs(shot.y - cy) <= e.box_half_h + shot.radius)
                return e.box_damageable == 1 ? 1 : 2;
        }
    }
    const short sign = e.facing_sign;
    if (shot_hits_parts(shot, e.parts_a, clamp_part_count(e.part_count_a, PARTS_A_CAPACITY), sign) ||
        shot_hits_parts(shot, e.parts_b, clamp_part_count(e.part_count_b, PARTS_B_CAPACITY), sign))
        return 2;
    return 0;
}

short enemy_body_vs_player(EnemyPool records, int slot) {
    if (slot < 0 || slot >= int(records.size())) return -1;
    EnemyRecord& e = records[slot];
    const short mode = e.collision_mode;
    // Body contact needs an odd mode or mode 4.
    if (e.state != ENEMY_ACTIVE || !(mode % 2 != 0 || mode == 4)) return -1;
    bool contact = false;
    for (int j = 0; j < RECORD_HIT_CIRCLES && !contact; ++j) {
        const short r = e.hit_radius[j];
        if (r == 0) continue;
        double cx = 0, cy = 0;
        record_hit_circle_centre(e, j, cx, cy);
        if (point_in_view(cx, cy, r, r) && touches_player(cx, cy, r)) contact = true;
    }
    // The box is tried only when no circle touched.
    if (!contact && e.box_half_w > 0 && e.box_half_h > 0) {
        const double cx = e.x + e.box_dx, cy = e.y + e.box_dy;
        if (point_in_view(cx, cy, e.box_half_w, e.box_half_h)) {
            for (int k = 0; k < 2 && !contact; ++k) {
                const double px = player_x + player_hit_dx[k], py = player_y + player_hit_dy[k];
                contact = e.box_half_w + player_hit_radius[k] >= std::fabs(px - cx) &&
                          e.box_half_h + player_hit_radius[k] >= std::fabs(py - cy);
            }
        }
    }
    if (!contact) return -1;
    if (e.contact_hurts == 1) {
        // The result is -2 even when damage_player refused the damage.
        damage_player(e.contact_damage);
        return -2;
    }
    if (e.contact_push > 0) return e.contact_push;
    return vector_angle(e.x - player_x, e.y - player_y);
}

short enemy_part_vs_player(PartList parts, int index) {
    if (index < 0 || index >= int(parts.size())) return 0;
    const EnemyPart& p = parts[index];
    // Any positive state counts here, unlike the shot test, which needs ENEMY_ACTIVE.
    if (p.state <= 0 || (p.contact != 1 && p.contact != 2)) return 0;
    for (int j = 0; j < PART_HIT_CIRCLES; ++j) {
        const short r = p.hit_radius[j];
        if (r == 0) continue;
        double cx = 0, cy = 0;
        part_hit_circle_centre(p, j, cx, cy);
        if (point_in_view(cx, cy, r, r) && touches_player(cx, cy, r)) return p.contact;
    }
    return 0;
}

// Each quadrant keeps 1/8 of its distance from 0 or 512. For example 200 becomes 25, and 300
// becomes 486. Values of exactly 256 or 768 pass unchanged.
short fold_push_angle(short angle) {
    const int a = angle;
    int r = a;
    if (a < 256) r = a / 8;
    else if (a > 256 && a < 512) r = 512 - (512 - a) / 8;
    else if (a > 512 && a < 768) r = 512 + (a - 512) / 8;
    else if (a > 768) r = 1024 - (1024 - a) / 8;
    return short(reduce_angle(r));
}
