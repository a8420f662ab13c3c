// The common placed enemies, drop-in bombs and item boxes along the way of each
// stage.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

void add_placed_way(StageDesc& d) {
    switch (d.stage) {
        default: break;
    }
}

}  // namespace datagen
