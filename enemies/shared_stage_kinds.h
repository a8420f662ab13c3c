// Stage handlers that more than one stage's row uses: the stage-2 boss's
// sub-objects (the stage-1 row maps them too, the stage-6 row reuses its
// legs), and stage part behaviours shared between stages.
#pragma once

#include "enemies/handler_tables.h"

// Placed kinds.
void boss_core_update(int slot);
void boss_leg_a_update(int slot);
void boss_leg_b_update(int slot);
void boss_arm_gun_update(int slot);

// Part kinds.
void part_jaw(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_jaw_tip(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_charge_laser(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_shell_launcher(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage2_turret(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_pulse(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_bomb_cannon(EnemyPool owner_pool, short owner_slot, PartList list, short index);
// The stage-2 nozzle and warning flash, which stage 6 mounts too.
void part_stage2_nozzle(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage2_flash(EnemyPool owner_pool, short owner_slot, PartList list, short index);
// The far flyers' passive side part of stages 5 and 6.
void part_passive_follower(EnemyPool owner_pool, short owner_slot, PartList list, short index);
