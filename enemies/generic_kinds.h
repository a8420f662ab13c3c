// The handlers of the kinds that every stage shares: the generic part kinds
// 0-9 and 11, the common placed enemies (group 0, kinds 0-8) and the heavy
// projectiles (group 2, kinds 0-6). The tables in handler_tables.cpp name them.
#pragma once

#include "common/enemy_record.h"

// ---------------------------------------------------------------- parts
void part_wheel(EnemyPool owner_pool, short owner_slot, PartList list, short index);         // 0
void part_forward_gun(EnemyPool owner_pool, short owner_slot, PartList list, short index);   // 1
void part_plate(EnemyPool owner_pool, short owner_slot, PartList list, short index);         // 2
void part_animated(EnemyPool owner_pool, short owner_slot, PartList list, short index);      // 3
void part_aimed_turret(EnemyPool owner_pool, short owner_slot, PartList list, short index);  // 4
void part_burst_turret(EnemyPool owner_pool, short owner_slot, PartList list, short index);  // 5
void part_twin_gun(EnemyPool owner_pool, short owner_slot, PartList list, short index);      // 6
void part_barrel(EnemyPool owner_pool, short owner_slot, PartList list, short index);        // 7
void part_arc_turret(EnemyPool owner_pool, short owner_slot, PartList list, short index);    // 8
void part_fan_gun(EnemyPool owner_pool, short owner_slot, PartList list, short index);       // 9
void part_passive(EnemyPool owner_pool, short owner_slot, PartList list, short index);       // 11

// The generic part kinds by number, as owners mount them.
constexpr short PART_WHEEL = 0;
constexpr short PART_FORWARD_GUN = 1;
constexpr short PART_PLATE = 2;
constexpr short PART_ANIMATED = 3;
constexpr short PART_AIMED_TURRET = 4;
constexpr short PART_BURST_TURRET = 5;
constexpr short PART_TWIN_GUN = 6;
constexpr short PART_BARREL = 7;
constexpr short PART_ARC_TURRET = 8;
constexpr short PART_FAN_GUN = 9;
constexpr short PART_PASSIVE = 11;

// The barrel's kick-back direction (added to the owner's angle) for a sprite
// variant 0..13; -1 for any other variant (such a barrel is left untouched).
short barrel_base_angle(int sprite_frame);
// The wheel's radius for a sprite variant (15 for 0..4, 18 for 5); 0 for any
// other variant (such a wheel is left untouched).
short wheel_radius(int sprite_frame);

// ---------------------------------------------------------------- placed enemies
void small_turret_update(int slot);         // 0
void triple_cannon_update(int slot);        // 1
void big_walker_update(int slot);           // 2
void spin_turret_update(int slot);          // 6
void transport_aircraft_update(int slot);   // 7
void hatch_gun_update(int slot);            // 8

// ---------------------------------------------------------------- projectiles
void bomb_update(int slot);           // 0
void shell_update(int slot);          // 1
void missile_update(int slot);        // 2
void hatch_missile_update(int slot);  // 3
void rolling_bomb_update(int slot);   // 4
void dropped_bomb_update(int slot);   // 5
void debris_update(int slot);         // 6

constexpr short PROJECTILE_BOMB = 0;
constexpr short PROJECTILE_SHELL = 1;
constexpr short PROJECTILE_MISSILE = 2;
constexpr short PROJECTILE_HATCH_MISSILE = 3;
constexpr short PROJECTILE_ROLLING_BOMB = 4;
constexpr short PROJECTILE_DROPPED_BOMB = 5;
constexpr short PROJECTILE_DEBRIS = 6;
