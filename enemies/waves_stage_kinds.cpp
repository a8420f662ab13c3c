// Wave kind 10, which acts by the stage, and the stage-3 raider and stage-4
// drone among its forms.
#include <cmath>

#include "common/angles.h"
#include "common/bullet_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/wave_frame.h"
#include "play/effects.h"
#include "play/scaling.h"
#include "play/world_update.h"
#include "shell/music.h"

namespace {

constexpr short PART_RAIDER_ARM = 29;
constexpr short PART_RAIDER_WEIGHT = 22;
constexpr int RAIDER_KIND = 10;

bool slot_ok(int slot) { return slot >= 0 && slot < WAVE_ENEMY_COUNT; }

}  // namespace

void wave_kind10_dispatch(int slot) {
    switch (current_stage) {
        case 3: stage3_raider_update(slot); break;
        case 4: stage4_drone_update(slot); break;
        case 5: stage5_carrier_update(slot); break;
        case 6: stage6_burrower_update(slot); break;
        default: break;  // stages 1 and 2: the record never acts
    }
}

// A vehicle that drives along its row past the machine, swinging a weight on
// a long arm; only one at a time, and it blows up when a boss fight begins.
void stage3_raider_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = wave_enemies[slot];
    if (r.state == ENEMY_CREATED) {
        begin_setup(r, true);
        set_hit_points(r, 240);
        set_record_hit_circle(r, 0, 26, 0, 0);
        set_record_hit_circle(r, 1, 12, 37, -11);
        set_record_hit_circle(r, 2, 12, -37, -11);
        r.speed = 2.4;
        set_margins(r, 280, 480);
        r.body_height = 0.0;
        place_beyond_view_edge(r, 270);  // keeps the cell's y
        mount_part(r, PART_LIST_B, 0, PART_RAIDER_ARM, 0, 17, 384, 0);
        mount_part(r, PART_LIST_B, 1, PART_RAIDER_WEIGHT, 0, 248, 384, 0);
        r.work_a = r.facing != 0 ? 384 : 128;  // the swing angle
    }
    if (r.state == ENEMY_ACTIVE) {
        wave_cooldown[RAIDER_KIND] = 2;  // no second raider while this one drives
        const int code = counted_turn_code(r, 0);
        if (code != 0) r.stagger = 64;
        if (r.stagger > 0) {
            --r.stagger;
            r.push_speed = 0.0;
            if (r.speed > -1.0) r.speed -= 0.2;
        } else {
            if (r.work_b == 1) {
                if (r.speed <= 3.2) r.speed += 0.05;
            } else {
                const int d = static_cast<int>(std::fabs(player_x - r.x));
                if (d >= 320 && d <= 329 && r.speed >= 1.6) r.speed -= 0.1;
                if (d >= 80 && d <= 89) r.work_b = 1;
            }
            turn_code_stop(r, code);
        }
        // Straight along its row: no gravity, no terrain.
        r.vx = r.facing != 0 ? r.speed : -r.speed;
        r.x += r.vx;
        if (!enemy_in_view(r)) {
            r.state = ENEMY_FREE;
        } else {
            const int swing = difficulty / 2 + 6;
            r.work_a = reduce_angle(r.facing != 0 ? r.work_a - swing : r.work_a + swing);
            r.parts_b[0].angle = static_cast<short>(reduce_angle(r.work_a + 256));
            r.parts_b[1].angle = 0;
        }
        if (r.state == ENEMY_ACTIVE && bgm_request == 1) r.state = ENEMY_DESTROYED;
        if (r.frame % 32 == 0) smoke_puff(12, polar_offset_x(r.angle, r.x, -60, 12), polar_offset_y(r.angle, r.y, -60, 12));
    }
    if (r.state == ENEMY_DESTROYED) {
        explode_medium(1, r.x, r.y);
        r.state = ENEMY_FREE;
    }
}

// A drone launched by the stage-4 boss: it shoots out, slows to a halt, then
// flies back toward the machine, dropping shots straight down.
void stage4_drone_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = wave_enemies[slot];
    if (current_stage == 4 && warp_active == 1) {
        r.x += warp_to_x - warp_from_x;
        r.y += warp_to_y - warp_from_y;
    }
    if (r.state == ENEMY_CREATED) {
        begin_setup(r);
        set_hit_points(r, 9);
        r.speed = 5.4;
        r.phase = static_cast<short>(704 - game_rand() % 64);  // one draw
        set_record_hit_circle(r, 0, 13, 0, 0);
        set_margins(r, 120, 480);
        r.body_height = 0.0;
    }
    if (r.state == ENEMY_ACTIVE) {
        if (!enemy_in_view(r)) {
            r.state = ENEMY_FREE;
        } else {
            r.vx = cos_at(r.phase) * r.speed;
            r.vy = sin_at(r.phase) * r.speed;
            r.x += r.vx + push_dx(r);
            r.y += r.vy + push_dy(r);
            if (r.timer == 0) {
                r.speed -= 0.1;
                if (r.speed <= 0.0) {
                    r.phase = 472;
                    r.timer = 1;
                }
            } else if (r.timer == 1) {
                const double top = r.x < player_x - 4 ? 6.0 : 2.0;
                r.speed = std::fmin(r.speed + 0.1, top);
            }
            if (r.frame % scale_interval(32) == 0 && r.sprite_frame > 3) {
                spawn_bullet(0, 256, scale_bullet_speed(5.6), r.x - 9, r.y + 19);
            }
        }
        // Frames 1 to 7, then 4 to 7 over and over; also in the frame it left.
        if (r.frame % 3 == 0) {
            ++r.sprite_frame;
            if (r.sprite_frame == 8) r.sprite_frame = 4;
        }
    }
    if (r.state == ENEMY_DESTROYED) {
        explode_small(1, r.x, r.y);
        r.state = ENEMY_FREE;
    }
}
