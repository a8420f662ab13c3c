// The stage-4 tanks: a tank and the lower route's heavy tank. Both keep
// their distance from the machine on a 520-frame rhythm, pause at the turn
// codes of walker set 1 and fire zigzag shots from their twin barrels.
#include <cmath>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "enemies/stage45_handlers.h"
#include "enemies/stage45_shared.h"
#include "play/effects.h"
#include "play/enemy_moves.h"
#include "play/scaling.h"
#include "play/terrain.h"

namespace {

// Bullet kind that zigzag() fires for both tanks; the two tanks differ only in the leg the bullet
// starts on.
constexpr int BULLET_ZIGZAG = 21;
constexpr short PUFF = 12;
// Length of the death sequence, counted from the reset of frame at destruction; the final blast
// comes at exactly this count.
constexpr int DEATH_FRAMES = 60;

// Part kinds as stage 4 reads them.
constexpr short PART_HELD_BARREL = 24;
constexpr short PART_COVER = 25;
constexpr short PART_SIDE_WHEEL_25 = 26;
constexpr short PART_SIDE_GUN = 27;
constexpr short PART_TURRET_A = 29;
constexpr short PART_TURRET_B = 30;
constexpr short PART_SIDE_WHEEL_21 = 31;
constexpr short PART_LAUNCHER = 32;

struct TankTuning {
    double keep[3];    // keep distance by phase of the 520-frame rhythm
    int drive_cycle;   // the speed changes only in its first 621 frames
    bool heavy;        // the heavy tank closes in beyond x 4800 whatever
};

// Each drive_cycle equals the period of that tank's firing clock (frame % 1000 and frame % 800).
// So the coast to a stop after frame 621 of a cycle lines up with the paired barrel volleys after
// 620.
constexpr TankTuning TANK = {{280, 240, 200}, 1000, false};
constexpr TankTuning HEAVY_TANK = {{320, 310, 300}, 800, true};

bool in_slot_range(int slot) { return slot >= 0 && slot < PLACED_ENEMY_COUNT; }

bool seen_or_in_view(const EnemyRecord& r) { return r.seen == 1 || enemy_in_view(r); }

// Drives a tank one frame. It picks the keep distance from the 520-frame phase, sets speed from
// keep_distance_want and handles the turn codes of walker set 1, then moves with gravity; a
// staggered tank only bleeds off speed.
void tank_drive(EnemyRecord& r, int slot, const TankTuning& t) {
    // work_a holds the phase 0 to 2 that indexes keep. For example, frame 700 gives c = 180, which
    // is phase 1, so the tank keeps 240 and the heavy tank 310.
    const int c = r.frame % 520;
    r.work_a = c <= 140 ? 0 : (c <= 350 ? 1 : 2);
    // The turn code is read before the speed changes and passed to stop_at_turn_code only after
    // the speed update.
    const short m = read_turn_code(r, 1);
    int want = keep_distance_want(r, t.keep[r.work_a]);
    if (t.heavy && r.x > 4800.0) want = WANT_CLOSE_IN;
    if (r.stagger < 1) {
        if (r.frame % t.drive_cycle < 621) {
            if (want == WANT_BACK_OFF) {
                // Reversing steps 0.05 and stops once below -1.4, so the lowest speed is about
                // -1.45. Closing in adds 0.2 while at or under 1.4, so speed can reach 1.6.
                if (r.speed >= -1.4) r.speed -= 0.05;
            } else if (want == WANT_HOLD) {
                r.speed = approach(r.speed, 0.0, 0.05);
            } else if (r.speed <= 1.4) {
                r.speed += 0.2;
            }
        } else {
            // Past frame 621 of the drive cycle the tank coasts toward a stop whatever it wants.
            r.speed = approach(r.speed, 0.0, 0.05);
        }
        stop_at_turn_code(r, m);
    } else {
        // While staggered, the counter runs down by one each frame and push, speed and vx decay,
        // so driving resumes only once stagger falls below 1.
        --r.stagger;
        r.push_speed = 0.0;
        r.speed = approach(r.speed, 0.0, 0.2);
        r.vx = approach(r.vx, 0.0, 0.2);
    }
    // Movement runs every active frame, staggered or not.
    move_enemy_with_gravity(placed_enemies, slot, r.speed);
}

// A zigzag shot; the heavy tank's start on their second leg.
void zigzag(double x, double y, short angle, double speed, bool second_leg) {
    const short b = spawn_bullet(BULLET_ZIGZAG, angle, speed, x, y);
    // spawn_bullet gives a negative index when no bullet was made, so step is only set on a real
    // bullet; step 1 starts the zigzag on its second leg.
    if (second_leg && b >= 0) enemy_bullets[b].step = 1;
}

// Alternates exhaust puffs between the two sides every 16 frames, with forward mirrored when
// facing is 1.
void puffs(const EnemyRecord& r, double forward, double side) {
    const double f = r.facing == 1 ? -forward : forward;
    if (r.frame % 32 == 0) {
        smoke_puff(PUFF, polar_offset_x(r.angle, r.x, f, -side), polar_offset_y(r.angle, r.y, f, -side));
    } else if (r.frame % 32 == 16) {
        smoke_puff(PUFF, polar_offset_x(r.angle, r.x, f, side), polar_offset_y(r.angle, r.y, f, side));
    }
}

// Set-up of the small tank: two hit circles and a box, then eight side wheels, two held barrels, a
// cover and two side guns in list B.
void tank_setup(EnemyRecord& r) {
    begin_setup(r);
    set_hit_points(r, 2000);
    set_record_hit_circle(r, 0, 17, -56, -61);
    set_record_hit_circle(r, 1, 17, -56, 61);
    set_box(r, 60, 81, 16, 0);
    set_margins(r, 320, 200);
    r.body_height = 78;
    snap_to_ground(r.y, r.x, 78);
    r.speed = 2.0;
    r.angle = 0;
    static const short wheel_forward[4] = {-46, -21, 14, 56};
    static const short wheel_angle[4] = {0, 64, 128, 192};
    for (int i = 0; i < 4; ++i) {
        mount_part(r, PART_LIST_B, i, PART_SIDE_WHEEL_21, wheel_forward[i], -77, wheel_angle[i], 0);
        mount_part(r, PART_LIST_B, 4 + i, PART_SIDE_WHEEL_21, wheel_forward[i], 73, wheel_angle[i], 0);
    }
    // The mount angles 640 and 384 match the angles upper() and lower() fire at, and
    // part_held_barrel holds each barrel at that angle; indices 8 and 9 get a fire request with
    // each shot.
    mount_part(r, PART_LIST_B, 8, PART_HELD_BARREL, 11, -2, 640, 0);
    mount_part(r, PART_LIST_B, 9, PART_HELD_BARREL, 11, 2, 384, 0);
    mount_part(r, PART_LIST_B, 10, PART_COVER, 9, 0, 0, 0);
    mount_part(r, PART_LIST_B, 11, PART_SIDE_GUN, -68, -60, 512, 0);
    mount_part(r, PART_LIST_B, 12, PART_SIDE_GUN, -68, 60, 512, 0);
}

void tank_active(EnemyRecord& r, int slot) {
    r.angle = 0;
    // When the tank is neither seen nor in view, or the machine is outside x >= 1560 and y 480 to
    // 760, the tank neither moves nor fires, not even under gravity.
    if (!seen_or_in_view(r) || player_x < 1560 || player_y < 480 || player_y > 760) return;
    tank_drive(r, slot, TANK);
    const int c = r.frame % 1000;
    const double s = scale_bullet_speed(4.0);
    auto upper = [&] {
        zigzag(r.x - 17, r.y - 28, 640, s, false);
        r.parts_b[8].fire_requests = 1;
    };
    auto lower = [&] {
        zigzag(r.x - 17, r.y + 28, 384, s, false);
        r.parts_b[9].fire_requests = 1;
    };
    // Windows inside the 1000-frame clock: single barrel shots run from 261 to 599 and side-gun
    // bursts of three (one every 3 frames) from 61 to 559. Both barrels fire together after 620,
    // while the drive coasts to a stop.
    if (c >= 261 && c <= 599) {
        if (every(r.frame, 150, 85)) upper();
        if (every(r.frame, 150, 10)) lower();
    }
    if (c > 620 && every_wide(r.frame, 80, 0)) {
        upper();
        lower();
    }
    if (c >= 61 && c <= 559) {
        if (every(r.frame, 150, 75)) r.parts_b[11].fire_requests = 3;
        if (every(r.frame, 150, 10)) r.parts_b[12].fire_requests = 3;
    }
    puffs(r, 65, 20);
}

void heavy_setup(EnemyRecord& r) {
    begin_setup(r);
    set_hit_points(r, 2800);
    set_record_hit_circle(r, 0, 48, -64, 0);
    set_record_hit_circle(r, 1, 50, -59, -129);
    set_record_hit_circle(r, 2, 50, -59, 129);
    set_box(r, 85, 180, 27, 0);
    set_margins(r, 480, 200);
    r.body_height = 180;
    snap_to_ground(r.y, r.x, 180);
    r.speed = 2.0;
    r.angle = 0;
    // List A holds turret a, turret b and then the two launchers, which heavy_active addresses by
    // index. A turret fires four bullets per request of 4, one every 4 frames; a launcher fires
    // one missile per request.
    mount_part(r, PART_LIST_A, 0, PART_TURRET_A, -88, -39, 512, 0);
    mount_part(r, PART_LIST_A, 1, PART_TURRET_B, -88, 39, 512, 0);
    mount_part(r, PART_LIST_A, 2, PART_LAUNCHER, -66, -85, 512, 0);
    mount_part(r, PART_LIST_A, 3, PART_LAUNCHER, -66, 85, 512, 0);
    static const short wheel_forward[6] = {-76, -47, -18, 18, 47, 76};
    static const short wheel_angle[6] = {0, 64, 128, 192, 0, 64};
    for (int i = 0; i < 6; ++i) {
        mount_part(r, PART_LIST_B, i, PART_SIDE_WHEEL_25, wheel_forward[i], -171, wheel_angle[i], 0);
        mount_part(r, PART_LIST_B, 6 + i, PART_SIDE_WHEEL_25, wheel_forward[i], 171, wheel_angle[i], 0);
    }
    mount_part(r, PART_LIST_B, 12, PART_HELD_BARREL, -2, -2, 672, 0);
    mount_part(r, PART_LIST_B, 13, PART_HELD_BARREL, -2, 2, 352, 0);
    mount_part(r, PART_LIST_B, 14, PART_COVER, -4, 0, 0, 0);
}

void heavy_active(EnemyRecord& r, int slot) {
    r.angle = 0;
    if (route_choice == 1) {  // the upper route was taken
        r.state = ENEMY_FREE;
        return;
    }
    // Route 0 or an engaged boss leaves the heavy tank idle but still placed; only route 2 lets it
    // act.
    if (route_choice != 2 || boss_engaged == 1) return;
    if (!seen_or_in_view(r) || player_x < 3760 || player_y < 400 || player_y > 880) return;
    tank_drive(r, slot, HEAVY_TANK);
    const int c = r.frame % 800;
    const double s = scale_bullet_speed(5.0);
    auto upper = [&] {
        zigzag(r.x - 24, r.y - 30, 672, s, true);
        r.parts_b[12].fire_requests = 1;
    };
    auto lower = [&] {
        zigzag(r.x - 24, r.y + 30, 352, s, true);
        r.parts_b[13].fire_requests = 1;
    };
    // Windows inside the 800-frame clock: missiles from 381 to 719, four-bullet turret bursts from
    // 81 to 339, alternating barrel shots from 261 to 599 and paired barrel shots after 620.
    if (c >= 381 && c <= 719) {
        if (every(r.frame, 120, 20)) r.parts_a[2].fire_requests = 1;
        if (every(r.frame, 120, 90)) r.parts_a[3].fire_requests = 1;
    }
    if (c >= 81 && c <= 339) {
        if (every(r.frame, 80, 50)) r.parts_a[1].fire_requests = 4;
        if (every(r.frame, 80, 10)) r.parts_a[0].fire_requests = 4;
    }
    if (c >= 261 && c <= 599) {
        if (every(r.frame, 60, 40)) upper();
        if (every(r.frame, 60, 10)) lower();
    }
    if (c > 620 && every_wide(r.frame, 20, 0)) {
        upper();
        lower();
    }
    puffs(r, 114, 19);
}

// The timed death of both tanks: bursts every 12 frames, then the wreck.
void tank_dying(EnemyRecord& r, bool heavy) {
    // frame is zeroed on destruction, so bursts come at f = 0, 12, 24, 36 and 48, five in all,
    // before the wreck frame at 60.
    const int f = r.frame;
    if (f < DEATH_FRAMES && f % 12 == 0) scattered_burst(explode_medium, r.x, r.y, 235, 200);
    if (f == DEATH_FRAMES) {
        request_shake(30);
        explode_large(1, r.x, r.y);
        if (heavy) {
            explode_large(1, r.x, r.y - 110);
            explode_large(1, r.x, r.y + 110);
        }
        r.sprite_frame = 1;
    }
}

void tank_update(int slot, bool heavy) {
    if (!in_slot_range(slot)) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) heavy ? heavy_setup(r) : tank_setup(r);
    if (r.state == ENEMY_ACTIVE) heavy ? heavy_active(r, slot) : tank_active(r, slot);
    // The state checks are not chained with else, so a record moved to dying here also runs its
    // first dying frame in the same call, which gives the f = 0 burst at once.
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.state = ENEMY_DYING;
    }
    if (r.state == ENEMY_DYING) tank_dying(r, heavy);
}

}  // namespace

void stage4_tank_update(int slot) { tank_update(slot, false); }
void stage4_heavy_tank_update(int slot) { tank_update(slot, true); }
