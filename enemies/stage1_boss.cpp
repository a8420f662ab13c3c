// The stage-1 boss, a wheeled machine with a shield plate, a bomb cannon, a
// mortar and a turret, and the heavy walker that charges in once the ground
// has collapsed. Both charge in, coast to a stop, then keep their distance
// from the machine and stop at the turn codes of their walker set.
#include <algorithm>
#include <cmath>

#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/bullet_record.h"
#include "enemies/enemy_common.h"
#include "enemies/stage1_kinds_internal.h"
#include "play/effects.h"
#include "play/enemy_moves.h"
#include "play/terrain.h"

namespace {

constexpr int BULLET_MORTAR = 4;
constexpr int EFFECT_SMOKE = 12;
constexpr int EFFECT_DARK_SMOKE = 23;
constexpr int EFFECT_BOSS_SMOKE = 24;

// The turn code of the walker set near the feet. A code ahead of the motion
// starts a 16-frame pause; one against the motion counts as none; with no
// motion the code counts but starts no pause.
short meet_turn_code(EnemyRecord& r, short set) {
    const short m = find_turn_code(set, r.x, r.y, r.body_height);
    if ((m == -1 && r.vx < 0.0) || (m == 1 && r.vx > 0.0)) {
        r.stagger = 16;
        return m;
    }
    if ((m == -1 && r.vx > 0.0) || (m == 1 && r.vx < 0.0)) return 0;
    return m;
}

// After the speed rule: at a turn code the push ends, and motion toward the
// code's side stops.
void stop_at_turn_code(EnemyRecord& r, short m) {
    if (m == 0) return;
    r.push_speed = 0.0;
    const double motion = r.facing == 0 ? -r.speed : r.speed;
    if ((m > 0 && motion > 0.0) || (m < 0 && motion < 0.0)) r.speed = 0.0;
}

void pause_frame(EnemyRecord& r) {
    --r.stagger;
    r.push_speed = 0.0;
    r.speed = brake_toward_zero(r.speed, 0.2);
    r.vx = brake_toward_zero(r.vx, 0.2);
}

void puff_along(const EnemyRecord& r, short kind, double forward_left, double side) {
    double px, py;
    muzzle_point(r.angle, r.x, r.y, r.facing == 0 ? forward_left : -forward_left, side, px, py);
    smoke_puff(kind, px, py);
}

// The charge: full speed while timer counts down from its start, then the
// coast losing 0.1 a frame until it stands and plain contact returns. The
// boss holds off any push while it charges; the heavy walker can be pushed.
void charge(EnemyPool pool, int slot, short bob_amplitude_coasting, bool holds_off_push) {
    EnemyRecord& r = pool[slot];
    if (r.timer >= 2) {
        --r.timer;
        if (holds_off_push) r.push_speed = 0.0;
        move_enemy_with_gravity(pool, slot, r.speed);
        update_enemy_bob(pool, slot, 3, 24);
        return;
    }
    r.speed -= 0.1;
    if (holds_off_push) r.push_speed = 0.0;
    if (r.speed <= 0.0) {
        r.speed = 0.0;
        r.timer = 0;
        r.contact_push = 0;
    }
    move_enemy_with_gravity(pool, slot, r.speed);
    update_enemy_bob(pool, slot, bob_amplitude_coasting, 24);
}

// ------------------------------------------------------------------ boss

void fire_mortar(EnemyRecord& r) {
    double mx, my;
    muzzle_point(r.angle, r.x, r.y, -130, 0, mx, my);
    spawn_bullet(BULLET_MORTAR, 640, 3.0, mx, my);
    r.parts_a[2].fire_requests = 1;
}

void boss_set_up(EnemyRecord& r) {
    begin_setup(r);
    set_hit_points(r, 4500);
    set_boss_gauge_max(0, 4500);
    set_record_hit_circle(r, 0, 62, -78, 65);
    set_record_hit_circle(r, 1, 83, -3, -9);
    set_record_hit_circle(r, 2, 96, 41, 39);
    set_record_hit_circle(r, 3, 43, 134, 81);
    set_margins(r, 200, 600);
    r.body_height = 120;
    snap_to_ground(r.y, r.x, r.body_height);
    r.facing = 0;
    r.collision_mode = 0;
    r.contact_push = 8000;
    r.speed = 5.2;
    r.timer = 28;
    r.work_a = 200;
    mount_part(r, PART_LIST_A, 0, 23, -158, 69, 512, 0);  // shield plate
    mount_part(r, PART_LIST_A, 1, 25, -63, -67, 640, 0);  // bomb cannon
    mount_part(r, PART_LIST_A, 2, 27, -117, 21, 0, 0);    // mortar barrel
    mount_part(r, PART_LIST_A, 3, 28, -4, -112, 0, 0);    // pulse lamp
    const double wheel_forward[9] = {-108, -83, -58, -8, 17, 42, 94, 119, 144};
    const short wheel_angle[9] = {0, 64, 128, 64, 0, 64, 128, 64, 128};
    const int wheel_index[9] = {0, 1, 2, 3, 4, 5, 6, 7, 9};
    for (int i = 0; i < 9; ++i) mount_part(r, PART_LIST_B, wheel_index[i], 21, wheel_forward[i], 111, wheel_angle[i], 1);
    mount_part(r, PART_LIST_B, 8, 20, -42, 26, 512, 1);  // turret, upper arc
}

void boss_speed(EnemyRecord& r, short m) {
    if (r.x > scroll_lock_x + 560) {
        r.speed = std::min(r.speed + 0.1, 0.9);  // advances into the arena
    } else if (r.work_a < 0 || player_x > r.x) {
        r.speed = brake_toward_zero(r.speed, 0.2);
    } else {
        const double d = std::fabs(player_x - r.x);
        if (std::trunc(d) <= r.work_a) r.speed = std::max(r.speed - 0.1, -0.9);
        else if (d >= r.work_a + 40) r.speed = std::min(r.speed + 0.1, 0.9);
        else r.speed = brake_toward_zero(r.speed, 0.2);
    }
    stop_at_turn_code(r, m);
}

void boss_attack(EnemyRecord& r) {
    const int c = r.frame % 900;
    if (c <= 299) {
        r.work_a = 260;
        if (every(r.frame, 80, 40)) fire_mortar(r);
    } else if (c <= 599) {
        r.work_a = 380;
        if (every_wide(r.frame, 60, 40)) r.parts_a[1].fire_requests = 1;
    } else if (c >= 641) {
        r.work_a = 500;
        if (every_wide(r.frame, 60, 40)) r.parts_a[1].fire_requests = 1;
        if (every(r.frame, 120, 60)) fire_mortar(r);
    }
    if (c >= 361 && c <= 689 && every(r.frame, 80, 40)) r.parts_b[8].fire_requests = 4;
}

void boss_main(int slot) {
    EnemyRecord& r = placed_enemies[slot];
    r.sprite_frame = r.facing;
    const short m = meet_turn_code(r, 2);
    if (r.stagger < 1) boss_speed(r, m);
    else pause_frame(r);
    move_enemy_with_gravity(placed_enemies, slot, r.speed);
    update_enemy_bob(placed_enemies, slot, 2, 16);
    // The bomb cannon's elevation follows the distance to the machine.
    const int elevation = 720 - static_cast<int>(std::trunc((std::fabs(player_x - r.x) - 200.0) / 2.5));
    r.parts_a[1].param = static_cast<short>(std::clamp(elevation, 640, 720));
    if (r.airborne_frames == 0) boss_attack(r);
}

void boss_die(EnemyRecord& r) {
    if (r.frame < 24 && r.frame % 4 == 0) explode_medium_around(r.x, r.y);
    if (r.frame == 24) {
        explode_boss(r.x - 40, r.y);
        explode_medium(1, r.x - 92, r.y + 50);
        explode_medium(1, r.x + 100, r.y + 50);
        ++r.sprite_frame;
        end_boss_fight();
    }
    if (r.frame % 8 == 0) puff_along(r, EFFECT_DARK_SMOKE, -39, 40);
}

// ------------------------------------------------------------------ walker

void walker_set_up(EnemyRecord& r) {
    begin_setup(r);
    set_hit_points(r, 1800);
    set_record_hit_circle(r, 0, 65, 3, 50);
    set_record_hit_circle(r, 1, 55, 24, -38);
    set_record_hit_circle(r, 2, 49, 49, 66);
    set_margins(r, 200, 200);
    r.body_height = 107;
    snap_to_ground(r.y, r.x, r.body_height);
    r.collision_mode = 0;
    r.contact_push = 6000;
    r.speed = 5.0;
    r.timer = 12;
    r.sprite_frame = 2;  // no picture while it waits
    mount_part(r, PART_LIST_A, 0, 23, -87, 58, 512, 0);  // shield plate
    mount_part(r, PART_LIST_A, 1, 24, 12, -81, 640, 0);  // sweep cannon
    const double wheel_forward[6] = {-48, -26, -4, 29, 51, 73};
    const short wheel_angle[6] = {0, 64, 128, 128, 128, 128};
    const int wheel_index[6] = {0, 1, 2, 3, 5, 6};
    for (int i = 0; i < 6; ++i) mount_part(r, PART_LIST_B, wheel_index[i], 21, wheel_forward[i], 100, wheel_angle[i], 0);
    mount_part(r, PART_LIST_B, 4, 20, -42, -51, 512, 0);  // turret
}

// The distance bands of the large walker: back off when near, brake in the
// band, close in from beyond it; brake when the machine is behind.
void walker_speed(EnemyRecord& r, short m, double near, double far) {
    const bool behind = r.facing == 0 ? player_x > r.x : player_x < r.x;
    if (behind) {
        r.speed = brake_toward_zero(r.speed, 0.2);
    } else {
        const double d = std::fabs(player_x - r.x);
        if (std::trunc(d) <= near) {
            if (r.speed >= -2.8 - SPEED_LIMIT_SLACK) r.speed -= 0.2;
        } else if (d < far) {
            r.speed = brake_toward_zero(r.speed, 0.2);
        } else if (r.speed <= 1.8 + SPEED_LIMIT_SLACK) {
            r.speed += 0.2;
        }
    }
    stop_at_turn_code(r, m);
}

void walker_main(int slot) {
    EnemyRecord& r = placed_enemies[slot];
    const int c = r.frame % 520;
    r.work_a = c > 290 ? 1 : 0;
    const short m = meet_turn_code(r, 1);
    if (r.stagger < 1) walker_speed(r, m, r.work_a == 1 ? 170 : 290, r.work_a == 1 ? 210 : 330);
    else pause_frame(r);
    move_enemy_with_gravity(placed_enemies, slot, r.speed);
    update_enemy_bob(placed_enemies, slot, 2, 24);
    if (c < 290 && every(r.frame, 56, 28)) r.parts_b[4].fire_requests = 4;
    if (c < 260 && r.airborne_frames == 0 && every(r.frame, 180, 100)) r.parts_a[1].fire_requests = 1;
    if (r.frame % 32 == 0) puff_along(r, EFFECT_SMOKE, 44, -116);
    if (r.frame % 32 == 16) puff_along(r, EFFECT_SMOKE, 65, -116);
}

void walker_die(EnemyRecord& r) {
    if (r.frame < 12 && r.frame % 2 == 0) explode_medium_around(r.x, r.y);
    if (r.frame == 12) {
        request_shake(30);
        explode_boss(r.x, r.y);
        r.sprite_frame = 1;  // the wreck
    }
    if (r.frame % 8 == 0 && r.frame < 200) puff_along(r, EFFECT_DARK_SMOKE, 6, 7);
}

}  // namespace

void stage1_boss_update(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) boss_set_up(r);
    if (r.state == ENEMY_ACTIVE) {
        if (boss_may_start == 0) {
            r.frame = 0;  // waits for the second tower's fall
            return;
        }
        boss_fight_frame();
        r.collision_mode = 3;
        if (r.sprite_frame >= 2) r.sprite_frame = 0;
        if (r.timer != 0) {
            charge(placed_enemies, slot, 3, true);
            if (r.frame % 32 == 0) puff_along(r, EFFECT_BOSS_SMOKE, 54, -127);
        } else if (r.seen == 1) {
            boss_main(slot);
            if (r.frame % 32 == 0) puff_along(r, EFFECT_BOSS_SMOKE, 54, -127);
        }
    }
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.state = ENEMY_DYING;
    }
    if (r.state == ENEMY_DYING) boss_die(r);
    set_boss_gauge_hp(0, r.hp);
}

void stage1_walker_update(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) walker_set_up(r);
    if (r.state == ENEMY_ACTIVE) {
        if (tiles_cleared == 0) {
            r.frame = 0;  // waits for the ground to collapse
            return;
        }
        r.collision_mode = 3;
        if (r.sprite_frame >= 2) r.sprite_frame = 0;
        if (r.timer != 0) charge(placed_enemies, slot, 2, false);
        else if (r.seen == 1) walker_main(slot);
    }
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.state = ENEMY_DYING;
    }
    if (r.state == ENEMY_DYING) walker_die(r);
}
