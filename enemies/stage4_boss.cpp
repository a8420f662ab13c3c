// The stage-4 boss: a long vehicle of two bodies. The front carries the hit
// points, the guns, the saw and the gauge; it builds the rear in slot 83,
// which rides on the same point, stops shots without taking damage, fires
// the speed cannon when the front asks and dies with it.
#include <cmath>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "enemies/stage45_handlers.h"
#include "enemies/stage45_shared.h"
#include "play/effects.h"
#include "play/enemy_moves.h"
#include "play/terrain.h"
#include "shell/music.h"

namespace {

constexpr int REAR_SLOT = 83;
constexpr short FRONT_KIND = 10;
constexpr short REAR_KIND = 11;
constexpr short DRONE_KIND = 10;  // wave kind 10 on stage 4
constexpr int FRONT_HP = 4500;
constexpr int REAR_HP = 4000;
constexpr short BODY_ANGLE = 984;
constexpr int CYCLE = 2000;
constexpr int CHARGE_FRAMES = 500;
constexpr int DEATH_FRAMES = 60;
constexpr short PUFF_DRIVE = 24;
constexpr short PUFF_WRECK = 23;
constexpr int BOSS_GAUGE = 0;

// Part kinds as stage 4 reads them.
constexpr short PART_SPEED_CANNON = 20;
constexpr short PART_WHEEL = 21;
constexpr short PART_FIXED_GUN = 22;
constexpr short PART_SAW = 23;

// The area the machine must reach before the front wakes.
constexpr double ENGAGE_X = 5400.0;
constexpr double ENGAGE_Y = 1040.0;

bool in_slot_range(int slot) { return slot >= 0 && slot < PLACED_ENEMY_COUNT; }

// The warp of the stage's looping arena carries both bodies along.
void warp_shift(EnemyRecord& r) {
    if (current_stage != 4 || warp_active != 1) return;
    r.x += warp_to_x - warp_from_x;
    r.y += warp_to_y - warp_from_y;
}

// A puff at (forward, side) of the body; the forward offset turns with the
// facing.
void body_puff(const EnemyRecord& r, short kind, double forward, double side) {
    const double f = r.facing == 1 ? -forward : forward;
    smoke_puff(kind, polar_offset_x(r.angle, r.x, f, side), polar_offset_y(r.angle, r.y, f, side));
}

// The rear built by this front, or nullptr.
EnemyRecord* rear_of(int front_slot) {
    EnemyRecord& rear = placed_enemies[REAR_SLOT];
    if (front_slot == REAR_SLOT || rear.state == ENEMY_FREE || rear.kind != REAR_KIND) return nullptr;
    if (rear.parent != front_slot) return nullptr;
    return &rear;
}

void launch_drone(const EnemyRecord& r) {
    spawn_wave_enemy(DRONE_KIND, polar_offset_x(r.angle, r.x, -75.0, 36.0),
                     polar_offset_y(r.angle, r.y, -75.0, 36.0), 0);
}

void front_setup(EnemyRecord& r, int slot) {
    begin_setup(r);
    set_hit_points(r, FRONT_HP);
    set_record_hit_circle(r, 0, 47, -139, 59);
    set_record_hit_circle(r, 1, 38, -52, 66);
    set_record_hit_circle(r, 2, 27, -128, -11);
    set_record_hit_circle(r, 3, 23, -128, -56);
    set_record_hit_circle(r, 4, 44, 46, 58);
    set_record_hit_circle(r, 5, 44, 117, 58);
    set_box(r, 20, 28, -190, 122);
    set_margins(r, 200, 600);
    r.body_height = 110;
    snap_to_ground(r.y, r.x, 110);
    r.speed = 2.0;
    r.facing = 0;
    r.contact_push = 4000;
    r.parent_dx = 0;
    r.parent_dy = 0;
    mount_part(r, PART_LIST_A, 0, PART_FIXED_GUN, -146, -54, 512, 0);
    mount_part(r, PART_LIST_A, 1, PART_FIXED_GUN, -149, -11, 512, 0);
    mount_part(r, PART_LIST_A, 2, PART_SAW, -216, 56, 512, 0);
    static const short wheel_forward[6] = {-151, -131, -111, -62, -42, -22};
    static const short wheel_angle[6] = {0, 64, 128, 0, 64, 128};
    for (int i = 0; i < 6; ++i) mount_part(r, PART_LIST_B, i, PART_WHEEL, wheel_forward[i], 100, wheel_angle[i], 0);

    // A front that itself sits in the rear's slot fights without a rear
    // rather than overwrite itself.
    if (slot != REAR_SLOT) {
        if (EnemyRecord* rear = claim_fixed_slot(REAR_SLOT, REAR_KIND)) {
            rear->x = 0;
            rear->y = 0;
            rear->parent = static_cast<short>(slot);
            rear->parent_dx = 0;
            rear->parent_dy = 0;
        }
    }
    set_boss_gauge_max(BOSS_GAUGE, FRONT_HP);
}

void front_speed(EnemyRecord& r) {
    const double d = player_x - r.x;
    if (r.work_a == 1) {
        if (player_behind(r) || std::fabs(d) < 460.0) {
            r.speed = approach(r.speed, 0.6, 0.2);
        } else {
            r.speed = std::min(4.0, r.speed + 0.1);
        }
    } else {
        const double target = std::fabs(d) > 440.0 ? 4.0 : 2.6 + 0.1 * difficulty;
        r.speed = approach(r.speed, target, 0.05);
    }
}

void front_schedule(EnemyRecord& r, int slot) {
    const int c = r.frame % CYCLE;
    if (c == 600) r.work_a = CHARGE_FRAMES;
    if (r.work_a > 1) --r.work_a;

    if (c < 400) {
        if (every(r.frame, 80, 30)) r.parts_a[0].fire_requests = 3;
        if (every(r.frame, 80, 70)) r.parts_a[1].fire_requests = 3;
        if (every(r.frame, 70, 20)) launch_drone(r);
    }
    if (c >= 1101 && c <= 1899) {
        if (every(r.frame, 320, 20)) launch_drone(r);
        if (every(r.frame, 320, 110)) launch_drone(r);
        if (every(r.frame, 320, 200)) launch_drone(r);
        // The rear's cannon: the more requests, the faster (and farther) the
        // shell, so a salvo lands from far to near.
        if (EnemyRecord* rear = rear_of(slot)) {
            static const short at[5] = {30, 55, 80, 105, 140};
            for (int k = 0; k < 5; ++k) {
                if (every(r.frame, 150, at[k])) rear->parts_a[0].fire_requests = static_cast<short>(5 - k);
            }
        }
    }
    if (r.frame % 48 == 0) body_puff(r, PUFF_DRIVE, -34, -9);
}

void front_active(EnemyRecord& r, int slot) {
    r.angle = BODY_ANGLE;
    if (player_x > ENGAGE_X && player_y > ENGAGE_Y) {
        camera_lead_x = 160;
        camera_lead_y = -80;
        boss_fight_frame();
        r.sprite_frame = 0;
        if (r.work_a == 0) r.work_a = 1;
    }
    if (r.work_a == 0) return;
    front_speed(r);
    move_stage_enemy_with_gravity(slot, r.speed);
    update_enemy_bob(placed_enemies, slot, 2, 16);
    front_schedule(r, slot);
}

void front_dying(EnemyRecord& r, int slot) {
    move_stage_enemy_with_gravity(slot, 0.0);
    const int f = r.frame;
    if (f < DEATH_FRAMES && f % 12 == 0) scattered_burst(explode_medium, r.x, r.y, 235, 200);
    if (f == DEATH_FRAMES) {
        request_shake(60);
        explode_boss(r.x - 40, r.y + 20);
        explode_medium(1, r.x - 142, r.y + 50);
        explode_medium(1, r.x - 92, r.y + 50);
        explode_medium(1, r.x + 100, r.y + 50);
        ++r.sprite_frame;
        end_boss_fight();
    }
    if (f % 8 == 0) body_puff(r, PUFF_WRECK, -74, 30);
}

void rear_setup(EnemyRecord& r) {
    begin_setup(r);
    set_hit_points(r, REAR_HP);
    r.collision_mode = 4;
    set_margins(r, 200, 600);
    r.body_height = 106;
    snap_to_ground(r.y, r.x, 106);
    r.speed = 0;
    r.facing = 0;
    r.contact_push = 4000;
    mount_part(r, PART_LIST_A, 0, PART_SPEED_CANNON, 34, 28, 640, 0);
    static const short wheel_forward[6] = {20, 40, 60, 109, 129, 149};
    static const short wheel_angle[6] = {0, 64, 128, 0, 64, 128};
    for (int i = 0; i < 6; ++i) mount_part(r, PART_LIST_B, i, PART_WHEEL, wheel_forward[i], 96, wheel_angle[i], 0);
    r.parent_dx = 0;
    r.parent_dy = 0;
}

void rear_dying(EnemyRecord& r, const EnemyRecord& front, int slot) {
    r.x = front.x;
    r.y = front.y;
    move_stage_enemy_with_gravity(slot, 0.0);
    const int f = r.frame;
    if (f < DEATH_FRAMES && f % 12 == 0) scattered_burst(explode_medium, r.x, r.y, 235, 200);
    if (f == DEATH_FRAMES) {
        request_shake(60);
        explode_large(1, r.x - 40, r.y + 20);
        explode_medium(1, r.x - 92, r.y + 50);
        explode_medium(1, r.x + 100, r.y + 50);
        explode_medium(1, r.x + 150, r.y + 50);
        ++r.sprite_frame;
        // The same end as the front's, without a sound of its own.
        boss_defeated = 1;
        bgm_request = -1;
        stop_current_bgm();
        bgm_current = -1;
    }
    if (f % 8 == 0) body_puff(r, PUFF_WRECK, 35, 17);
}

}  // namespace

void stage4_boss_front_update(int slot) {
    if (!in_slot_range(slot)) return;
    EnemyRecord& r = placed_enemies[slot];
    warp_shift(r);
    if (r.state == ENEMY_CREATED) front_setup(r, slot);
    if (r.state == ENEMY_ACTIVE) front_active(r, slot);
    if (r.state == ENEMY_DESTROYED) {
        move_stage_enemy_with_gravity(slot, 0.0);
        r.frame = 0;
        r.state = ENEMY_DYING;
    }
    if (r.state == ENEMY_DYING) front_dying(r, slot);
    set_boss_gauge_hp(BOSS_GAUGE, r.hp);
}

void stage4_boss_rear_update(int slot) {
    if (!in_slot_range(slot)) return;
    EnemyRecord& r = placed_enemies[slot];
    // A rear without its front (placed by itself, or its front gone) has
    // nothing to ride on: it frees itself, and its parts with it.
    const EnemyRecord* front = enemy_parent(placed_enemies, slot);
    if (front == nullptr || front->kind != FRONT_KIND) {
        r.state = ENEMY_FREE;
        return;
    }
    r.x = front->x;
    r.y = front->y;
    warp_shift(r);
    if (r.state == ENEMY_CREATED) rear_setup(r);
    if (r.state == ENEMY_ACTIVE) {
        r.angle = BODY_ANGLE;
        if (front->work_a > 0) {
            r.sprite_frame = 0;
            r.x = front->x;
            r.y = front->y;
            r.speed = front->speed;
            move_stage_enemy_with_gravity(slot, r.speed);
            update_enemy_bob(placed_enemies, slot, 2, 16);
            if (r.frame % 48 == 32) body_puff(r, PUFF_DRIVE, 78, -15);
            if (r.frame % 48 == 16) body_puff(r, PUFF_DRIVE, 107, -15);
        }
    }
    if (front->state > ENEMY_ACTIVE && r.state < ENEMY_DESTROYED) r.state = ENEMY_DESTROYED;
    if (r.state == ENEMY_DESTROYED) {
        r.x = front->x;
        r.y = front->y;
        move_stage_enemy_with_gravity(slot, 0.0);
        EnemyRecord& f = placed_enemies[r.parent];
        if (f.state < ENEMY_DESTROYED) f.state = ENEMY_DESTROYED;
        r.frame = 0;
        r.state = ENEMY_DYING;
    }
    if (r.state == ENEMY_DYING) rear_dying(r, *front, slot);
}
