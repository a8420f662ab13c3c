// The wave generators, turn codes and scenery along the way of each stage.
#include "tools/datagen/stage_map_desc.h"

namespace datagen {

void add_wave_way(StageDesc& d) {
    switch (d.stage) {
        default: break;
    }
}

}  // namespace datagen
