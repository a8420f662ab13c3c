// The common part source (enemyparts01.bmp) and the item source (item.bmp).
#include <cmath>
#include <string>

#include "tools/datagen/enemy_kit.h"
#include "tools/datagen/rect_sheet.h"
#include "tools/datagen/sprite_kit.h"
#include "tools/datagen/text.h"

namespace datagen {

namespace {

// The mount is a square of side v.h+2 at the end away from the facing, and the barrel runs from it
// to the far edge. For an 8-px-high cell, the barrel is max(2, 4) = 4 px thick.
std::function<void(const View&)> gun_piece(int facing, Rgb c) {
    return [facing, c](const View& v) {
        // For a left-facing gun, the mount sits at x = w-h-2, against the right edge.
        fill_rect(v, facing < 0 ? v.w - v.h - 2 : 0, 0, v.h + 2, v.h, c);
        line(v, facing < 0 ? v.w - 2 : 2, v.h / 2.0, facing < 0 ? 1 : v.w - 1, v.h / 2.0, std::max(2.0, v.h * 0.5), shade(c, 0.8));
    };
}

// An elliptical body sits centred slightly low, and the barrels run from its centre to the edge on
// the facing side.
std::function<void(const View&)> turret_piece(int facing, Rgb c, int barrels) {
    return [=](const View& v) {
        fill_ellipse(v, v.w / 2.0, v.h * 0.6, v.w * 0.25, v.h * 0.38, c);
        for (int b = 0; b < barrels; ++b) {
            // Barrels are spread evenly from 0.3h to 0.7h, and a single barrel sits at 0.5h; with
            // three barrels and h = 26, they fall at y 7.8, 13 and 18.2.
            double y = v.h * (0.3 + 0.4 * (barrels > 1 ? double(b) / (barrels - 1) : 0.5));
            line(v, v.w / 2.0, y, facing < 0 ? 1 : v.w - 2, y, std::max(2.0, v.h * 0.18), shade(c, 0.75));
        }
    };
}

// Always faces right and is never a wreck; the name is handed on unchanged.
std::function<void(const View&)> plate_piece(Rgb c, std::string name = "") {
    return [c, name](const View& v) { arch_plate(v, Look{c, 1, 0, false}, name); };
}

// Gathers every item rectangle into one list and hands the list to add_rect_sheet in a single
// call.
void item_sheet(Registry& r) {
    std::vector<CutRect> rects;
    // Four 40-px boxes share row y 47, one per blink frame.
    for (int i = 0; i < 4; ++i)
        rects.push_back({40 * i, 47, 40, 40, "", [i](const View& v) {
                             // Item box: a crate whose light blinks round.
                             panel(v, 2, 6, 36, 32, {170, 120, 60}, 3);
                             line(v, 4, 8, 36, 36, 3, {120, 80, 40});
                             line(v, 36, 8, 4, 36, 3, {120, 80, 40});
                             fill_rect(v, 12, 1, 16, 6, {90, 90, 100});
                             // Odd frames light the lamp yellow and even frames red.
                             fill_circle(v, 20, 4, 3, i % 2 ? Rgb{255, 240, 120} : Rgb{200, 60, 40});
                             TextStyle st;
                             st.px = 14;
                             st.bold = true;
                             st.color = {255, 250, 220};
                             st.halo_px = 1;
                             st.halo_color = {70, 40, 10};
                             // The "?" moves one pixel right in frame 1 and one left in frame 3,
                             // so it wobbles across the four frames.
                             draw_text_centered(v, 20 + (i == 1 ? 1 : i == 3 ? -1 : 0), 22, "?", st);
                         }});
    for (int i = 0; i < 4; ++i) {
        // Ground hazards of item kinds 5 and 6; a 1-pixel margin keeps the 15-px pitch clean.
        rects.push_back({33 + 15 * i + 1, 0, 14, 4, "", [i](const View& v) {
                             // The stripes are 4 px apart and shift one pixel per frame, so frames
                             // 0-3 scroll; the bottom row is always red.
                             for (int x = 0; x < v.w; x += 4) fill_rect(v, x + i % 4, 0, 2, v.h, {230, 200, 40});
                             fill_rect(v, 0, v.h - 1, v.w, 1, {200, 40, 30});
                         }});
        rects.push_back({93 + 15 * i + 1, 0, 14, 12, "", [i](const View& v) {
                             // Each of the three 4.7-px spikes takes its tip height from 2 +
                             // (i+k)%3; for frame 0, those heights are 2, 3 and 4.
                             for (int k = 0; k < 3; ++k)
                                 fill_polygon(v, {{k * 4.7, 12.0}, {k * 4.7 + 2.3, double(2 + (i + k) % 3)}, {k * 4.7 + 4.7, 12.0}}, {220, 60, 40});
                         }});
    }
    // Draws a white disc with a plus whose bars are 22% of the width thick, inset 3 px from the
    // cell edges.
    auto cross = [](Rgb c) {
        return [c](const View& v) {
            fill_circle(v, v.w / 2.0, v.h / 2.0, v.w / 2.0 - 0.5, {240, 245, 240});
            double t = v.w * 0.22;
            fill_rect(v, int(v.w / 2.0 - t / 2), 3, int(t), v.h - 6, c);
            fill_rect(v, 3, int(v.h / 2.0 - t / 2), v.w - 6, int(t), c);
        };
    };
    // Keeps only the pointer, so txt must outlive the sheet; the calls here pass string literals.
    auto clock = [](const char* txt) {
        return [txt](const View& v) {
            fill_circle(v, v.w / 2.0, v.h / 2.0, v.w / 2.0 - 0.5, {80, 160, 240});
            fill_circle(v, v.w / 2.0, v.h / 2.0, v.w / 2.0 - 3, {235, 245, 255});
            line(v, v.w / 2.0, v.h / 2.0, v.w / 2.0, 4, 2, {30, 40, 80});
            line(v, v.w / 2.0, v.h / 2.0, v.w - 6, v.h / 2.0, 2, {30, 40, 80});
            TextStyle st;
            // A 20-px clock gets 7-px text, and a 30-px clock gets 10-px text.
            st.px = v.w > 25 ? 10 : 7;
            st.bold = true;
            st.color = {200, 30, 30};
            draw_text_centered(v, v.w / 2.0, v.h * 0.72, txt, st);
        };
    };
    // The small cross and clock are 20 px wide; the larger ones below are 30 px.
    rects.push_back({93, 27, 20, 20, "", cross({40, 170, 60})});
    rects.push_back({113, 27, 20, 20, "", clock("15")});
    rects.push_back({0, 17, 30, 30, "", [](const View& v) {
                         orb(v, 15, 15, 14, {230, 120, 30}, 0.2);
                         TextStyle st;
                         st.px = 16;
                         st.bold = true;
                         st.color = {255, 255, 240};
                         st.halo_px = 1;
                         st.halo_color = {120, 50, 0};
                         draw_text_centered(v, 15, 15, "P", st);
                     }});
    rects.push_back({31, 17, 30, 30, "", cross({30, 200, 70})});
    rects.push_back({62, 17, 30, 30, "", clock("30")});
    // Gives the canvas size explicitly: 87 is the bottom of the item boxes (47 + 40).
    add_rect_sheet(r, "dat/img/item.bmp", rects, 160, 87);
}

}  // namespace

void add_part_item_sheets(Registry& r) {
    std::vector<CutRect> p;
    const Rgb c = kPartColor;
    // Left- and right-facing 34x8 guns sit side by side at the top.
    p.push_back({0, 0, 34, 8, "", gun_piece(-1, c)});
    p.push_back({34, 0, 34, 8, "", gun_piece(1, c)});
    p.push_back({0, 25, 42, 50, "p2 0", plate_piece(c)});
    p.push_back({42, 25, 42, 50, "p2 1", plate_piece(shade(c, 1.1))});
    // A 4x2 grid of 62x32 cells: the column at x 84 faces left and the column at x 146 faces
    // right.
    for (int i = 0; i < 4; ++i) {
        for (int side = 0; side < 2; ++side) {
            int facing = side ? 1 : -1;
            // Label numbers run i + 4·side, so the right-facing cells are 4-7.
            p.push_back({84 + 62 * side, 32 * i, 62, 32, "p3 " + std::to_string(i + 4 * side), [i, facing, c](const View& v) {
                             fill_rect(v, 4, 8, v.w - 8, v.h - 12, c);
                             // The aim fans out ±0.375 rad from straight ahead and is mirrored for
                             // left: with facing -1, cell i = 0 gets π + 0.375.
                             double a = (facing < 0 ? M_PI : 0) + facing * (i - 1.5) * 0.25;
                             barrel(v, v.w / 2.0, v.h / 2.0, a, v.w * 0.45, 6, shade(c, 0.8));
                             fill_circle(v, v.w / 2.0, v.h / 2.0, 5, {250, 200, 80});
                         }});
        }
    }
    p.push_back({15, 77, 34, 12, "", turret_piece(1, c, 1)});
    p.push_back({0, 128, 80, 31, "p5 0", turret_piece(-1, c, 2)});
    p.push_back({80, 128, 80, 31, "p5 1", turret_piece(1, c, 2)});
    p.push_back({0, 159, 84, 46, "p6 0", turret_piece(-1, shade(c, 1.1), 2)});
    p.push_back({116, 159, 84, 46, "p6 1", turret_piece(1, shade(c, 1.1), 2)});
    p.push_back({0, 117, 32, 8, "", gun_piece(-1, shade(c, 1.2))});
    p.push_back({32, 117, 32, 8, "", gun_piece(1, shade(c, 1.2))});
    p.push_back({20, 91, 52, 26, "p9", turret_piece(-1, shade(c, 0.9), 3)});
    // Unlike the item sheet, this call passes no canvas size.
    add_rect_sheet(r, "dat/img/enemy/enemyparts01.bmp", p);
    // The item sheet is registered after the part source.
    item_sheet(r);
}

}  // namespace datagen
