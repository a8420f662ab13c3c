// Spawn codes and map spawners. The spawn layer holds one code per cell:
// placed enemies, item boxes and scenery are created once when play starts
// (spawn_startup_scan); wave generators and the drop-in spawner stay in the
// map and act whenever their cell lies in the ring of cells just outside the
// view (spawn_entering_cells), on timed patterns that follow the player's
// movement, the difficulty and the rank.
#pragma once

// How a cell was reached: the start-up scan or a side of the ring.
constexpr short SPAWN_MODE_STARTUP = 0;
constexpr short SPAWN_MODE_LEFT = 1;
constexpr short SPAWN_MODE_RIGHT = 2;
constexpr short SPAWN_MODE_TOP = 3;
constexpr short SPAWN_MODE_BOTTOM = 4;

// Code ranges of the spawn layer.
constexpr int PLACED_CODE_FIRST = 1;
constexpr int PLACED_CODE_COUNT = 23;   // 1..23
constexpr int WAVE_CODE_FIRST = 65;
constexpr int WAVE_CODE_COUNT = 32;     // 65..96
constexpr int DROP_IN_CODE = 129;
constexpr int BOX_CODE_FIRST = 192;
constexpr int BOX_CODE_LAST = 223;
constexpr int SCENERY_CODE_FIRST = 225;
constexpr int SCENERY_CODE_COUNT = 6;   // 225..230

using CellSpawner = void (*)(int column, int row);
using EdgeSpawner = void (*)(int column, int row, short mode);

// Indexed by code - first code of the range; a null row does nothing.
extern const CellSpawner placed_enemy_spawners[PLACED_CODE_COUNT];
extern const EdgeSpawner wave_spawners[WAVE_CODE_COUNT];
extern const EdgeSpawner drop_in_spawner;
extern const CellSpawner scenery_spawners[SCENERY_CODE_COUNT];

// Acts on one code of the cell (column, row), reached in `mode`.
void spawn_from_cell(short code, int column, int row, short mode);
// Stage frame 160: every code 1-63 and 192 and above of the whole map is
// acted on once, row by row from the top, and its cell emptied.
void spawn_startup_scan();
// Offers every code of the ring's cells to spawn_from_cell; nothing while a
// boss fight runs or after the boss fell.
void spawn_entering_cells();

// The step (1..steps) of a generator of `period` due in this frame for a
// cell reached from `edge`, or 0.
short wave_slot_due(short edge, short period, short steps);
// Releases one wave enemy of the kind at the cell unless the kind cools
// down, the pool is full or `max` of the kind are alive.
void spawn_wave_enemy(int column, int row, short kind, short period, short max);

// Code 129: a bomb dropped over the machine on a timed rhythm.
void spawn_drop_in_enemy(int column, int row, short mode);
