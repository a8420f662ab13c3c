// The stage-2 handlers that only the stage-2 row names (the shared ones are
// in enemies/shared_stage_kinds.h).
#pragma once

#include "common/enemy_record.h"

// Placed kinds.
void stage2_boss_update(int slot);
void boss_turret_part_update(int slot);
void stage2_big_enemy_update(int slot);

// Part kinds.
void part_stage2_spinner(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage2_nozzle(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage2_flash(EnemyPool owner_pool, short owner_slot, PartList list, short index);

// The boss's fixed sub-object slots of placed_enemies.
constexpr int BOSS2_TURRET_SLOT = 79;
constexpr int BOSS2_LEG_A_SLOT = 80;
constexpr int BOSS2_CORE_SLOT = 81;
constexpr int BOSS2_LEG_B_SLOT = 82;
constexpr int BOSS2_ARM_SLOT = 83;
