// Stage 3: the lie of the land and the boss arena. The last 50 columns hold
// the train, the scroll lock behind which the second vehicle enters, the
// wall that its fall opens (its picture is rectangle B, cleared when the
// vehicle dies; its ground is rectangle A, cleared when the first structure
// has fallen), and the floating boss between its turn codes (one row above
// the row it floats in).
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

StageDesc stage3_desc() {
    StageDesc d{3, 240, 12, 10, 2,
                {{24, 30, 9}, {58, 66, 8}, {100, 106, 9}, {130, 138, 8}, {165, 170, 9}},
                {{40, 46, 7}, {74, 80, 7}, {115, 121, 7}, {150, 156, 7}},
                {{15, 9, kChipLamp}, {50, 9, kChipFence}, {51, 9, kChipFence}, {52, 9, kChipFence}, {88, 9, kChipCrate},
                 {195, 9, kChipLamp}},
                {},
                {},
                7};
    // The wall across the way: solid ground in rows 1 to 9 of columns 213 to 215.
    for (int col = 213; col <= 215; ++col) {
        for (int row = 1; row <= 9; ++row) {
            d.terrain.push_back({col, row, kSolid});
            d.props.push_back({col, row, row == 1 ? kSolid : kChipInside});
        }
    }
    d.terrain.push_back({213, 0, 84});  // rectangle A: the wall's ground
    d.terrain.push_back({215, 9, 85});
    d.terrain.push_back({212, 0, 86});  // rectangle B: the wall's picture
    d.terrain.push_back({216, 9, 87});
    d.terrain.push_back({196, 9, 82});  // scroll lock: the second vehicle enters behind it
    d.terrain.push_back({208, 7, 50});  // the second vehicle stops here (walker set 1)
    d.terrain.push_back({218, 7, 52});  // the boss's turn codes (walker set 2)
    d.terrain.push_back({238, 7, 53});
    d.spawns.push_back({192, 8, 12});   // the train
    d.spawns.push_back({205, 8, 13});   // the second vehicle
    d.spawns.push_back({210, 3, 14});   // the first structure, falling onto the wall
    d.spawns.push_back({228, 8, 11});   // the boss, two rows above the floor
    return d;
}

}  // namespace datagen
