// The projectiles that fall or roll: the swaying bomb (also the drop-in bomb),
// the rolling bomb and the aircraft's dropped bomb.
#include <cmath>

#include "common/angles.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/generic_kinds.h"
#include "enemies/projectiles_common.h"
#include "play/terrain.h"

using namespace projectile;

void bomb_update(int slot) {
    EnemyRecord* rp = at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    if (r.state == ENEMY_CREATED) {
        // A drop-in bomb (timer 1 from its creator) starts open, swaying at
        // full width. One draw: the sway direction.
        const bool starts_open = r.timer == 1;
        set_up(r, 9, 13, 18);
        set_margins(r, 120, 480);
        r.speed = 1.2;
        // work_a is the phase step per frame; its sign picks the sway direction.
        r.work_a = game_rand() % 2 == 0 ? -8 : 8;
        r.anchor_x = r.x;
        if (starts_open) {
            r.timer = 1;
            r.sprite_frame = 8;
            r.work_b = 30;
        }
    }
    if (r.state == ENEMY_ACTIVE) {
        if (left_view(r)) return;
        if (r.timer == 0) {
            // Free fall, through terrain; it opens from frame 16.
            r.speed += GRAVITY;
            r.y += r.speed;
            // The && keeps sprite_frame still before frame 16; from then on it climbs one a frame,
            // and once past 7 the bomb switches to swaying.
            if (r.frame >= 16 && ++r.sprite_frame > 7) r.timer = 1;
        } else {
            const double old_x = r.x, old_y = r.y;
            // Speed left over from the fall drops by 2 a frame down to the 1.2 floor, for instance
            // 4.7, 2.7, then 1.2.
            if (r.speed > 1.2) {
                r.speed -= 2;
                if (r.speed < 1.2) r.speed = 1.2;
            }
            r.vy = r.speed;
            r.phase = static_cast<short>(reduce_angle(r.phase + r.work_a));
            r.x = r.anchor_x + r.work_b * cos_at(r.phase);
            r.y += r.speed;
            if (!flight_ended(r, old_x, old_y)) {
                // Open sprites cycle 8 to 11 on every third frame and any other sprite restarts at
                // 8; the sway widens by 1 every 8 frames up to 30.
                if (r.frame % 3 == 0) r.sprite_frame = r.sprite_frame >= 8 && r.sprite_frame < 11 ? r.sprite_frame + 1 : 8;
                if (r.frame % 8 == 0 && r.work_b < 30) ++r.work_b;
            }
        }
    }
    if (r.state == ENEMY_DESTROYED) burst(r);
}

void rolling_bomb_update(int slot) {
    EnemyRecord* rp = at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    if (r.state == ENEMY_CREATED) {
        // It keeps the frame count it was created with.
        set_up(r, 3, 15, 0, true);
        r.speed = 2;
        r.body_height = 14;
        r.facing = r.angle == 0 ? 1 : 0;  // angle 0 rolls to the right
        request_sound(16);
    }
    if (r.state == ENEMY_ACTIVE) {
        // Positive ground_tilt from the previous move adds 0.02 a frame; it is cleared before
        // move_body_on_map is handed it again.
        if (r.ground_tilt > 0) r.speed += 0.02;
        r.vx = r.facing == 0 ? -r.speed : r.speed;
        const double old_x = r.x, old_y = r.y;
        double x = r.x + r.vx, y = r.y + r.vy;
        if (r.push_speed > 0.0) {
            x += r.push_speed * cos_at(r.push_angle);
            y += r.push_speed * sin_at(r.push_angle);
        }
        r.ground_tilt = 0;
        r.vy += GRAVITY;
        const short c = move_body_on_map(x, y, static_cast<short>(r.airborne_frames), r.vx, r.ground_vx, r.ground_tilt,
                                         14, 14, old_x, old_y);
        r.x = x;
        r.y = y;
        // Codes 30 to 39 count as landing and reset the airborne count; codes 40 to 49 only stop
        // vertical speed while the count keeps climbing.
        if (c >= 30 && c <= 39) {
            r.vy = 0;
            r.airborne_frames = 0;
        } else {
            if (c >= 40 && c <= 49) r.vy = 0;
            ++r.airborne_frames;
        }
        if (r.ground_vx != 0.0) {
            // The roll angle turns with ground speed: ground_vx 0.5 gives trunc(15 / 13) = 1, so 2
            // units a frame.
            const int turn = 1 + static_cast<int>(std::trunc(std::fabs(r.ground_vx) * 30 / 13));
            r.angle = static_cast<short>(reduce_angle(r.ground_vx > 0.0 ? r.angle + turn : r.angle - turn));
        }
        step_sprite(r, 4, 7);
        // After frame 60, moving under 0.1 in x counts as stuck; left_view runs only when the
        // flight has not already ended.
        if (r.frame > 60 && std::fabs(r.x - old_x) < 0.1) {
            r.state = ENEMY_DESTROYED;  // stuck against something
        } else if (!flight_ended(r, old_x, old_y)) {
            left_view(r);
        }
    }
    if (r.state == ENEMY_DESTROYED) burst(r, true);
}

void dropped_bomb_update(int slot) {
    EnemyRecord* rp = at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    if (r.state == ENEMY_CREATED) {
        set_up(r, 3, 12);
        r.angle = 0;
        r.speed = 1.2;
        request_sound(20, 8);
    }
    if (r.state == ENEMY_ACTIVE) {
        const double old_y = r.y;
        // The position uses vy from before gravity is added, and the segment test runs straight
        // down from the old y.
        r.y += r.vy;
        r.vy += LIGHT_GRAVITY;
        flight_ended(r, r.x, old_y);
    }
    if (r.state == ENEMY_DESTROYED) burst(r);
}
