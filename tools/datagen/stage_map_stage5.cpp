// Stage 5: the lie of the land and the boss arena.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

StageDesc stage5_desc() {
    return {5, 100, 12, 10, 2, {{18, 24, 7}, {46, 54, 8}, {76, 80, 9}}, {{30, 36, 6}, {62, 68, 6}},
         {{12, 9, kChipCrate}, {40, 9, kChipLamp}, {86, 9, kChipFence}, {87, 9, kChipFence}}, {}, {}, 6};
}

}  // namespace datagen
