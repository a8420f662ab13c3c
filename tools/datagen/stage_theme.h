// Per-stage look: colours of sky, far and near scenery, ground and structures.
#pragma once

#include "tools/datagen/draw.h"

namespace datagen {

struct StageTheme {
    Rgb sky_top, sky_bottom;
    Rgb far, near;       // background silhouettes
    Rgb ground, surface; // terrain fill and its top edge
    Rgb metal;           // platforms, props
    bool city;           // skyline instead of hills in the far layer
    bool stars;
};

const StageTheme& stage_theme(int stage);  // 1..6

}  // namespace datagen
