// The stage-3 handlers of the stage-3 row.
#pragma once

#include "common/enemy_record.h"

// Placed kinds.
void stage3_boss_update(int slot);
void stage3_big_vehicle_a_update(int slot);
void stage3_big_vehicle_b_update(int slot);
void stage3_falling_structure_a_update(int slot);
void stage3_falling_structure_b_update(int slot);

// What the stage-3 part kinds share. A gun does nothing while its owner is
// live but cannot be hit (collision mode 0): a vehicle waiting unseen keeps
// its guns still.
bool owner_gated_off(EnemyPool pool, short slot);
// The start of a gun that aims at the machine from its set-up: gated by the
// owner; at the end a small burst; attached to the owner; a gun whose owner
// is dying stops its sweep. The owner when the gun goes on, else nullptr.
EnemyRecord* aimed_gun_start(EnemyPool pool, short slot, PartList list, short index);

// Part kinds.
void part_sweep_gun(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_beam_turret(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_raider_mount(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_heavy_cannon(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_arm_segment(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_segment_beam(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_leg_segment(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_burst_cannon(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_slow_sweep_gun(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage3_mount(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage3_wheel(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage3_link(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage3_launcher(EnemyPool owner_pool, short owner_slot, PartList list, short index);
