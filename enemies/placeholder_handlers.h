// Stand-ins for the kinds whose behaviour is not written yet, and the empty
// handlers of the rows that do nothing by design.
#pragma once

#include "common/enemy_record.h"

// Rows that do nothing at all: the record keeps the state it was created in
// and never acts.
void empty_kind_handler(int slot);
// Part rows that do nothing at all: the part is never attached and keeps its state.
void empty_part_handler(EnemyPool owner_pool, short owner_slot, PartList list, short index);

// A kind not written yet keeps its record harmless without acting:
// - a record left in state 1 is never set up, so it is neither drawn nor
//   collided with, fires nothing and spawns nothing;
// - a record that is destroyed or dying (state 3 or more, for instance by the
//   boss-defeated rule) is freed, as there is no death sequence to run;
// - wave enemies and projectiles are freed at once: their kinds free their
//   slots when they leave the view, and these small pools must not fill up
//   with records that never would.
void placeholder_placed_enemy(int slot);
void placeholder_wave_enemy(int slot);
void placeholder_projectile(int slot);
void placeholder_scenery(int slot);

// A part kind not written yet stays as mounted (state 1: not drawn, not
// collided with) and is freed once its owner is gone or destroyed, leaving
// nothing behind.
void placeholder_part(EnemyPool owner_pool, short owner_slot, PartList list, short index);
