// The second and third rounds of the last boss. The core hides inside the
// walker until the sub-body is gone, rises, sets the walker going and fights
// with the parts mounted on it (gauge 1). Its fall ends the run's last stage
// on EASY and NORMAL; on HARD and SUPER HARD it lets loose the flying final
// form (gauge 2), whose fall ends it there.
#include <cmath>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/stage6_handlers.h"
#include "enemies/stage6_util.h"
#include "play/effects.h"
#include "play/scaling.h"
#include "shell/music.h"

using stage6::placed_at;

namespace {

constexpr int SE_BOSS_DEATH = 11;
constexpr int SE_CASTLE2 = 43;
constexpr int SE_UFO = 47;
constexpr int SE_UFO_OUT = 48;
constexpr int CORE_FALLEN_FRAME = 999;
constexpr int FORM_LANDED_FRAME = 9999;
constexpr int FINAL_FORM_HP = 1500;
constexpr double FORM_TOP_SPEED = 8.0;
constexpr double FORM_FLOOR_Y = 560.0;
constexpr double FORM_DIVE_LIMIT_Y = 400.0;

bool hard_levels() { return difficulty >= 2; }

// ---------------------------------------------------------------- core

void core_setup(EnemyRecord& r, const EnemyRecord* body) {
    begin_setup(r);
    const int hp = hard_levels() ? 7800 : 9300;
    if (hard_levels()) {
        set_boss_gauge_max(2, FINAL_FORM_HP);
        set_boss_gauge_hp(2, FINAL_FORM_HP);
    }
    set_hit_points(r, hp);
    set_record_hit_circle(r, 0, 41, -133, -19);
    set_record_hit_circle(r, 1, 45, -19, -46);
    set_record_hit_circle(r, 2, 24, -19, -199);
    set_box(r, 205, 71, -8, 90);
    r.facing = 0;
    r.collision_mode = 4;  // shots are stopped without damage while it hides
    mount_part(r, PART_LIST_B, 0, 20, -67, -74, 0, 0);    // opening cover
    mount_part(r, PART_LIST_B, 1, 21, -35, -122, 0, 0);   // slider 138
    mount_part(r, PART_LIST_B, 2, 28, -11, -11, 256, 0);  // core laser
    mount_part(r, PART_LIST_A, 0, 35, -124, -23, 0, 0);   // slider 62
    mount_part(r, PART_LIST_A, 1, 37, -124, -23, 0, 0);   // passive
    mount_part(r, PART_LIST_A, 2, 38, -154, -29, 0, 0);   // bursting cover
    mount_part(r, PART_LIST_A, 3, 39, -155, 79, 0, 0);    // drone hatch
    if (body != nullptr) {
        r.x = body->x + r.parent_dx;
        r.y = body->y + r.parent_dy;
    }
    set_boss_gauge_max(1, r.hp_max);
}

void core_fight(EnemyRecord& r, EnemyRecord& body) {
    r.x = body.x + r.parent_dx + 0.75 * body.parent_dx;
    r.y = body.y + r.parent_dy + 0.75 * body.parent_dy;
    if (r.timer == 0 && placed_at(STAGE6_SUB_BODY_SLOT)->state == ENEMY_FREE) {
        r.timer = 1;
        request_sound(SE_CASTLE2);
        r.frame = 0;
        body.frame = 0;
    }
    if (r.timer == 1) {
        r.parent_dy -= 1.0;
        if (r.parent_dy < -100.0) {
            r.timer = 2;
            r.collision_mode = 3;  // risen: now it takes damage
            body.timer = 1;        // and the walker starts walking
            r.frame = 0;
            body.frame = 0;
        }
    }
    if (r.timer >= 2) {
        // The core sways with the stride.
        r.parent_dy = std::fabs(placed_at(STAGE6_RIGHT_LEG_SLOT)->parent_dx) / 10 - 100;
        if (r.frame % 1800 == 800 || r.frame % 1800 == 1700) {
            r.work_b = 280;  // the core laser fires; the walker holds still
            body.work_b = 280;
        }
        if (r.frame > 10) r.timer = 3;
        if (r.work_b == 0) {
            const int d = r.frame % 3200;
            EnemyPart& slider = r.parts_a[0];
            EnemyPart& hatch = r.parts_a[3];
            if (d < 600) {
                if (every(r.frame, 60, 30)) slider.fire_requests = 1;
            } else if (d < 1200) {
                if (every(r.frame, 80, 40)) hatch.fire_requests = 1;
            } else if (d >= 1401 && d <= 3099) {
                if (every(r.frame, 90, 45)) slider.fire_requests = 1;
                if (every(r.frame, 120, 60)) hatch.fire_requests = 1;
            }
        }
        if (r.work_b > 0) --r.work_b;
    }
}

// The core falls back into the walker; at the bottom the boss (or, on the
// two harder levels, its first life) is over.
void core_fall(EnemyRecord& r, EnemyRecord* body) {
    if (r.frame >= CORE_FALLEN_FRAME) return;  // the wreck stays
    r.parent_dy += r.vy;
    r.vy += stage6::FALL_GRAVITY;
    if (r.parent_dy >= 8.0) {
        r.frame = CORE_FALLEN_FRAME;
        if (body != nullptr) body->frame = CORE_FALLEN_FRAME;
        r.parent_dy = 8.0;
        request_shake(60);
        explode_boss(r.x, r.y - 30);
        explode_large(1, r.x - 140, r.y + 30);
        explode_large(1, r.x + 140, r.y + 30);
        explode_medium(1, r.x, r.y + 70);
        explode_medium(1, r.x - 150, r.y - 6);
        r.sprite_frame = 1;
        if (body != nullptr) body->state = ENEMY_DYING;
        if (hard_levels()) {
            if (EnemyRecord* form = claim_fixed_slot(STAGE6_FINAL_FORM_SLOT, 22)) {
                form->x = r.x;
                form->y = r.y - 60;
            }
            request_sound(SE_BOSS_DEATH);
        } else {
            end_boss_fight();  // shake, boss_defeated, music stopped, boss-death sound
        }
    }
    if (body != nullptr) {
        r.x = r.parent_dx + body->x + body->parent_dx;
        r.y = body->y + r.parent_dy + body->parent_dy;
    }
    if (r.frame % 12 == 0) stage6::explode_medium_around(r.x, r.y);
}

// ---------------------------------------------------------------- final form

// The point a phase of the flight heads for; the random parts are drawn x
// first, then y.
void phase_target(int phase, double& tx, double& ty) {
    switch (phase) {
        case 1: {
            const int rx = game_rand() % 160;
            const int ry = game_rand() % 40;
            tx = player_x + rx - 80;
            ty = player_y - (ry + 280);
            break;
        }
        case 2: {
            const int rx = game_rand() % 60;
            const int ry = game_rand() % 40;
            tx = player_x + rx + 160;
            ty = player_y - (ry + 240);
            break;
        }
        case 3: {
            const int rx = game_rand() % 160;
            const int ry = game_rand() % 40;
            tx = player_x + rx - 80;
            ty = player_y - (ry + 120);
            break;
        }
        case 4:
        case 6:
            tx = player_x + game_rand() % 160 - 80;
            ty = player_y - 160;
            break;
        case 5: {
            const int rx = game_rand() % 60;
            const int ry = game_rand() % 40;
            tx = player_x - (rx + 160);
            ty = player_y - (ry + 240);
            break;
        }
        default:  // 7
            tx = player_x;
            ty = player_y - 160;
            break;
    }
}

// The frames after which each phase ends (phases 0 and 7 end by themselves).
constexpr int PHASE_LENGTH[8] = {0, 160, 200, 200, 80, 200, 120, 0};

void speed_up(EnemyRecord& r) {
    r.speed += 0.1;
    if (r.speed > FORM_TOP_SPEED) r.speed = FORM_TOP_SPEED;
}

// Two rings of four bullets: the fast one on the beat, the slow one half a
// beat later; `turn` is the fast ring's turn per volley (the slow ring turns
// the other way by half as much).
void fire_rings(EnemyRecord& r, int turn) {
    const int q = r.frame % scale_interval(16);
    if (q == 0) {
        for (int k = 0; k < 4; ++k)
            spawn_bullet(0, static_cast<short>(reduce_angle(r.ground_tilt + 256 * k)), scale_bullet_speed(4.8), r.x, r.y);
        r.ground_tilt = static_cast<short>(reduce_angle(r.ground_tilt + turn));
    }
    if (q == scale_interval(8)) {
        for (int k = 0; k < 4; ++k)
            spawn_bullet(0, static_cast<short>(reduce_angle(r.contact_damage + 256 * k)), scale_bullet_speed(2.4), r.x, r.y);
        r.contact_damage = static_cast<short>(reduce_angle(r.contact_damage - turn / 2));
    }
}

void form_setup(EnemyRecord& r) {
    begin_setup(r);
    r.speed = FORM_TOP_SPEED;
    set_hit_points(r, boss_gauge_max[2] > 0 ? boss_gauge_max[2] : FINAL_FORM_HP);
    r.phase = 768;  // straight up
    r.aim_angle = aim_at_player(r.x, r.y);
    set_record_hit_circle(r, 0, 33, 0, 0);
    set_record_hit_circle(r, 1, 20, -43, -4);
    set_record_hit_circle(r, 2, 20, 43, -4);
    r.ground_tilt = 256;     // fast ring angle
    r.contact_damage = 256;  // slow ring angle (a touch does no harm: contact_hurts stays 0)
    r.body_height = 39;
    set_margins(r, 4000, 4000);
    r.on_screen_only = 1;
    mount_part(r, PART_LIST_A, 0, 40, 0, 0, 0, 0);    // twin sweep beam
    mount_part(r, PART_LIST_A, 1, 41, 0, -38, 0, 0);  // debris vent
}

void form_fly(EnemyRecord& r) {
    r.vx = cos_at(r.phase) * r.speed;
    r.vy = sin_at(r.phase) * r.speed;
    const bool pushed = r.push_speed > 0.0;
    r.x += r.vx + (pushed ? cos_at(r.push_angle) * r.push_speed : 0.0);
    r.y += r.vy + (pushed ? sin_at(r.push_angle) * r.push_speed : 0.0);

    const int phase = r.timer;
    if (phase >= 1 && phase <= 7 && (r.work_b == 0 || (r.phase < 512 && r.y >= FORM_DIVE_LIMIT_Y))) {
        double tx, ty;
        phase_target(phase, tx, ty);
        r.work_b = 0;
        r.phase = static_cast<short>(reduce_angle(vector_angle(tx - r.x, ty - r.y)));
    }

    switch (phase) {
        case 0:
            r.speed -= 0.2;
            if (r.speed <= 0.0) {
                r.timer = 1;
                r.work_a = 0;
                r.work_b = game_rand() % 80 + 40;
                const int rx = game_rand() % 60;
                const int ry = game_rand() % 40;
                r.speed = FORM_TOP_SPEED;
                r.phase = static_cast<short>(
                    reduce_angle(vector_angle(player_x + rx + 240 - r.x, player_y - (ry + 120) - r.y)));
            }
            break;
        case 1:
        case 4:
        case 6:
            speed_up(r);
            break;
        case 2:
            speed_up(r);
            fire_rings(r, 64);
            break;
        case 3:
            r.parts_a[1].fire_requests = 1;  // the debris vent; it stays on through phase 4
            break;
        case 5:
            r.parts_a[1].fire_requests = 0;
            fire_rings(r, -64);
            break;
        case 7:
            r.speed -= 0.05;
            if (r.speed < 0.0) r.speed = 0.0;
            if (r.speed > 0.0) {
                r.work_a = 0;
            } else {
                if (r.work_a <= 1) {
                    r.parts_a[0].fire_requests = 200;  // the twin sweep beam's sequence
                    r.work_a = 2;
                }
                if (r.parts_a[0].fire_requests <= 0) r.work_a = 1000;
            }
            break;
        default:
            break;
    }
    if (phase >= 1 && phase <= 6 && r.work_a > PHASE_LENGTH[phase]) r.work_a = 1000;

    --r.work_b;
    if (r.work_b < 0) {
        r.work_b = game_rand() % 40 + 40;
        request_sound(SE_UFO);
    }
    ++r.work_a;
    if (r.work_a > 1000) {
        ++r.timer;
        r.work_a = 0;
        if (r.timer == 8) r.timer = 1;
    }
}

}  // namespace

void stage6_core_update(int slot) {
    EnemyRecord* rp = placed_at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    EnemyRecord* body = enemy_parent(placed_enemies, slot);
    if (r.state == ENEMY_CREATED) core_setup(r, body);
    if (r.state == ENEMY_ACTIVE) {
        if (body == nullptr) {
            r.state = ENEMY_FREE;  // a core without its walker has nothing to do
        } else {
            r.frame = body->frame;
            if (enemy_in_view(*body)) core_fight(r, *body);
        }
    }
    if (r.state == ENEMY_DESTROYED) {
        r.state = ENEMY_DYING;
        r.vy = 0.0;
        r.frame = 0;
        if (body != nullptr) {
            body->frame = 0;
            body->state = ENEMY_DESTROYED;  // its legs go down with it
        }
    }
    if (r.state == ENEMY_DYING) core_fall(r, body);
    set_boss_gauge_hp(1, r.hp);
}

void stage6_final_form_update(int slot) {
    EnemyRecord* rp = placed_at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    if (r.state == ENEMY_CREATED) form_setup(r);
    if (r.state == ENEMY_ACTIVE) form_fly(r);
    if (r.state == ENEMY_DESTROYED) {
        r.sprite_frame = 1;
        r.state = ENEMY_DYING;
        r.vy = 0.0;
        r.frame = 0;
        explode_medium(1, r.x, r.y);
        request_sound(SE_UFO_OUT);
        bgm_request = -1;
        stop_current_bgm();
        bgm_current = -1;
    }
    if (r.state == ENEMY_DYING) {
        if (r.frame < FORM_LANDED_FRAME) {
            r.y += r.vy;
            r.vy += stage6::FALL_GRAVITY;
            if (r.frame % 8 == 0) explode_medium(1, r.x, r.y);
            if (r.y >= FORM_FLOOR_Y) r.frame = FORM_LANDED_FRAME - 1;  // the next frame's count makes it 9999
        } else if (r.frame == FORM_LANDED_FRAME) {
            explode_large(1, r.x, r.y);
            request_shake(60);
            boss_defeated = 1;
        }
    }
    set_boss_gauge_hp(2, r.hp);
}
