// Stage 6: the lie of the land and the boss arena.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

StageDesc stage6_desc() {
    return {6, 100, 12, 10, 2, {{22, 28, 8}, {52, 58, 8}, {82, 86, 9}}, {{36, 42, 6}, {66, 72, 5}},
         {{14, 9, kChipPillar}, {14, 8, kChipPillar}, {46, 9, kChipPipe}, {47, 9, kChipPipe}, {92, 9, kChipLamp}}, {}, {}, 0};
}

}  // namespace datagen
