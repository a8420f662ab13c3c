// The two launcher towers of stage 1: arcing shells from their barrels and
// aimed shots from their wind-up guns while they stand in view; destroyed,
// they tremble and sink, and their final frame opens the way: the first
// tower frees the scroll area, the second lets the boss start.
#include <cmath>

#include "common/effect_record.h"
#include "common/item_records.h"
#include "common/map_layers.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/stage1_kinds_internal.h"
#include "common/bullet_record.h"
#include "play/effects.h"

namespace {

// Bullet kind that attack() passes to spawn_bullet for every barrel shell, always launched with
// direction 672.
constexpr int BULLET_ARCING_SHELL = 14;
constexpr short POPUP_BANNER = 12;
// die() runs the trembling until frame reaches 999, either by counting up or by being set to 998
// once the sinking is done; on 999 it runs final_frame() once, and on any later frame it does
// nothing, so the ruin stays as left.
constexpr int FINAL_FRAME = 999;

struct ShellRow {
    short phase;
    double speed;
    double y_offset;
};

// One design per tower. barrels says how many entries of barrel_side and shells are used. Every 8
// dying frames y grows by sink_step and work_b by progress_step, and the final frame follows once
// work_b exceeds progress_limit.
struct TowerDesign {
    int barrels;
    double barrel_side[4];
    ShellRow shells[4];
    int windup_order[4];  // the gun fired at phases 80, 200, 320, 440
    double sink_step;
    int progress_step;
    int progress_limit;
    bool second;
};

// Three barrels, so the fourth entries are zero and never read. Sinking: 16 per step exceeds 299
// on the 19th step (304), at dying frame 144, after 19 × 6 = 114 of sinking; final_frame then
// raises it by 115.
constexpr TowerDesign FIRST_TOWER = {
    3, {-44, 50, 144, 0}, {{20, 6, -46}, {130, 5, 48}, {240, 4, 142}, {0, 0, 0}}, {0, 1, 2, 3}, 6, 16, 299, false};
// Four barrels, and the guns wind up in order 0, 2, 1, 3. Sinking: 2 per step exceeds 29 on the
// 15th step (30), at dying frame 112, after 15 × 3 = 45 of sinking; final_frame raises it by the
// same 45.
constexpr TowerDesign SECOND_TOWER = {
    4, {-46, 16, 78, 142}, {{30, 6, -46}, {120, 5, 16}, {210, 4, 78}, {300, 4, 142}}, {0, 2, 1, 3}, 3, 2, 29, true};

// One piece of the second tower's wreck: effect kind, launch direction and speed, offset from the
// tower, and the animation stored on the spawned effect.
struct Debris {
    short kind, direction;
    double speed, dx, dy;
    short anim;
};
constexpr Debris SECOND_TOWER_DEBRIS[16] = {
    {13, 576, 6, -40, 120, 2}, {14, 576, 4, 0, 120, 2},  {14, 592, 6, -40, 80, 3},  {15, 592, 4, 0, 80, 2},
    {15, 608, 6, -40, 40, 3},  {13, 608, 4, 0, 40, 3},   {13, 624, 6, -40, 0, 2},   {14, 624, 4, 0, 0, 3},
    {14, 640, 6, -40, -40, 2}, {15, 640, 4, 0, -40, 3},  {15, 656, 6, -40, -80, 2}, {13, 656, 4, 0, -80, 3},
    {15, 672, 6, -40, -120, 2}, {13, 672, 4, 0, -120, 2}, {15, 672, 6, -40, -140, 2}, {13, 672, 4, 0, -140, 2},
};

// Runs while the record is ENEMY_CREATED: lifts the tower by 164, mounts one PART_LIST_A barrel
// per used barrel_side entry, and mounts four kind-22 guns in PART_LIST_B.
void set_up(EnemyRecord& r, const TowerDesign& t) {
    begin_setup(r);
    set_hit_points(r, 1400);
    set_record_hit_circle(r, 0, 40, 0, -148);
    set_box(r, 64, 161, 0, 44);
    set_margins(r, 92, 205);
    r.on_screen_only = 1;
    r.body_height = 39;
    r.y -= 164;
    r.facing = 0;
    r.contact_push = 4000;
    for (int i = 0; i < t.barrels; ++i) mount_part(r, PART_LIST_A, i, 7, -80, t.barrel_side[i], 0, 6);
    const double gun_forward[4] = {-56, -25, 23, 55};
    for (int i = 0; i < 4; ++i) mount_part(r, PART_LIST_B, i, 22, gun_forward[i], -99, 0, 0);
}

void attack(EnemyRecord& r, const TowerDesign& t) {
    // Held at 0 on each attacking frame; final_frame() sets it to 1.
    stage_trigger = 0;
    for (int i = 0; i < t.barrels; ++i) {
        const ShellRow& s = t.shells[i];
        // Each barrel fires once per 480-frame period, on its own row's phase.
        if (!every(r.frame, 480, s.phase)) continue;
        spawn_bullet(BULLET_ARCING_SHELL, 672, s.speed, r.x - 88, r.y + s.y_offset);
        // Only one fire request, so the barrel moves as it kicks but fires no shot of its own.
        r.parts_a[i].fire_requests = 1;  // the barrel kicks back
    }
    const short gun_phase[4] = {80, 200, 320, 440};
    for (int i = 0; i < 4; ++i) {
        // For the second tower, phase 200 reaches gun 2 and phase 320 reaches gun 1.
        if (every(r.frame, 600, gun_phase[i])) r.parts_b[t.windup_order[i]].fire_requests = 3;
    }
}

void final_frame(EnemyRecord& r, const TowerDesign& t) {
    if (!t.second) {
        scroll_area_right_index = 1;
        explode_boss(r.x, r.y + 20);
        r.y -= 115;
    } else {
        boss_may_start = 1;
        for (const Debris& d : SECOND_TOWER_DEBRIS) {
            // Each piece gets its own rotation draw, 0 to 1023.
            const short rotation = static_cast<short>(game_rand() % 1024);
            const short e = spawn_effect(d.kind, rotation, r.x + d.dx, r.y + d.dy, d.direction, d.speed);
            // A negative index means no effect was spawned, so there is no anim to set.
            if (e >= 0) effects[e].anim = d.anim;
        }
        explode_rubble_small(r.x, r.y - 120);
        explode_rubble_small(r.x, r.y - 20);
        explode_rubble_small(r.x, r.y + 80);
        r.y -= 45;
    }
    r.sprite_frame = 3;  // the ruin
    stage_trigger = 1;
}

void die(EnemyRecord& r, const TowerDesign& t) {
    if (r.frame > FINAL_FRAME) return;
    if (r.frame == FINAL_FRAME) {
        final_frame(r, t);
        return;
    }
    // For a non-negative draw, the burst lands within ±117 horizontally and ±100 vertically of the
    // tower.
    if (r.frame % 12 == 0) {
        const int r1 = game_rand();
        const int r2 = game_rand();
        explode_small(1, r.x + r2 % 235 - 117, r.y + r1 % 200 - 100);
    }
    // The frame climbs at most to 2 here; frame 3, the ruin, is left for final_frame().
    if (r.frame % 16 == 0 && r.sprite_frame < 2) {
        ++r.sprite_frame;
        explode_medium(1, r.x, r.y - 50);
        explode_medium(1, r.x, r.y + 50);
        explode_medium(1, r.x, r.y + 150);
    }
    if (r.frame % 8 == 0) {
        r.y += t.sink_step;
        r.work_b += t.progress_step;
        if (r.work_b > t.progress_limit) r.frame = 998;  // the next frame is the final one
    }
    // work_a holds the x taken at destruction, so the tower shakes by -2 to 2 around a fixed point
    // and does not drift.
    r.x = r.work_a + game_rand() % 5 - 2;  // the tremor
}

void tower_update(int slot, const TowerDesign& t) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) set_up(r, t);
    if (r.state == ENEMY_ACTIVE) {
        // timer latches at 1 on first sight, so the tower keeps attacking after it leaves the
        // view.
        if (enemy_in_view(r)) r.timer = 1;
        if (r.timer == 1) attack(r, t);
    }
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.state = ENEMY_DYING;
        r.work_b = 0;
        request_shake(64);
        // The tremor's centre, cut to an int.
        r.work_a = static_cast<int>(r.x);
        if (t.second) spawn_popup(POPUP_BANNER, r.x, r.y);
    }
    if (r.state == ENEMY_DYING) die(r, t);
}

}  // namespace

void stage1_launcher_a_update(int slot) { tower_update(slot, FIRST_TOWER); }
void stage1_launcher_b_update(int slot) { tower_update(slot, SECOND_TOWER); }
