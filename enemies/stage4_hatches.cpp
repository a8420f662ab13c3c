// The smaller stage-4 set pieces: the three hatches in floor and ceiling,
// the rolling-bomb launcher and the upper route's gun tower.
#include "common/angles.h"
#include "common/boss_state.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "enemies/stage45_handlers.h"
#include "enemies/stage45_shared.h"
#include "play/effects.h"
#include "play/scaling.h"
#include "play/stage_start.h"
#include "play/terrain.h"

namespace {

constexpr short PROJECTILE_HATCH_MISSILE = 3;
constexpr short PROJECTILE_ROLLING_BOMB = 4;
constexpr short PART_BATTERY = 28;
constexpr short PART_LAUNCHER = 32;
constexpr short PART_BARREL = 33;
constexpr short PUFF = 12;

bool in_slot_range(int slot) { return slot >= 0 && slot < PLACED_ENEMY_COUNT; }

// The set-up the three hatches share: in view only, waiting closed.
void hatch_setup(EnemyRecord& r, double dx, double dy) {
    begin_setup(r);
    set_hit_points(r, 100);
    set_margins(r, 80, 80);
    r.x += dx;
    r.y += dy;
    r.on_screen_only = 1;
}

// The gun and missile hatches open in turn: the parity of the hatches
// counted so far picks which half of the period opens this one.
void take_parity(EnemyRecord& r) {
    r.timer = static_cast<short>(stage_event_count % 2);
    ++stage_event_count;
}

// The opening of a gun or missile hatch: a frame of the opening step every
// 4 counted frames; once open, the open-and-closing counter takes over.
void hatch_opening(EnemyRecord& r) {
    if (r.work_a <= 0) return;
    ++r.work_a;
    if (r.work_a % 4 == 0) ++r.sprite_frame;
    if (r.sprite_frame > 2) {
        r.sprite_frame = 3;
        r.work_a = 0;
        r.work_b = 1;
    }
}

// The closing of a gun or missile hatch: the frame steps back every 4
// counted frames from `from` on, down to closed.
void hatch_closing(EnemyRecord& r, int from) {
    if (r.work_b >= from && r.work_b % 4 == 0) {
        --r.sprite_frame;
        if (r.sprite_frame < 1) {
            r.sprite_frame = 0;
            r.work_b = 0;
        }
    }
}

}  // namespace

// Kind 13: a ceiling hatch that opens once the machine passes below it and
// then stops shots for good.
void stage4_trap_hatch_update(int slot) {
    if (!in_slot_range(slot)) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) {
        hatch_setup(r, 22, 29);
        set_box(r, 80, 12, 0, 0);
        r.collision_mode = 0;
        r.speed = 0;
    }
    if (r.state == ENEMY_ACTIVE) {
        if (r.work_a == 0 && enemy_in_view(r) && player_x >= r.x - 200 && player_x <= r.x + 200 &&
            player_y >= r.y + 40) {
            r.work_a = 1;
        }
        if (r.work_a == 1 && r.frame % 2 == 0) {
            ++r.sprite_frame;
            if (r.sprite_frame >= 7) {
                r.sprite_frame = 7;
                r.work_a = 2;
                r.collision_mode = 6;
            }
        }
    }
    if (r.state == ENEMY_DESTROYED) {
        explode_spark(r.x, r.y);
        r.state = ENEMY_FREE;
    }
}

// Kind 14: a floor hatch that opens, fires one missile from its launcher
// and closes again, period after period.
void stage4_gun_hatch_update(int slot) {
    if (!in_slot_range(slot)) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) {
        hatch_setup(r, 21, 17);
        set_record_hit_circle(r, 0, 40, 0, 0);
        take_parity(r);
        mount_part(r, PART_LIST_A, 0, PART_LAUNCHER, 0, 12, 256, 0);
    }
    if (r.state == ENEMY_ACTIVE && enemy_in_view(r)) {
        if (stage_frame % scale_interval_wide(140) == scale_interval_wide(static_cast<short>(70 * r.timer))) {
            r.work_a = 1;
        }
        hatch_opening(r);
        if (r.work_b > 0) {
            const int old = r.work_b++;
            if (old == 11) r.parts_a[0].fire_requests = 1;
            hatch_closing(r, 24);
        }
    }
    if (r.state == ENEMY_DESTROYED) {
        explode_spark(r.x, r.y);
        r.sprite_frame = 4;
        r.state = ENEMY_DYING;
    }
}

// Kind 15: a ceiling hatch that drops a missile each time it opens; shots
// only stop on it.
void stage4_missile_hatch_update(int slot) {
    if (!in_slot_range(slot)) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) {
        hatch_setup(r, 21, 12);
        set_box(r, 40, 16, 0, 0);
        r.collision_mode = 6;
        take_parity(r);
    }
    if (r.state == ENEMY_ACTIVE && enemy_in_view(r)) {
        if (stage_frame % scale_interval_wide(80) == scale_interval_wide(static_cast<short>(30 * r.timer))) {
            r.work_a = 1;
        }
        hatch_opening(r);
        if (r.work_b > 0) {
            const int old = r.work_b++;
            if (old == 3) spawn_projectile(PROJECTILE_HATCH_MISSILE, r.x, r.y + 16, 256);
            hatch_closing(r, 8);
        }
    }
    if (r.state == ENEMY_DESTROYED) {
        explode_spark(r.x, r.y);
        r.state = ENEMY_FREE;
    }
}

// Kind 16: a launcher that rolls bombs along the floor, three to a period.
void stage4_launcher_update(int slot) {
    if (!in_slot_range(slot)) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) {
        begin_setup(r);
        set_hit_points(r, 160);
        set_record_hit_circle(r, 0, 40, 7, -13);
        set_record_hit_circle(r, 1, 30, 16, 32);
        set_margins(r, 600, 600);
        r.body_height = 39;
        snap_to_ground(r.y, r.x, 39);
        r.y -= 20;
        r.aim_angle = aim_at_player(r.x, r.y);
        r.on_screen_only = 1;
        mount_part(r, PART_LIST_A, 0, PART_BARREL, -50, -19, 0, 0);
    }
    if (r.state == ENEMY_ACTIVE && enemy_in_view(r)) {
        r.sprite_frame = r.facing == 1 ? 1 : 0;
        const int c = r.frame % scale_interval(240);
        if (c == scale_interval(40) || c == scale_interval(70) || c == scale_interval(100)) {
            if (r.facing == 1) {
                spawn_projectile(PROJECTILE_ROLLING_BOMB, r.x + 58, r.y - 13, 0);
            } else {
                spawn_projectile(PROJECTILE_ROLLING_BOMB, r.x - 58, r.y - 13, 512);
            }
            // The barrel kicks whether or not a bomb found a slot.
            r.parts_a[0].fire_requests = 1;
        }
        if (r.frame % 32 == 0) {
            const double f = r.facing == 1 ? -44 : 44;
            smoke_puff(PUFF, polar_offset_x(r.angle, r.x, f, -63), polar_offset_y(r.angle, r.y, f, -63));
        }
    }
    if (r.state == ENEMY_DESTROYED) {
        explode_medium(1, r.x, r.y);
        r.sprite_frame += 2;
        r.state = ENEMY_DYING;
    }
}

// Kind 18: the upper route's tower of five batteries; in the last third of
// its 1200-frame cycle the batteries repeat their volleys.
void stage4_tower_update(int slot) {
    if (!in_slot_range(slot)) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) {
        begin_setup(r);
        set_hit_points(r, 2200);
        set_box(r, 47, 206, 0, 0);
        set_margins(r, 92, 205);
        r.body_height = 39;
        r.y += 34;
        r.contact_push = 4000;
        r.on_screen_only = 1;
        r.facing = 0;
        static const short side[5] = {-166, -83, 0, 83, 166};
        static const short phase[5] = {1, 0, 1, 0, 1};
        for (int i = 0; i < 5; ++i) mount_part(r, PART_LIST_B, i, PART_BATTERY, 0, side[i], phase[i], 0);
    }
    if (r.state == ENEMY_ACTIVE) {
        if (route_choice == 2) {  // the lower route was taken
            r.state = ENEMY_FREE;
            return;
        }
        if (route_choice == 1 && boss_engaged != 1 && enemy_in_view(r)) r.work_a = r.frame % 1200 > 800 ? 1 : 0;
    }
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.state = ENEMY_DYING;
    }
    if (r.state == ENEMY_DYING) {
        const int f = r.frame;
        if (f < 120) {
            if (f % 12 == 0) scattered_burst(explode_small, r.x, r.y, 121, 413);
            if (f % 16 == 0) {
                explode_medium(1, r.x, r.y - 50);
                explode_medium(1, r.x, r.y + 50);
                explode_medium(1, r.x, r.y + 150);
            }
        }
        if (f == 120) {
            static const short along[5] = {-166, -83, 0, 83, 166};
            for (short k : along) explode_medium(1, r.x, r.y + k);
            r.sprite_frame = 1;
            request_shake(32);
        }
    }
}
