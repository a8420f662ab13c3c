// Stage 2: the lie of the land and the boss arena. The last 50 columns hold
// the large hovering enemy and the walking boss between its turn codes, with
// platforms from which the core can be shot.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

StageDesc stage2_desc() {
    StageDesc d{2, 260, 12, 10, 2,
                {{16, 22, 8}, {44, 50, 8}, {80, 84, 9}, {110, 116, 8}, {150, 156, 9}, {185, 190, 8}},
                {{28, 34, 6}, {56, 62, 6}, {66, 70, 4}, {125, 131, 6}, {168, 174, 6}, {230, 234, 6}, {240, 243, 4}},
                {{10, 9, kChipPillar}, {10, 8, kChipPillar}, {38, 9, kChipCrate}, {38, 8, kChipCrate}, {90, 9, kChipPipe},
                 {91, 9, kChipPipe}, {215, 9, kChipPipe}},
                {},
                {},
                0};
    d.terrain.push_back({226, 9, 52});  // the boss's turn codes (walker set 2)
    d.terrain.push_back({258, 9, 53});
    d.terrain.push_back({224, 9, 82});  // scroll lock: no way back out of the arena
    d.spawns.push_back({212, 4, 12});   // the large hovering enemy
    d.spawns.push_back({248, 9, 11});   // the boss's walking base
    return d;
}

}  // namespace datagen
