/*
 * Sizes a picture to the bounding box of every rectangle, but no smaller than the given minimums,
 * and registers a painter for it. The painter paints and outlines each piece inside its own
 * sub-view. A second pass adds labels when debug labels are on.
 */
#include "tools/datagen/rect_sheet.h"

#include <algorithm>

#include "tools/datagen/text.h"

namespace datagen {

void add_rect_sheet(Registry& r, const std::string& path, std::vector<CutRect> rects, int min_w, int min_h) {
    int w = min_w, h = min_h;
    for (const CutRect& c : rects) {
        w = std::max(w, c.x + c.w);
        h = std::max(h, c.y + c.h);
    }
    // The flag is copied, so the painter captures a bool rather than the registry.
    const bool labels = r.debug_labels;
    r.picture(path, w, h, kMagenta, [rects, labels](Image& img) {
        for (const CutRect& c : rects) {
            View v = whole(img).sub(c.x, c.y, c.w, c.h);
            c.paint(v);
            outline(v, {24, 20, 28});
        }
        // Labels last, so that a neighbour's art never covers them.
        if (!labels) return;
        for (const CutRect& c : rects) {
            View v = whole(img).sub(c.x, c.y, c.w, c.h);
            TextStyle st;
            st.px = 9;
            // A label is drawn only when its width plus 3 and its line height plus 4 fit inside
            // the piece.
            if (!c.label.empty() && text_width(c.label, st) + 3 <= c.w && line_height(st) + 4 <= c.h) draw_plate_text(v, 0, 0, c.label, 9);
        }
    });
}

}  // namespace datagen
