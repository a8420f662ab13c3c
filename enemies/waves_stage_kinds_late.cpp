// The wave kinds of the last stages: the stage-5 carrier (kind 10) and
// runner (kind 11), and the stage-6 burrower (kind 10) that the core's drone
// hatch throws out.
#include <cmath>

#include "common/angles.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/wave_frame.h"
#include "play/effects.h"
#include "play/enemy_moves.h"
#include "play/scaling.h"
#include "play/terrain.h"

namespace {

constexpr short PART_STAGE5_WHEEL = 37;
constexpr double CARRIER_WHEEL_FORWARD[9] = {-116, -97, -78, -19, 0, 19, 78, 97, 116};

// The burrower's ground line and the depth it digs to.
constexpr double DUST_Y = 560.0;
constexpr double DIG_DEPTH = 600.0;
constexpr double BURIED_Y = 640.0;

constexpr int SE_THROWN = 17;
constexpr int SE_DIG_IN = 40;
constexpr int SE_DIG_UP = 41;

enum BurrowerPhase { THROWN = 0, DIGGING = 1, BURIED = 2, ERUPTING = 3 };

bool slot_ok(int slot) { return slot >= 0 && slot < WAVE_ENEMY_COUNT; }

// Two puffs of dust on the ground line either side of the burrower, each
// with a random flip: two draws.
void dust_pair(const EnemyRecord& r) {
    spawn_effect(21, static_cast<short>((game_rand() % 2) * 512), r.x - 12, DUST_Y, 0, 0.0);
    spawn_effect(21, static_cast<short>((game_rand() % 2) * 512), r.x + 12, DUST_Y, 0, 0.0);
}

void carrier_volley(EnemyRecord& r) {
    if (r.work_b <= 0 || r.speed != 0.0) return;
    ++r.work_b;
    const int d = scale_interval(4);
    if (r.work_b % d == 0 && r.work_b <= 4 * d) {
        const double o = r.work_a == 1 ? 76 : 50;
        spawn_bullet(0, 768, 2.4, r.x - o, r.y - 18);
        spawn_bullet(0, 768, 2.4, r.x + o, r.y - 18);
    }
    if (r.work_b >= 8 * d) r.work_b = 0;  // drives on
}

}  // namespace

// A long carrier on nine wheels: it drives up to the machine, brakes to a
// halt and fires four volleys of two shots straight up, then drives on.
void stage5_carrier_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = wave_enemies[slot];
    if (r.state == ENEMY_CREATED) {
        begin_setup(r, true);
        set_hit_points(r, 45);
        r.speed = 3.2;
        set_box(r, 124, 14, 0, 0);
        set_margins(r, 200, 480);
        r.body_height = 33;
        place_beyond_view_edge(r, 160);
        snap_to_ground(r.y, r.x, r.body_height);
        for (int i = 0; i < 9; ++i) {
            mount_part(r, PART_LIST_B, i, PART_STAGE5_WHEEL, CARRIER_WHEEL_FORWARD[i], 26,
                       static_cast<short>((i % 3) * 64), 0);
        }
    }
    if (r.state == ENEMY_ACTIVE) {
        r.sprite_frame = r.facing != 0 ? 1 : 0;
        r.timer = r.frame % 1200 > 800 ? 1 : 0;  // the wide band
        const int code = counted_turn_code(r, 1);
        if (code != 0 && r.vx != 0.0) r.stagger = 16;
        if (r.stagger > 0) {
            --r.stagger;
            r.push_speed = 0.0;
            brake(r.speed, 0.2);
            brake(r.vx, 0.2);
        } else {
            if (r.work_b != 0) {
                brake(r.speed, 0.1);  // stopping to fire
            } else {
                const double d = std::fabs(player_x - r.x);
                const bool in_band = r.timer == 1 ? d >= 80 && d <= 160 : d <= 80;
                const bool ahead = r.facing != 0 ? player_x > r.x : player_x <= r.x;
                if (in_band) {
                    r.work_b = 1;
                    r.work_a = r.work_a == 0 ? 1 : 0;
                } else if (ahead) {
                    if (r.speed <= 3.2) r.speed += 0.2;
                } else if (r.speed >= -3.2) {
                    r.speed -= 0.2;  // backs toward a machine behind it
                }
            }
            turn_code_stop(r, code);
        }
        if (!enemy_in_view(r)) {
            r.state = ENEMY_FREE;
        } else {
            move_enemy_with_gravity(wave_enemies, slot, r.speed);
            update_enemy_bob(wave_enemies, slot, 2, 32);
            const int f = r.frame % 48;
            if (f == 0) wave_smoke(r, 18, -18, -32);
            if (f == 16) wave_smoke(r, 0, 0, -32);
            if (f == 32) wave_smoke(r, -18, 18, -32);
            carrier_volley(r);
        }
    }
    if (r.state == ENEMY_DESTROYED) {
        explode_medium(1, r.x - 80, r.y);
        explode_small(1, r.x - 40, r.y);
        explode_medium(0, r.x, r.y);
        explode_small(0, r.x + 40, r.y);
        explode_medium(0, r.x + 80, r.y);
        r.state = ENEMY_FREE;
    }
}

// Thrown out by the drone hatch, it falls onto the ground, digs in, moves
// under the machine and erupts upward beneath it. Random draws: two per dust
// pair; after frame 150 of its buried phase one per frame, two on every
// fourth frame.
void stage6_burrower_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = wave_enemies[slot];
    if (r.state == ENEMY_CREATED) {
        // The creator set x, y and the throw angle.
        const short angle = r.angle;
        begin_setup(r);
        r.angle = angle;
        r.contact_damage = 25;
        r.contact_hurts = 1;
        set_hit_points(r, 2500);
        set_record_hit_circle(r, 0, 24, 0, 0);
        set_record_hit_circle(r, 1, 12, 34, 0);
        set_margins(r, 480, 480);
        r.sprite_frame = 2;
        r.body_height = 0.0;
        r.speed = 6;
        r.vx = 6 * cos_at(r.angle);
        r.vy = 6 * sin_at(r.angle);
        request_sound(SE_THROWN);
    }
    if (r.state == ENEMY_ACTIVE) {
        switch (r.work_a) {
            case THROWN: {
                const double old_x = r.x;
                const double old_y = r.y;
                r.x += r.vx;
                r.y += r.vy;
                r.vy += 0.15f;
                r.angle = turn_toward(r.angle, vector_angle(r.vx, r.vy), 16);
                if (segment_map_hit(r.x, r.y, old_x, old_y) >= 0) {
                    spawn_effect(11, 0, r.x, r.y, 0, 0.0);
                    r.work_a = DIGGING;
                    request_sound(SE_DIG_IN);
                    r.frame = 0;
                }
                if (r.frame % 3 == 0 && ++r.sprite_frame > 3) r.sprite_frame = 0;
                break;
            }
            case DIGGING:
                if (r.frame % 9 == 0) dust_pair(r);
                r.y += 1;
                if (r.y > DIG_DEPTH) {
                    r.work_a = BURIED;
                    r.collision_mode = 0;  // neither hit nor hurts while buried
                    r.y = BURIED_Y;
                }
                break;
            case BURIED:
                if (r.frame == 120) r.x = player_x;
                if (r.frame > 120 && r.frame % 9 == 0) dust_pair(r);
                if (r.frame == 150) request_sound(SE_DIG_UP);
                if (r.frame > 150) {
                    // The ground cracks above it.
                    const short a = static_cast<short>(704 + game_rand() % 128);
                    if (r.frame % 4 == 0) spawn_effect(28, a, r.x, DUST_Y, a, 2 + game_rand() % 4);
                }
                if (r.frame > 200) {
                    r.collision_mode = 3;
                    r.work_a = ERUPTING;
                    r.vy = -4;
                    r.angle = 768;
                }
                break;
            case ERUPTING:
                // Rises ever faster, with no view or terrain test, until shot
                // or until the boss falls.
                r.y += r.vy;
                r.vy -= 0.01;
                if (r.frame % 3 == 0 && ++r.sprite_frame > 7) r.sprite_frame = 4;
                break;
            default: break;
        }
    }
    if (r.state == ENEMY_DESTROYED) {
        explode_medium(0, r.x, r.y);
        r.state = ENEMY_FREE;
    }
}

// A small stage-5 runner that only walks off to the left; it never collides.
void stage5_runner_update(int slot) {
    if (current_stage != 5 || !slot_ok(slot)) return;
    EnemyRecord& r = wave_enemies[slot];
    if (r.state == ENEMY_CREATED) {
        begin_setup(r);
        set_hit_points(r, 9);
        r.speed = 1.6;
        r.phase = static_cast<short>(704 - game_rand() % 64);  // one draw
        r.collision_mode = 0;
        set_margins(r, 480, 40);
        r.body_height = 0.0;
    }
    if (r.state == ENEMY_ACTIVE) {
        r.x -= r.speed;  // leftward whatever its facing
        if (r.frame % 4 == 0 && ++r.sprite_frame > 5) r.sprite_frame = 0;
        if (r.x < -16) r.state = ENEMY_FREE;
    }
    if (r.state == ENEMY_DESTROYED) {
        // Only the boss's fall destroys it (shots pass through): it bursts
        // like the other small kinds.
        explode_small(1, r.x, r.y);
        r.state = ENEMY_FREE;
    }
}
