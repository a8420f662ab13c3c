// The pieces the stage-2 base carries: the two legs (the last stage's boss
// walks on them too), the core that takes the damage and holds the gauge,
// the laser turret and the arm gun. Each places itself on the base while the
// base is in view (and once at its set-up, wherever the base is).
#include <cmath>

#include "common/angles.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "enemies/shared_stage_kinds.h"
#include "enemies/stage2_kinds_internal.h"
#include "play/effects.h"
#include "play/scaling.h"

namespace {

constexpr int SE_MECH = 21;
constexpr int FINAL_FRAME = 999;

// The record of the slot and its base, or nullptr for a slot outside the
// pool. A piece whose base is gone frees itself (base then nullptr).
EnemyRecord* piece(int slot, EnemyRecord*& base) {
    base = nullptr;
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return nullptr;
    EnemyRecord& r = placed_enemies[slot];
    base = enemy_parent(placed_enemies, slot);
    if (base == nullptr) r.state = ENEMY_FREE;
    return &r;
}

// Position on the base: own offset plus `share` of the base's offset.
void place(EnemyRecord& r, const EnemyRecord& base, double share) {
    r.x = base.x + r.parent_dx + share * base.parent_dx;
    r.y = base.y + r.parent_dy + share * base.parent_dy;
}

void clear_piece(EnemyRecord& r) {
    begin_setup(r);
    set_hit_points(r, 1);
    r.facing = 0;
}

// The start shared by the boss's two guns: set up with the parts `mount`
// gives them on the first call; once the base has fallen, a burst and the
// gun is freed; else the base's frame is taken. The gun when it acts this
// frame (the base in view), else nullptr; off screen a gun rests, but in its
// first call it still takes its place on the base.
EnemyRecord* gun_start(int slot, EnemyRecord*& base, void (*mount)(EnemyRecord&)) {
    EnemyRecord* rp = piece(slot, base);
    if (rp == nullptr || base == nullptr) return nullptr;
    EnemyRecord& r = *rp;
    const bool first = r.state == ENEMY_CREATED;
    if (first) {
        clear_piece(r);
        r.collision_mode = 0;
        r.angle = 0;
        mount(r);
    }
    if (r.state != ENEMY_ACTIVE) return nullptr;
    if (base->state > ENEMY_ACTIVE) {
        explode_medium(1, r.x, r.y);
        r.state = ENEMY_FREE;
        return nullptr;
    }
    r.frame = base->frame;
    if (enemy_in_view(*base)) return &r;
    if (first) place(r, *base, 0.5);
    return nullptr;
}

void leg_update(int slot, bool front) {
    EnemyRecord* base;
    EnemyRecord* rp = piece(slot, base);
    if (rp == nullptr || base == nullptr) return;
    EnemyRecord& r = *rp;
    const bool first = r.state == ENEMY_CREATED;
    if (first) {
        clear_piece(r);
        r.collision_mode = 4;
        const short sides[4] = {26, 47, 68, 89};
        for (int i = 0; i < 4; ++i) set_record_hit_circle(r, i, 12, 0, sides[i]);
        if (front) {
            r.angle = 0;
            r.work_a = 2;
            mount_part(r, PART_LIST_B, 0, 23, 0, 99, 896, 0);  // jaw
            mount_part(r, PART_LIST_B, 1, 24, 0, 89, 0, 0);    // jaw tip
        } else {
            r.angle = 192;
            r.work_a = -2;
            mount_part(r, PART_LIST_B, 0, 25, 0, 99, 0, 0);  // jaw
            mount_part(r, PART_LIST_B, 1, 26, 0, 89, 0, 0);  // jaw tip
        }
    }
    if (r.state == ENEMY_DYING && base->frame == FINAL_FRAME) {
        explode_medium(1, r.x, r.y);
        r.state = ENEMY_FREE;
        return;
    }
    if (r.state != ENEMY_ACTIVE && r.state != ENEMY_DYING) return;
    r.frame = base->frame;
    if (first || enemy_in_view(*base)) {
        // The front leg lifts the body in mid-stride.
        if (front) base->parent_dy = 160.0 * cos_at(96) - 160.0 * std::fabs(cos_at(r.angle - 96));
        place(r, *base, 1.0);
        if (r.state == ENEMY_ACTIVE && base->state < ENEMY_DYING) {
            if (base->vx != 0.0) {
                r.angle = static_cast<short>(r.angle + r.work_a);
                if (r.angle >= 193) {
                    r.angle = 192;
                    r.work_a = -r.work_a;
                } else if (r.angle < 0) {
                    r.angle = 0;
                    r.work_a = -r.work_a;
                }
                if (r.angle == 96) request_sound(SE_MECH);
                const bool against = (base->vx > 0.0 && r.work_a < 0) || (base->vx < 0.0 && r.work_a > 0);
                r.work_b = against ? 1 : 0;
            } else {
                r.work_b = 0;
            }
        }
    }
    if (r.state == ENEMY_ACTIVE && base->state > ENEMY_ACTIVE) {
        r.state = ENEMY_DYING;
        r.frame = 0;
    }
}

}  // namespace

void boss_leg_a_update(int slot) { leg_update(slot, true); }
void boss_leg_b_update(int slot) { leg_update(slot, false); }

void boss_core_update(int slot) {
    EnemyRecord* base;
    EnemyRecord* rp = piece(slot, base);
    if (rp == nullptr || base == nullptr) return;
    EnemyRecord& r = *rp;
    const bool first = r.state == ENEMY_CREATED;
    if (first) {
        clear_piece(r);
        set_hit_points(r, 4200);
        set_boss_gauge_max(0, 4200);
        set_record_hit_circle(r, 0, 70, -63, -42);
        set_record_hit_circle(r, 1, 48, 50, -53);
        set_record_hit_circle(r, 2, 40, -48, 59);
        set_record_hit_circle(r, 3, 40, -48, 83);
        set_box(r, 32, 195, -49, 82);
        r.box_damageable = 0;  // the box only stops shots
        r.collision_mode = 3;
    }
    if (r.state == ENEMY_ACTIVE) {
        r.frame = base->frame;
        if (first || enemy_in_view(*base)) place(r, *base, 0.75);
    }
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.state = ENEMY_DYING;
        base->state = ENEMY_DESTROYED;  // the whole machine's death starts
        explode_medium(1, r.x - 100, r.y - 58);
        explode_medium(1, r.x + 21, r.y - 58);
        explode_small(1, r.x + 92, r.y - 58);
        r.sprite_frame = 1;
        r.anchor_y = 0.0;
    }
    if (r.state == ENEMY_DYING) {
        const double e = r.angle == 0 ? 0.0 : -std::fabs(16.0 * sin_at(2 * (1024 - r.angle)));
        r.anchor_y = e;
        if (base->frame < FINAL_FRAME) {
            r.x = base->x + r.parent_dx + base->parent_dx - e;
            r.y = base->y + r.parent_dy + base->parent_dy - e / 3.0;
        } else if (base->frame == FINAL_FRAME && r.sprite_frame != 2) {
            explode_boss(r.x - 80, r.y);
            double px, py;
            muzzle_point(r.angle, r.x, r.y, -47, -47, px, py);
            explode_medium(1, px - 80, py);
            muzzle_point(r.angle, r.x, r.y, 50, -50, px, py);
            explode_medium(1, px - 40, py);
            muzzle_point(r.angle, r.x, r.y, -48, 61, px, py);
            explode_medium(1, px, py);
            r.sprite_frame = 2;
        }
    }
    set_boss_gauge_hp(0, r.hp);
}

void boss_turret_part_update(int slot) {
    EnemyRecord* base;
    EnemyRecord* const gun = gun_start(slot, base, [](EnemyRecord& g) {
        mount_part(g, PART_LIST_B, 0, 22, 0, 64, 128, 0);  // charge laser
    });
    if (gun == nullptr) return;
    EnemyRecord& r = *gun;
    place(r, *base, 0.5);
    r.timer = 0;
    const int c = r.frame % 1600;
    if (c > 1199) {
        r.angle = turn_toward(r.angle, 0, 1);
        return;
    }
    r.timer = 1;
    const short target =
        clamp_angle_to_arc(static_cast<short>(reduce_angle(aim_at_player(r.x, r.y) - 256)), 0, 256, 0);
    r.angle = turn_toward(r.angle, target, 1);
    if (c > 90 && (every_wide(r.frame, 300, 80) || every_wide(r.frame, 300, 180) || every_wide(r.frame, 300, 280))) {
        r.parts_b[0].fire_requests = 40;
    }
}

void boss_arm_gun_update(int slot) {
    EnemyRecord* base;
    EnemyRecord* const gun = gun_start(slot, base, [](EnemyRecord& g) {
        mount_part(g, PART_LIST_B, 0, 27, 0, 64, 128, 0);   // shell launcher
        mount_part(g, PART_LIST_B, 1, 29, -100, -50, 0, 0);  // target sign
        mount_part(g, PART_LIST_B, 2, 29, -80, 64, 0, 0);    // target sign
    });
    if (gun == nullptr) return;
    EnemyRecord& r = *gun;
    r.parts_b[1].fire_requests = 1;
    r.parts_b[1].x = base->x - 180;
    r.parts_b[1].y = base->y - 200;
    r.parts_b[2].fire_requests = 1;
    r.parts_b[2].x = base->x - 120;
    r.parts_b[2].y = base->y - 140;
    place(r, *base, 0.5);
    r.timer = 0;
    const int c = r.frame % 1600;
    if (c <= 1000) {
        const short target =
            clamp_angle_to_arc(static_cast<short>(reduce_angle(aim_at_player(r.x, r.y) - 192)), 0, 256, 0);
        r.angle = turn_toward(r.angle, target, 1);
        if (c > 60 && (every(r.frame, 300, 80) || every(r.frame, 300, 140) || every(r.frame, 300, 210))) {
            r.parts_b[0].fire_requests = 40;
        }
        return;
    }
    r.timer = 1;
    base->work_b = 4;  // the base stands while the arm fires
    r.angle = turn_toward(r.angle, 448, 3);
    const int window = c % 100;
    if (c >= 1201 && c <= 1579 && window >= 1 && window <= 79 && every(r.frame, 8, 0)) {
        r.parts_b[0].fire_requests = 1;
    }
}
