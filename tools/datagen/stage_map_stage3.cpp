// Stage 3: the lie of the land and the boss arena. The way runs on the high
// ground (floor row 10), where a camera zone keeps the view to the top twelve
// rows. From column 200 on come the train, the scroll lock behind which the
// second vehicle enters, and the wall that its fall opens (its picture is
// rectangle B, cleared when the vehicle dies; its ground is rectangle A,
// cleared when the first structure has fallen). Beyond the wall the ground
// drops twelve rows to the low arena. The second structure hangs far enough
// into it that it is out of reach of the world update while the machine is
// still on the high ground: it wakes once the machine has come down, falls to
// the arena floor (y 880) in view, bursts there and releases the scroll lock.
// The floating boss waits further on between its turn codes (one row above
// the row it floats in).
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

namespace {

constexpr int kTrain = 12, kSecondVehicle = 13, kStructureA = 14, kStructureB = 15, kBoss = 11;
constexpr int kZoneStart = 64, kZoneEnd = 65, kScrollLock = 82;
constexpr int kRectAFirst = 84, kRectALast = 85, kRectBFirst = 86, kRectBLast = 87;
constexpr int kStop1 = 50, kTurnLeft2 = 52, kTurnRight2 = 53;

constexpr int kWallCol = 223;      // the wall: columns 223 to 225, rows 1 to 9
constexpr int kArenaCol = 226;     // the first column of the low arena
constexpr int kArenaFloor = 22;    // its floor row (top y 880)

}  // namespace

StageDesc stage3_desc() {
    StageDesc d{3, 280, 24, 10, 2,
                {{24, 30, 9}, {58, 66, 8}, {100, 106, 9}, {130, 138, 8}, {165, 170, 9}},
                {{40, 46, 7}, {74, 80, 7}, {115, 121, 7}, {150, 156, 7}},
                {{15, 9, kChipLamp}, {50, 9, kChipFence}, {51, 9, kChipFence}, {52, 9, kChipFence}, {88, 9, kChipCrate},
                 {205, 9, kChipLamp}},
                {},
                {},
                7};
    d.way_end_col = 200;
    d.low_floors = {{kArenaCol, d.width - 1, kArenaFloor}};
    // Along the high ground the view keeps to rows 0 to 11: a camera zone over
    // it with its bottom at y 480 (its cells lie in the ground).
    d.way_view_rows = 12;
    d.terrain.push_back({0, 11, kZoneStart});
    d.terrain.push_back({kArenaCol - 1, 11, kZoneEnd});
    // The wall across the way: solid ground in rows 1 to 9.
    for (int col = kWallCol; col <= kWallCol + 2; ++col) {
        for (int row = 1; row <= 9; ++row) {
            d.terrain.push_back({col, row, kSolid});
            d.props.push_back({col, row, row == 1 ? kSolid : kChipInside});
        }
    }
    d.terrain.push_back({kWallCol, 0, kRectAFirst});  // rectangle A: the wall's ground
    d.terrain.push_back({kWallCol + 2, 9, kRectALast});
    d.terrain.push_back({kWallCol - 1, 0, kRectBFirst});  // rectangle B: the wall's picture
    d.terrain.push_back({kWallCol + 3, 9, kRectBLast});
    d.terrain.push_back({206, 9, kScrollLock});  // the second vehicle enters behind it
    d.terrain.push_back({218, 7, kStop1});       // the second vehicle stops here (walker set 1)
    d.terrain.push_back({250, kArenaFloor - 3, kTurnLeft2});  // the boss's turn codes (walker set 2)
    d.terrain.push_back({278, kArenaFloor - 3, kTurnRight2});
    d.spawns.push_back({202, 8, kTrain});
    d.spawns.push_back({215, 8, kSecondVehicle});
    d.spawns.push_back({220, 3, kStructureA});  // falls onto the wall
    // Hung at y 344 over the arena, 27 columns past its edge: its margins reach
    // it only with the machine past x 9160.
    d.spawns.push_back({253, 8, kStructureB});
    d.spawns.push_back({268, kArenaFloor - 2, kBoss});  // two rows above the arena floor
    return d;
}

}  // namespace datagen
