// The airship of the last stage: a slow bomber that hangs where it was
// placed until three fortress events have happened, then flies in, stops
// over the machine for a while dropping bombs and firing its two turrets,
// and leaves. Shot down it sinks burning and drops three items.
#include <cmath>

#include "common/angles.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/stage6_handlers.h"
#include "enemies/stage6_util.h"
#include "play/effects.h"
#include "play/scaling.h"
#include "play/stage_start.h"

using stage6::placed_at;

namespace {

constexpr int AIRSHIP_HP = 400;
constexpr int WAKE_EVENTS = 3;
constexpr int SINK_FRAMES = 160;

void setup(EnemyRecord& r) {
    begin_setup(r);
    r.speed = -2.0;
    set_hit_points(r, AIRSHIP_HP);
    r.phase = static_cast<short>(reduce_angle(vector_angle(player_x - r.x, player_y - 240 - r.y)));
    r.aim_angle = aim_at_player(r.x, r.y);
    set_record_hit_circle(r, 0, 61, -181, 5);
    set_record_hit_circle(r, 1, 61, 173, 1);
    set_box(r, 133, 66, -14, 13);
    r.facing = 0;
    r.contact_push = 2768;
    set_margins(r, 320, 480);
    r.body_height = 0;
    mount_part(r, PART_LIST_A, 0, 29, -106, 85, 256, 0);  // turrets
    mount_part(r, PART_LIST_A, 1, 29, 81, 85, 256, 0);
    mount_part(r, PART_LIST_B, 0, 30, -126, -17, 0, 0);  // propellers
    mount_part(r, PART_LIST_B, 1, 30, 98, -17, 0, 0);
    mount_part(r, PART_LIST_B, 2, 31, -75, -8, 0, 0);  // nozzles
    mount_part(r, PART_LIST_B, 3, 31, 75, -8, 0, 0);
    r.anchor_x = r.y;  // the line it bobs about
    r.anchor_y = 6;
}

// True once it has flown off behind the machine, well outside the view.
bool gone_behind(const EnemyRecord& r) {
    const double sx = r.x + camera_x;
    const double sy = r.y + camera_y;
    const bool outside = sx < -320 || sx > 960 || sy < -r.margin_y || sy > VIEW_HEIGHT + r.margin_y;
    return outside && player_x > r.x;
}

void fly(EnemyRecord& r) {
    r.margin_x = 360;
    if (gone_behind(r)) {
        r.state = ENEMY_FREE;
        return;
    }
    r.vx = r.speed;
    r.vy = 0.0;
    r.x += r.speed + 0.5 * (r.push_speed > 0.0 ? cos_at(r.push_angle) * r.push_speed : 0.0);
    r.y = r.anchor_x + r.anchor_y * sin_at(r.phase);
    r.phase = static_cast<short>(reduce_angle(r.phase + 2));

    // Approach, stop, leave: a phase that ends hands over within the frame.
    if (r.timer == 0 && std::fabs(r.x - player_x) < 400) r.timer = 1;
    if (r.timer == 1) {
        r.speed += 0.05;
        if (r.speed > 0.0) r.speed = 0.0;
        ++r.work_a;
        if (r.work_a > 80) r.timer = 2;
    }
    if (r.timer == 2) {
        r.speed -= 0.05;
        if (r.speed < -1.0) r.speed = -1.0;
    }

    if (r.timer >= 1) {
        if (r.frame % scale_interval(450) < scale_interval(330) && every(r.frame, 45, 22))
            spawn_projectile(0, r.x - 10, r.y + 78, 0);  // a bomb, when a slot is free
        if (r.frame % scale_interval(800) < scale_interval(600)) {
            const short volley = static_cast<short>(difficulty >= 2 ? 7 : 4);
            const int m = r.frame % scale_interval(90);
            if (m == scale_interval(0)) r.parts_a[0].fire_requests = volley;
            if (m == scale_interval(45)) r.parts_a[1].fire_requests = volley;
        }
    }
}

void shot_down(EnemyRecord& r) {
    r.frame = 0;
    r.state = ENEMY_DYING;
    request_shake(64);
    if (r.parts_b[2].fire_requests == 0) {
        r.parts_b[2].fire_requests = 1;
        r.parts_b[3].fire_requests = 1;
        r.parts_b[2].sprite_frame = 0;
        r.parts_b[3].sprite_frame = 1;
        for (int i = 2; i <= 3; ++i) spawn_effect(0, 0, r.parts_b[i].x, r.parts_b[i].y, 0, 0.0);
    }
}

// A point of the hull at random (two draws: along, then across).
void random_hull_point(const EnemyRecord& r, double& px, double& py) {
    const int u = game_rand() % 501 - 250;
    const int v = game_rand() % 201 - 100;
    px = polar_offset_x(r.angle, r.x, u, v);
    py = polar_offset_y(r.angle, r.y, u, v);
}

void sink(EnemyRecord& r) {
    if (r.frame < SINK_FRAMES) {
        r.y += 1;
        double px, py;
        if (r.frame % 8 == 0) {
            random_hull_point(r, px, py);
            explode_medium(1, px, py);
        }
        if (r.frame % 16 == 4) {
            random_hull_point(r, px, py);
            explode_small(1, px, py);
        }
        if (r.frame % 4 == 0) r.angle = static_cast<short>(reduce_angle(r.angle - 1));  // the nose dips
    } else if (r.frame == SINK_FRAMES) {
        for (int f = -280; f <= 280; f += 140)
            explode_large(0, polar_offset_x(r.angle, r.x, f, 0), polar_offset_y(r.angle, r.y, f, 0));
        r.state = ENEMY_FREE;
        spawn_item(0, polar_offset_x(r.angle, r.x, -150, 0), polar_offset_y(r.angle, r.y, -150, 0));
        spawn_item(1, polar_offset_x(r.angle, r.x, 0, 0), polar_offset_y(r.angle, r.y, 0, 0));
        spawn_item(0, polar_offset_x(r.angle, r.x, 150, 0), polar_offset_y(r.angle, r.y, 150, 0));
        flash_level = 255;  // a white flash
    }
}

}  // namespace

void stage6_airship_update(int slot) {
    EnemyRecord* rp = placed_at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    if (r.state == ENEMY_CREATED) setup(r);
    if (r.state == ENEMY_ACTIVE && stage_event_count >= WAKE_EVENTS) {
        r.collision_mode = 3;
        if (r.seen == 1 || enemy_in_view(r)) fly(r);
    }
    if (r.state == ENEMY_DESTROYED) shot_down(r);
    if (r.state == ENEMY_DYING) sink(r);
}
