// The handlers of the table rows that do nothing by design.
#pragma once

#include "common/enemy_record.h"

// Rows that do nothing at all: the record keeps the state it was created in
// and never acts.
void empty_kind_handler(int slot);
// Part rows that do nothing at all: the part is never attached and keeps its state.
void empty_part_handler(EnemyPool owner_pool, short owner_slot, PartList list, short index);
