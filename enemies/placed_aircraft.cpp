// The transport aircraft: it flies in from the right, bobbing; in stage 1 it
// is a bomber that drops three bombs per period, elsewhere a gunship that
// halts to fire fans and flies on. It ignores the boss fight and is removed
// only when left behind off screen (or when the boss falls).
#include <cstdlib>

#include "common/angles.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/generic_kinds.h"
#include "play/effects.h"
#include "play/scaling.h"

namespace {

constexpr int SINK_FRAMES = 80;

bool is_bomber() { return current_stage == 1; }

void set_up(EnemyRecord& r) {
    begin_setup(r);
    set_hit_points(r, 250);
    set_record_hit_circle(r, 0, 62, -82, 8);
    set_record_hit_circle(r, 1, 59, 13, 13);
    set_record_hit_circle(r, 2, 46, 95, 17);
    set_margins(r, 180, 480);
    r.body_height = 0;
    r.speed = -2;
    r.phase = static_cast<short>(reduce_angle(vector_angle(player_x - r.x, player_y - 240 - r.y)));
    r.aim_angle = aim_at_player(r.x, r.y);
    r.anchor_x = r.y;  // base height
    r.anchor_y = 6;    // bob amplitude
    if (is_bomber()) {
        mount_part(r, PART_LIST_A, 0, PART_PASSIVE, -75, 71, 0, 2);  // the bomb bay
    } else {
        mount_part(r, PART_LIST_B, 0, PART_FAN_GUN, -76, 80, 0, 0);
    }
}

bool left_behind(const EnemyRecord& r) {
    const double sx = r.x + camera_x;
    const double sy = r.y + camera_y;
    const bool off = sx < -320 || sx > 960 || sy < -r.margin_y || sy > VIEW_HEIGHT + r.margin_y;
    return off && player_x > r.x;
}

void fly(EnemyRecord& r) {
    r.vx = r.speed;
    r.vy = 0;
    const double push = r.push_speed > 0.0 ? 0.5 * r.push_speed * cos_at(r.push_angle) : 0.0;
    r.x += r.speed + push;
    r.y = r.anchor_x + r.anchor_y * sin_at(r.phase);
    r.phase = static_cast<short>(reduce_angle(r.phase + 2));  // 6 px over 512 frames
}

void bomb_run(EnemyRecord& r) {
    if (r.timer == 0 && std::abs(r.x - player_x) < 400) r.timer = 1;
    if (r.timer != 1) return;
    r.speed += 0.05;
    if (r.speed >= -1.0) r.speed = -1.0;
    const int w16 = scale_interval_wide(16);
    const int w32 = scale_interval_wide(32);
    const int due = r.frame % scale_interval_wide(72);
    EnemyPart& bay = r.parts_a[0];
    if (due == 0 || due == w16 || due == w32) bay.sprite_frame = 0;
    if (due == 4 || due == w16 + 4 || due == w32 + 4) {
        bay.sprite_frame = 2;
        spawn_projectile(PROJECTILE_DROPPED_BOMB, r.x - 75, r.y + 80, 512);  // none when the pool is full
    }
}

void gun_run(EnemyRecord& r) {
    if (r.timer == 0 && std::abs(r.x - player_x) < 400) r.timer = 1;
    if (r.timer == 1) {
        r.speed += 0.05;
        if (r.speed > 0.0) r.speed = 0.0;  // it comes to a halt
        if (++r.work_a > 80) r.timer = 2;  // flies on from this frame
    }
    if (r.timer == 2) {
        r.speed -= 0.05;
        if (r.speed < -1.0) r.speed = -1.0;  // and flies on
    }
    if ((r.timer == 1 || r.timer == 2) && r.frame % scale_interval(72) == 0) r.parts_b[0].fire_requests = 3;
}

double along_x(const EnemyRecord& r, double forward, double side) { return polar_offset_x(r.angle, r.x, forward, side); }
double along_y(const EnemyRecord& r, double forward, double side) { return polar_offset_y(r.angle, r.y, forward, side); }

// Sinks for 80 frames with bursts at random points of its body, then three
// final bursts and an item. Draws: 2 per burst point, before the burst's own.
void sinking(EnemyRecord& r) {
    if (r.frame < SINK_FRAMES) {
        if (r.frame % 8 == 0) {
            const int r1 = game_rand();
            const int r2 = game_rand();
            const double f = r1 % 321 - 160, s = r2 % 141 - 70;
            explode_medium(1, along_x(r, f, s), along_y(r, f, s));
        }
        if (r.frame % 16 == 4) {
            const int r1 = game_rand();
            const int r2 = game_rand();
            const double f = r1 % 321 - 160, s = r2 % 141 - 70;
            explode_small(1, along_x(r, f, s), along_y(r, f, s));
        }
        r.y += 1;
        if (r.frame % 4 == 0) r.angle = static_cast<short>(reduce_angle(r.angle - 1));  // the nose drops
        return;
    }
    explode_medium(1, along_x(r, -82, 8), along_y(r, -82, 8));
    explode_large(0, along_x(r, 13, 13), along_y(r, 13, 13));
    explode_medium(1, along_x(r, 95, 17), along_y(r, 95, 17));
    r.state = ENEMY_FREE;
    spawn_item(1, r.x, r.y);
}

}  // namespace

void transport_aircraft_update(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) set_up(r);
    if (r.state == ENEMY_ACTIVE && (enemy_in_view(r) || r.seen == 1)) {
        r.margin_x = 360;
        if (left_behind(r)) {
            r.state = ENEMY_FREE;
            return;
        }
        fly(r);
        if (is_bomber()) {
            bomb_run(r);
        } else {
            gun_run(r);
        }
        if (r.frame % 32 == 0) {
            double px, py;
            muzzle_point(r.angle, r.x, r.y, r.facing == 0 ? -63 : 63, -73, px, py);
            smoke_puff(12, px, py);  // one draw
        }
        if (r.frame % 3 == 0) r.sprite_frame = (r.sprite_frame + 1) % 3;  // the propeller
    }
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.state = ENEMY_DYING;
    }
    if (r.state == ENEMY_DYING) sinking(r);
}
