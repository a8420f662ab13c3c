// Stage 4: the lie of the land and the boss arena.
//
// The way starts on the low floor and climbs a long plateau where the tank,
// the ceiling hatches and a launcher wait (the tank only wakes while the
// machine stands at plateau height). At x 4000 the way forks: on the plateau
// the lower route meets the heavy tank; platforms up to row 4 lead to the
// upper route and its gun tower. Both routes come down to the floor, which
// ends at a high wall with a shaft before it.
//
// The shaft drops into a tunnel (floor row 37) that runs under the plateau
// from column 60 to the map's end; a camera zone keeps the view along the
// way to the rows it had before the tunnel (bottom y 1200). The twin boss
// waits in the tunnel at the far end and wakes once the machine is past
// x 5400 there; it then drives left after the machine. The tunnel is the
// warp's loop: whenever the machine is left of column 88 and below y 1200
// (only ever in the tunnel), the world shifts 16 columns right, so the chase
// goes on without end. The tunnel looks the same wherever the view can stand
// around both warp ends (plain floor, plain roof under the plateau), and the
// shaft lies more than a view's width right of the second end, so the shift
// never shows.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

namespace {

// Spawn codes of the stage-4 set pieces.
constexpr int kBoss = 11, kTank = 13, kTrapHatch = 14, kGunHatch = 15, kMissileHatch = 16;
constexpr int kLauncherLeft = 17, kTower = 19, kHeavyTank = 20;
// Item boxes: power and time.
constexpr int kBoxPower = 195, kBoxTime = 197;
constexpr int kTurnLeft1 = 50, kTurnRight1 = 51;
constexpr int kZoneStart = 64, kZoneEnd = 65, kWarpFrom = 88, kWarpTo = 89;

constexpr int kTunnelFloor = 37;           // top row of the tunnel's floor (y 1480)
constexpr int kTunnelCol = 60;             // its first open column
constexpr int kRoofTop = 28, kRoofBottom = 29;  // the way's floor over it
constexpr int kShaftCol = 132;             // columns 132 to 134 open down into it
constexpr int kWallCol = 135, kWallTop = 8;
constexpr int kWarpFromCol = 88, kWarpToCol = 104, kWarpRow = 30;

}  // namespace

StageDesc stage4_desc() {
    StageDesc d{4, 170, kTunnelFloor + 3, 28, 2, {}, {}, {}, {}, {}, 0};
    d.low_floors = {{kTunnelCol, d.width - 1, kTunnelFloor}};
    d.blocks = {
        {kTunnelCol, kShaftCol - 1, kRoofTop, kRoofBottom},  // the roof
        {kWallCol, d.width - 1, kWallTop, kRoofBottom},      // the wall at the way's end
    };
    // The tunnel's floor is drawn in front as well, alike all along so that
    // the warp shows no seam: what dips below its surface (the wheels of the
    // tilted boss) goes behind the ground instead of over it.
    d.covers.push_back({kTunnelCol, d.width - 1, kTunnelFloor, d.height - 1});
    d.way_view_rows = 30;
    d.views_checked = true;
    d.terrain = {
        {0, kRoofBottom, kZoneStart}, {kShaftCol - 1, kRoofBottom, kZoneEnd},  // both in the ground
        {kWarpFromCol, kWarpRow, kWarpFrom}, {kWarpToCol, kWarpRow, kWarpTo},
        // The tanks keep to the plateau between turn codes of walker set 1:
        // the tank short of the launcher, the heavy tank short of the ramp
        // down to the shaft.
        {46, 18, kTurnLeft1}, {74, 18, kTurnRight1},
        {104, 18, kTurnLeft1}, {121, 18, kTurnRight1},
    };
    // The plateau at row 19: floor top y 760.
    d.hills = {{40, 122, 19}};
    d.platforms = {
        {48, 56, 13}, {59, 69, 12},                                             // hatches hang under these
        {84, 88, 16}, {88, 92, 13}, {92, 96, 10}, {95, 99, 7}, {98, 106, 4},  // the climb to the upper route
    };
    d.props = {{20, 27, kChipLamp}, {76, 18, kChipCrate}, {77, 18, kChipCrate},
               {160, kTunnelFloor - 1, kChipPillar}, {160, kTunnelFloor - 2, kChipPillar}};
    d.spawns = {
        {62, 18, kTank},
        {52, 13, kTrapHatch},
        {61, 12, kGunHatch}, {65, 12, kGunHatch}, {68, 12, kMissileHatch},
        {80, 18, kLauncherLeft},
        {110, 13, kTower},
        {116, 18, kHeavyTank},
        {152, kTunnelFloor - 1, kBoss},
        {138, kTunnelFloor - 1, kBoxPower}, {140, kTunnelFloor - 1, kBoxTime},
    };
    return d;
}

}  // namespace datagen
