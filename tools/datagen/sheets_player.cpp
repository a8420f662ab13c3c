// The player's machine: hips, body by crouch step, upper part, gun arms, leg.
// Cell 0 faces left, cell 4 right, cells 1-3 turn through the front view.
#include <cmath>
#include <string>

#include "tools/datagen/registry.h"
#include "tools/datagen/sprite_kit.h"

namespace datagen {

namespace {

const Rgb kHull{210, 220, 235};
const Rgb kTrim{60, 110, 200};
const Rgb kGlass{90, 220, 250};

double facing_of(int t) { return (t - 2) / 2.0; }  // -1 left .. 1 right

void paint_hips(const View& v, int t) {
    double f = facing_of(t), cx = v.w / 2.0;
    double w = 22 - 6 * (1 - std::fabs(f));
    fill_polygon(v, {{cx - w, 30}, {cx + w, 30}, {cx + w - 5, 44}, {cx - w + 5, 44}}, kTrim);
    fill_rect(v, int(cx - w + 4), 33, int(2 * w - 8), 4, shade(kTrim, 1.4));
    fill_circle(v, cx + f * 10, 40, 3, {250, 200, 60});
}

void paint_body(const View& v, int t, int step) {
    double f = facing_of(t), cx = v.w / 2.0;
    int squash = (step - 1) * 2;  // the torso settles lower with each crouch step
    double top = 6 + squash, bot = 34;
    double w = 20 - 5 * (1 - std::fabs(f));
    fill_polygon(v, {{cx - w, top + 6}, {cx - w + 6, top}, {cx + w - 6, top}, {cx + w, top + 6}, {cx + w - 2, bot}, {cx - w + 2, bot}}, kHull);
    fill_rect(v, int(cx - w + 2), int(bot - 6), int(2 * w - 4), 4, kTrim);
    // Cockpit window toward the facing.
    fill_ellipse(v, cx + f * 9, top + 9, 7 - 2 * (1 - std::fabs(f)), 5, kGlass);
    fill_ellipse(v, cx + f * 9 - 2, top + 7, 2, 1.5, {235, 250, 255});
    // Shoulder pods.
    fill_circle(v, cx - f * 12, top + 14, 5, shade(kHull, 0.8));
    fill_rect(v, int(cx - 2), int(top + 16), 4, 3 + step, {250, 190, 60});
}

void paint_upper(const View& v, int t) {
    double f = facing_of(t), cx = v.w / 2.0, cy = v.h / 2.0;
    fill_rect(v, int(cx - 20), int(cy - 4), 40, 8, shade(kTrim, 0.85));
    // Leg joints where the legs hang (forward -12/-16 and 16/12 along the facing).
    fill_circle(v, cx - 14, cy, 5.5, kHull);
    fill_circle(v, cx + 14, cy, 5.5, kHull);
    fill_circle(v, cx + f * 14, cy, 2.5, {250, 190, 60});
}

void paint_gun(const View& v, int t, int weapon) {
    static const Rgb kGun[5] = {{150, 160, 180}, {80, 190, 90}, {230, 140, 50}, {170, 90, 210}, {220, 200, 60}};
    Rgb c = kGun[weapon];
    const double cy = v.h / 2.0;
    if (t == 0 || t == 4) {
        // Points along +x (the aim rotates it); cell 0 is the mirror image so it
        // stands upright after a half turn.
        double up = t == 4 ? 1 : -1;
        fill_rect(v, 14, int(cy - 4), 20, 8, c);
        fill_rect(v, 20, int(cy + (up > 0 ? 3 : -6)), 6, 3, shade(c, 0.6));
        int barrels = weapon == 1 ? 3 : 1;
        for (int b = 0; b < barrels; ++b) {
            double off = (b - (barrels - 1) / 2.0) * 3;
            double wid = weapon == 2 ? 7 : (weapon == 1 ? 2.5 : 4);
            line(v, 30, cy + off, v.w - 3, cy + off * 1.4, wid, shade(c, 0.85));
        }
        fill_rect(v, 16, int(cy - 2), 8, 2, shade(c, 1.5));
    } else {
        // Turning: seen end on.
        fill_rect(v, int(v.w / 2.0 - 9), int(cy - 5), 18, 10, c);
        fill_circle(v, v.w / 2.0 + (t - 2) * 5, cy, 3.5, shade(c, 0.4));
    }
}

void paint_leg(const View& v) {
    double cx = v.w / 2.0;
    fill_rect(v, int(cx - 4), 1, 8, 16, kHull);
    fill_circle(v, cx, 17, 4.5, shade(kTrim, 0.9));
    fill_rect(v, int(cx - 3), 18, 6, 16, shade(kHull, 0.85));
    fill_rect(v, 0, 34, v.w, 5, kTrim);
}

}  // namespace

void add_player_sheets(Registry& r) {
    r.sheet("dat/jiki0_0.bmp", 5, 1, 54, 64, [](const View& v, int i) { paint_hips(v, i); }, {"hips"});
    for (int s = 1; s <= 5; ++s)
        r.sheet("dat/jiki0_1_" + std::to_string(s) + ".bmp", 5, 1, 54, 64, [s](const View& v, int i) { paint_body(v, i, s); },
                SheetStyle{"body" + std::to_string(s), true, true, {24, 20, 28}, true});
    r.sheet("dat/jiki0_2.bmp", 5, 1, 54, 64, [](const View& v, int i) { paint_upper(v, i); }, SheetStyle{"upper", true, true, {24, 20, 28}, true});
    for (int w = 0; w < 5; ++w)
        r.sheet("dat/jiki1_" + std::to_string(w) + ".bmp", 5, 1, 54, 14, [w](const View& v, int i) { paint_gun(v, i, w); },
                SheetStyle{"", true, false});
    r.single("dat/jiki2_0.bmp", 12, 40, [](const View& v, int) { paint_leg(v); }, SheetStyle{"", true, false});
}

}  // namespace datagen
