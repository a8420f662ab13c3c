// Stage 1: the lie of the land and the boss arena. The last 50 columns hold
// the set pieces in their order: the first tower behind the scroll area's
// first right limit, the heavy walker beyond it, the second tower, then the
// scroll lock and the boss between its two turn codes.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

StageDesc stage1_desc() {
    StageDesc d{1, 240, 12, 10, 2,
                {{20, 26, 8}, {48, 52, 9}, {70, 78, 7}, {105, 110, 8}, {135, 140, 9}, {160, 168, 8}},
                {{33, 37, 6}, {60, 64, 7}, {120, 124, 6}, {150, 154, 7}},
                {{12, 9, kChipFence}, {13, 9, kChipFence}, {40, 9, kChipCrate}, {41, 9, kChipCrate}, {85, 9, kChipLamp},
                 {219, 9, kChipLamp}, {233, 9, kChipFence}},
                {},
                {},
                5};
    // The scroll area spans the whole stage; its first right limit keeps the
    // view at the first tower until the tower has fallen.
    d.terrain.push_back({0, 10, 80});    // scroll area: left edge, bottom below the floor
    d.terrain.push_back({199, 0, 81});   // first right limit (x 8000)
    d.terrain.push_back({239, 1, 81});   // second right limit: the map's end
    d.terrain.push_back({221, 9, 52});   // the boss's turn codes (walker set 2)
    d.terrain.push_back({238, 9, 53});
    d.terrain.push_back({222, 9, 82});   // scroll lock before the boss
    d.spawns.push_back({195, 9, 12});    // first launcher tower
    d.spawns.push_back({215, 9, 13});    // heavy walker: waits for the collapse
    d.spawns.push_back({225, 9, 14});    // second launcher tower
    d.spawns.push_back({234, 9, 11});    // the boss
    return d;
}

}  // namespace datagen
