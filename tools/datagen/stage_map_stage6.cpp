// Stage 6: the lie of the land, the two walking fortresses near the end of
// the way, the airship and the boss arena. The arena floor's top lies at
// y 560 (row 14): the final form's fall and the burrowers' digging are set to
// that height. The way holds no spin turrets: each one counts as a stage
// event at its set-up, and the airship is to hang still until the first
// fortress has collapsed and the second one's hull has fallen (three events).
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

namespace {

// Terrain codes of the arena and the walkers.
constexpr int kWalkerStopLeft = 50, kFortressStopRight = 51;  // walker set 1
constexpr int kBossStopLeft = 52, kBossStopRight = 53;  // walker set 2
constexpr int kScrollLock = 82;
// Spawn codes.
constexpr int kWalkerRight = 6, kFortress = 11, kBossWalker = 12, kAirship = 22;
constexpr int kBoxPower = 195, kBoxHealBig = 196, kBoxTimeBig = 197;

}  // namespace

StageDesc stage6_desc() {
    StageDesc d{6, 260, 15, 14, 2,
                {{22, 28, 12}, {52, 58, 12}, {82, 86, 13}, {112, 118, 12}, {142, 146, 13}},
                {{36, 42, 10}, {66, 72, 9}, {96, 102, 10}, {126, 132, 9}},
                {{14, 13, kChipPillar}, {14, 12, kChipPillar}, {46, 13, kChipPipe}, {47, 13, kChipPipe},
                 {92, 13, kChipLamp}, {152, 13, kChipPipe}, {206, 13, kChipLamp}, {258, 13, kChipLamp}},
                {}, {}, 0};
    const int w = d.width;
    const int ground = d.floor_row - 1;  // the row just above the floor
    d.spin_turrets = false;
    // A large walker facing right early on the way: the machine passes it and
    // has it at its back; its stops keep it on the flat stretch around it.
    d.spawns.push_back({78, ground, kWalkerRight});
    d.terrain.push_back({74, ground, kWalkerStopLeft});
    d.terrain.push_back({108, ground, kFortressStopRight});
    // The large walker of the way (column 142, on a low hill) gets its stops too.
    d.terrain.push_back({134, ground, kWalkerStopLeft});
    d.terrain.push_back({154, ground, kFortressStopRight});
    // Two walking fortresses on the flat stretch before the arena, each with
    // a stop behind it so that it cannot back away into the arena.
    d.spawns.push_back({w - 100, ground, kFortress});
    d.terrain.push_back({w - 90, ground, kFortressStopRight});
    d.spawns.push_back({w - 72, ground, kFortress});
    d.terrain.push_back({w - 62, ground, kFortressStopRight});
    // The airship hangs high over the way in until the fortresses have fallen.
    // It flies along the top of its cell (y 280, bobbing 6 px), so that its
    // body (75 px above and below that line) lies under the top of the view,
    // which shows y 180-600 while the machine stands on the floor.
    d.spawns.push_back({w - 45, 7, kAirship});
    // Supplies before the arena.
    d.spawns.push_back({w - 48, ground, kBoxPower});
    d.spawns.push_back({w - 46, ground, kBoxHealBig});
    d.spawns.push_back({w - 44, ground, kBoxPower});
    d.spawns.push_back({w - 42, ground, kBoxTimeBig});
    // The arena: the lock behind the machine, the boss walker between its
    // two stops.
    d.terrain.push_back({w - 38, ground, kScrollLock});
    // A ledge to jump to the sub-body from.
    d.platforms.push_back({w - 36, w - 31, ground - 2});
    d.terrain.push_back({w - 30, ground, kBossStopLeft});
    d.spawns.push_back({w - 18, ground, kBossWalker});
    d.terrain.push_back({w - 4, ground, kBossStopRight});
    return d;
}

}  // namespace datagen
