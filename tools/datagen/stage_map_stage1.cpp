// Stage 1: the lie of the land and the boss arena.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

StageDesc stage1_desc() {
    return {1, 100, 12, 10, 2, {{20, 26, 8}, {48, 52, 9}, {70, 78, 7}}, {{33, 37, 6}, {60, 64, 7}},
         {{12, 9, kChipFence}, {13, 9, kChipFence}, {40, 9, kChipCrate}, {41, 9, kChipCrate}, {85, 9, kChipLamp}}, {}, {}, 5};
}

}  // namespace datagen
