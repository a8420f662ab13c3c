// The stage-3 handlers of the stage-3 row.
#pragma once

#include "common/enemy_record.h"

// Placed kinds.
void stage3_boss_update(int slot);
// Placed-kind handlers take a slot number, like stage3_boss_update; the stage-3 row puts these at
// kinds 11 to 14.
void stage3_big_vehicle_a_update(int slot);
void stage3_big_vehicle_b_update(int slot);
void stage3_falling_structure_a_update(int slot);
void stage3_falling_structure_b_update(int slot);

// Part kinds.
void part_sweep_gun(EnemyPool owner_pool, short owner_slot, PartList list, short index);
// Part handlers get the owner's pool and slot and the part list with the part's index; the stage-3
// row lists them from kind 20 in this same order.
void part_beam_turret(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_raider_mount(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_heavy_cannon(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_arm_segment(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_segment_beam(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_leg_segment(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_burst_cannon(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_slow_sweep_gun(EnemyPool owner_pool, short owner_slot, PartList list, short index);
// These four are the row's kinds 29 to 32, the last being the missile launcher the boss mounts at
// A5.
void part_stage3_mount(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage3_wheel(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage3_link(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage3_launcher(EnemyPool owner_pool, short owner_slot, PartList list, short index);
