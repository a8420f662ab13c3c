// Stage 3: the lie of the land and the boss arena. The way runs on the high
// ground (floor row 10), where a camera zone keeps the view to the top twelve
// rows. At column 200 the ground drops twelve rows; the stage's end lies on
// the low ground (floor row 22, top y 880, the map's last row), where the
// view shows y 500-920, so that one view's height spans the whole chain of
// set pieces: the train, which comes to rest on the low ground past the drop,
// the scroll lock behind which the second vehicle enters, and the high wall that the first structure smashes from above (it bursts at
// y 476, at the wall's top). The wall's picture is rectangle B, cleared when
// the vehicle dies; its ground is rectangle A, cleared when the first
// structure has fallen. The second structure hangs beyond the wall; once the
// wall is gone it falls to the floor, bursts there (below y 880) and releases
// the scroll lock. The floating boss waits further on between its turn codes
// (one row above the row it floats in).
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

namespace {

constexpr int kTrain = 12, kSecondVehicle = 13, kStructureA = 14, kStructureB = 15, kBoss = 11;
constexpr int kZoneStart = 64, kZoneEnd = 65, kScrollLock = 82;
constexpr int kRectAFirst = 84, kRectALast = 85, kRectBFirst = 86, kRectBLast = 87;
constexpr int kStop1 = 50, kTurnLeft1 = 50, kTurnRight1 = 51, kTurnLeft2 = 52, kTurnRight2 = 53;

constexpr int kLowCol = 200;  // the first column of the low ground
constexpr int F = 22;         // its floor row (top y 880)
// The train rolls in from its cell and stops about 260 px left of it, its
// body reaching some 350 px behind its middle: from column 216 it comes to
// rest on the low ground (x 8050 to 8770), clear of the drop's edge.
constexpr int kTrainCol = 216;
// The rest of the chain lies beyond the train.
constexpr int kLockCol = 225;    // the scroll lock
constexpr int kWallCol = 242;    // the wall: columns 242 to 244, rows 12 to 21 (top y 480)
constexpr int kWallTop = 12;
constexpr int kWidth = kWallCol + 27;
// The large walker along the way stands at column 136; a turn code on the
// floor on each side keeps it on the stretch where the player meets it.
constexpr int kWalkerTurnLeft = 124, kWalkerTurnRight = 146;

}  // namespace

StageDesc stage3_desc() {
    StageDesc d{3, kWidth, F + 1, 10, 2,
                {{24, 30, 9}, {58, 66, 8}, {100, 106, 9}, {130, 138, 8}, {165, 170, 9}},
                {{40, 46, 7}, {74, 80, 7}, {115, 121, 7}, {150, 156, 7}},
                {{15, 9, kChipLamp}, {50, 9, kChipFence}, {51, 9, kChipFence}, {52, 9, kChipFence}, {88, 9, kChipCrate},
                 {kLockCol - 1, F - 1, kChipLamp}},
                {},
                {},
                7};
    d.low_floors = {{kLowCol, d.width - 1, F}};
    // The way ends at the drop: the arena is everything beyond it.
    d.arena_columns = d.width - kLowCol;
    d.terrain.push_back({kWalkerTurnLeft, 9, kTurnLeft1});
    d.terrain.push_back({kWalkerTurnRight, 9, kTurnRight1});
    // A camera zone over the high ground (its cells lie in the ground) ends
    // the view there at y 480. The low ground needs none: the view ends at
    // the map's bottom, and a machine dropping off the edge leaves the zone
    // at once, so the view follows it down.
    d.way_view_rows = 12;
    d.terrain.push_back({0, 11, kZoneStart});
    d.terrain.push_back({kLowCol - 1, 11, kZoneEnd});
    // The wall across the way, from the floor up to y 480.
    for (int col = kWallCol; col <= kWallCol + 2; ++col) {
        for (int row = kWallTop; row < F; ++row) {
            d.terrain.push_back({col, row, kSolid});
            d.props.push_back({col, row, row == kWallTop ? kSolid : kChipInside});
        }
    }
    // The wall is drawn in front as well, and its front picture goes with its
    // ground when the first structure smashes it (the clearing takes the
    // front layer with the terrain); the low floor is drawn in front, so that
    // the second vehicle's wreck sinks out of sight behind it.
    d.covers.push_back({kWallCol, kWallCol + 2, kWallTop, F - 1});
    d.covers.push_back({kLowCol, d.width - 1, F, F});
    // The raiders drive along the row above the high ground's floor and swing
    // their weight round a full circle: the high ground in view (floor and
    // hills) is drawn in front as well, so the lower half of the swing goes
    // behind the ground.
    d.ground_in_front.push_back({0, kLowCol - 1, 0, d.height - 1});
    d.terrain.push_back({kWallCol, kWallTop - 1, kRectAFirst});  // rectangle A: the wall's ground
    d.terrain.push_back({kWallCol + 2, F - 1, kRectALast});
    d.terrain.push_back({kWallCol - 1, kWallTop - 1, kRectBFirst});  // rectangle B: the wall's picture
    d.terrain.push_back({kWallCol + 3, F - 1, kRectBLast});
    d.terrain.push_back({kLockCol, F - 1, kScrollLock});       // the second vehicle enters behind it
    d.terrain.push_back({kWallCol - 5, F - 3, kStop1});        // the second vehicle stops here (walker set 1)
    d.terrain.push_back({kWallCol + 5, F - 3, kTurnLeft2});    // the boss's turn codes (walker set 2)
    d.terrain.push_back({kWallCol + 25, F - 3, kTurnRight2});
    d.spawns.push_back({kTrainCol, F - 2, kTrain});
    d.spawns.push_back({kWallCol - 8, F - 2, kSecondVehicle});
    // The structures hang high enough to fall into the view from above, low
    // enough for the world update to reach them from the low ground's view.
    d.spawns.push_back({kWallCol - 3, 3, kStructureA});  // falls onto the wall's top
    d.spawns.push_back({kWallCol + 3, 5, kStructureB});  // falls to the floor beyond the wall
    d.spawns.push_back({kWallCol + 15, F - 2, kBoss});   // two rows above the floor
    return d;
}

}  // namespace datagen
