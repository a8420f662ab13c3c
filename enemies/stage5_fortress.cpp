// The stage-5 set pieces before the boss: the fortress that blocks the way
// and sinks when destroyed, the drill traps of ceiling and floor, and the
// structure that falls once the fortress's tiles are cleared, releasing the
// scroll lock.
#include "common/angles.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/stage45_handlers.h"
#include "enemies/stage45_shared.h"
#include "play/effects.h"
#include "play/scaling.h"
#include "play/stage_events.h"
#include "play/stage_start.h"

#include <cmath>

namespace {

constexpr int BULLET_BOUNCING_FIRE = 14;
constexpr short PROJECTILE_DEBRIS = 6;
constexpr short RUNNER_KIND = 11;  // wave kind 11 on stage 5
constexpr short EFFECT_DRILL_DUST = 21;
constexpr int SE_DRILL_ARM = 37;
constexpr int SE_DRILL_STRIKE = 38;

// Part kinds as stage 5 reads them.
constexpr short PART_BARREL = 7;  // the generic kicking barrel
constexpr short PART_WINDUP_GUN = 22;
constexpr short PART_DRILL_UPPER = 23;
constexpr short PART_DRILL_LOWER = 24;
constexpr short PART_BARREL_768 = 25;
constexpr short PART_HATCH = 26;

bool in_slot_range(int slot) { return slot >= 0 && slot < PLACED_ENEMY_COUNT; }

void fortress_setup(EnemyRecord& r) {
    begin_setup(r);
    set_hit_points(r, 1800);
    set_record_hit_circle(r, 0, 40, 0, -148);
    set_box(r, 64, 161, 0, 44);
    set_margins(r, 92, 205);
    r.body_height = 39;
    r.y -= 164;
    r.contact_push = 4000;
    r.on_screen_only = 1;
    r.facing = 0;
    static const short chimney[3] = {-30, 0, 30};
    for (int i = 0; i < 3; ++i) mount_part(r, PART_LIST_A, i, PART_BARREL_768, chimney[i], -137, 0, 0);
    mount_part(r, PART_LIST_A, 3, PART_HATCH, 0, -152, 0, 0);
    static const short port[3] = {-44, 50, 144};
    for (int i = 0; i < 3; ++i) mount_part(r, PART_LIST_A, 4 + i, PART_BARREL, -80, port[i], 0, 6);
    static const short gun[4] = {-56, -25, 23, 55};
    for (int i = 0; i < 4; ++i) mount_part(r, PART_LIST_B, i, PART_WINDUP_GUN, gun[i], -99, 0, 0);
    spawn_wave_enemy(RUNNER_KIND, r.x - 600, r.y + 196, 0);
}

void fortress_active(EnemyRecord& r) {
    if (!enemy_in_view(r)) return;
    stage_trigger = 0;
    const int p = scale_interval(320);
    const int w = scale_interval(480);
    const int fp = r.frame % p;
    const int fw = r.frame % w;
    // Bouncing fire from the three ports, at speeds that do not depend on
    // the difficulty.
    if (fp == scale_interval(0)) {
        spawn_bullet(BULLET_BOUNCING_FIRE, 672, 6.0, r.x - 88, r.y - 46);
        r.parts_a[4].fire_requests = 1;
    }
    if (fp == scale_interval(90)) {
        spawn_bullet(BULLET_BOUNCING_FIRE, 672, 5.0, r.x - 88, r.y + 48);
        r.parts_a[5].fire_requests = 1;
    }
    if (fp == scale_interval(180)) {
        spawn_bullet(BULLET_BOUNCING_FIRE, 672, 4.0, r.x - 88, r.y + 142);
        r.parts_a[6].fire_requests = 1;
    }
    if (fw == scale_interval(280)) r.parts_b[0].fire_requests = 3;
    if (fw == p) r.parts_b[1].fire_requests = 3;
    if (fw == scale_interval(360)) r.parts_b[2].fire_requests = 3;
    if (fw == scale_interval(400)) r.parts_b[3].fire_requests = 3;
    r.parts_a[3].fire_requests = (fw >= scale_interval(20) && fw <= scale_interval(220)) ? 1 : 0;
    if (fw >= scale_interval(30) && fw <= scale_interval(210)) {
        const int h = r.frame % scale_interval(18);
        static const short at[3] = {3, 9, 15};
        for (int k = 0; k < 3; ++k) {
            if (h == scale_interval(at[k])) {
                spawn_projectile(PROJECTILE_DEBRIS, r.x - 30 + 30 * k, r.y - 160, 768);
                r.parts_a[k].fire_requests = 1;
            }
        }
    }
}

// It shakes and sinks 16 px every 8 frames; once it is 300 px down it
// bursts, clears the tiles it held and opens the way.
void fortress_dying(EnemyRecord& r) {
    const int f = r.frame;
    if (f <= 998) {
        if (f % 12 == 0) scattered_burst(explode_small, r.x, r.y, 235, 200);
        if (f % 16 == 0 && r.sprite_frame < 2) {
            ++r.sprite_frame;
            explode_medium(1, r.x, r.y - 50);
            explode_medium(1, r.x, r.y + 50);
            explode_medium(1, r.x, r.y + 150);
        }
        if (f % 8 == 0) {
            r.work_b += 16;
            r.y += 16;
            if (r.work_b > 299) r.frame = 998;
        }
        r.x = r.work_a + game_rand() % 5 - 2;
    } else if (f == 999) {
        scroll_area_bottom_y = -1;
        clear_destructible_tiles();
        explode_boss(r.x, r.y - 100);
        r.sprite_frame = 3;
        r.state = ENEMY_FREE;
        stage_trigger = 1;
    }
}

void drill_setup(EnemyRecord& r, bool upper) {
    begin_setup(r);
    set_hit_points(r, 1);
    r.collision_mode = 0;
    set_margins(r, 80, 80);
    r.on_screen_only = 1;
    r.speed = 0;
    if (upper) {
        r.x += 20;
        r.y += 25;
        mount_part(r, PART_LIST_A, 0, PART_DRILL_UPPER, 0, 45, 0, 0);
    } else {
        r.y += 10;
        mount_part(r, PART_LIST_A, 0, PART_DRILL_LOWER, 0, -45, 0, 0);
    }
}

// A drill arms by chance once per period of the stage clock (one draw, and
// only while in view), throws dust while it winds up and strikes at the same
// moment as every other drill armed in that period.
void drill_in_view(EnemyRecord& r, bool upper) {
    const int c = stage_frame % scale_interval(120);
    const int arm_at = scale_interval(10);
    const int strike_at = scale_interval(50);
    if (c == arm_at) {
        const int roll = game_rand();
        if (roll % (upper ? 5 : 4) == 0) {
            r.work_a = 1;
            request_sound(SE_DRILL_ARM);
        }
    }
    if (r.work_a == 1) {
        if (c > arm_at && c <= strike_at && r.frame % 9 == 0) {
            const short rotation = static_cast<short>(512 * (game_rand() % 2));
            spawn_effect(EFFECT_DRILL_DUST, rotation, r.x, upper ? r.y - 20 : r.y + 20, 0, 0.0);
        }
        if (c == strike_at) {
            r.parts_a[0].fire_requests = 40;
            r.work_a = 0;
            request_sound(SE_DRILL_STRIKE);
        }
    }
}

void drill_active(EnemyRecord& r, bool upper) {
    if (enemy_in_view(r)) drill_in_view(r, upper);
    if (stage_object_counter > 9998) r.state = ENEMY_FREE;  // the big walker has come: the traps go
}

void drill_update(int slot, bool upper) {
    if (!in_slot_range(slot)) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) drill_setup(r, upper);
    if (r.state == ENEMY_ACTIVE) drill_active(r, upper);
    if (r.state == ENEMY_DESTROYED || r.state == ENEMY_DYING) r.state = ENEMY_FREE;
}

}  // namespace

void stage5_fortress_update(int slot) {
    if (!in_slot_range(slot)) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) fortress_setup(r);
    if (r.state == ENEMY_ACTIVE) fortress_active(r);
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.work_b = 0;
        request_shake(64);
        r.work_a = static_cast<int>(std::trunc(r.x));
        r.state = ENEMY_DYING;
    }
    if (r.state == ENEMY_DYING) fortress_dying(r);
}

void stage5_drill_upper_update(int slot) { drill_update(slot, true); }
void stage5_drill_lower_update(int slot) { drill_update(slot, false); }

// Kind 14: a structure hanging over the way out; once the fortress's tiles
// are cleared it falls, bursts below y 920 and releases the scroll lock.
void stage5_falling_structure_update(int slot) {
    if (!in_slot_range(slot)) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) {
        begin_setup(r);
        r.hp = 0;
        r.hp_max = 0;
        r.score_value = 0;
        r.body_height = 0;
        r.collision_mode = 0;
        set_margins(r, 660, 4288);
        r.x += 21;
        r.y += 60;
        r.on_screen_only = 1;
        r.facing = 0;
    }
    if (r.state == ENEMY_ACTIVE) {
        if (tiles_cleared == 1 && r.work_a == 0) {
            r.sprite_frame = 1;
            r.work_a = 1;
            explode_rubble_small(r.x - 260, r.y);
            explode_rubble_small(r.x - 220, r.y);
            explode_rubble_small(r.x + 220, r.y);
            explode_rubble_small(r.x + 260, r.y);
        }
        if (r.work_a == 1) {
            r.y += r.vy;
            r.vy += static_cast<double>(0.15f);
            if (r.y > 920) r.state = ENEMY_DESTROYED;
        }
    }
    if (r.state == ENEMY_DESTROYED) {
        for (int k = -240; k <= 240; k += 120) explode_rubble_large(r.x + k, r.y);
        r.state = ENEMY_FREE;
        request_shake(64);
        scroll_lock_left = 0;
    }
}
