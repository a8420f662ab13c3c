// The set pieces and the boss of the last stage, and the stage-6 behaviours
// of part kinds 20 to 41. The stage-6 row of the dispatch maps them.
#pragma once

#include "enemies/handler_tables.h"

// Walking fortress (placed kind 10) and the four pieces of its block that are
// its own: upper turret (12), armoured hull (14) and arm gun (16). Its two
// legs are the stage-2 boss's legs (13, 15).
void stage6_walking_fortress_update(int slot);
void stage6_turret_part_update(int slot);
void stage6_armor_part_update(int slot);
void stage6_arm_gun_update(int slot);

// The boss: the walker that carries it (11), its sub-body (17) and legs (18,
// 19), the core (20), the flying final form (22); and the airship (21).
void stage6_boss_body_b_update(int slot);
void stage6_sub_body_update(int slot);
void stage6_left_leg_update(int slot);
void stage6_right_leg_update(int slot);
void stage6_core_update(int slot);
void stage6_final_form_update(int slot);
void stage6_airship_update(int slot);

// Part kinds as they act in stage 6.
void part_opening_cover(EnemyPool owner_pool, short owner_slot, PartList list, short index);      // 20
void part_slider_138(EnemyPool owner_pool, short owner_slot, PartList list, short index);         // 21
void part_core_laser(EnemyPool owner_pool, short owner_slot, PartList list, short index);         // 28
void part_propeller(EnemyPool owner_pool, short owner_slot, PartList list, short index);          // 30
void part_target_turret(EnemyPool owner_pool, short owner_slot, PartList list, short index);      // 33
void part_ring_launcher(EnemyPool owner_pool, short owner_slot, PartList list, short index);      // 34
void part_slider_62(EnemyPool owner_pool, short owner_slot, PartList list, short index);          // 35
void part_core_passive(EnemyPool owner_pool, short owner_slot, PartList list, short index);       // 37
void part_bursting_cover(EnemyPool owner_pool, short owner_slot, PartList list, short index);     // 38
void part_drone_hatch(EnemyPool owner_pool, short owner_slot, PartList list, short index);        // 39
void part_twin_sweep_beam(EnemyPool owner_pool, short owner_slot, PartList list, short index);    // 40
void part_debris_vent(EnemyPool owner_pool, short owner_slot, PartList list, short index);        // 41

// Fixed slots of the boss's pieces in placed_enemies.
constexpr int STAGE6_SUB_BODY_SLOT = 79;
constexpr int STAGE6_LEFT_LEG_SLOT = 80;
constexpr int STAGE6_RIGHT_LEG_SLOT = 81;
constexpr int STAGE6_CORE_SLOT = 82;
constexpr int STAGE6_FINAL_FORM_SLOT = 83;
