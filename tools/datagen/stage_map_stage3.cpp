// Stage 3: the lie of the land and the boss arena.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

StageDesc stage3_desc() {
    return {3, 100, 12, 10, 2, {{24, 30, 9}, {58, 66, 8}}, {{40, 46, 7}, {74, 80, 7}},
         {{15, 9, kChipLamp}, {50, 9, kChipFence}, {51, 9, kChipFence}, {52, 9, kChipFence}, {88, 9, kChipCrate}}, {}, {}, 7};
}

}  // namespace datagen
