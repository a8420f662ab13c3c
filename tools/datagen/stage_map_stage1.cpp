// Stage 1: the lie of the land and the boss arena. The last 50 columns hold
// the set pieces in their order: the first tower behind the scroll area's
// first right limit, the heavy walker beyond it, the second tower, then the
// scroll lock and the boss between its two turn codes. The stage is short
// enough to be crossed and fought through within its two minutes.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

StageDesc stage1_desc() {
    constexpr int w = 170;
    StageDesc d{1, w, 12, 10, 2,
                {{20, 26, 8}, {48, 52, 9}, {70, 78, 7}, {100, 106, 8}},
                {{33, 37, 6}, {60, 64, 7}, {88, 92, 6}},
                {{12, 9, kChipFence}, {13, 9, kChipFence}, {40, 9, kChipCrate}, {41, 9, kChipCrate}, {85, 9, kChipLamp},
                 {w - 21, 9, kChipLamp}, {w - 7, 9, kChipFence}},
                {},
                {},
                5};
    // The scroll area spans the whole stage; its first right limit keeps the
    // view at the first tower until the tower has fallen.
    d.terrain.push_back({0, 11, 80});      // scroll area: left edge, bottom at the map's foot (its cell is
                                           // emptied, so it lies under the floor, out of reach)
    d.terrain.push_back({w - 41, 0, 81});  // first right limit
    d.terrain.push_back({w - 1, 1, 81});   // second right limit: the map's end
    d.terrain.push_back({w - 19, 9, 52});  // the boss's turn codes (walker set 2)
    d.terrain.push_back({w - 2, 9, 53});
    d.terrain.push_back({w - 18, 9, 82});  // scroll lock before the boss
    d.spawns.push_back({w - 45, 9, 12});   // first launcher tower
    d.spawns.push_back({w - 25, 9, 13});   // heavy walker: waits for the collapse
    d.spawns.push_back({w - 15, 9, 14});   // second launcher tower
    d.spawns.push_back({w - 6, 9, 11});    // the boss
    return d;
}

}  // namespace datagen
