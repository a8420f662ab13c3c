// The wave enemies that drive on the ground: the runners (kinds 0, 4, 8),
// which dash in, stop and then keep close to the machine, and the vehicles
// (kinds 1, 2, 6), which keep their distance and shoot.
#include <cmath>
#include <cstdlib>

#include "common/angles.h"
#include "common/bullet_record.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "enemies/wave_frame.h"
#include "play/effects.h"
#include "play/enemy_moves.h"
#include "play/scaling.h"
#include "play/terrain.h"

namespace {

constexpr short PART_WHEEL = 0;
constexpr short PART_FORWARD_GUN = 1;
constexpr short PART_PLATE = 2;
constexpr short PART_ANIMATED = 3;
constexpr short PART_BARREL = 7;
constexpr short NO_PART = -1;

struct Circle {
    short radius, forward, side;
};

// What a ground kind is made of at its set-up.
struct GroundKind {
    int hp;
    Circle circles[3];
    double body_height;
    double placement;  // distance beyond the view edge
    double speed;      // set-up speed
    int wheel_variant;
    int wheel_count;
    double wheel_forward[4];
    double wheel_side;
    short front_kind;  // the part in parts_a[0], or NO_PART
    double front_forward;
    double front_side_right, front_side_left;
    bool front_turns_with_facing;  // angle 0 facing right, 512 facing left
    int front_variant;             // barrels: + facing
    double smoke_right, smoke_left, smoke_side;
    bool medium_death;
};

constexpr GroundKind RUNNER = {9, {{22, -8, 10}, {27, 5, 0}, {0, 0, 0}}, 31, 60, 4.4,
                               0, 3, {-22, -1, 20, 0}, 24,
                               PART_PLATE, -42, 14, 12, true, 0,
                               -11, 11, -34, false};
constexpr GroundKind VEHICLE = {31, {{32, 5, 5}, {19, -18, 19}, {0, 0, 0}}, 36, 40, 2.0,
                                1, 3, {-24, -1, 23, 0}, 30,
                                PART_FORWARD_GUN, -23, -5, -5, true, 0,
                                -32, 32, -43, false};
constexpr GroundKind GUN_VEHICLE = {90, {{20, 7, 0}, {23, -19, 18}, {23, 18, 18}}, 40, 60, 2.0,
                                    2, 4, {-31, -11, 10, 31}, 32,
                                    PART_BARREL, -9, -20, -20, false, 0,
                                    -33, 33, -14, true};
constexpr GroundKind FAST_RUNNER = {9, {{10, -18, 19}, {10, 0, 19}, {10, 18, 19}}, 31, 80, 4.8,
                                    3, 3, {-22, -1, 20, 0}, 24,
                                    PART_ANIMATED, -51, 16, 16, true, 0,
                                    -34, 34, 6, false};
constexpr GroundKind MISSILE_CARRIER = {90, {{22, -19, 19}, {22, 20, 4}, {22, 22, 19}}, 40, 60, 2.0,
                                        4, 4, {-31, -11, 10, 31}, 32,
                                        PART_BARREL, -6, -15, -15, false, 2,
                                        -36, 36, -25, true};
constexpr GroundKind FLEEING_RUNNER = {9, {{24, -7, 9}, {14, 16, 19}, {0, 0, 0}}, 33, 80, 2.2,
                                       4, 3, {-25, -3, 20, 0}, 26,
                                       NO_PART, 0, 0, 0, false, 0,
                                       15, -15, -20, false};

// The wheels turn from three start angles; a fourth wheel starts as the third.
constexpr short WHEEL_ANGLES[4] = {0, 64, 128, 128};

void ground_setup(EnemyRecord& r, const GroundKind& k) {
    begin_setup(r, true);  // the ground kinds keep the frame init_enemy gave them
    set_hit_points(r, k.hp);
    for (int i = 0; i < 3; ++i) set_record_hit_circle(r, i, k.circles[i].radius, k.circles[i].forward, k.circles[i].side);
    set_margins(r, 120, 480);
    r.body_height = k.body_height;
    r.speed = k.speed;
    r.sprite_frame = r.facing != 0 ? 1 : 0;
    place_beyond_view_edge(r, k.placement);
    snap_to_ground(r.y, r.x, r.body_height);
    for (int i = 0; i < k.wheel_count; ++i) {
        mount_part(r, PART_LIST_B, i, PART_WHEEL, k.wheel_forward[i], k.wheel_side, WHEEL_ANGLES[i], k.wheel_variant);
    }
    if (k.front_kind != NO_PART) {
        const bool right = r.facing != 0;
        const short angle = k.front_turns_with_facing ? (right ? 0 : 512) : 0;
        const int variant = k.front_kind == PART_BARREL ? r.facing + k.front_variant : 0;
        mount_part(r, PART_LIST_A, 0, k.front_kind, k.front_forward, right ? k.front_side_right : k.front_side_left,
                   angle, variant);
    }
}

// The end of every active frame of a ground kind: the bob and, every 32
// frames, a smoke puff (one draw).
void bob_and_smoke(int slot, const GroundKind& k) {
    EnemyRecord& r = wave_enemies[slot];
    update_enemy_bob(wave_enemies, slot, 2, 32);
    if (r.frame % 32 == 0) wave_smoke(r, k.smoke_right, k.smoke_left, k.smoke_side);
}

void ground_death(EnemyRecord& r, const GroundKind& k) {
    if (k.medium_death) {
        explode_medium(1, r.x, r.y);
    } else {
        explode_small(1, r.x, r.y);
    }
    r.state = ENEMY_FREE;
}

double distance_to_player(const EnemyRecord& r) { return std::fabs(player_x - r.x); }
bool player_on_other_level(const EnemyRecord& r) { return std::fabs(player_y - r.y) >= 64.0; }

// ---------------------------------------------------------------- distance keepers

struct Keeper {
    double near;  // N
    double top;   // A
    double limit; // B
};

// A keeper's shot, fired only while it stands on the ground.
using KeeperAttack = void (*)(EnemyRecord& r);

void vehicle_attack(EnemyRecord& r) {
    if (every(r.frame, 160, 159)) r.parts_a[0].fire_requests = 1;
}

void gun_vehicle_attack(EnemyRecord& r) {
    if (!every(r.frame, 106, 100)) return;
    const bool right = r.facing != 0;
    double mx, my;
    muzzle_point(r.angle, r.x, r.y, right ? 32 : -32, -43, mx, my);
    spawn_bullet(1, right ? 896 : 640, 5.8, mx, my);
    r.parts_a[0].fire_requests = 1;
}

void missile_carrier_attack(EnemyRecord& r) {
    if (!every(r.frame, 100, 80)) return;
    const bool right = r.facing != 0;
    double mx, my;
    muzzle_point(r.angle, r.x, r.y, right ? 18 : -18, -27, mx, my);
    spawn_projectile(2, mx, my, right ? 896 : 640);  // lost when the pool is full
    r.parts_a[0].fire_requests = 1;                  // the barrel kicks all the same
}

void keeper_update(int slot, const GroundKind& k, const Keeper& keep, KeeperAttack attack) {
    if (slot < 0 || slot >= WAVE_ENEMY_COUNT) return;
    EnemyRecord& r = wave_enemies[slot];
    if (r.state == ENEMY_CREATED) ground_setup(r, k);
    if (r.state == ENEMY_ACTIVE) {
        const int code = counted_turn_code(r, 0);
        if (code != 0 && r.vx != 0.0) r.stagger = 16;
        if (r.stagger > 0) {
            --r.stagger;
            r.push_speed = 0.0;
            brake(r.speed, 0.2);
            brake(r.vx, 0.2);
        } else {
            const double d = distance_to_player(r);
            if (r.frame > 320 || d <= keep.near) {
                back_off_to(r.speed, keep.limit);
            } else if (d < keep.near + 40) {
                brake(r.speed, 0.2);
            } else {
                approach_to(r.speed, keep.top);
            }
            turn_code_stop(r, code);
        }
        if (!enemy_in_view(r)) {
            r.state = ENEMY_FREE;
        } else {
            move_enemy_with_gravity(wave_enemies, slot, r.speed);
            if (r.airborne_frames == 0) attack(r);
        }
        // The bob and the smoke run also in the frame the record left the
        // view (the puff still draws its random rotation then).
        bob_and_smoke(slot, k);
    }
    if (r.state == ENEMY_DESTROYED) ground_death(r, k);
}

// ---------------------------------------------------------------- runners

// The close band: 48 px, widened to 96 while work_b counts down.
double close_band(EnemyRecord& r) {
    if (r.work_b > 0) {
        --r.work_b;
        return 96.0;
    }
    return 48.0;
}

// The band rule shared by the runners: too close backs off and widens the
// band, just outside it brakes, farther approaches.
void band_rule(EnemyRecord& r, double band, double approach, double retreat) {
    const double d = distance_to_player(r);
    if (d <= band) {
        back_off_to(r.speed, retreat);
        r.work_b = 40;
    } else if (d < band + 10) {
        brake(r.speed, 0.2);
    } else {
        approach_to(r.speed, approach);
    }
}

// The end of a runner's frame: move, bob, smoke, and free once out of view.
void runner_finish(int slot, const GroundKind& k) {
    EnemyRecord& r = wave_enemies[slot];
    move_enemy_with_gravity(wave_enemies, slot, r.speed);
    bob_and_smoke(slot, k);
    if (!enemy_in_view(r)) r.state = ENEMY_FREE;
}

// Kinds 0 and 4: drive in, brake to a stand, then charge a machine on another
// level or keep close to it.
void dasher_update(int slot, const GroundKind& k, double approach, double retreat) {
    if (slot < 0 || slot >= WAVE_ENEMY_COUNT) return;
    EnemyRecord& r = wave_enemies[slot];
    if (r.state == ENEMY_CREATED) {
        ground_setup(r, k);
        r.timer = static_cast<short>((12 - difficulty) * 4);
    }
    if (r.state == ENEMY_ACTIVE) {
        const int code = counted_turn_code(r, 0);
        if (code != 0) r.stagger = 64;
        const double band = close_band(r);
        const int stand = 37 - 3 * difficulty;
        if (r.stagger > 0) {
            --r.stagger;
            r.work_a = 0;
            r.push_speed = 0.0;
            if (r.speed > -1.0) r.speed -= 0.2;
        } else {
            if (r.timer > stand) {
                --r.timer;  // entry: keeps its set-up speed
            } else if (r.timer > 0) {
                // Brakes to a stand, then stands until the timer has run out.
                if (r.speed > 0.0) {
                    r.speed -= 0.2;
                } else {
                    r.speed = 0.0;
                    --r.timer;
                }
            } else if (player_on_other_level(r) || r.work_a == 1) {
                approach_to(r.speed, approach);  // charges until a turn code pauses it
                r.work_a = 1;
            } else if (r.frame > 320) {
                back_off_to(r.speed, retreat);
            } else {
                band_rule(r, band, approach, retreat);
            }
            turn_code_stop(r, code);
        }
        runner_finish(slot, k);
    }
    if (r.state == ENEMY_DESTROYED) ground_death(r, k);
}

}  // namespace

void runner_update(int slot) { dasher_update(slot, RUNNER, scale_bullet_speed(2.4), 3.0); }

void fast_runner_update(int slot) { dasher_update(slot, FAST_RUNNER, scale_bullet_speed(2.8), 3.4); }

void vehicle_update(int slot) { keeper_update(slot, VEHICLE, {240, 2.0, 2.4}, vehicle_attack); }

void gun_vehicle_update(int slot) { keeper_update(slot, GUN_VEHICLE, {280, 1.6, 2.0}, gun_vehicle_attack); }

void missile_carrier_update(int slot) {
    keeper_update(slot, MISSILE_CARRIER, {280, 1.6, 2.0}, missile_carrier_attack);
}

// Kind 8: keeps close like the runners, but once the machine has passed it
// (or stands on another level) it drives away forward.
void fleeing_runner_update(int slot) {
    if (slot < 0 || slot >= WAVE_ENEMY_COUNT) return;
    EnemyRecord& r = wave_enemies[slot];
    const GroundKind& k = FLEEING_RUNNER;
    if (r.state == ENEMY_CREATED) ground_setup(r, k);
    if (r.state == ENEMY_ACTIVE) {
        const int code = counted_turn_code(r, 0);
        if (code != 0) r.stagger = 64;
        const double band = close_band(r);
        if (r.stagger > 0) {
            --r.stagger;
            r.push_speed = 0.0;
            if (r.speed > -1.0) r.speed -= 0.2;
        } else {
            const bool passed = r.facing != 0 ? player_x < r.x : player_x > r.x;
            if (player_on_other_level(r) || passed) {
                approach_to(r.speed, scale_bullet_speed(1.8));
            } else if (r.frame > 320) {
                back_off_to(r.speed, 2.2);
            } else {
                band_rule(r, band, scale_bullet_speed(2.6), 2.2);
            }
            turn_code_stop(r, code);
        }
        runner_finish(slot, k);
    }
    if (r.state == ENEMY_DESTROYED) ground_death(r, k);
}
