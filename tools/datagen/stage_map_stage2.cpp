// Stage 2: the lie of the land and the boss arena. The last 50 columns hold
// the large hovering enemy and the walking boss between its turn codes, with
// platforms from which the core can be shot.
//
// The large hovering enemy cruises at y 228 wherever the machine is: the
// floor lies deep enough below that line (top y 480) for its bombs to fall
// and its turrets to fire down at the machine, and the map ends a row below
// the floor, so that the view, held at the map's bottom, shows y 100-520 and
// with it the enemy's whole body over the machine.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

namespace {

// Rows are given from the floor up: F is the floor row, F - n the n-th row above it.
constexpr int F = 12;
// Spawn codes: the large hovering enemy and the boss's walking base.
constexpr int kLargeEnemy = 12, kBoss = 11;
// Its cell: its body's middle (164 px above the cell) starts at y 236, just
// under its cruising line.
constexpr int kLargeEnemyCol = 212, kLargeEnemyRow = 10;

}  // namespace

StageDesc stage2_desc() {
    StageDesc d{2, 260, F + 1, F, 2,
                {{16, 22, F - 2}, {44, 50, F - 2}, {80, 84, F - 1}, {110, 116, F - 2}, {150, 156, F - 1}, {185, 190, F - 2}},
                {{28, 34, F - 4}, {56, 62, F - 4}, {66, 70, F - 6}, {125, 131, F - 4}, {168, 174, F - 4}, {230, 234, F - 4},
                 {240, 243, F - 6}},
                {{10, F - 1, kChipPillar}, {10, F - 2, kChipPillar}, {38, F - 1, kChipCrate}, {38, F - 2, kChipCrate},
                 {90, F - 1, kChipPipe}, {91, F - 1, kChipPipe}, {215, F - 1, kChipPipe}},
                {},
                {},
                0};
    d.terrain.push_back({226, F - 1, 52});  // the boss's turn codes (walker set 2)
    d.terrain.push_back({258, F - 1, 53});
    d.terrain.push_back({224, F - 1, 82});  // scroll lock: no way back out of the arena
    d.spawns.push_back({kLargeEnemyCol, kLargeEnemyRow, kLargeEnemy});
    d.spawns.push_back({248, F - 1, kBoss});  // the boss's walking base
    return d;
}

}  // namespace datagen
