// What every enemy kind shares: the set-up defaults, fire schedules, aiming
// and turning, sound, shake and smoke requests, the creation of further
// records, the parent link of sub-objects, the boss fight's start and end,
// and the life that every part kind runs through.
//
// Handlers get the slot of their record; they test the state 1, 2, 3, 4 in
// that order, each block after the one before it has run, so a set-up hands
// over to the first active frame and a destroyed block to the first dying
// frame within the same call.
#pragma once

#include <cstdint>

#include "common/enemy_record.h"
#include "common/enemy_record_parts.h"

// ---------------------------------------------------------------- tables

// Table sine and cosine of any angle: the angle is reduced to 0..1023 first,
// so turned or summed angles never read outside the tables.
double sin_at(int angle);
double cos_at(int angle);

// ---------------------------------------------------------------- set-up

// The defaults of a set-up: state 2, frame 0 (kept when keep_frame), phase,
// aim_angle, sprite_frame, vx, vy, speed, airborne_frames, timer, work_a and
// work_b 0, the six circles and the box cleared with box_damageable 1. A
// reused slot also loses the previous occupant's ground tilt and ground speed.
void begin_setup(EnemyRecord& r, bool keep_frame = false);
// Hit points into hp, hp_max and score_value.
void set_hit_points(EnemyRecord& r, int hp);
void set_box(EnemyRecord& r, short half_w, short half_h, short dx, short dy);
void set_margins(EnemyRecord& r, short margin_x, short margin_y);

// ---------------------------------------------------------------- schedules

// "every p at q": frame mod scale_interval(p) == scale_interval(q).
bool every(int frame, short p, short q);
// The same with scale_interval_wide for both.
bool every_wide(int frame, short p, short q);
// Only the period scaled: frame mod scale_interval(p) == q.
bool every_at_unscaled(int frame, short p, int q);

// ---------------------------------------------------------------- aiming

// v moved toward 0 by step, and 0 when the step would cross it (braking).
double brake_toward_zero(double v, double step);

// Speeds built up in steps of 0.2 miss their limits by a rounding error
// (fourteen steps down from 0 give -2.8000000000000003); limit tests allow
// this much so that a walker backing off still reaches -3.0.
constexpr double SPEED_LIMIT_SLACK = 1e-9;

// The angle from (x, y) to the machine (0..1023).
short aim_at_player(double x, double y);
// `angle` turned toward `target` by at most max_step units the short way,
// reduced to 0..1023.
short turn_toward(int angle, int target, int max_step);

// ---------------------------------------------------------------- requests

// A sound effect with the usual cooldown of 4 frames (or the one given).
void request_sound(int index, int cooldown = 4);
// A screen shake of the given length; a later request restarts it.
void request_shake(int frames);
// A stationary effect (direction 0, speed 0) with a random rotation: one draw.
void smoke_puff(short effect_kind, double x, double y);
// A medium burst with debris at a random point of a 235 x 200 box around
// (x, y): the first draw gives the y offset, the second the x offset (two
// draws before the burst's own).
void explode_medium_around(double x, double y);

// ---------------------------------------------------------------- creation

// A bullet tied to the part that fires it (beam, laser, charge effect):
// spawn_bullet at the angle and speed, the link to the part with the
// muzzle's distance, and the kind's step (rate or sweep direction). The
// bullet's slot, or -1 when the pool is full.
int fire_attached(int kind, short angle, double speed, EnemyPool owner_pool, short owner_slot,
                  PartList list, short index, double distance, short step);

// Launches a record into the projectile or wave pool: the first free slot,
// init_enemy, then position and angle. -1 (and nothing drawn or changed)
// when the pool is full.
int spawn_projectile(short kind, double x, double y, short angle);
int spawn_wave_enemy(short kind, double x, double y, short angle);
// Claims a boss's fixed sub-object slot of placed_enemies (79..83) whatever
// it holds: the record is cleared to a clean slate, then init_enemy. nullptr
// for a slot outside the pool.
EnemyRecord* claim_fixed_slot(int slot, short kind);

// ---------------------------------------------------------------- children

// Places a child on its parent: parent position + the child's offset + the
// parent's own offset, and takes the parent's frame. When the parent is gone
// (no link, a freed slot) or is destroyed or dying, the child enters state 3
// instead and false is returned.
bool follow_parent(EnemyPool pool, int slot);

// ---------------------------------------------------------------- bosses

// One frame of a boss fight: boss_engaged 1, bgm_request 1.
void boss_fight_frame();
// The gauge's maximum (the set-up) and its current hit points (every frame
// of the fight and of the death).
void set_boss_gauge_max(int gauge, int hp_max);
void set_boss_gauge_hp(int gauge, int hp);
// The end of a boss fight, at the final frame of its death: shake 60,
// boss_defeated 1, bgm_request -1, the boss music stopped when it sounds,
// bgm_current -1, the boss-death sound. The caller makes its explosions first.
void end_boss_fight();

// ---------------------------------------------------------------- parts

// What a part handler does after part_begin.
enum class PartEntry {
    Gone,    // bad index or free part: nothing more
    SetUp,   // first call: the shared clearing is done, state is now 2; run the
             // kind's own set-up, then part_attach and the active behaviour
    Active,  // state 2 at entry: part_attach, then the active behaviour
    Ended,   // state 3 or 4 at entry (the owner was destroyed): the end rule
};
// The shared start of every part call: frame + 1; on the first call (state 1)
// state 2 and work_a, work_b, sprite_frame (unless keep_sprite_frame), the
// four circles, fire_requests, base_angle and param cleared.
PartEntry part_begin(PartList list, short index, bool keep_sprite_frame = false);
// attach_part for the active call: false when the owner's slot is free (the
// part has been freed) or the index is bad.
bool part_attach(EnemyPool owner_pool, short owner_slot, PartList list, short index);
// The owner record of a part call, or nullptr for a slot outside the pool.
EnemyRecord* part_owner(EnemyPool owner_pool, short owner_slot);

// A muzzle point at (forward, side) along the angle from (x, y).
void muzzle_point(short angle, double x, double y, double forward, double side, double& mx, double& my);
// A bullet fired along the part's angle from its muzzle at (forward, side).
void fire_from_part(int kind, double speed, const EnemyPart& p, double forward, double side = 0);
// The flash a part leaves as it ends: one still effect of kind 2 at its
// position, then the part is freed.
void end_part_with_flash(EnemyPart& p);
// The other end rules: the part freed, freed only once it is dying (a
// destroyed one waits), or freed after a small burst.
void free_part(EnemyPart& p);
void free_part_once_dying(EnemyPart& p);
void end_part_with_small_burst(EnemyPart& p);
// The start of a part call that has no set-up of its own: part_begin; when
// the owner has ended, the end rule; else part_attach. The part to work on,
// or nullptr when nothing more is to be done this frame.
EnemyPart* part_begin_attached(EnemyPool owner_pool, short owner_slot, PartList list, short index,
                               void (*at_end)(EnemyPart&) = free_part, bool keep_sprite_frame = false);
