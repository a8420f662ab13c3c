// The projectiles that fly: the thrown shell, the homing missile, the hatch
// missile and the fortress's debris chunk. None of them is removed for
// leaving the view: they fly on until terrain, the map bottom, a shot or the
// boss's fall stops them.
#include "common/angles.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/generic_kinds.h"
#include "enemies/projectiles_common.h"

using namespace projectile;

namespace {

constexpr int HOMING_FRAMES = 240;
constexpr int SE_SHELL = 17;
constexpr int SE_MISSILE = 18;

void move_by_velocity(EnemyRecord& r) {
    r.x += r.vx;
    r.y += r.vy;
}

}  // namespace

void shell_update(int slot) {
    EnemyRecord* rp = at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    if (r.state == ENEMY_CREATED) {
        set_up(r, 5, 12);
        r.contact_damage = 25;
        r.sprite_frame = 2;
        r.speed = 6;
        aim_velocity(r, r.angle);
        request_sound(SE_SHELL);
    }
    if (r.state == ENEMY_ACTIVE) {
        const double old_x = r.x, old_y = r.y;
        r.x += r.vx;
        const double vy_before = r.vy;
        r.vy += GRAVITY;
        r.y += vy_before;
        // The nose follows the path, at most 16 units a frame.
        r.angle = turn_toward(r.angle, reduce_angle(vector_angle(r.vx, r.vy)), 16);
        step_sprite(r, 4, 7);
        flight_ended(r, old_x, old_y);
    }
    if (r.state == ENEMY_DESTROYED) burst(r);
}

void missile_update(int slot) {
    EnemyRecord* rp = at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    if (r.state == ENEMY_CREATED) {
        set_up(r, 5, 9);
        r.work_a = 5;  // the turn limit
        r.speed = 3;
        r.phase = static_cast<short>(reduce_angle(r.angle));
        aim_velocity(r, r.phase);
        request_sound(SE_MISSILE);
    }
    if (r.state == ENEMY_ACTIVE) {
        const double old_x = r.x, old_y = r.y;
        // It hangs still for its first sprite frames, homes until frame 240,
        // then flies on straight, slowly gaining speed.
        if (r.sprite_frame >= 4) {
            if (r.frame > HOMING_FRAMES) {
                if (r.frame % 4 == 0) r.speed += 0.02;
                if (r.work_a > 0) --r.work_a;
            }
            r.phase = turn_toward(r.phase, aim_at_player(r.x, r.y), r.work_a);
            r.angle = r.phase;
            aim_velocity(r, r.phase);
            move_by_velocity(r);
        }
        step_sprite(r, 4, 7);
        if (r.frame > 16 && r.frame % 2 == 0) {
            double px, py;
            muzzle_point(r.angle, r.x, r.y, -22, 0, px, py);
            smoke_puff(26, px, py);  // one draw
        }
        flight_ended(r, old_x, old_y);
    }
    if (r.state == ENEMY_DESTROYED) burst(r);
}

void hatch_missile_update(int slot) {
    EnemyRecord* rp = at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    if (r.state == ENEMY_CREATED) {
        set_up(r, 9, 9);
        r.phase = 256;  // down
        r.angle = 0;
        r.sprite_frame = 2;
        r.speed = 4;
        aim_velocity(r, r.phase);
        // A missile that starts below the player never turns: it falls on.
        r.work_a = player_y < r.y ? 1 : 0;
    }
    if (r.state == ENEMY_ACTIVE) {
        const double old_x = r.x, old_y = r.y;
        if (r.work_a == 0 && r.sprite_frame > 3 && player_y - r.y <= 24) {
            r.work_a = 1;
            r.work_b = 1;
        }
        if (r.work_b == 1) {
            // It brakes, then turns level toward the player.
            r.speed -= 0.2;
            if (r.speed <= 0.0) {
                r.work_b = 2;
                r.phase = r.x < player_x ? 0 : 512;
                r.speed = 0;
            }
        } else if (r.work_b == 2) {
            if (++r.work_a > 32) {
                r.speed += 0.05;
                if (r.speed > 4.5) r.speed = 4.5;
            }
        }
        aim_velocity(r, r.phase);
        move_by_velocity(r);
        step_sprite(r, 4, 7);
        flight_ended(r, old_x, old_y);
    }
    if (r.state == ENEMY_DESTROYED) burst(r);
}

void debris_update(int slot) {
    EnemyRecord* rp = at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    if (r.state == ENEMY_CREATED) {
        set_up(r, 5, 12);
        r.contact_damage = 25;
        r.phase = 768;
        r.sprite_frame = 2;
        r.speed = 4;
        aim_velocity(r, r.angle);
        request_sound(SE_MISSILE);
    }
    if (r.state == ENEMY_ACTIVE) {
        const double old_x = r.x, old_y = r.y;
        aim_velocity(r, r.angle);
        move_by_velocity(r);
        step_sprite(r, 4, 7);
        if (!flight_ended(r, old_x, old_y) && r.angle == 768 && r.y <= 0) {
            // Out at the top: it comes down again somewhere ahead of the
            // fortress. One draw.
            r.angle = 256;
            r.x -= 64 + game_rand() % 640;
        }
    }
    if (r.state == ENEMY_DESTROYED) burst(r);
}
