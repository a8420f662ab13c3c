// The status board and its gauges, and the pop-up pictures.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/datagen/registry.h"
#include "tools/datagen/sprite_kit.h"
#include "tools/datagen/story.h"
#include "tools/datagen/text.h"

namespace datagen {

namespace {

// Base board colour: shades of it fill the board gradient and the slot panels, and it is the
// background passed for board.bmp.
const Rgb kBoard{38, 48, 68};
// Dark inset colour shared by the time box, the icon and gauge wells, the gauge frame interior and
// the boss gauge base.
const Rgb kRecess{16, 20, 30};

// Bold text with a 1-pixel halo, black by default; every pop-up label below is drawn with it so it
// stays readable over any backdrop.
TextStyle halo_text(int px, Rgb color, Rgb halo = {0, 0, 0}, bool bold = true) {
    TextStyle st;
    st.px = px;
    st.bold = bold;
    st.color = color;
    st.halo_px = 1;
    st.halo_color = halo;
    return st;
}

void board(Image& img) {
    View v = whole(img);
    // The 640x60 strip fades from 1.3 times the board colour at the top to 0.8 times at the
    // bottom, under a 2-pixel light edge.
    vgradient(v, 0, 0, 640, 60, shade(kBoard, 1.3), shade(kBoard, 0.8));
    fill_rect(v, 0, 0, 640, 2, {110, 130, 170});
    // Time box under the three 23-pixel digit cells at (39, 18).
    TextStyle small;
    small.px = 10;
    small.bold = true;
    small.color = {180, 200, 230};
    panel(v, 32, 14, 82, 32, kRecess, 3);
    // The label sits at y 2, above the recessed panel that starts at y 14.
    draw_text(v, 36, 2, "TIME", small);
    // Three weapon slots: icon at X+118, pips at X+182, gauge at X+181, plate at X+183.
    for (int n = 0; n < 3; ++n) {
        // Slots repeat every 164 pixels, one more than the 163-pixel panel, so the panels start at
        // x 116, 280 and 444 with a 1-pixel gap between them; the last ends at 607.
        int X = 164 * n;
        panel(v, X + 116, 1, 163, 58, shade(kBoard, 0.75), 4);
        // The icon well is 61 pixels wide, the same width as the cells of weapon_icon2.bmp.
        fill_rect(v, X + 118, 0, 61, 60, kRecess);
        // The gauge well is 97x18, one pixel larger each way than the 96x16 board_geji cells.
        fill_rect(v, X + 181, 22, 97, 18, kRecess);
    }
}

void board_anim(const View& v, int i) {
    // Edge lights: a bright bar scans down (left, cells 0-3) and up (right, 4-7).
    fill_rect(v, 4, 2, v.w - 8, v.h - 4, shade(kBoard, 0.9));
    int k = i % 4;
    for (int j = 0; j < 4; ++j) {
        int y = 6 + j * 13;
        // For cells 0-3 the lit bar is j == k, moving down; for cells 4-7 it is j == 3 - k, moving
        // up. For example, i = 5 gives k = 1 and lights bar j = 2.
        bool lit = (i < 4 ? j : 3 - j) == k;
        fill_rect(v, 9, y, v.w - 18, 9, lit ? Rgb{120, 240, 255} : Rgb{40, 70, 90});
    }
}

void power_pip(const View& v, int i) {
    // There are 25 cells: five per weapon, with level 4 drawn as a grey, struck-out pip. For
    // example, i = 13 gives weapon 2 at level 3.
    int w = i / 5, level = i % 5;
    if (level == 4) {
        fill_circle(v, 9, 9, 7.5, {90, 90, 96});
        line(v, 5, 5, 13, 13, 2, {50, 50, 56});
        return;
    }
    // Levels 0-3 brighten from 0.7 to 1.3 times the weapon colour, and the highlight grows from
    // radius 2.5 to 4.0.
    fill_circle(v, 9, 9, 7.5, shade(kWeaponColor[w], 0.7 + 0.2 * level));
    fill_circle(v, 7, 7, 2.5 + level * 0.5, {255, 255, 240});
}

void gauge_frame(const View& v, int w) {
    panel(v, 0, 0, 96, 16, shade(kWeaponColor[w], 0.8), 3);
    // This 82x10 recess is two pixels wider than the 80x10 gauge_fill cells.
    fill_rect(v, 7, 3, 82, 10, kRecess);
}

void gauge_fill(const View& v, int w) {
    vgradient(v, 0, 0, 80, 10, shade(kWeaponColor[w], 1.4), shade(kWeaponColor[w], 0.7));
}

}  // namespace

void add_status_sheets(Registry& r) {
    // Score pop-ups: column c by value, row by difficulty.
    r.sheet("dat/img/info.png", 3, 4, 142, 24, [](const View& v, int i) {
        static const int kBase[3] = {50000, 100000, 200000};
        // Twelve cells, three values by four rows. The value is the base times (row + 1), and the
        // hue drops 0.05 per row. For example, i = 7 gives c = 1, d = 2, so 300000 at hue 0.05.
        int c = i % 3, d = i / 3;
        std::string s = std::to_string(kBase[c] * (d + 1));
        draw_text_centered(v, 71, 12, s, halo_text(18, hue(0.15 - 0.05 * d, 0.9, 0.62), {60, 20, 0}));
    }, SheetStyle{"", false, false});
    r.single("dat/img/danger.bmp", 290, 70, [](const View& v, int) {
        fill_rect(v, 0, 0, 290, 70, {30, 24, 10});
        // Stripes 14 pixels wide, one every 28, each slanting 70 pixels right over the 70-pixel
        // height. They start at x -70 so the left edge is covered too.
        for (int x = -70; x < 290; x += 28) fill_polygon(v, {{double(x), 0}, {x + 14.0, 0}, {x + 84.0, 70}, {x + 70.0, 70}}, {240, 200, 30});
        // The red band leaves 14 pixels of stripes showing above and below it.
        fill_rect(v, 6, 14, 278, 42, {170, 20, 20});
        draw_text_centered(v, 145, 35, "DANGER", halo_text(32, {255, 245, 200}, {60, 0, 0}));
    }, SheetStyle{"", false, false});
    r.sheet("dat/img/infotime.png", 1, 2, 84, 24, [](const View& v, int i) {
        draw_text_centered(v, 42, 12, i ? "TIME+30" : "TIME+15", halo_text(16, {150, 220, 255}, {0, 30, 70}));
    }, SheetStyle{"", false, false});
    for (int kind = 0; kind < 2; ++kind) {
        // kind is captured by value, so each of the two sheets keeps its own look. Kind 0
        // (ritirer) is red, with a dimmed emblem, a slash and "LOST"; kind 1 (start) is blue and
        // reads "READY".
        r.sheet(kind ? "dat/img/start.png" : "dat/img/ritirer.png", 1, 5, 140, 101, [kind](const View& v, int w) {
            panel(v, 4, 4, 132, 93, kind ? Rgb{30, 50, 80} : Rgb{70, 20, 24}, 6);
            draw_weapon_emblem(v.sub(30, 10, 80, 50), w, kind ? 1.0 : 0.6);
            if (!kind) line(v, 34, 14, 106, 56, 5, {230, 50, 40});
            draw_text_centered(v, 70, 68, kWeaponName[w], halo_text(16, kWeaponColor[w]));
            draw_text_centered(v, 70, 86, kind ? "READY" : "LOST", halo_text(13, kind ? Rgb{200, 240, 255} : Rgb{255, 120, 110}));
        }, SheetStyle{"", false, false});
    }
    // Run-start sheets: the weapon name plates and the weapon icon sheet.
    r.sheet("dat/img/board/board_name.bmp", 1, 5, 92, 18, [](const View& v, int w) {
        panel(v, 0, 0, 92, 18, shade(kWeaponColor[w], 0.45), 3);
        draw_text_centered(v, 46, 9, kWeaponName[w], halo_text(12, {255, 255, 240}, shade(kWeaponColor[w], 0.3)));
    }, SheetStyle{"", false, false});
    r.sheet("dat/img/board/weapon_icon2.bmp", 6, 6, 61, 61, [](const View& v, int i) {
        if (i >= 30) {
            if (i == 33) {  // the result screen's weapon panel
                panel(v, 0, 0, 61, 61, {40, 50, 80}, 6);
                return;
            }
            // Selection frame, three frames of a pulsing border.
            frame_rect(v, 0, 0, 61, 61, mix({255, 220, 60}, {255, 255, 220}, (i - 30) / 2.0), 3 + (i - 30));
            return;
        }
        // Six state columns per weapon row. k = 2 is a bright panel with a 1.4 emblem, k = 3 has a
        // red back, and k = 5 is a grey, faded, crossed-out icon. For example, i = 17 is weapon 2,
        // column 5.
        int w = i / 6, k = i % 6;
        if (k == 0 || k == 4) return;  // never drawn
        Rgb bg = k == 2 ? shade(kWeaponColor[w], 0.9) : k == 3 ? Rgb{170, 40, 40} : k == 5 ? Rgb{50, 50, 56} : Rgb{30, 36, 54};
        panel(v, 3, 3, 55, 55, bg, 6);
        draw_weapon_emblem(v.sub(8, 8, 45, 45), w, k == 5 ? 0.35 : (k == 2 ? 1.4 : 1.0));
        if (k == 5) {
            line(v, 10, 10, 50, 50, 4, {200, 40, 30});
            line(v, 50, 10, 10, 50, 4, {200, 40, 30});
        }
    });
    r.picture("dat/img/board/board.bmp", 640, 60, kBoard, board);
    // Eight 31x61 cells, matching the i values 0-7 that board_anim expects.
    r.sheet("dat/img/board/board_ani.bmp", 4, 2, 31, 61, board_anim, SheetStyle{"", true, false});
    // 25 cells, one per weapon and level, decoded by power_pip.
    r.sheet("dat/img/board/board_power.bmp", 5, 5, 18, 18, power_pip, SheetStyle{"", true, false});
    r.sheet("dat/img/board/board_geji.bmp", 1, 5, 96, 16, gauge_frame, SheetStyle{"", false, false});
    r.sheet("dat/img/board/board_geji2.bmp", 1, 5, 80, 10, gauge_fill, SheetStyle{"", false, false});
    r.single("dat/img/board/boss_geji.bmp", 156, 11, [](const View& v, int) {
        vgradient(v, 0, 0, 156, 11, {255, 120, 90}, {150, 20, 30});
    }, SheetStyle{"", false, false});
    r.single("dat/img/board/boss_geji_base.bmp", 210, 32, [](const View& v, int) {
        panel(v, 0, 0, 210, 32, {80, 24, 36}, 5);
        // The 161x15 recess fits the 156x11 boss_geji fill, and "BOSS" is centred at x 25, left of
        // the recess.
        fill_rect(v, 47, 14, 161, 15, kRecess);
        draw_text_centered(v, 25, 16, "BOSS", halo_text(13, {255, 220, 200}, {40, 0, 0}));
    }, SheetStyle{"", false, false});
}

}  // namespace datagen
