// The flying wave enemies: the hovering flyer (3) and the diving flyer (7)
// with their aimed turrets, the bomber (5) and the fast bomber (9). Each
// approaches a point above the machine, hovers there, and leaves again.
#include <cmath>

#include "common/angles.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "enemies/wave_frame.h"
#include "play/effects.h"
#include "play/scaling.h"
#include "play/terrain.h"

namespace {

constexpr short PART_AIMED_TURRET = 4;
constexpr short PART_ARC_TURRET = 8;
constexpr short PART_PASSIVE = 11;
constexpr short PROJECTILE_DROPPED_BOMB = 5;
constexpr int TURN_STEP = 4;

// The hover ends either after a frame count kept in work_a, or when the flyer passes over the
// machine and drops its bomb.
enum class HoverEnd { Count60, Count80, BombRun };
enum class Sprites { Three, ByFacing };

// One kind's whole flight comes from one row of this table. speed is both the set-up speed and the
// speed the leave phase climbs back to.
struct Flyer {
    double speed;
    short radius;
    short margin_x;
    bool from_top;        // placed at the cell's x above the view (else beside it)
    bool start_at_player; // start point the machine itself (else 240 above it)
    double hover_rise;    // hover point this far above the machine
    double slow_step;
    double hover_speed;
    HoverEnd hover_end;
    short exit_west, exit_east;  // E1 while heading west (256..767), else E2
    Sprites sprites;
};

// Field order: speed, radius, margin_x, from_top, start_at_player, hover_rise, slow_step,
// hover_speed, hover_end, exits, sprites. The stage-1 bomber hovers 160 above the machine instead
// of 120, and it starts hovering once it has slowed to 1.6 instead of 0.4.
constexpr Flyer HOVERING = {6, 18, 120, false, false, 120, 0.1, 0.4, HoverEnd::Count60, 640, 896, Sprites::Three};
constexpr Flyer DIVING = {6, 18, 120, true, true, 220, 0.1, 0.4, HoverEnd::Count60, 704, 832, Sprites::Three};
constexpr Flyer BOMBER = {3, 30, 120, false, false, 120, 0.05, 0.4, HoverEnd::Count80, 640, 896, Sprites::ByFacing};
constexpr Flyer BOMBER_STAGE1 = {3, 30, 120, false, false, 160, 0.05, 1.6, HoverEnd::BombRun, 640, 896, Sprites::ByFacing};
constexpr Flyer FAST_BOMBER = {5, 30, 160, false, false, 210, 0.05, 3.0, HoverEnd::BombRun, 640, 896, Sprites::ByFacing};
constexpr Flyer FAST_BOMBER_STAGE1 = {5, 30, 120, false, false, 210, 0.05, 3.0, HoverEnd::BombRun, 640, 896, Sprites::ByFacing};

void flyer_setup(EnemyRecord& r, const Flyer& k) {
    begin_setup(r);
    set_hit_points(r, 9);
    r.speed = k.speed;
    set_record_hit_circle(r, 0, k.radius, 0, 0);
    set_margins(r, k.margin_x, 480);
    r.body_height = 0.0;
    // Only a record lying lower than 40 above the view's top edge is lifted; its x stays at the
    // cell's x.
    if (k.from_top) {
        const double top = -camera_y - 40;
        if (r.y > top) r.y = top;
    } else {
        place_beyond_view_edge(r, 40);
    }
    const double start_y = k.start_at_player ? player_y : player_y - 240;
    // phase is the heading, aimed first at the machine or at a point 240 above it; fly then steers
    // it each frame.
    r.phase = static_cast<short>(reduce_angle(vector_angle(player_x - r.x, start_y - r.y)));
    r.aim_angle = aim_at_player(r.x, r.y);
}

// The target is recomputed from the machine's current position on every call, so the hover point
// follows the machine.
short angle_to_hover_point(const EnemyRecord& r, const Flyer& k) {
    return static_cast<short>(reduce_angle(vector_angle(player_x - r.x, player_y - k.hover_rise - r.y)));
}

// The bomb run: one dropped bomb below the flyer, and its passive part shows
// the empty bay. A full projectile pool loses the bomb.
void drop_bomb(EnemyRecord& r) {
    spawn_projectile(PROJECTILE_DROPPED_BOMB, r.x, r.y + 32, 0);
    r.parts_a[0].sprite_frame = 2;
}

// Count60 ends on the 61st hovering frame. A bomb run that never comes within 24 px of the machine
// in x keeps hovering until the flyer leaves the view.
bool hover_ends(EnemyRecord& r, const Flyer& k) {
    switch (k.hover_end) {
        case HoverEnd::Count60: return ++r.work_a > 60;
        case HoverEnd::Count80: return ++r.work_a > 80;
        case HoverEnd::BombRun:
            if (std::fabs(r.x - player_x) < 24) {
                drop_bomb(r);
                return true;
            }
            return false;
    }
    return false;
}

// The flight: approach (timer 0), hover (1), leave (2).
void fly(EnemyRecord& r, const Flyer& k) {
    // Velocity uses the heading from before this frame's turn, so a turn shows up in the next
    // frame's motion.
    r.vx = cos_at(r.phase) * r.speed;
    r.vy = sin_at(r.phase) * r.speed;
    r.x += r.vx + push_dx(r);
    r.y += r.vy + push_dy(r);
    if (r.timer == 0) {
        r.phase = turn_toward(r.phase, angle_to_hover_point(r, k), TURN_STEP);
        r.speed -= k.slow_step;
        // Example: the bomber loses 0.05 a frame from 3 and reaches 0.4 after about 52 frames. The
        // speed then holds through the hover.
        if (r.speed <= k.hover_speed) r.timer = 1;
    } else if (r.timer == 1) {
        r.phase = turn_toward(r.phase, angle_to_hover_point(r, k), TURN_STEP);
        if (hover_ends(r, k)) {
            r.timer = 2;
            r.work_b = r.phase >= 256 && r.phase <= 767 ? k.exit_west : k.exit_east;
        }
    } else if (r.timer == 2) {
        // While leaving, the speed climbs back by slow_step and may end up to one step above the
        // kind's speed.
        r.phase = turn_toward(r.phase, r.work_b, TURN_STEP);
        if (r.speed < k.speed) r.speed += k.slow_step;
    }
}

void step_sprite(EnemyRecord& r, const Flyer& k) {
    // The sprite advances every third frame. Three-sprite kinds cycle 0..2. Bombers cycle 3..5
    // facing right and 0..2 facing left, snapping into that range when the facing changes.
    if (r.frame % 3 != 0) return;
    int next = r.sprite_frame + 1;
    if (k.sprites == Sprites::Three) {
        if (next > 2) next = 0;
    } else if (r.facing != 0) {
        if (next < 3 || next > 5) next = 3;
    } else if (next > 2) {
        next = 0;
    }
    r.sprite_frame = next;
}

using FlyerAttack = void (*)(EnemyRecord& r);

// The frame every flyer shares; `attack` runs while it is in view.
void flyer_update(int slot, const Flyer& k, FlyerAttack attack) {
    EnemyRecord& r = wave_enemies[slot];
    if (r.state == ENEMY_ACTIVE) {
        const double old_x = r.x;
        const double old_y = r.y;
        if (!enemy_in_view(r)) {
            r.state = ENEMY_FREE;
        } else {
            fly(r, k);
            attack(r);
        }
        // Also in the frame it left the view: a flyer inside terrain explodes.
        step_sprite(r, k);
        // The terrain test spans the path from the start-of-frame position to the new one; a
        // result of 0 or more counts as a hit.
        if (segment_map_hit(r.x, r.y, old_x, old_y) >= 0) r.state = ENEMY_DESTROYED;
    }
    // A record destroyed this frame, here or elsewhere, explodes where it stands, and its slot is
    // freed in the same call.
    if (r.state == ENEMY_DESTROYED) {
        explode_small(1, r.x, r.y);
        r.state = ENEMY_FREE;
    }
}

void mount_turret(EnemyRecord& r) {
    // Only parts_b[0] is mounted; the hovering and diving attacks raise its fire_requests.
    mount_part(r, PART_LIST_B, 0, PART_AIMED_TURRET, r.facing != 0 ? -2 : 2, 32, 256, 0);
}

void hovering_attack(EnemyRecord& r) {
    // Difficulty 0 to 3 adds 5 per level to the base, so difficulty 2 gives 90 before
    // scale_interval. Any other difficulty uses 80.
    const short base = difficulty >= 0 && difficulty <= 3 ? static_cast<short>(80 + 5 * difficulty) : short{80};
    if (r.frame % scale_interval(base) == 0) r.parts_b[0].fire_requests = 1;
}

void diving_attack(EnemyRecord& r) {
    if (r.frame % scale_interval(80) == 0) r.parts_b[0].fire_requests = 1;
}

void bomber_attack(EnemyRecord& r) {
    // The stage-1 bomber carries a passive part instead of the arc turret, so no request is raised
    // here. Its only attack is the bomb it drops when the hover ends.
    if (current_stage != 1 && r.frame % scale_interval(80) == 0) r.parts_a[0].fire_requests = 1;
    if (r.frame % 32 == 0) wave_smoke(r, 13, -13, -33);
}

void fast_bomber_attack(EnemyRecord& r) {
    // The two puffs come half of a 64-frame cycle apart, at different offsets.
    if (r.frame % 64 == 0) wave_smoke(r, -6, 6, -19);
    if (r.frame % 64 == 32) wave_smoke(r, -14, 14, -19);
}

// Every public entry checks the slot, since the slot indexes wave_enemies directly.
bool slot_ok(int slot) { return slot >= 0 && slot < WAVE_ENEMY_COUNT; }

}  // namespace

void hovering_flyer_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = wave_enemies[slot];
    // Set-up and the turret mount run once, in the creation frame; flyer_update then runs in the
    // same call.
    if (r.state == ENEMY_CREATED) {
        flyer_setup(r, HOVERING);
        mount_turret(r);
    }
    flyer_update(slot, HOVERING, hovering_attack);
}

void diving_flyer_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = wave_enemies[slot];
    if (r.state == ENEMY_CREATED) {
        // The record is freed before any set-up, so no turret is mounted and flyer_update is
        // skipped.
        if (route_choice == 2) {  // not on the lower route of stage 4
            r.state = ENEMY_FREE;
            return;
        }
        flyer_setup(r, DIVING);
        mount_turret(r);
    }
    flyer_update(slot, DIVING, diving_attack);
}

void bomber_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = wave_enemies[slot];
    // The row is picked from current_stage on every call, so set-up and flight read the same row
    // while the stage holds.
    const Flyer& k = current_stage == 1 ? BOMBER_STAGE1 : BOMBER;
    if (r.state == ENEMY_CREATED) {
        flyer_setup(r, k);
        if (current_stage == 1) {
            mount_part(r, PART_LIST_A, 0, PART_PASSIVE, 0, 27, 0, 0);  // carries one bomb
        } else {
            mount_part(r, PART_LIST_A, 0, PART_ARC_TURRET, -11, 26, 256, 0);
        }
    }
    flyer_update(slot, k, bomber_attack);
}

void bomber_b_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = wave_enemies[slot];
    // Outside stage 1 the fast bomber has a 160 x margin instead of 120. Both rows carry one bomb
    // and drop it on their bomb run.
    const Flyer& k = current_stage == 1 ? FAST_BOMBER_STAGE1 : FAST_BOMBER;
    if (r.state == ENEMY_CREATED) {
        flyer_setup(r, k);
        mount_part(r, PART_LIST_A, 0, PART_PASSIVE, 0, 27, 0, 0);  // carries one bomb
    }
    flyer_update(slot, k, fast_bomber_attack);
}
