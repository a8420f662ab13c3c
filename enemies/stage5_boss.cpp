// The stage-5 boss: a heavy walker that keeps its distance and shells the
// machine, and every 900 frames rises on its legs to fire a long laser. It
// moves its own parts (legs, guards, the laser mount) as it rises and sinks.
#include <algorithm>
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
#include "play/terrain.h"

namespace {

// Drives one boss slot through its states: setup mounts six parts on list A and fifteen on list B
// and sets four hit circles. Each active frame moves the body and hands work to its parts by
// writing their fire_requests, mount_side and mount_forward fields. The record holds its own
// state: work_a is the distance it tries to keep, work_b counts down the 280-frame rise that
// starts at frame 800 of each 900-frame cycle, and body_height is how far above its base of 120 it
// stands. lower_body only runs once work_b is back to 0.
constexpr int BOSS_HP = 4500;
constexpr int BOSS_GAUGE = 0;
constexpr int CYCLE = 900;
constexpr int RISE_FRAMES = 280;
constexpr double STAND_HEIGHT = 120;
constexpr double RISEN_HEIGHT = 236;
constexpr int BULLET_SHELL = 4;
constexpr int SE_MECH = 21;
constexpr short PUFF_DRIVE = 24;
constexpr short PUFF_WRECK = 23;
constexpr int FINAL_FRAME = 999;

// Part kinds as stage 5 reads them.
constexpr short PART_TURRET = 20;
constexpr short PART_WHEEL = 21;
constexpr short PART_BARREL_640 = 27;
constexpr short PART_BOMB_CANNON = 28;
constexpr short PART_LONG_LASER = 29;
constexpr short PART_GUARD_12 = 30;
constexpr short PART_PLAIN = 31;
constexpr short PART_GUARD_15 = 32;
constexpr short PART_GUARD_15_LOW = 33;
constexpr short PART_GUARD_34 = 34;
constexpr short PART_PULSE = 35;

// Parts the boss moves itself.
constexpr int A_LASER = 0, A_BOMB_CANNON = 1, A_BARREL = 2, A_GUARD = 3, A_PLAIN = 4;
constexpr int B_TURRET = 0, B_FIRST_WHEEL = 7, B_WHEEL_COUNT = 8;

// Checked before any use of placed_enemies, so an out-of-range slot does nothing.
bool in_slot_range(int slot) { return slot >= 0 && slot < PLACED_ENEMY_COUNT; }

// Mirrors the forward offset when facing is 1, so the puff keeps to the same spot on the body
// whichever way it faces.
void body_puff(const EnemyRecord& r, short kind, double forward, double side) {
    const double f = r.facing == 1 ? -forward : forward;
    smoke_puff(kind, polar_offset_x(r.angle, r.x, f, side), polar_offset_y(r.angle, r.y, f, side));
}

void setup(EnemyRecord& r) {
    begin_setup(r);
    set_hit_points(r, BOSS_HP);
    set_record_hit_circle(r, 0, 62, -78, 65);
    set_record_hit_circle(r, 1, 83, -3, -9);
    set_record_hit_circle(r, 2, 96, 41, 39);
    set_record_hit_circle(r, 3, 43, 134, 81);
    set_margins(r, 200, 600);
    r.body_height = STAND_HEIGHT;
    snap_to_ground(r.y, r.x, STAND_HEIGHT);
    r.speed = 4.8;
    r.collision_mode = 3;
    r.contact_push = 0;
    r.timer = 28;
    r.work_a = 200;
    r.facing = 0;
    mount_part(r, PART_LIST_A, A_LASER, PART_LONG_LASER, 13, 85, 0, 0);
    mount_part(r, PART_LIST_A, A_BOMB_CANNON, PART_BOMB_CANNON, -63, -67, 640, 0);
    mount_part(r, PART_LIST_A, A_BARREL, PART_BARREL_640, -117, 21, 0, 0);
    mount_part(r, PART_LIST_A, A_GUARD, PART_GUARD_12, 12, 85, 0, 0);
    mount_part(r, PART_LIST_A, A_PLAIN, PART_PLAIN, 21, 85, 0, 0);
    mount_part(r, PART_LIST_A, 5, PART_PULSE, -4, -112, 0, 0);
    mount_part(r, PART_LIST_B, B_TURRET, PART_TURRET, -42, 26, 512, 1);
    mount_part(r, PART_LIST_B, 1, PART_GUARD_15, -55, 105, 0, 0);
    mount_part(r, PART_LIST_B, 2, PART_GUARD_15_LOW, -55, 105, 0, 0);
    mount_part(r, PART_LIST_B, 3, PART_GUARD_34, -55, 82, 0, 0);
    mount_part(r, PART_LIST_B, 4, PART_GUARD_15, 96, 105, 0, 0);
    mount_part(r, PART_LIST_B, 5, PART_GUARD_15_LOW, 96, 105, 0, 0);
    mount_part(r, PART_LIST_B, 6, PART_GUARD_34, 96, 82, 0, 0);
    // Eight wheels along the foot line, mounted with angles that repeat 0, 64, 128, 64 across each
    // group of four.
    static const short wheel_forward[B_WHEEL_COUNT] = {-96, -66, -36, -6, 48, 78, 108, 138};
    static const short wheel_angle[B_WHEEL_COUNT] = {0, 64, 128, 64, 0, 64, 128, 64};
    for (int i = 0; i < B_WHEEL_COUNT; ++i) {
        mount_part(r, PART_LIST_B, B_FIRST_WHEEL + i, PART_WHEEL, wheel_forward[i], 111, wheel_angle[i], 1);
    }
    // The gauge is filled to BOSS_HP here, then set from r.hp on every update.
    set_boss_gauge_max(BOSS_GAUGE, BOSS_HP);
}

// The legs and lower guards stretch (step > 0) or fold back (step < 0).
void stretch_legs(EnemyRecord& r, bool rise) {
    // Wheels slide between side 111 and 227 in steps of 4, so a full stretch or fold takes 29
    // frames.
    for (int i = 0; i < B_WHEEL_COUNT; ++i) {
        double& s = r.parts_b[B_FIRST_WHEEL + i].mount_side;
        s = rise ? std::min(227.0, s + 4) : std::max(111.0, s - 4);
    }
    // Indices 2 and 5 are the knee guards mounted in setup; at 1.4 a frame they cover 105 to 146
    // in 30 frames.
    for (int i : {2, 5}) {
        double& s = r.parts_b[i].mount_side;
        s = rise ? std::min(146.0, s + 1.4) : std::max(105.0, s - 1.4);
    }
    // Indices 3 and 6 are the foot guards; 82 to 198 at 4 a frame is 29 frames, the same as the
    // wheels and the body's 120 to 236.
    for (int i : {3, 6}) {
        double& s = r.parts_b[i].mount_side;
        s = rise ? std::min(198.0, s + 4) : std::max(82.0, s - 4);
    }
}

// The rise on its legs, the laser mount sliding out, the long laser's
// charge and beam.
void rise_and_laser(EnemyRecord& r) {
    // w is the count before this frame's decrement, so the mech sound plays on the first frame
    // (280) and the last (1).
    const int w = r.work_b;
    --r.work_b;
    r.speed = approach(r.speed, 0.0, 0.2);
    r.vx = approach(r.vx, 0.0, 0.2);
    if (w == RISE_FRAMES || w == 1) request_sound(SE_MECH);
    r.body_height = std::min(RISEN_HEIGHT, r.body_height + 4);
    stretch_legs(r, true);
    EnemyPart& laser = r.parts_a[A_LASER];
    EnemyPart& guard = r.parts_a[A_GUARD];
    // Foot guard 6 at its limit means the legs are fully stretched; only then does the laser mount
    // rise from 85 to 138 at 2 a frame, about 27 frames.
    if (r.parts_b[6].mount_side >= 198) {
        for (int i : {A_LASER, A_GUARD, A_PLAIN}) {
            r.parts_a[i].mount_side = std::min(138.0, r.parts_a[i].mount_side + 2);
        }
        // The laser then slides to -87 and the guard to -38, about 13 frames each, but only while
        // no laser request is pending, so the slide ends near frame 69 of the rise.
        if (laser.mount_side >= 138 && laser.fire_requests == 0) {
            laser.mount_forward = std::max(-87.0, laser.mount_forward - 8);
            guard.mount_forward = std::max(-38.0, guard.mount_forward - 4);
        }
    }
    // 120 frames into the rise the laser gets a request of 160: 80 frames of charge, then 80 of
    // beam, ending as work_b reaches 0.
    if (r.work_b == 160) laser.fire_requests = 160;
    // 80 frames after the request, as the charge ends, the laser and guard step back 10 and 5 from
    // their limits; with a request pending they are not pulled forward again.
    if (r.work_b == 80) {
        laser.mount_forward = -77;
        guard.mount_forward = -33;
    }
}

// Back down after the laser: the mount slides home, then the legs fold.
void lower_body(EnemyRecord& r) {
    EnemyPart& laser = r.parts_a[A_LASER];
    EnemyPart& guard = r.parts_a[A_GUARD];
    // Laser and guard slide home to 13 and 12 first; the guard reaching 12 gates the next step.
    laser.mount_forward = std::min(13.0, laser.mount_forward + 8);
    guard.mount_forward = std::min(12.0, guard.mount_forward + 4);
    if (guard.mount_forward >= 12) {
        for (int i : {A_LASER, A_GUARD, A_PLAIN}) {
            r.parts_a[i].mount_side = std::max(85.0, r.parts_a[i].mount_side - 4);
        }
        // Only with the plain piece back at 85 does the body sink 4 a frame and the legs fold, so
        // lowering from 236 takes at least 29 more frames.
        if (r.parts_a[A_PLAIN].mount_side <= 85) {
            r.body_height = std::max(STAND_HEIGHT, r.body_height - 4);
            stretch_legs(r, false);
        }
    }
    // Clears any laser request left, so no beam carries on while the body lowers.
    laser.fire_requests = 0;
}

void movement(EnemyRecord& r, short turn_code) {
    if (r.stagger < 1) {
        int want;
        // Far past the scroll lock it always closes in, whatever distance is set.
        if (r.x > scroll_lock_x + 560) {
            want = WANT_CLOSE_IN;
        } else if (r.work_a < 0) {
            want = WANT_HOLD;
        } else {
            want = keep_distance_want(r, r.work_a);
        }
        // Speed is steered only when not rising and at base height, in steps of 0.1 up to ±0.9, so
        // full speed from rest takes 9 frames; during the rise it decays in rise_and_laser.
        if (r.work_b < 1 && r.body_height <= STAND_HEIGHT) {
            if (want == WANT_BACK_OFF) {
                r.speed = std::max(-0.9, r.speed - 0.1);
            } else if (want == WANT_HOLD) {
                r.speed = approach(r.speed, 0.0, 0.2);
            } else {
                r.speed = std::min(0.9, r.speed + 0.1);
            }
        }
        stop_at_turn_code(r, turn_code);
    } else {
        // While staggered it only counts the stagger down and brakes, ignoring the wanted
        // direction.
        --r.stagger;
        r.push_speed = 0.0;
        r.speed = approach(r.speed, 0.0, 0.2);
        r.vx = approach(r.vx, 0.0, 0.2);
    }
}

void shell(EnemyRecord& r) {
    spawn_bullet(BULLET_SHELL, 640, 3.0, polar_offset_x(r.angle, r.x, -130, 0), polar_offset_y(r.angle, r.y, -130, 0));
    r.parts_a[A_BARREL].fire_requests = 1;
}

// The attacks of the 900-frame cycle, only while it stands on the ground.
void attacks(EnemyRecord& r) {
    // While airborne there are no attacks and work_a keeps its last value.
    if (r.airborne_frames != 0) return;
    // Before 300: shells and distance 260; 300 to 599: bomb cannon and 380; 600 to 640: neither,
    // last distance kept; from 641: both and 500. The rise at 800 overlaps the last phase.
    const int c = r.frame % CYCLE;
    if (c < 300) {
        r.work_a = 260;
        if (every(r.frame, 80, 40)) shell(r);
    } else if (c <= 599) {
        r.work_a = 380;
        if (every_wide(r.frame, 60, 40)) r.parts_a[A_BOMB_CANNON].fire_requests = 1;
    } else if (c >= 641) {
        r.work_a = 500;
        if (every_wide(r.frame, 60, 40)) r.parts_a[A_BOMB_CANNON].fire_requests = 1;
        if (every_wide(r.frame, 120, 60)) shell(r);
    }
    // The turret's four-shot requests span 361 to 689, across the phase borders.
    if (c >= 361 && c <= 689 && every(r.frame, 80, 40)) r.parts_b[B_TURRET].fire_requests = 4;
}

void active(EnemyRecord& r, int slot) {
    if (!enemy_in_view(r) && r.seen != 1) return;
    boss_fight_frame();
    r.sprite_frame = r.facing == 1 ? 1 : 0;
    // The rise's 280 frames run from cycle frame 800 into frame 179 of the next cycle.
    if (r.frame % CYCLE == 800) r.work_b = RISE_FRAMES;
    const short m = read_turn_code(r, 2);
    if (r.work_b > 0) {
        rise_and_laser(r);
    } else if (r.body_height > STAND_HEIGHT) {
        lower_body(r);
    }
    movement(r, m);
    move_enemy_with_gravity(placed_enemies, slot, r.speed);
    update_enemy_bob(placed_enemies, slot, 4, 16);
    // The bomb cannon lowers its aim as the machine gets farther away.
    const double d = std::fabs(player_x - r.x);
    // Distance 200 gives 720, 300 gives 680; 400 or more clamps to 640, under 200 to 720.
    const double aim = 720 - std::trunc((d - 200) / 2.5);
    r.parts_a[A_BOMB_CANNON].param = static_cast<short>(std::clamp(aim, 640.0, 720.0));
    attacks(r);
    if (r.frame % 32 == 0) body_puff(r, PUFF_DRIVE, 54, -127);
}

// The death: bursts while the risen body settles back, faster and faster,
// then the final explosions at once.
void dying(EnemyRecord& r, int slot) {
    // anchor_x, zeroed on destruction, is a falling speed growing by 0.05 a frame, so from 236 the
    // body reaches 120 after 68 frames; at base height it is settled at once.
    r.anchor_x -= 0.05;
    r.body_height = std::max(STAND_HEIGHT, r.body_height + r.anchor_x);
    move_enemy_with_gravity(placed_enemies, slot, 0.0);
    const int f = r.frame;
    const bool settled = r.body_height <= STAND_HEIGHT;
    // Bursts every fourth frame for at least the first 24 frames and while the body is still
    // sinking.
    if (f < 24 || (f <= 998 && !settled)) {
        if (f % 4 == 0) scattered_burst(explode_medium, r.x, r.y, 235, 200);
    } else if ((f <= 998 && settled) || f == FINAL_FRAME) {
        // Parks the frame at 999, outside both f <= 998 tests.
        r.frame = FINAL_FRAME;
        request_shake(60);
        explode_boss(r.x - 40, r.y);
        explode_medium(1, r.x - 92, r.y + 50);
        explode_medium(1, r.x + 100, r.y + 50);
        ++r.sprite_frame;
        end_boss_fight();
    }
    if (f % 8 == 0) body_puff(r, PUFF_WRECK, -39, 40);
}

}  // namespace

void stage5_boss_update(int slot) {
    if (!in_slot_range(slot)) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) setup(r);
    if (r.state == ENEMY_ACTIVE) active(r, slot);
    // The death's frame count and fall speed start at 0, and dying runs in this same call.
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.anchor_x = 0;
        r.state = ENEMY_DYING;
    }
    if (r.state == ENEMY_DYING) dying(r, slot);
    // Set in every state, so the gauge follows hp through the death too.
    set_boss_gauge_hp(BOSS_GAUGE, r.hp);
}
