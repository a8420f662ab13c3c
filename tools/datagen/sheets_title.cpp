// Title picture, title intro pieces and the weapon-select screen.
#include <cmath>
#include <string>

#include "tools/datagen/registry.h"
#include "tools/datagen/scene_kit.h"
#include "tools/datagen/sprite_kit.h"
#include "tools/datagen/story.h"

namespace datagen {

namespace {

// The replay list prints its rows down the whole left side of the title
// picture (names from x 40, 14 pixels a character, the cursor at x 16, rows
// from y 3 to the bottom); the logo and its line keep to the right of the
// longest names the game writes, so a full list never runs into them.
constexpr int kReplayColumnRight = 40 + 14 * 20 + 16;
constexpr double kLogoCx = (kReplayColumnRight + 640) / 2.0;
constexpr int kLogoW = 640 - kReplayColumnRight - 16;

void logo(const View& v, double cx, double cy, int px) {
    TextStyle st = bold_text(px, {250, 236, 190}, 3, {60, 20, 30});
    st.px = fit_text_px("VELKARIS", st, kLogoW - 4, 24);
    TextStyle shadow = bold_text(st.px, {30, 10, 20}, 3, {30, 10, 20});
    draw_text_centered(v, cx + 3, cy + 4, "VELKARIS", shadow);
    draw_text_centered(v, cx, cy, "VELKARIS", st);
}

// Every page of the title menu prints inside this rectangle (the key page's
// rows and key names reach furthest), so the whole of it is kept calm and dark.
constexpr int kGlassX = 146, kGlassY = 148, kGlassW = 488, kGlassH = 290;

// Dark glass over the city: the scene shows through faintly, too dim to
// compete with the menu text on any page.
void menu_glass(const View& v) {
    const Rgb tint{16, 14, 32};
    for (int y = kGlassY; y < kGlassY + kGlassH; ++y)
        for (int x = kGlassX; x < kGlassX + kGlassW; ++x) v.set(x, y, mix(v.get(x, y), tint, 0.82));
    frame_rect(v, kGlassX, kGlassY, kGlassW, kGlassH, {104, 84, 124}, 2);
    frame_rect(v, kGlassX + 4, kGlassY + 4, kGlassW - 8, kGlassH - 8, {44, 36, 62}, 1);
    for (int k : {0, 1})
        for (int j : {0, 1}) fill_rect(v, kGlassX - 2 + k * (kGlassW - 10), kGlassY - 2 + j * (kGlassH - 10), 12, 12, {150, 110, 150});
}

void title_picture(Image& img) {
    View v = whole(img);
    sky(v, {14, 16, 48}, {170, 80, 60});
    stars(v, 220, 5, 220);
    ridge(v, 340, 30, {70, 40, 60}, 11, 90);
    skyline(v.sub(0, 0, 640, 480), 380, {40, 26, 40}, 12);
    fill_rect(v, 0, 440, 640, 40, {30, 22, 30});
    menu_glass(v);
    // The machine guards the left edge and an enemy prowls below the glass,
    // both clear of every line of menu text.
    big_machine(v, 72, 452, 190, 1, -1.15);
    big_enemy(v, 586, 476, 44, -1, {90, 30, 40});
    logo(v, kLogoCx, 62, 66);
    TextStyle tag = bold_text(17, {230, 210, 200}, 1, {40, 10, 20});
    tag.px = fit_text_px("A WALKING MACHINE ASSAULT", tag, kLogoW, 10);
    draw_text_centered(v, kLogoCx, 124, "A WALKING MACHINE ASSAULT", tag);
    TextStyle small = bold_text(11, {200, 190, 200});
    draw_text_centered(v, kLogoCx - 40, 462, "generated placeholder art", small);
}

void title_bg(Image& img) {
    View v = whole(img);
    sky(v, {8, 10, 36}, {200, 110, 70});
    stars(v, 300, 21, 300);
    for (int k = 0; k < 6; ++k) fill_ellipse(v, 60 + k * 110, 120 + (k % 3) * 40, 70, 12, {60, 50, 90});
    ridge(v, 420, 50, {90, 50, 70}, 22, 110);
    ridge(v, 470, 30, {60, 34, 50}, 23, 70);
}

void title_ground(Image& img) {
    View v = whole(img);
    ridge(v, 34, 10, {70, 52, 40}, 31, 60);
    ridge(v, 52, 6, {50, 36, 30}, 32, 40);
    for (int x = 0; x < 640; x += 46) fill_rect(v, x, 90 + (x % 3) * 6, 24, 6, {38, 28, 24});
}

void weapon_panel(const View& v, int w, bool lit) {
    Rgb base = lit ? shade(kWeaponColor[w], 0.55) : Rgb{40, 46, 62};
    panel(v, 2, 2, v.w - 4, v.h - 4, base, 8);
    frame_rect(v, 6, 6, v.w - 12, v.h - 12, lit ? shade(kWeaponColor[w], 1.3) : Rgb{90, 100, 120}, 2);
    draw_text_centered(v, v.w / 2.0, 28, std::to_string(w), bold_text(22, {255, 255, 255}, 1, {0, 0, 0}));
    draw_weapon_emblem(v.sub(14, 70, v.w - 28, 110), w, lit ? 1.3 : 0.9);
    TextStyle st = bold_text(15, lit ? Rgb{255, 255, 230} : kWeaponColor[w], 1, {0, 0, 0});
    st.px = fit_text_px(kWeaponName[w], st, v.w - 12, 9);
    draw_text_centered(v, v.w / 2.0, 210, kWeaponName[w], st);
    if (w == 0) draw_text_centered(v, v.w / 2.0, 240, "BASE", bold_text(12, {200, 200, 210}));
    else draw_text_centered(v, v.w / 2.0, 240, lit ? "PICK" : "", bold_text(12, {255, 250, 200}));
}

}  // namespace

void add_title_pictures(Registry& r) {
    r.picture("dat/title.bmp", 640, 480, {0, 0, 0}, title_picture);
    r.sheet("dat/img/weapon/weapon_icon1.bmp", 5, 1, 118, 290, [](const View& v, int w) { weapon_panel(v, w, false); },
            SheetStyle{"", false, false});
    r.sheet("dat/img/weapon/weapon2.bmp", 5, 1, 118, 290, [](const View& v, int w) { weapon_panel(v, w, true); },
            SheetStyle{"", false, false});
    r.single("dat/img/weapon/weapon_cursor.bmp", 122, 294, [](const View& v, int) {
        frame_rect(v, 0, 0, 122, 294, {255, 230, 80}, 4);
        frame_rect(v, 4, 4, 114, 286, {150, 90, 20}, 1);
        for (int k : {0, 1})
            for (int j : {0, 1}) fill_rect(v, k * 104, j * 276, 18, 18, {255, 240, 150});
    }, SheetStyle{"", false, false});
    r.picture("dat/img/weapon/weapon1.bmp", 640, 480, {0, 0, 0}, [](Image& img) {
        View v = whole(img);
        sky(v, {16, 24, 44}, {40, 30, 60});
        for (int x = 0; x < 640; x += 32) fill_rect(v, x, 0, 1, 480, {40, 52, 80});
        for (int y = 0; y < 480; y += 32) fill_rect(v, 0, y, 640, 1, {40, 52, 80});
        draw_text_centered(v, 320, 26, "SELECT TWO WEAPONS", bold_text(26, {250, 240, 210}, 2, {30, 20, 40}));
        // The five choices, dimmed, where the game draws their cards: the
        // screen shows only the base card and the cursor's, so these let the
        // player see everything that can be picked.
        for (int w = 0; w < 5; ++w) {
            Image card(118, 290, kMagenta);
            weapon_panel(whole(card), w, false);
            for (int y = 0; y < card.h; ++y)
                for (int x = 0; x < card.w; ++x)
                    if (!(card.get(x, y) == kMagenta)) v.set(15 + 123 * w + x, 54 + y, mix(card.get(x, y), {16, 22, 40}, 0.5));
        }
        fill_rect(v, 160, 350, 480, 130, {24, 28, 44});
        fill_rect(v, 0, 322, 182, 158, {24, 28, 44});
    });
    r.sheet("dat/img/weapon/trial/weapon_capt_trial.bmp", 1, 5, 461, 105, [](const View& v, int w) {
        panel(v, 0, 0, 461, 105, {30, 36, 54}, 8);
        frame_rect(v, 3, 3, 455, 99, kWeaponColor[w], 2);
        draw_text(v, 16, 8, std::string(kWeaponName[w]) + "  -  pilot " + kCastName[kWeaponPilot[w]], bold_text(20, kWeaponColor[w]));
        TextStyle body;
        body.px = 15;
        body.color = {225, 230, 240};
        draw_text(v, 16, 44, kWeaponBlurb[w], body);
        static const char* kLife[5] = {"LIFE 100", "LIFE 90", "LIFE 50", "LIFE 55", "LIFE 60"};
        draw_text(v, 16, 72, kLife[w], bold_text(13, {180, 200, 220}));
    }, SheetStyle{"", false, false});
    r.sheet("dat/img/weapon/trial/face_trial.png", 5, 1, 177, 154, [](const View& v, int w) {
        int c = kWeaponPilot[w];
        panel(v, 2, 2, 173, 150, shade(kCastColor[c], 0.45), 8);
        draw_face(v.sub(30, 4, 118, 118), c, 5);
        draw_text_centered(v, 88, 136, kCastName[c], bold_text(16, {255, 250, 235}, 1, {0, 0, 0}));
    }, SheetStyle{"", false, false});
    r.picture("dat/img/title/title_grd.bmp", 640, 140, kMagenta, title_ground);
    r.single("dat/img/title/title_jiki.bmp", 180, 260, [](const View& v, int) { big_machine(v, 90, 258, 250, 1, -0.5); },
             SheetStyle{"", true, false});
    r.single("dat/img/title/title_bak.png", 100, 100, [](const View& v, int) {
        star(v, 50, 50, 49, 22, 12, 0.1, {255, 170, 60});
        star(v, 50, 50, 36, 16, 12, 0.36, {255, 220, 120});
        fill_circle(v, 50, 50, 14, {255, 250, 220});
    }, SheetStyle{"", false, false});
    r.single("dat/img/title/title_bul.bmp", 24, 24, [](const View& v, int) { orb(v, 12, 12, 10, {255, 200, 90}, 0.1); },
             SheetStyle{"", true, false});
    r.picture("dat/img/title/title_bg.bmp", 640, 550, {0, 0, 0}, title_bg);
}

}  // namespace datagen
