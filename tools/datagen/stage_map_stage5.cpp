// Stage 5: the lie of the land and the boss arena.
//
// Drill traps strike up from the floor and down from under ledges.
// Halfway, the fortress stands in front of a wall that only its death clears;
// until then a scroll area holds the view on this side of the wall. A
// structure hanging just beyond the wall falls once the wall is gone and
// bursts on the floor (y 920, the floor's top: the map is 25 rows deep so
// that the burst lies in view). The boss walks in the arena behind the
// scroll lock at column 150, between its turn codes.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

namespace {

// Spawn codes of the stage-5 set pieces.
constexpr int kBoss = 11, kFortress = 12, kDrillFromFloor = 13, kDrillFromAbove = 14, kStructure = 15;
constexpr int kBoxPower = 195, kBoxTime = 197;
// Terrain: the scroll area, the scroll lock, the boss's turn codes, the
// fortress's rectangle.
constexpr int kAreaLeft = 80, kAreaRight = 81;
constexpr int kZoneStart = 64, kZoneEnd = 65, kTurnLeft1 = 50, kTurnRight1 = 51;
constexpr int kScrollLock = 82, kTurnLeft2 = 52, kTurnRight2 = 53, kRectFirst = 84, kRectLast = 85;

constexpr int kFortressCol = 125;
// Rows are given from the floor up: F is the floor row, F - n the n-th row above it.
constexpr int F = 23;

}  // namespace

StageDesc stage5_desc() {
    StageDesc d{5, 200, F + 2, F, 2, {}, {}, {}, {}, {}, 6};
    d.hills = {{18, 24, F - 3}, {46, 54, F - 2}, {76, 80, F - 1}, {100, 104, F - 2}};
    d.platforms = {{138, 144, F - 4}};
    // No wave generators just before the wall: a carrier released there,
    // beyond the view's edge, would come down on top of the wall.
    d.way_gaps = {{kFortressCol - 6, kFortressCol + 3, 0}};
    // Three ledges, three rows deep, for the drills that strike down: a drill
    // hangs in the cell under its ledge and withdraws up into it, so that it
    // rests inside the ledge rather than on top of it, and thrusts down to
    // the floor.
    d.blocks = {{30, 36, F - 6, F - 4}, {62, 68, F - 6, F - 4}, {88, 94, F - 6, F - 4}};
    // The ledges and the floor cells of the drills that strike up are drawn
    // again in front, so that a withdrawn drill stays out of sight.
    d.covers = d.blocks;
    for (const int col : {29, 42, 59, 71}) d.covers.push_back({col - 1, col + 1, F, F + 1});
    // The floor under the fortress is drawn in front too: destroyed, it sinks
    // some 300 px into the ground, behind it, before it bursts.
    d.covers.push_back({kFortressCol - 3, kFortressCol + 3, F, F + 1});
    d.props = {{12, F - 1, kChipCrate}, {40, F - 1, kChipLamp}, {86, F - 1, kChipFence}, {87, F - 1, kChipFence},
               {170, F - 1, kChipLamp}};
    // The wall behind the fortress, cleared with it; its pillars stay drawn
    // as a ruin.
    for (int row = F - 9; row <= F - 1; ++row) {
        for (int col = kFortressCol + 1; col <= kFortressCol + 2; ++col) {
            d.terrain.push_back({col, row, kSolid});
            d.props.push_back({col, row, kChipPillar});
        }
    }
    d.terrain.push_back({kFortressCol, F - 10, kRectFirst});
    d.terrain.push_back({kFortressCol + 3, F - 1, kRectLast});
    // The scroll area: from x 40 to two columns past the wall, for the
    // machine anywhere above y 920 (so all the way until the fortress's death
    // lifts it). Its cells lie just above the floor.
    d.terrain.push_back({1, F - 1, kAreaLeft});
    d.terrain.push_back({kFortressCol + 4, F - 1, kAreaRight});
    // Camera zone 0, from x 3880 to the fortress: the view's bottom rises to
    // y 960 there. The large walker of the way (column 102) waits until the
    // view has done so, and then clears the drill traps behind. Its cells lie
    // in the floor.
    d.terrain.push_back({97, F, kZoneStart});
    d.terrain.push_back({kFortressCol - 3, F, kZoneEnd});
    // The walker's turn codes keep it between the drills and the fortress.
    d.terrain.push_back({92, F - 1, kTurnLeft1});
    d.terrain.push_back({118, F - 1, kTurnRight1});
    d.terrain.push_back({150, F - 1, kScrollLock});
    d.terrain.push_back({152, F - 1, kTurnLeft2});
    d.terrain.push_back({193, F - 1, kTurnRight2});
    d.spawns = {
        {29, F, kDrillFromFloor}, {42, F, kDrillFromFloor}, {59, F, kDrillFromFloor}, {71, F, kDrillFromFloor},
        {33, F - 3, kDrillFromAbove}, {65, F - 3, kDrillFromAbove}, {91, F - 3, kDrillFromAbove},
        {kFortressCol, F - 1, kFortress},
        {kFortressCol + 5, F - 8, kStructure},
        {162, F - 1, kBoss},
        {146, F - 1, kBoxPower}, {148, F - 1, kBoxTime},
    };
    return d;
}

}  // namespace datagen
