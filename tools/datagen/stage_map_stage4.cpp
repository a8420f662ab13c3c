// Stage 4: the lie of the land and the boss arena.
//
// The way starts on the low floor and climbs a long plateau where the tank,
// the ceiling hatches and a launcher wait (the tank only wakes while the
// machine stands at plateau height). At x 4000 the way forks: on the plateau
// the lower route meets the heavy tank; platforms up to row 4 lead to the
// upper route and its gun tower. Both routes come down to the floor, where
// the twin boss waits at the far end and wakes once the machine is past
// x 5400 on the floor.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

namespace {

// Spawn codes of the stage-4 set pieces.
constexpr int kBoss = 11, kTank = 13, kTrapHatch = 14, kGunHatch = 15, kMissileHatch = 16;
constexpr int kLauncherLeft = 17, kTower = 19, kHeavyTank = 20;
// Item boxes: power and time.
constexpr int kBoxPower = 195, kBoxTime = 197;

}  // namespace

StageDesc stage4_desc() {
    StageDesc d{4, 170, 30, 28, 2, {}, {}, {}, {}, {}, 0};
    // The plateau at row 19: floor top y 760.
    d.hills = {{40, 122, 19}};
    d.platforms = {
        {48, 56, 13}, {59, 69, 12},                                             // hatches hang under these
        {84, 88, 16}, {88, 92, 13}, {92, 96, 10}, {95, 99, 7}, {98, 106, 4},  // the climb to the upper route
    };
    d.props = {{20, 27, kChipLamp}, {76, 18, kChipCrate}, {77, 18, kChipCrate}, {150, 27, kChipPillar}, {150, 26, kChipPillar}};
    d.spawns = {
        {62, 18, kTank},
        {52, 13, kTrapHatch},
        {61, 12, kGunHatch}, {65, 12, kGunHatch}, {68, 12, kMissileHatch},
        {80, 18, kLauncherLeft},
        {110, 13, kTower},
        {116, 18, kHeavyTank},
        {152, 27, kBoss},
        {134, 27, kBoxPower}, {136, 27, kBoxTime},
    };
    return d;
}

}  // namespace datagen
