// The large walker: a wheeled machine that keeps a distance band to the
// player over a 600-frame cycle, fires its twin gun in the first half and its
// cannon in a window around the middle, and pauses at the walker turn codes.
#include <cmath>
#include <cstdlib>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "enemies/generic_kinds.h"
#include "play/effects.h"
#include "play/enemy_moves.h"
#include "play/stage_start.h"
#include "play/terrain.h"

namespace {

constexpr int CYCLE = 600;
constexpr int CLOSE_HALF_FROM = 320;  // cycle frames above this: the close half
constexpr short TURN_CODE_SET = 1;
constexpr short PAUSE_FRAMES = 16;

void brake(double& v) {
    if (v > 0.0) {
        v -= 0.2;
        if (v < 0.0) v = 0.0;
    } else if (v < 0.0) {
        v += 0.2;
        if (v > 0.0) v = 0.0;
    }
}

void set_up(EnemyRecord& r) {
    begin_setup(r);
    set_hit_points(r, 1800);
    r.speed = 2;
    set_record_hit_circle(r, 0, 23, 11, 5);
    set_record_hit_circle(r, 1, 36, -75, 59);
    set_record_hit_circle(r, 2, 70, 8, 23);
    set_record_hit_circle(r, 3, 32, 75, 61);
    set_margins(r, 200, 200);
    r.body_height = 91;
    snap_to_ground(r.y, r.x, r.body_height);
    r.sprite_frame = r.facing;
    const bool left = r.facing == 0;
    mount_part(r, PART_LIST_B, 0, PART_TWIN_GUN, 45, -51, left ? 512 : 0, 0);
    static constexpr double wheel_forward[6] = {-89, -66, -43, 33, 56, 79};
    static constexpr short wheel_angle[6] = {0, 64, 128, 128, 128, 128};
    for (int i = 0; i < 6; ++i) mount_part(r, PART_LIST_B, 1 + i, PART_WHEEL, wheel_forward[i], 84, wheel_angle[i], 5);
    // Variant 4 kicks back along 640, variant 5 along 896.
    mount_part(r, PART_LIST_A, 0, PART_BARREL, -33, -58, 0, r.facing + 4);
    // A left-facing walker begins in the second half of its cycle.
    r.frame = left ? 300 : 0;
}

// The waits of stages 2 and 5; true while the walker must do nothing else.
bool waits_for_stage(EnemyRecord& r) {
    if (current_stage == 2 && player_y >= 1880) {
        r.speed = 0;
        r.frame = 0;
        r.seen = 0;
        return true;
    }
    if (current_stage == 5) {
        r.margin_x = player_x >= 2680 && player_x <= 3880 ? 320 : 200;
        // It waits for the camera floor to rise to the first camera zone; a
        // map without that zone has nothing to wait for.
        if (camera_zone_bottom_y[0] >= 0 && camera_floor > camera_zone_bottom_y[0]) {
            r.speed = 0;
            r.seen = 0;
            return true;
        }
    }
    return false;
}

void steer(EnemyRecord& r, int cycle_frame) {
    const bool close_half = cycle_frame > CLOSE_HALF_FROM;
    r.work_a = close_half ? 1 : 0;
    const int near = close_half ? 170 : 290;
    const int far = close_half ? 210 : 330;

    int m = find_turn_code(TURN_CODE_SET, r.x, r.y, r.body_height);
    if ((m == -1 && r.vx < 0.0) || (m == 1 && r.vx > 0.0)) r.stagger = PAUSE_FRAMES;
    if ((m == -1 && r.vx > 0.0) || (m == 1 && r.vx < 0.0)) m = 0;

    if (r.stagger < 1) {
        const bool behind = r.facing == 0 ? player_x > r.x : player_x < r.x;
        if (behind) {
            brake(r.speed);
        } else {
            const double d = std::abs(player_x - r.x);
            if (std::trunc(d) <= near) {
                if (r.speed >= -2.8 - SPEED_LIMIT_SLACK) r.speed -= 0.2;  // backs away, down to -3.0
            } else if (d < far) {
                brake(r.speed);
            } else if (r.speed <= 1.8 + SPEED_LIMIT_SLACK) {
                r.speed += 0.2;  // closes in, up to 2.0
            }
        }
        if (m != 0) {
            r.push_speed = 0;
            const double motion = r.facing == 0 ? -r.speed : r.speed;
            if ((m > 0 && motion > 0.0) || (m < 0 && motion < 0.0)) r.speed = 0;
        }
    } else {
        --r.stagger;
        r.push_speed = 0;
        brake(r.speed);
        brake(r.vx);
    }
}

void fire(EnemyRecord& r, int cycle_frame) {
    if (r.airborne_frames != 0) return;
    const bool left = r.facing == 0;
    if (cycle_frame < 320 && every(r.frame, 90, 45)) r.parts_b[0].fire_requests = 4;  // four twin volleys
    if (cycle_frame >= 241 && cycle_frame <= 519 && every(r.frame, 70, 35)) {
        double mx, my;
        muzzle_point(r.angle, r.x, r.y, left ? -33 : 33, -58, mx, my);
        spawn_bullet(2, left ? 624 : 912, 3.6, mx, my);
        r.parts_a[0].fire_requests = 1;  // the barrel kicks back
    }
}

void smoke_at(const EnemyRecord& r, short effect_kind, double forward, double side) {
    double px, py;
    muzzle_point(r.angle, r.x, r.y, forward, side, px, py);
    smoke_puff(effect_kind, px, py);  // one draw
}

// 12 frames of blasts, then the smoking wreck. Draws: 2 per blast before the
// burst's own, 1 per smoke puff.
void dying(EnemyRecord& r) {
    const bool left = r.facing == 0;
    if (r.frame < 12 && r.frame % 2 == 0) explode_medium_around(r.x, r.y);
    if (r.frame == 12) {
        request_shake(30);
        explode_boss(r.x, r.y);
        r.sprite_frame += 2;
    }
    if (r.frame % 8 == 0 && r.frame < 200) smoke_at(r, 23, left ? 6 : -6, 7);
}

}  // namespace

void big_walker_update(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) set_up(r);
    if (r.state == ENEMY_ACTIVE && !waits_for_stage(r) && (enemy_in_view(r) || r.seen == 1)) {
        // Once it moves it clears the drill traps of stage 5.
        if (current_stage == 5) stage_object_counter = 9999;
        const int c = r.frame % CYCLE;
        steer(r, c);
        move_enemy_with_gravity(placed_enemies, slot, r.speed);
        update_enemy_bob(placed_enemies, slot, 2, 24);
        fire(r, c);
        if (r.frame % 32 == 0) smoke_at(r, 12, r.facing == 0 ? 77 : -77, -93);
        if (boss_engaged == 1) r.state = ENEMY_FREE;
    }
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.state = ENEMY_DYING;
    }
    if (r.state == ENEMY_DYING) dying(r);
}
