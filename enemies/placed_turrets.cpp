// The fixed common placed enemies: the small turret, the triple cannon, the
// spin turret and the hatch gun. All of them act only while on screen and
// give way (free themselves) once a boss fight has begun.
#include <cstdlib>

#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "enemies/generic_kinds.h"
#include "play/effects.h"
#include "play/scaling.h"
#include "play/stage_start.h"
#include "play/terrain.h"

namespace {

EnemyRecord* record_at(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return nullptr;
    return &placed_enemies[slot];
}

// The ground turrets stand 20 px behind their spawn point, feet on the terrain.
void stand_on_ground(EnemyRecord& r) {
    r.on_screen_only = 1;
    r.body_height = 39;
    r.x += r.facing == 0 ? 20 : -20;
    snap_to_ground(r.y, r.x, r.body_height);
    r.aim_angle = aim_at_player(r.x, r.y);
}

// The wreck of a ground turret: a burst with debris and the wreck frames.
void wreck_with_burst(EnemyRecord& r) {
    explode_medium(1, r.x, r.y);
    r.sprite_frame += 2;
    r.state = ENEMY_DYING;
}

}  // namespace

void small_turret_update(int slot) {
    EnemyRecord* rp = record_at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    if (r.state == ENEMY_CREATED) {
        begin_setup(r);
        set_hit_points(r, 101);
        set_record_hit_circle(r, 0, 25, 10, -10);
        set_record_hit_circle(r, 1, 18, 11, 23);
        set_margins(r, 80, 60);
        stand_on_ground(r);
        mount_part(r, PART_LIST_B, 0, PART_BURST_TURRET, 2, -3, r.facing == 0 ? 512 : 0, 0);
    }
    if (r.state == ENEMY_ACTIVE && enemy_in_view(r)) {
        r.sprite_frame = r.facing == 0 ? 0 : 1;
        // Four aimed shots, 4 frames apart.
        if (every(r.frame, 120, 60)) r.parts_b[0].fire_requests = 4;
        if (boss_engaged == 1) r.state = ENEMY_FREE;
    }
    if (r.state == ENEMY_DESTROYED) wreck_with_burst(r);
}

void triple_cannon_update(int slot) {
    EnemyRecord* rp = record_at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    if (r.state == ENEMY_CREATED) {
        begin_setup(r);
        set_hit_points(r, 101);
        set_record_hit_circle(r, 0, 27, 11, -7);
        set_record_hit_circle(r, 1, 18, 13, 23);
        set_margins(r, 80, 60);
        stand_on_ground(r);
        // Barrels up and outward at 22.5, 45 and 67.5 degrees.
        const bool left = r.facing == 0;
        mount_part(r, PART_LIST_A, 0, PART_BARREL, -19, -19, 0, left ? 8 : 11);
        mount_part(r, PART_LIST_A, 1, PART_BARREL, -9, -30, 0, left ? 9 : 12);
        mount_part(r, PART_LIST_A, 2, PART_BARREL, 6, -38, 0, left ? 10 : 13);
    }
    if (r.state == ENEMY_ACTIVE && enemy_in_view(r)) {
        const bool left = r.facing == 0;
        r.sprite_frame = left ? 0 : 1;
        struct Shot {
            int due;
            short angle_left, angle_right;
            double dx_left, dx_right, dy;
        };
        // One barrel after the other; the barrel that fired kicks back.
        static constexpr Shot shots[3] = {
            {60, 576, 960, -22, 22, -20},
            {80, 640, 896, -10, 10, -31},
            {100, 704, 832, 3, -3, -41},
        };
        const int due = r.frame % scale_interval(200);
        for (int i = 0; i < 3; ++i) {
            const Shot& s = shots[i];
            if (due != s.due) continue;
            spawn_bullet(1, left ? s.angle_left : s.angle_right, 4.8, r.x + (left ? s.dx_left : s.dx_right), r.y + s.dy);
            r.parts_a[i].fire_requests = 1;
        }
        if (boss_engaged == 1) r.state = ENEMY_FREE;
    }
    if (r.state == ENEMY_DESTROYED) wreck_with_burst(r);
}

void spin_turret_update(int slot) {
    EnemyRecord* rp = record_at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    if (r.state == ENEMY_CREATED) {
        begin_setup(r);
        set_hit_points(r, 21);
        set_record_hit_circle(r, 0, 22, 0, -20);
        set_margins(r, 80, 80);
        r.on_screen_only = 1;
        // Turrets set up one after the other alternate their spin phase.
        r.timer = static_cast<short>(((stage_event_count % 2) + 2) % 2);
        stage_event_count = static_cast<short>(stage_event_count + 1);
        r.y += 32;
        r.sprite_frame = 1;
    }
    // After the upper route of stage 4 was taken it stands still and even
    // stays through the boss fight.
    if (r.state == ENEMY_ACTIVE && route_choice != 1 && enemy_in_view(r)) {
        if (stage_frame % scale_interval_wide(80) == scale_interval_wide(static_cast<short>(40 * r.timer))) r.work_a = 1;
        if (r.work_a > 0) {
            ++r.work_a;
            if (r.work_a % 4 == 0) {
                r.sprite_frame = (r.sprite_frame + 1) % 8;
                // Frames 1 and 5 are the two firing poses.
                if (r.sprite_frame == 1 || r.sprite_frame == 5) {
                    r.work_a = 0;
                    r.work_b = difficulty >= 2 ? 9 : 1;
                }
            }
        }
        if (r.work_b > 0) {
            // Volleys on counts 9, 5 and 1: one volley, or three 4 frames apart.
            if (r.work_b % 4 == 1) {
                const double speed = scale_bullet_speed(3.2);
                if (r.sprite_frame == 1) {
                    spawn_bullet(0, 128, speed, r.x + 24, r.y - 2);
                    spawn_bullet(0, 384, speed, r.x - 24, r.y - 2);
                } else if (r.sprite_frame == 5) {
                    spawn_bullet(0, 256, speed, r.x, r.y + 4);
                }
            }
            --r.work_b;
        }
        if (boss_engaged == 1) r.state = ENEMY_FREE;
    }
    if (r.state == ENEMY_DESTROYED) {
        explode_spark(r.x, r.y);
        r.sprite_frame = 8;
        r.state = ENEMY_DYING;
    }
}

void hatch_gun_update(int slot) {
    EnemyRecord* rp = record_at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    const bool left = r.facing == 0;
    const int closed_frame = left ? 0 : 8;
    const int open_frame = closed_frame + 7;
    if (r.state == ENEMY_CREATED) {
        begin_setup(r);
        set_hit_points(r, 21);
        r.collision_mode = 0;  // the closed hatch can be neither hit nor touched
        set_record_hit_circle(r, 0, 15, 11, 6);
        set_record_hit_circle(r, 1, 7, -13, 0);
        set_margins(r, 80, 80);
        r.on_screen_only = 1;
        r.y += 28;
        r.sprite_frame = closed_frame;
    }
    if (r.state == ENEMY_ACTIVE && enemy_in_view(r)) {
        const double d = std::abs(r.x - player_x);
        if (d >= 80 && d <= 240 && std::abs(r.y - player_y) <= 240 && r.work_a == 0) r.work_a = 1;
        if (r.work_a < 1) r.sprite_frame = closed_frame;
        // Opening; once open it never closes again.
        if (r.work_a >= 1 && r.sprite_frame < open_frame) {
            r.work_a = (r.work_a + 1) % 65535;
            if (r.work_a % 4 == 0) ++r.sprite_frame;
            if (r.sprite_frame > closed_frame + 2) r.collision_mode = 3;
        }
        if (r.sprite_frame == open_frame) {
            // Three shots 5 frames apart per period.
            r.work_b = (r.work_b + 1) % 65535;
            const int due = r.work_b % scale_interval(160);
            if (due == 60 || due == 65 || due == 70) {
                spawn_bullet(0, left ? 512 : 0, scale_bullet_speed(3.2), r.x + (left ? -36 : 36), r.y);
            }
        }
        if (boss_engaged == 1) r.state = ENEMY_FREE;
    }
    if (r.state == ENEMY_DESTROYED) {
        explode_spark(r.x, r.y);
        r.state = ENEMY_FREE;
    }
}
