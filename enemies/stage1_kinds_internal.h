// The stage-1 handlers that only the stage-1 row names (the shared ones are
// in enemies/shared_stage_kinds.h).
#pragma once

#include "common/enemy_record.h"

// Placed kinds.
void stage1_boss_update(int slot);
void stage1_launcher_a_update(int slot);
void stage1_walker_update(int slot);
void stage1_launcher_b_update(int slot);

// Part kinds.
void part_stage1_turret(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage1_wheel(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_windup_gun(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_shield_plate(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_sweep_cannon(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage1_propeller(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage1_barrel(EnemyPool owner_pool, short owner_slot, PartList list, short index);
