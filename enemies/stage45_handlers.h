// The handlers of the stage-4 and stage-5 set pieces, bosses and stage part
// kinds, as the rows of stage4_kinds.cpp and stage5_kinds.cpp name them.
#pragma once

#include "enemies/handler_tables.h"

// Stage 4, placed kinds.
void stage4_boss_front_update(int slot);
// As stage4_boss.cpp shows, the rear copies its parent's position every frame. It frees itself
// when that parent is missing or is not kind 10. It turns destroyed as soon as the parent's state
// passes active, and on becoming destroyed it also marks the parent destroyed, so either body's
// death takes the other with it.
void stage4_boss_rear_update(int slot);
void stage4_tank_update(int slot);
void stage4_trap_hatch_update(int slot);
void stage4_gun_hatch_update(int slot);
void stage4_missile_hatch_update(int slot);
void stage4_launcher_update(int slot);
void stage4_tower_update(int slot);
void stage4_heavy_tank_update(int slot);

// Stage 4, part kinds.
void part_speed_cannon(EnemyPool owner_pool, short owner_slot, PartList list, short index);
// Each part handler receives the pool and slot of the record that owns the part, plus the list and
// index of the part within that record. stage4_boss.cpp mounts its speed cannon, wheels, fixed
// guns and saw as part kinds 20 to 23.
void part_stage4_wheel(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_fixed_gun(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_saw(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_held_barrel(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_cover(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_side_wheel_25(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_side_gun(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_tower_battery(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage4_turret_a(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage4_turret_b(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_side_wheel_21(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_missile_launcher(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_kick_barrel_0(EnemyPool owner_pool, short owner_slot, PartList list, short index);

// Stage 5, placed kinds.
void stage5_boss_update(int slot);
void stage5_fortress_update(int slot);
void stage5_drill_upper_update(int slot);
void stage5_drill_lower_update(int slot);
void stage5_falling_structure_update(int slot);

// Stage 5, part kinds.
void part_stage5_turret(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_stage5_wheel(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_windup_gun_b(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_drill_upper(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_drill_lower(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_barrel_768(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_hatch(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_barrel_640(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_long_laser(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_guard_12(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_plain(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_guard_15(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_guard_15_low(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_guard_34(EnemyPool owner_pool, short owner_slot, PartList list, short index);
void part_small_wheel(EnemyPool owner_pool, short owner_slot, PartList list, short index);
