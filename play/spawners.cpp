// The code dispatch, the start-up scan, the ring of cells around the view,
// and the one-time spawners: placed enemies, item boxes and scenery.
#include "play/spawners.h"

#include <cmath>
#include <initializer_list>

#include "common/boss_state.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/pool.h"
#include "enemies/handler_tables.h"
#include "play/world_update.h"

namespace {

constexpr int GENERATOR_CODE_FIRST = 64;   // 64..191 stay in the layer
constexpr int GENERATOR_CODE_END = 192;

double cell_x(int column) { return 40.0 * column + 20; }
double cell_y(int row) { return 40.0 * row; }

// --- Placed enemies ---------------------------------------------------------

// Stages in which a placed code acts, as bits 1 << stage.
constexpr unsigned ANY_STAGE = ~0u;
constexpr unsigned STAGES_1_TO_6 = 0x7Eu;
constexpr unsigned stages(std::initializer_list<int> list) {
    unsigned m = 0;
    for (int s : list) m |= 1u << s;
    return m;
}

bool stage_in(unsigned mask) {
    if (mask == ANY_STAGE) return true;
    return current_stage >= 0 && current_stage < 32 && (mask >> current_stage & 1u) != 0;
}

// The first free slot of all 84 (the boss slots included) takes the kind.
template <short Kind, int Facing, unsigned Stages>
void spawn_placed_enemy(int column, int row) {
    static_assert(Kind >= 0 && Kind < PLACED_ENEMY_KIND_COUNT);
    if (!stage_in(Stages)) return;
    const int slot = create_enemy(placed_enemies, Kind);
    if (slot < 0) return;
    EnemyRecord& r = placed_enemies[slot];
    r.facing = Facing;
    r.x = cell_x(column);
    r.y = cell_y(row);
}

// --- Scenery ------------------------------------------------------------------

template <short Kind>
void spawn_scenery_object(int column, int row) {
    static_assert(Kind >= 0 && Kind < SCENERY_KIND_COUNT);
    const int slot = create_enemy(scenery_objects, Kind);
    if (slot < 0) return;
    scenery_objects[slot].x = cell_x(column);
    scenery_objects[slot].y = cell_y(row);
}

// --- Item boxes and ground items ------------------------------------------------

constexpr int BOX_ITEM_BASE = 193;  // item kind = code - 193
constexpr short GROUND_HAZARD_A = 5;
constexpr short GROUND_HAZARD_B = 6;

void spawn_box_or_items(int code, int column, int row) {
    const int kind = code - BOX_ITEM_BASE;
    if (kind == GROUND_HAZARD_A || kind == GROUND_HAZARD_B) {
        spawn_item(static_cast<short>(kind), 40.0 * column + 10, 40.0 * row - 40);
        spawn_item(static_cast<short>(kind), 40.0 * column + 30, 40.0 * row - 40);
    } else if (kind >= 0 && kind < ITEM_KIND_COUNT) {
        // Code 192 and codes from 200 name no item kind: no box is placed
        // rather than one that holds nothing.
        const int slot = first_free_slot(item_boxes);
        if (slot >= 0) {
            ItemBox& b = item_boxes[slot];
            b.state = 1;
            b.frame = 0;
            b.item_kind = kind;
            b.x = cell_x(column);
            b.y = cell_y(row);
        }
    }
    if (map_cell_inside(column, row)) spawn_layer[row][column] = 0;
}

// --- The ring -------------------------------------------------------------------

// trunc(v / 40) of a camera coordinate; a camera far off any map (or NaN)
// gives a cell far outside it rather than an out-of-range conversion.
int cells_of(double v) {
    const double c = std::trunc(v / 40);
    if (!(c > -1.0e6)) return -1000000;
    if (c > 1.0e6) return 1000000;
    return static_cast<int>(c);
}

void offer_cell(int column, int row, short mode) {
    if (!map_cell_inside(column, row)) return;
    const int code = spawn_layer[row][column];
    if (code > 0 && code <= 32767) spawn_from_cell(static_cast<short>(code), column, row, mode);
}

}  // namespace

// One row per code 1..23; codes 21 and 23 place nothing.
const CellSpawner placed_enemy_spawners[PLACED_CODE_COUNT] = {
    spawn_placed_enemy<0, 0, ANY_STAGE>,                    // 1: kind 0, facing left
    spawn_placed_enemy<1, 0, ANY_STAGE>,                    // 2: kind 1, facing left
    spawn_placed_enemy<2, 0, ANY_STAGE>,                    // 3: kind 2, facing left
    spawn_placed_enemy<0, 1, ANY_STAGE>,                    // 4: kind 0, facing right
    spawn_placed_enemy<1, 1, ANY_STAGE>,                    // 5: kind 1, facing right
    spawn_placed_enemy<2, 1, ANY_STAGE>,                    // 6: kind 2, facing right
    spawn_placed_enemy<6, 0, ANY_STAGE>,                    // 7: kind 6
    spawn_placed_enemy<7, 0, ANY_STAGE>,                    // 8: kind 7
    spawn_placed_enemy<8, 0, ANY_STAGE>,                    // 9: kind 8, facing left
    spawn_placed_enemy<8, 1, ANY_STAGE>,                    // 10: kind 8, facing right
    spawn_placed_enemy<10, 0, STAGES_1_TO_6>,               // 11: kind 10
    spawn_placed_enemy<11, 0, STAGES_1_TO_6>,               // 12: kind 11
    spawn_placed_enemy<12, 0, stages({1, 3, 4, 5})>,        // 13: kind 12
    spawn_placed_enemy<13, 0, stages({1, 3, 4, 5})>,        // 14: kind 13
    spawn_placed_enemy<14, 0, stages({3, 4, 5})>,           // 15: kind 14
    spawn_placed_enemy<15, 0, stages({4})>,                 // 16: kind 15
    spawn_placed_enemy<16, 0, stages({4})>,                 // 17: kind 16, facing left
    spawn_placed_enemy<16, 1, stages({4})>,                 // 18: kind 16, facing right
    spawn_placed_enemy<18, 0, stages({4})>,                 // 19: kind 18
    spawn_placed_enemy<19, 0, stages({4})>,                 // 20: kind 19
    nullptr,                                                // 21: nothing
    spawn_placed_enemy<21, 0, stages({6})>,                 // 22: kind 21
    nullptr,                                                // 23: nothing
};
static_assert(sizeof(placed_enemy_spawners) / sizeof(placed_enemy_spawners[0]) == PLACED_CODE_COUNT);

// One row per code 225..230: scenery kind code - 225.
const CellSpawner scenery_spawners[SCENERY_CODE_COUNT] = {
    spawn_scenery_object<0>,  // 225: scenery kind 0
    spawn_scenery_object<1>,  // 226: scenery kind 1
    spawn_scenery_object<2>,  // 227: scenery kind 2
    spawn_scenery_object<3>,  // 228: scenery kind 3
    spawn_scenery_object<4>,  // 229: scenery kind 4
    spawn_scenery_object<5>,  // 230: scenery kind 5
};
static_assert(SCENERY_CODE_COUNT == SCENERY_KIND_COUNT);
static_assert(sizeof(scenery_spawners) / sizeof(scenery_spawners[0]) == SCENERY_CODE_COUNT);

void spawn_from_cell(short code, int column, int row, short mode) {
    if (code >= PLACED_CODE_FIRST && code < PLACED_CODE_FIRST + PLACED_CODE_COUNT) {
        if (CellSpawner s = placed_enemy_spawners[code - PLACED_CODE_FIRST]) s(column, row);
    } else if (code >= WAVE_CODE_FIRST && code < WAVE_CODE_FIRST + WAVE_CODE_COUNT) {
        if (EdgeSpawner s = wave_spawners[code - WAVE_CODE_FIRST]) s(column, row, mode);
    } else if (code == DROP_IN_CODE) {
        drop_in_spawner(column, row, mode);
    } else if (code >= BOX_CODE_FIRST && code <= BOX_CODE_LAST) {
        spawn_box_or_items(code, column, row);
    } else if (code >= SCENERY_CODE_FIRST && code < SCENERY_CODE_FIRST + SCENERY_CODE_COUNT) {
        scenery_spawners[code - SCENERY_CODE_FIRST](column, row);
    }
}

void spawn_startup_scan() {
    for (int row = 0; row < map_rows && row < MAP_MAX_ROWS; ++row) {
        for (int column = 0; column < map_columns && column < MAP_MAX_COLUMNS; ++column) {
            const int code = spawn_layer[row][column];
            if (code == 0 || (code >= GENERATOR_CODE_FIRST && code < GENERATOR_CODE_END)) continue;
            // A code that does not fit a short names nothing.
            if (code >= -32768 && code <= 32767) spawn_from_cell(static_cast<short>(code), column, row, SPAWN_MODE_STARTUP);
            spawn_layer[row][column] = 0;
        }
    }
}

void spawn_entering_cells() {
    if (boss_defeated != 0 || boss_engaged != 0) return;
    int top = -cells_of(camera_y) - 1;
    int left = -cells_of(camera_x) - 1;
    if (top < 0) top = 0;
    if (left < 0) left = 0;
    const int bottom = 2 + cells_of(420 - camera_y);
    const int right = 2 + cells_of(640 - camera_x);

    for (int row = top; row < bottom && row < map_rows; ++row) {
        offer_cell(left, row, SPAWN_MODE_LEFT);
        if (right < map_columns) offer_cell(right, row, SPAWN_MODE_RIGHT);
    }
    for (int column = left + 1; column < right - 1 && column < map_columns; ++column) {
        offer_cell(column, top, SPAWN_MODE_TOP);
        if (bottom < map_rows) offer_cell(column, bottom, SPAWN_MODE_BOTTOM);
    }
}
