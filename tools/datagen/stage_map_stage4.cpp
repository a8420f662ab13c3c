// Stage 4: the lie of the land and the boss arena.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

StageDesc stage4_desc() {
    return {4, 170, 30, 28, 2, {{30, 40, 25}, {90, 100, 26}, {130, 136, 27}}, {{50, 56, 25}, {62, 68, 22}, {110, 118, 25}},
         {{20, 27, kChipLamp}, {75, 27, kChipCrate}, {76, 27, kChipCrate}, {150, 27, kChipPillar}, {150, 26, kChipPillar}}, {}, {}, 0};
}

}  // namespace datagen
