// Stage 5: the lie of the land and the boss arena.
//
// Drill traps strike up from the floor and down from under the platforms.
// Halfway, the fortress stands in front of a wall that only its death clears;
// a structure hanging beyond it falls once the wall is gone. The boss walks
// in the arena behind the scroll lock at column 150, between its turn codes.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

namespace {

// Spawn codes of the stage-5 set pieces.
constexpr int kBoss = 11, kFortress = 12, kDrillFromFloor = 13, kDrillFromAbove = 14, kStructure = 15;
constexpr int kBoxPower = 195, kBoxTime = 197;
// Terrain: the scroll lock, the boss's turn codes, the fortress's rectangle.
constexpr int kScrollLock = 82, kTurnLeft2 = 52, kTurnRight2 = 53, kRectFirst = 84, kRectLast = 85;

constexpr int kFortressCol = 125;

}  // namespace

StageDesc stage5_desc() {
    StageDesc d{5, 200, 12, 10, 2, {}, {}, {}, {}, {}, 6};
    d.hills = {{18, 24, 7}, {46, 54, 8}, {76, 80, 9}, {100, 104, 8}};
    d.platforms = {{30, 36, 6}, {62, 68, 6}, {88, 94, 6}, {138, 144, 6}};
    d.props = {{12, 9, kChipCrate}, {40, 9, kChipLamp}, {86, 9, kChipFence}, {87, 9, kChipFence}, {170, 9, kChipLamp}};
    // The wall behind the fortress, cleared with it; its pillars stay drawn
    // as a ruin.
    for (int row = 1; row <= 9; ++row) {
        for (int col = kFortressCol + 1; col <= kFortressCol + 2; ++col) {
            d.terrain.push_back({col, row, kSolid});
            d.props.push_back({col, row, kChipPillar});
        }
    }
    d.terrain.push_back({kFortressCol, 0, kRectFirst});
    d.terrain.push_back({kFortressCol + 3, 9, kRectLast});
    d.terrain.push_back({150, 9, kScrollLock});
    d.terrain.push_back({152, 9, kTurnLeft2});
    d.terrain.push_back({193, 9, kTurnRight2});
    d.spawns = {
        {29, 10, kDrillFromFloor}, {42, 10, kDrillFromFloor}, {59, 10, kDrillFromFloor}, {71, 10, kDrillFromFloor},
        {33, 6, kDrillFromAbove}, {65, 6, kDrillFromAbove}, {91, 6, kDrillFromAbove},
        {kFortressCol, 9, kFortress},
        {136, 2, kStructure},
        {162, 9, kBoss},
        {146, 9, kBoxPower}, {148, 9, kBoxTime},
    };
    return d;
}

}  // namespace datagen
