// The frame the wave enemies share: the handlers of every wave kind, the
// placement just outside the view edge on the side of their spawn cell, the
// speed steps of the ground kinds, the turn codes that stop them at platform
// edges, and their smoke.
#pragma once

#include "common/enemy_record.h"

// ---------------------------------------------------------------- handlers

// Ground kinds.
void runner_update(int slot);           // 0
void vehicle_update(int slot);          // 1
void gun_vehicle_update(int slot);      // 2
void fast_runner_update(int slot);      // 4
void missile_carrier_update(int slot);  // 6
void fleeing_runner_update(int slot);   // 8
// Flyers.
void hovering_flyer_update(int slot);  // 3
void bomber_update(int slot);          // 5
void diving_flyer_update(int slot);    // 7
void bomber_b_update(int slot);        // 9
// Kind 10 acts by the stage: the stage-3 raider, the stage-4 drone, the
// stage-5 carrier, the stage-6 burrower; in stages 1 and 2 it never acts.
void wave_kind10_dispatch(int slot);
void stage3_raider_update(int slot);
void stage4_drone_update(int slot);
void stage5_carrier_update(int slot);
void stage6_burrower_update(int slot);
// Kind 11: the stage-5 runner; outside stage 5 it never acts.
void stage5_runner_update(int slot);

// ---------------------------------------------------------------- shared frame

// x just outside the view on the spawn cell's side: `distance` beyond the
// right edge when the record lies at or right of the machine, else beyond
// the left edge.
void place_beyond_view_edge(EnemyRecord& r, double distance);

// The speed steps of the ground kinds.
// Toward 0 by `step` without passing it.
void brake(double& speed, double step);
// += 0.2 while at most `top`.
void approach_to(double& speed, double top);
// -= 0.2 while at least -`limit`.
void back_off_to(double& speed, double limit);

// The turn code of walker set `set` under the record, as it counts: -1 unless
// the record moves right (vx above 0), +1 unless it moves left, else 0.
int counted_turn_code(const EnemyRecord& r, short set);
// After the speed rule: a counted turn code stops any push, and zeroes the
// speed when the drive would carry the record past the code.
void turn_code_stop(EnemyRecord& r, int code);

// The smoke puff of a wave kind (effect 12, one draw for the rotation) at
// (forward, side) along the record's angle, forward chosen by the facing.
void wave_smoke(const EnemyRecord& r, double forward_right, double forward_left, double side);

// cos/sin of the push direction times the push speed while a push lasts.
double push_dx(const EnemyRecord& r);
double push_dy(const EnemyRecord& r);
