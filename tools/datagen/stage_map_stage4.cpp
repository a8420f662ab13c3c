// Stage 4: the lie of the land and the boss arena.
//
// The way starts on the low floor, climbs a long plateau where the tank and
// the ceiling hatches wait (the tank only wakes while the machine stands at
// plateau height), drops to a launcher, and climbs a second plateau where the
// way forks at x 4000: on the plateau the lower route meets the heavy tank;
// platforms up to row 4 lead to the upper route and its gun tower. Both
// routes come down to the floor, where the twin boss waits at the far end and
// wakes once the machine is past x 5400 on the floor.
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
    // Plateau A (tank, hatches) and plateau B (the fork), both at row 19.
    d.hills = {{40, 72, 19}, {92, 122, 19}};
    d.platforms = {
        {48, 56, 13}, {59, 69, 12},                            // hatches hang under these
        {85, 89, 16}, {89, 93, 13}, {93, 97, 10}, {96, 104, 7}, {100, 106, 4},  // the climb to the upper route
    };
    d.props = {{20, 27, kChipLamp}, {83, 27, kChipCrate}, {84, 27, kChipCrate}, {150, 27, kChipPillar}, {150, 26, kChipPillar}};
    d.spawns = {
        {62, 18, kTank},
        {52, 13, kTrapHatch},
        {61, 12, kGunHatch}, {65, 12, kGunHatch}, {68, 12, kMissileHatch},
        {87, 27, kLauncherLeft},
        {110, 13, kTower},
        {116, 18, kHeavyTank},
        {152, 27, kBoss},
        {134, 27, kBoxPower}, {136, 27, kBoxTime},
    };
    return d;
}

}  // namespace datagen
