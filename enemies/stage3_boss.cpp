// The stage-3 boss: a floating walker with a heavy cannon, an arm ending in a
// segment beam, a leg ending in a burst cannon and a missile launcher. It
// keeps a distance from the machine that changes with its attack phase; shot
// down, it bursts, falls out of the arena and ends the fight.
#include <cmath>

#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/stage3_kinds_internal.h"
#include "play/effects.h"
#include "play/terrain.h"
#include "shell/se_service.h"

namespace {

constexpr int SE_FALL = 45;
constexpr int EFFECT_SMOKE = 12;
// Passed through float, so each falling frame adds the float nearest 0.075 to vy, not the double
// 0.075.
constexpr double FALL_GRAVITY = static_cast<double>(0.075f);
constexpr double FALLEN_Y = 1540.0;

// One part placement for mount_part: list and index pick the slot, kind picks the handler in the
// stage-3 part row, forward and side give the offset, and angle is the starting angle.
struct Mount {
    int list;
    int index;
    short kind;
    double forward, side;
    short angle;
};
// The order matters: the arm segments at A1 to A3 and the leg segments at B0 to B3 chain entry to
// entry and read the angle of entry 4, so the segment beam and the burst cannon must stay at index
// 4.
constexpr Mount MOUNTS[] = {
    {PART_LIST_A, 0, 23, 66, 41, 128},    // heavy cannon
    {PART_LIST_A, 1, 24, -62, 31, 512},   // arm segments
    {PART_LIST_A, 2, 24, 60, 0, 448},
    {PART_LIST_A, 3, 24, 60, 0, 128},
    {PART_LIST_A, 4, 25, 60, 0, 64},      // segment beam
    {PART_LIST_A, 5, 32, -7, 63, 192},    // missile launcher
    {PART_LIST_B, 0, 26, -62, 27, 512},   // leg segments
    {PART_LIST_B, 1, 26, 45, 0, 448},
    {PART_LIST_B, 2, 26, 45, 0, 128},
    {PART_LIST_B, 3, 26, 45, 0, 128},
    {PART_LIST_B, 4, 27, 45, 0, 64},      // burst cannon
};

void set_up(EnemyRecord& r) {
    begin_setup(r);
    set_hit_points(r, 4200);
    // The gauge maximum equals the hit points, so the gauge starts full and set_boss_gauge_hp
    // later shows what is left.
    set_boss_gauge_max(0, 4200);
    set_record_hit_circle(r, 0, 75, -45, 0);
    set_record_hit_circle(r, 1, 40, 64, 16);
    set_record_hit_circle(r, 2, 30, 72, -46);
    set_margins(r, 200, 600);
    r.body_height = 0;
    r.speed = 2.0;
    r.facing = 0;
    for (const Mount& m : MOUNTS) mount_part(r, m.list, m.index, m.kind, m.forward, m.side, m.angle, 0);
}

// Attack phase and kept distance by the frame of the 1500-frame cycle.
void phase_of(int frame, int& phase, double& keep) {
    // For frame 1850, c is 350, past 300 but within 400, so the boss stays in phase 0 but backs
    // off to 240.
    const int c = frame % 1500;
    if (c <= 300) { phase = 0; keep = 120; }
    else if (c <= 400) { phase = 0; keep = 240; }
    else if (c <= 700) { phase = 1; keep = 240; }
    else if (c <= 1000) { phase = 2; keep = 210; }
    else { phase = 3; keep = 280; }
}

void fight(int slot) {
    EnemyRecord& r = placed_enemies[slot];
    boss_fight_frame();
    r.facing = 0;
    r.sprite_frame = 0;
    int phase;
    double keep;
    phase_of(r.frame, phase, keep);
    // The segment beam and the burst cannon re-aim only when this is not 0, so in phase 0 they
    // hold their angle.
    r.work_a = phase;

    short m = find_turn_code(2, r.x, r.y, r.body_height);
    // A turn code of -1 while moving toward -x, or 1 while moving toward +x, starts a 16-frame
    // stagger; the same code against the motion is dropped.
    if ((m == -1 && r.vx < 0.0) || (m == 1 && r.vx > 0.0)) r.stagger = 16;
    else if ((m == -1 && r.vx > 0.0) || (m == 1 && r.vx < 0.0)) m = 0;

    // A positive speed carries the boss toward -x.
    const double d = player_x - r.x;
    if (r.stagger >= 1) {
        --r.stagger;
        r.push_speed = 0.0;
        r.speed = brake_toward_zero(r.speed, 0.2);
    } else if (r.work_b == 1) {
        r.speed = brake_toward_zero(r.speed, 0.2);
    } else if (d <= keep) {
        if (r.speed <= 2.0) r.speed += 0.2;
    } else if (d < keep + 40) {
        r.speed = brake_toward_zero(r.speed, 0.05);
    } else if (r.speed >= -1.8) {
        r.speed -= 0.2;
    }
    if (m != 0) {
        r.push_speed = 0.0;
        if ((m == 1 && r.speed < 0.0) || (m == -1 && r.speed > 0.0)) r.speed = 0.0;
    }
    r.vx = -r.speed;
    r.x -= r.speed;
    update_enemy_bob(placed_enemies, slot, 2, 16);

    // The heavy cannon is only requested in the first 500 frames of each 700-frame span; 12 is the
    // count its handler charges from.
    if (r.frame % 700 < 500 && every(r.frame, 120, 20)) r.parts_a[0].fire_requests = 12;
    switch (phase) {
        case 0:
            if (every(r.frame, 120, 20)) r.parts_a[5].fire_requests = 1;
            break;
        case 1:
            if (every(r.frame, 170, 40)) r.parts_a[4].fire_requests = 100;
            break;
        case 2:
            if (every(r.frame, 130, 30)) r.parts_b[4].fire_requests = 1;
            break;
        default:
            if (every(r.frame, 260, 160)) r.parts_a[4].fire_requests = 100;
            if (every(r.frame, 170, 100)) r.parts_b[4].fire_requests = 1;
            break;
    }
}

void random_medium_blast(const EnemyRecord& r) {
    const int r1 = game_rand();
    const int r2 = game_rand();
    // For non-negative draws the blast lands within 117 of x either way and between y-100 and
    // y+99.
    explode_medium(1, r.x + r2 % 235 - 117, r.y + r1 % 200 - 100);
}

void die(EnemyRecord& r) {
    const int f = r.frame;
    // Frames 0 to 23 give a blast each fourth frame, six in all, before the large blast at 24.
    if (f < 24) {
        if (f % 4 == 0) random_medium_blast(r);
    } else if (f == 24) {
        explode_large(1, r.x - 40, r.y);
        request_se(SE_FALL, 4);
        r.sprite_frame = 1;
    } else if (f <= 9998) {
        r.y += r.vy;
        r.vy += FALL_GRAVITY;
        if (f % 4 == 0) random_medium_blast(r);
        if (r.y >= FALLEN_Y) r.frame = 9998;  // the next frame is the last
    } else if (f == 9999) {
        explode_boss(r.x - 40, r.y);
        explode_medium(1, r.x - 92, r.y + 50);
        explode_medium(1, r.x + 100, r.y + 50);
        // Past 9999 no branch matches, so the final burst and end_boss_fight happen once.
        r.frame = 10000;
        end_boss_fight();
    }
}

}  // namespace

void stage3_boss_update(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) set_up(r);
    if (r.state == ENEMY_ACTIVE) {
        if (r.seen == 1) fight(slot);
        if (r.frame % 32 == 0) {
            double px, py;
            muzzle_point(r.angle, r.x, r.y, -130, 80, px, py);
            smoke_puff(EFFECT_SMOKE, px, py);
        }
    }
    // The states are tested in sequence rather than as else-if, so a record destroyed this frame
    // turns to dying and runs die with frame 0 in the same call.
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.vy = 0.0;
        r.state = ENEMY_DYING;
    }
    if (r.state == ENEMY_DYING) die(r);
    if (r.state >= ENEMY_ACTIVE) set_boss_gauge_hp(0, r.hp);
}
