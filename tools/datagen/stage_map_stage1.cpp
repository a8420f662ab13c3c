// Stage 1: the lie of the land and the set pieces.
//
// The bridge section collapses once the machine passes x 3480, and the heavy
// walker charges in then, so the set pieces sit around that line: the first
// tower stands before it, and the scroll area's first right limit ends the
// view at x 3480 until the tower has fallen. The heavy walker waits just
// beyond the limit, where the view shows it charge as soon as the machine
// steps past, and it keeps between its own turn codes, clear of the way on.
// The way goes on to the second tower, the scroll lock and the boss between
// its two turn codes. The common enemies and waves leave the towers' and the
// walker's stretch to them. The stage is short enough to be crossed and
// fought through within its two minutes.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

namespace {

constexpr int kFirstTowerCol = 82;   // x 3300
constexpr int kFirstLimitCol = 86;   // the view's right edge at x 3480
constexpr int kWalkerCol = 95;       // x 3820
constexpr int kWalkerLeftCol = 88;   // x 3520: it stops there moving toward the machine
constexpr int kWalkerRightCol = 109; // x 4360: and there backing away

}  // namespace

StageDesc stage1_desc() {
    constexpr int w = 170;
    StageDesc d{1, w, 12, 10, 2,
                {{20, 26, 8}, {48, 52, 9}, {62, 68, 8}, {126, 132, 8}},
                {{33, 37, 6}, {56, 60, 5}, {114, 118, 6}},
                {{12, 9, kChipFence}, {13, 9, kChipFence}, {40, 9, kChipCrate}, {41, 9, kChipCrate},
                 {kFirstLimitCol - 1, 9, kChipLamp}, {w - 21, 9, kChipLamp}, {w - 7, 9, kChipFence}},
                {},
                {},
                5};
    d.views_checked = true;
    d.way_gaps = {{kFirstTowerCol - 8, kWalkerRightCol + 3, 0}};
    // The scroll area spans the whole stage; its first right limit keeps the
    // view at the first tower until the tower has fallen.
    d.terrain.push_back({0, 11, 80});                  // scroll area: left edge, bottom at the map's foot (its cell is
                                                       // emptied, so it lies under the floor, out of reach)
    d.terrain.push_back({kFirstLimitCol, 0, 81});      // first right limit
    d.terrain.push_back({w - 1, 1, 81});               // second right limit: the map's end
    d.terrain.push_back({kWalkerLeftCol, 9, 50});      // the heavy walker's turn codes (walker set 1)
    d.terrain.push_back({kWalkerRightCol, 9, 51});
    d.terrain.push_back({w - 19, 9, 52});              // the boss's turn codes (walker set 2)
    d.terrain.push_back({w - 2, 9, 53});
    d.terrain.push_back({w - 18, 9, 82});              // scroll lock before the boss
    // The floor under each tower is drawn again in front, so that a tower
    // sinking as it is destroyed goes down behind the ground.
    for (const int col : {kFirstTowerCol, w - 15}) d.covers.push_back({col - 3, col + 3, 10, 11});
    d.spawns.push_back({kFirstTowerCol, 9, 12});       // first launcher tower
    d.spawns.push_back({kWalkerCol, 9, 13});           // heavy walker: waits for the collapse
    d.spawns.push_back({w - 15, 9, 14});               // second launcher tower
    d.spawns.push_back({w - 6, 9, 11});                // the boss
    return d;
}

}  // namespace datagen
