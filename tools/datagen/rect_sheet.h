// Source pictures from which the game derives sub-pictures by rectangle.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/datagen/registry.h"

namespace datagen {

struct CutRect {
    int x, y, w, h;
    std::string label;  // shown on the piece when it fits and debug labels are on
    std::function<void(const View&)> paint;
};

// Bounding box of all rectangles (at least min_w x min_h); magenta background;
// each piece painted and outlined inside its own rectangle, and labelled when
// the registry's debug labels are on.
void add_rect_sheet(Registry& r, const std::string& path, std::vector<CutRect> rects, int min_w = 0, int min_h = 0);

}  // namespace datagen
