// The kind-handler tables of the four enemy groups and the part-handler
// table. A record's `kind` (a part's `kind`) picks its row; the world update
// calls the row with the slot (for parts: owner pool, owner slot, list and
// index). A kind outside a table's range never indexes it.
#pragma once

#include <span>

#include "common/enemy_record.h"

using KindHandler = void (*)(int slot);
using PartHandler = void (*)(EnemyPool owner_pool, short owner_slot, PartList list, short index);

constexpr int PLACED_ENEMY_KIND_COUNT = 23;
constexpr int WAVE_ENEMY_KIND_COUNT = 12;
constexpr int PROJECTILE_KIND_COUNT = 7;
constexpr int SCENERY_KIND_COUNT = 6;
constexpr int PART_KIND_COUNT = 42;

extern const KindHandler placed_enemy_handlers[PLACED_ENEMY_KIND_COUNT];
extern const KindHandler wave_enemy_handlers[WAVE_ENEMY_KIND_COUNT];
extern const KindHandler projectile_handlers[PROJECTILE_KIND_COUNT];
extern const KindHandler scenery_handlers[SCENERY_KIND_COUNT];
extern const PartHandler part_handlers[PART_KIND_COUNT];

// The tables the world update dispatches through, one per group and the parts.
struct EnemyHandlerTables {
    std::span<const KindHandler> kinds[ENEMY_GROUP_COUNT];
    std::span<const PartHandler> parts;
};

// The tables in force: the game's own unless a test installed others.
const EnemyHandlerTables& enemy_handler_tables();
// Test seam: dispatch through `tables` instead (kept by pointer, so it must
// outlive its use); nullptr restores the game's own tables.
void set_enemy_handler_tables_for_test(const EnemyHandlerTables* tables);
