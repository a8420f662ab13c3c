// The stage-2 boss's walking base: it carries the turret, the two legs, the
// core and the arm gun (fixed slots 79 to 83), steps only while a foot is
// down and a stamp shakes the ground, and when the core falls it straightens,
// kneels, tips over and ends the fight.
#include <cmath>

#include "common/angles.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/stage2_kinds_internal.h"
#include "play/effects.h"
#include "play/enemy_moves.h"
#include "play/play_frame.h"
#include "play/terrain.h"

namespace {

constexpr int SE_ROBOT_DOWN = 30;
constexpr int FINAL_FRAME = 999;

struct SubObject {
    int slot;
    short kind;
    double dx, dy;
};
constexpr SubObject SUB_OBJECTS[] = {
    {BOSS2_TURRET_SLOT, 12, -35, -84},  // laser turret
    {BOSS2_LEG_A_SLOT, 13, -48, -26},   // leg A
    {BOSS2_CORE_SLOT, 14, 0, -135},     // core
    {BOSS2_LEG_B_SLOT, 15, -48, -26},   // leg B
    {BOSS2_ARM_SLOT, 16, -35, -84},     // arm gun
};

EnemyRecord& leg_a() { return placed_enemies[BOSS2_LEG_A_SLOT]; }
EnemyRecord& leg_b() { return placed_enemies[BOSS2_LEG_B_SLOT]; }
EnemyRecord& core() { return placed_enemies[BOSS2_CORE_SLOT]; }

void set_up(EnemyRecord& r, int slot) {
    begin_setup(r);
    set_hit_points(r, 1);
    r.collision_mode = 0;
    r.speed = 2.0;
    set_margins(r, 400, 600);
    r.body_height = 113;
    snap_to_ground(r.y, r.x, r.body_height);
    r.facing = 0;
    r.parent_dx = 0.0;
    r.parent_dy = 0.0;
    for (const SubObject& s : SUB_OBJECTS) {
        EnemyRecord* sub = claim_fixed_slot(s.slot, s.kind);
        if (sub == nullptr) continue;
        set_enemy_parent(placed_enemies, s.slot, slot, s.dx, s.dy);
        // Placed at once, so that nothing stands at the world origin before
        // the base first comes into view.
        sub->x = r.x + s.dx;
        sub->y = r.y + s.dy;
    }
}

void fight(EnemyRecord& r, int slot) {
    boss_fight_frame();
    r.sprite_frame = r.facing;
    r.work_a = r.frame % 200 > 100 ? 1 : 0;
    const double limit = r.work_a == 1 ? 360.0 : 400.0;

    short m = find_turn_code(2, r.x, r.y, r.body_height);
    if ((m == -1 && r.vx < 0.0) || (m == 1 && r.vx > 0.0)) {
        r.stagger = 16;
    } else if ((m == -1 && r.vx > 0.0) || (m == 1 && r.vx < 0.0)) {
        m = 0;
    }

    const bool leg_down = leg_a().angle <= 8 || leg_b().angle <= 8;
    const bool stamp = shake_active > 0;
    if (r.stagger < 1) {
        double target;
        if (r.work_b >= 2) {
            if (leg_down && stamp) r.speed = 0.0;
            target = 0.0;
        } else {
            target = std::fabs(player_x - r.x) <= limit ? -1.8 : 1.8;
            if (leg_down && (stamp || r.work_b == 1)) r.speed = target;
        }
        if (m != 0) {
            r.speed = target;
            r.push_speed = 0.0;
            const double motion = r.facing == 0 ? -r.speed : r.speed;
            if ((m > 0 && motion > 0.0) || (m < 0 && motion < 0.0)) r.speed = 0.0;
        }
    } else {
        --r.stagger;
        r.push_speed = 0.0;
        r.speed = 0.0;
    }

    const bool stamp_fresh = stamp && shake_duration - shake_elapsed > 8;
    move_enemy_with_gravity(placed_enemies, slot, stamp_fresh ? 0.0 : r.speed);
    if (r.work_b > 0) --r.work_b;
}

// Phase 0: the legs straighten to 96 while the feet close.
void straighten(EnemyRecord& r) {
    leg_a().work_b = 0;
    leg_b().work_b = 0;
    leg_a().angle = turn_toward(leg_a().angle, 96, 2);
    leg_b().angle = turn_toward(leg_b().angle, 96, 2);
    if (leg_a().angle == 96 && leg_b().angle == 96) {
        r.work_a = 1;
        r.work_b = 2;
        leg_a().work_b = 2;
        leg_b().work_b = 2;
    }
    r.x += 1.8;
    r.parent_dy = 160.0 * cos_at(96) - 160.0 * std::fabs(cos_at(leg_b().angle - 96));
}

// Phase 1: the legs fold to 0 and the feet turn down; once both are planted
// the body kneels through 38 further steps.
void kneel(EnemyRecord& r) {
    leg_a().angle = turn_toward(leg_a().angle, 0, r.work_b);
    leg_b().angle = turn_toward(leg_b().angle, 0, r.work_b);
    if (leg_a().angle == 0 && leg_b().angle == 0 && leg_a().parts_b[0].angle == 768 &&
        leg_b().parts_b[0].angle == 768) {
        ++r.work_a;
        if (r.work_a == 2) request_shake(12);
        if (r.work_a == 40) {
            r.work_b = -4;
            request_sound(SE_ROBOT_DOWN);
        }
        leg_a().parts_b[0].angle = 768;
        leg_b().parts_b[0].angle = 768;
    }
    if (r.work_a == 1) {
        if (r.frame % 8 == 0) ++r.work_b;
        r.x -= 1.8;
    }
    const double a = 90.0 * cos_at(928) - 90.0 * cos_at(leg_a().parts_b[0].angle);
    leg_a().parent_dy = a - 26.0;
    leg_b().parent_dy = a - 26.0;
    core().parent_dy = a - 135.0;
}

// Phase 2: the machine tips over a quarter turn, slowly at first.
void tip_over(EnemyRecord& r) {
    const int w = r.work_b;
    EnemyRecord* turning[3] = {&leg_a(), &core(), &leg_b()};
    if (w >= 0) {
        for (EnemyRecord* t : turning) t->angle = turn_toward(t->angle, 768, w);
    } else if (r.frame % (-w) == 0) {
        for (EnemyRecord* t : turning) t->angle = turn_toward(t->angle, 768, 1);
    }
    if (core().angle == 768) {
        if (r.work_a == 40) r.frame = 998;
        ++r.work_a;
    }
    if (r.frame % 20 == 0) {
        ++r.work_b;
        if (r.work_b == 0) r.work_b = 1;
    }
    leg_a().parts_b[0].angle = 768;
    leg_b().parts_b[0].angle = 768;
    const double s = sin_at(leg_a().angle);
    const double l = cos_at(leg_a().angle);
    const double c = cos_at(928);
    const double g = cos_at(768);
    for (EnemyRecord* leg : {&leg_a(), &leg_b()}) {
        leg->parent_dx = 80.0 * s - 48.0;
        leg->parent_dy = 100.0 * c - 90.0 * g - 26.0 - (80.0 * l - 80.0);
    }
    core().parent_dx = 248.0 * s;
    core().parent_dy = 100.0 * c - 90.0 * g - 135.0 - (200.0 * l - 200.0) + 60.0 * s;
}

void die(EnemyRecord& r) {
    if (r.frame > FINAL_FRAME) return;
    if (r.frame == FINAL_FRAME) {
        end_boss_fight();
        return;
    }
    if (r.work_a == 0) straighten(r);
    if (r.work_a >= 1 && r.work_a <= 39) kneel(r);
    else if (r.work_a >= 40) tip_over(r);
    if (r.frame % 12 == 0) {
        const int r1 = game_rand();
        const int r2 = game_rand();
        explode_medium(1, core().x + r2 % 235 - 117, core().y + r1 % 200 - 100);
    }
}

}  // namespace

void stage2_boss_update(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) {
        // A base placed into its own sub-object slots would claim itself.
        if (slot >= BOSS2_TURRET_SLOT && slot <= BOSS2_ARM_SLOT) {
            r.state = ENEMY_FREE;
            return;
        }
        set_up(r, slot);
    }
    if (r.state == ENEMY_ACTIVE) {
        if (r.seen == 1) fight(r, slot);
        r.hit_flash = core().hit_flash;
    }
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.state = ENEMY_DYING;
        r.work_a = 0;
    }
    if (r.state == ENEMY_DYING) die(r);
}
