// The stage-2 large hovering enemy: it hunts the machine at a cruising
// height, drops bombs in the first half of its cycle and fires three turrets
// in the second, flies away when the boss engages, and when shot down sinks
// tipping for 160 frames before it bursts and leaves its items.
#include <cmath>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/stage2_kinds_internal.h"
#include "play/effects.h"
#include "play/scaling.h"

namespace {

// Projectile kind dropped three at a time by attack().
constexpr short PROJECTILE_BOMB = 0;
// The height the hunt steers toward, directly above or below the player's x.
constexpr double CRUISE_Y = 228.0;
constexpr int DEATH_FRAMES = 160;

// Turrets fill PART_LIST_A 0–2, spinners fill PART_LIST_B 0–2, and the flames fill PART_LIST_B
// 3–5, which the destruction code lights by those indices.
void set_up(EnemyRecord& r) {
    begin_setup(r);
    set_hit_points(r, 2800);
    set_record_hit_circle(r, 0, 90, -260, 19);
    set_record_hit_circle(r, 1, 90, 270, 17);
    set_box(r, 147, 107, 19, 22);
    set_margins(r, 480, 288);
    r.on_screen_only = 1;
    r.body_height = 39;
    r.x -= 164;
    r.y -= 164;
    r.contact_push = 2768;
    r.facing = 0;
    const double forward[3] = {-134, -5, 121};
    for (int i = 0; i < 3; ++i) mount_part(r, PART_LIST_A, i, 20, forward[i], 130, 256, 0);  // turrets
    const double spin_forward[3] = {-143, -8, 128};
    for (int i = 0; i < 3; ++i) mount_part(r, PART_LIST_B, i, 21, spin_forward[i], -8, 0, 0);  // spinners
    const double nozzle_forward[3] = {-158, -8, 143};
    for (int i = 0; i < 3; ++i) mount_part(r, PART_LIST_B, 3 + i, 28, nozzle_forward[i], 19, 0, 0);  // flames
}

void attack(EnemyRecord& r) {
    // A 1600-frame cycle. Frames 0–799 drop bombs, 800–899 are quiet, and 900–1599 fire the
    // turrets.
    const int c = r.frame % 1600;
    if (c < 800) {
        const short phases[3] = {0, 37, 74};
        const double drop_x[3] = {-74, 57, 192};
        for (int i = 0; i < 3; ++i) {
            // Each drop point fires once every 111 frames, at phases 0, 37 and 74, so the three
            // bombs follow one another.
            if (every(r.frame, 111, phases[i])) spawn_projectile(PROJECTILE_BOMB, r.x + drop_x[i], r.y + 136, 0);
        }
    } else if (c > 899) {
        const short phases[3] = {0, 45, 90};
        for (int i = 0; i < 3; ++i) {
            // Each turret gets its salvo once every 180 frames, at phases 0, 45 and 90: 7 shots at
            // difficulty 2 or more, else 4.
            if (every(r.frame, 180, phases[i])) r.parts_a[i].fire_requests = static_cast<short>(difficulty >= 2 ? 7 : 4);
        }
    }
}

void fly(EnemyRecord& r, int slot) {
    r.vx = cos_at(r.phase) * r.speed;
    r.vy = sin_at(r.phase) * r.speed;
    // While hunting or braking, the vertical motion is cut to a tenth; only when leaving does it
    // climb at full speed.
    if (r.timer < 2) r.vy /= 10.0;
    r.x += r.vx;
    r.y += r.vy;
    if (r.push_speed > 0.0) {
        r.x += 0.5 * r.push_speed * cos_at(r.push_angle);
        r.y += 0.5 * r.push_speed * sin_at(r.push_angle);
    }
    // Hunt, brake, leave: a step that ends hands over within the frame, so
    // the step that begins acts at once.
    if (r.timer == 0) {
        const int heading = reduce_angle(vector_angle(player_x - r.x, CRUISE_Y - r.y));
        r.phase = turn_toward(r.phase, heading, 4);
        // Speed grows 0.005 per frame while more than 20 away horizontally, so from rest it takes
        // 600 frames to reach the cap of 3.
        if (std::fabs(r.x - player_x) > 20.0) {
            r.speed = std::min(r.speed + 0.005, 3.0);
        } else {
            r.speed = std::max(r.speed - 0.005, 0.0);
        }
        if (boss_engaged == 1) r.timer = 1;
    }
    if (r.timer == 1) {
        // Braking at 0.05 per frame stops it from top speed 3 in 60 frames, and then heading 896
        // is set for the leaving step.
        r.speed -= 0.05;
        if (r.speed <= 0.0) {
            r.speed = 0.0;
            r.phase = 896;
            r.timer = 2;
        }
    }
    if (r.timer == 2) {
        r.speed = std::min(r.speed + 0.05, 2.0);
        if (r.y < -150.0) {
            // Return at once, so that nothing further touches the freed slot this frame.
            free_enemy(placed_enemies, slot);
            return;
        }
    }
    if (r.timer == 0) attack(r);  // still hunting after this frame's hunt
}

void random_burst(EnemyRecord& r, bool medium) {
    const int r1 = game_rand();
    const int r2 = game_rand();
    double px, py;
    // The burst lands up to ±250 along and ±100 across the body, turned by its current angle
    // through muzzle_point.
    muzzle_point(r.angle, r.x, r.y, r1 % 501 - 250, r2 % 201 - 100, px, py);
    if (medium) explode_medium(1, px, py);
    else explode_small(1, px, py);
}

void die(EnemyRecord& r, int slot) {
    // Over 160 frames it sinks 160 and tilts by 1 every 4 frames, 40 in all.
    if (r.frame < DEATH_FRAMES) {
        if (r.frame % 8 == 0) random_burst(r, true);
        if (r.frame % 16 == 4) random_burst(r, false);
        r.y += 1.0;
        if (r.frame % 4 == 0) r.angle = static_cast<short>(reduce_angle(r.angle - 1));
        return;
    }
    // Frames after 160 do nothing. On frame 160, five large blasts go off along the body at -280,
    // -140, 0, 140 and 280.
    if (r.frame != DEATH_FRAMES) return;
    double px, py;
    for (int k = -280; k <= 280; k += 140) {
        muzzle_point(r.angle, r.x, r.y, k, 0, px, py);
        explode_large(0, px, py);
    }
    free_enemy(placed_enemies, slot);
    // Items 0, 4 and 0 are placed at -210, 0 and 210 along the tilted body.
    const short drops[3] = {0, 4, 0};
    const double at[3] = {-210, 0, 210};
    for (int i = 0; i < 3; ++i) {
        muzzle_point(r.angle, r.x, r.y, at[i], 0, px, py);
        spawn_item(drops[i], px, py);
    }
    flash_level = 255;
}

}  // namespace

void stage2_big_enemy_update(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) set_up(r);
    // Flies, and so attacks, only once seen.
    if (r.state == ENEMY_ACTIVE && r.seen == 1) fly(r, slot);
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.state = ENEMY_DYING;
        request_shake(64);
        // The flames are lit only if the first flame is not already lit. Each flame gets sprite
        // frame 0, 1 or 2 and an effect at its spot.
        if (r.parts_b[3].fire_requests == 0) {
            for (int i = 0; i < 3; ++i) {
                EnemyPart& flame = r.parts_b[3 + i];
                flame.fire_requests = 1;
                flame.sprite_frame = i;
                spawn_effect(0, 0, flame.x, flame.y, 0, 0.0);
            }
        }
    }
    if (r.state == ENEMY_DYING) die(r, slot);
}
