// Stage 3: the lie of the land and the boss arena. The last 50 columns hold
// the train and the floating boss between its turn codes (one row above the
// row it floats in).
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

StageDesc stage3_desc() {
    StageDesc d{3, 240, 12, 10, 2,
                {{24, 30, 9}, {58, 66, 8}, {100, 106, 9}, {130, 138, 8}, {165, 170, 9}},
                {{40, 46, 7}, {74, 80, 7}, {115, 121, 7}, {150, 156, 7}},
                {{15, 9, kChipLamp}, {50, 9, kChipFence}, {51, 9, kChipFence}, {52, 9, kChipFence}, {88, 9, kChipCrate},
                 {200, 9, kChipLamp}},
                {},
                {},
                7};
    d.terrain.push_back({210, 7, 52});  // the boss's turn codes (walker set 2)
    d.terrain.push_back({238, 7, 53});
    d.spawns.push_back({192, 9, 12});   // the train
    d.spawns.push_back({228, 8, 11});   // the boss, two rows above the floor
    return d;
}

}  // namespace datagen
