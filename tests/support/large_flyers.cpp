/*
 * Looks up a large flyer by stage and kind, reads the height and width of one picture cell from
 * the data folder, and measures how much of a flyer's body height a camera view shows. They are
 * used in that order: large_flyer finds the entry, flyer_body_size gives w and h, and
 * height_in_view takes them.
 */
#include "large_flyers.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/datagen/image.h"

namespace fixtures {

const LargeFlyer kLargeFlyers[3] = {
    {2, 11, 12, "stage-2 large hovering enemy", "/img/enemy/stage2/enemyR1_011_2.bmp", 1},
    {0, 7, 8, "transport aircraft", "/img/enemy/enemyR1_007.bmp", 3},
    {6, 21, 22, "stage-6 airship", "/img/enemy/stage6/enemyR1_021_6.bmp", 1},
};

// Scans the table in order and returns the first match; an entry with stage 0 matches any stage.
const LargeFlyer* large_flyer(int stage, int kind) {
    for (const LargeFlyer& f : kLargeFlyers)
        if ((f.stage == 0 || f.stage == stage) && f.kind == kind) return &f;
    return nullptr;
}

bool flyer_body_size(const std::string& data_dir, const LargeFlyer& flyer, int* w, int* h) {
    std::ifstream in(data_dir + flyer.picture, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!datagen::read_image_size(bytes, w, h) || flyer.rows < 1) return false;
    *h /= flyer.rows;
    return *w > 0 && *h > 0;
}

double height_in_view(const EnemyRecord& r, int w, int h, double camera_x, double camera_y) {
    const double cx = r.x, cy = r.y + r.bob_offset;
    // The view's world origin is the negated camera offset.
    const double view_left = -camera_x, view_top = -camera_y;
    // A body wholly left or right of the view gives -1 without any vertical check.
    if (cx + w / 2.0 <= view_left || cx - w / 2.0 >= view_left + VIEW_WIDTH) return -1;
    const double top = std::max(cy - h / 2.0, view_top), bottom = std::min(cy + h / 2.0, view_top + VIEW_HEIGHT);
    // The visible part is divided by the full height. Example: view rows 0 to 420 and a body from
    // 380 to 480 give (420 - 380) / 100 = 0.4.
    return bottom > top ? (bottom - top) / h : -1;
}

}  // namespace fixtures
