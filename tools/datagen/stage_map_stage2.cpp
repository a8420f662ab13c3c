// Stage 2: the lie of the land and the boss arena.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

StageDesc stage2_desc() {
    return {2, 100, 12, 10, 2, {{16, 22, 8}, {44, 50, 8}, {80, 84, 9}}, {{28, 34, 6}, {56, 62, 6}, {66, 70, 4}},
         {{10, 9, kChipPillar}, {10, 8, kChipPillar}, {38, 9, kChipCrate}, {38, 8, kChipCrate}, {90, 9, kChipPipe}, {91, 9, kChipPipe}}, {}, {}, 0};
}

}  // namespace datagen
