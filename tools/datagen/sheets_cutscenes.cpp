// Opening and ending: pictures (640 x 200 at y 110), caption strips and the
// opening's overlay layers.
#include <cmath>
#include <string>

#include "tools/datagen/registry.h"
#include "tools/datagen/scene_kit.h"
#include "tools/datagen/sprite_kit.h"
#include "tools/datagen/story.h"
#include "tools/datagen/story_text.h"

namespace datagen {

namespace {

void picture_title(const View& v, const char* title) {
    TextStyle st = bold_text(14, {255, 245, 220}, 1, {20, 10, 20});
    draw_text(v, 10, 6, title, st);
}

void opening_picture(Image& img, int k) {
    View v = whole(img);
    switch (k) {
        case 0:  // the quiet valley at dawn, the machine in its hangar
            sky(v, {60, 90, 150}, {250, 190, 140});
            ridge(v, 120, 25, {90, 120, 90}, 1, 100);
            ridge(v, 160, 12, {60, 100, 60}, 2, 60);
            fill_rect(v, 420, 60, 180, 110, {80, 80, 90});
            fill_rect(v, 440, 80, 140, 90, {30, 30, 40});
            big_machine(v, 510, 168, 84, -1);
            break;
        case 1:  // the Iron Choir marching from the north
            sky(v, {20, 24, 40}, {110, 120, 150});
            ridge(v, 130, 30, {200, 210, 230}, 3, 80);
            for (int i = 0; i < 4; ++i) big_enemy(v, 90 + i * 150, 185 - i * 6, 110 - i * 15, -1, {110 - i * 10, 30, 40});
            break;
        case 2:  // a fallen town
            sky(v, {30, 10, 10}, {200, 80, 40});
            skyline(v, 170, {30, 20, 24}, 4);
            for (int i = 0; i < 5; ++i) fireball(v, 60 + i * 130, 150 - (i % 2) * 30, 30, 0.3, 10 + i);
            break;
        case 3:  // the hangar: a dim, quiet stage for the crew overlays, which fill it
            sky(v, {22, 24, 36}, {40, 42, 56});
            for (int x = 20; x < 640; x += 120) fill_rect(v, x, 0, 10, 170, {30, 32, 46});
            fill_rect(v, 0, 28, 640, 6, {30, 32, 46});
            fill_rect(v, 0, 170, 640, 30, {34, 32, 40});
            fill_rect(v, 0, 170, 640, 2, {60, 58, 70});
            break;
        default:  // the machine striding out
            sky(v, {90, 140, 200}, {230, 230, 200});
            ridge(v, 150, 20, {80, 130, 70}, 5, 90);
            big_machine(v, 320, 196, 180, 1, -0.2);
            break;
    }
    picture_title(v, kOpeningPictureTitle[k]);
}

void ending_picture(Image& img, int k) {
    View v = whole(img);
    switch (k) {
        case 0:
            sky(v, {40, 20, 30}, {230, 120, 70});
            big_enemy(v, 330, 200, 150, -1, {70, 30, 34});
            for (int i = 0; i < 4; ++i) fireball(v, 230 + i * 70, 90 + (i % 2) * 40, 36, 0.25 + 0.15 * i, 20 + i);
            break;
        case 1:
            sky(v, {10, 14, 40}, {40, 50, 90});
            stars(v, 150, 6, 100);
            skyline(v, 180, {30, 34, 50}, 6);
            for (int i = 0; i < 60; ++i) fill_rect(v, (i * 97) % 640, 120 + (i * 37) % 60, 3, 4, {255, 230, 140});
            break;
        case 2:
            sky(v, {70, 90, 130}, {160, 170, 190});
            big_machine(v, 200, 196, 180, 1);
            for (int i = 0; i < 6; ++i) star(v, 360 + i * 42, 90, 16, 7, 5, -M_PI / 2, {250, 220, 80});
            break;
        case 3:
            sky(v, {20, 20, 40}, {60, 40, 50});
            fill_ellipse(v, 320, 180, 60, 14, {240, 140, 50});
            fireball(v, 320, 165, 22, 0.05, 30);
            for (int c = 1; c < 6; ++c) draw_face(v.sub(c < 3 ? 40 + (c - 1) * 100 : 340 + (c - 3) * 100, 60, 90, 90), c, c == 4 ? 7 : 1);
            break;
        case 4:
            sky(v, {120, 140, 180}, {220, 220, 230});
            ridge(v, 140, 30, {230, 235, 245}, 7, 70);
            draw_face(v.sub(240, 40, 150, 150), 0, 5);
            break;
        default:
            sky(v, {60, 40, 90}, {250, 160, 90});
            ridge(v, 160, 10, {60, 110, 60}, 8, 120);
            big_machine(v, 320, 210, 130, -1, 0.6);
            break;
    }
    picture_title(v, kEndingPictureTitle[k]);
}

void strip(const View& v, const std::vector<std::string>& lines) {
    panel(v, 0, 0, v.w, v.h, {14, 16, 30}, 10);
    frame_rect(v, 4, 4, v.w - 8, v.h - 8, {120, 130, 170}, 2);
    caption_lines(v.sub(8, 8, v.w - 16, v.h - 16), lines, 22, {245, 240, 225}, {0, 0, 0});
}

}  // namespace

void add_cutscene_pictures(Registry& r) {
    for (int k = 0; k < 5; ++k)
        r.picture("dat/img/op/op" + std::to_string(k) + ".bmp", 640, 200, {0, 0, 0}, [k](Image& img) { opening_picture(img, k); });
    r.sheet("dat/img/op/op_text.bmp", 1, 13, 380, 140, [](const View& v, int i) {
        strip(v, opening_events()[size_t(i) + 1].caption);
    }, SheetStyle{"", false, false});
    // Overlay sets 1-5 (cell k-1), drawn together over the hangar picture:
    // sozai1 at x 36, sozai2 at x 229 and sozai3 at x 282 overlap on the
    // screen, so each keeps to its own part of the band: the crew face in a
    // disc at the left (clear of sozai2's column and of the picture title),
    // the name card in the top half of the middle column, the job card in the
    // bottom half from x 282 to the screen's right edge (640, cell x 358).
    static const int kOverlayCast[5] = {0, 0, 2, 4, 1};
    r.sheet("dat/img/op/op3_sozai1.png", 1, 5, 214, 200, [](const View& v, int k) {
        int c = kOverlayCast[k];
        fill_circle(v, 100, 112, 82, shade(kCastColor[c], 0.6));
        ring(v, 100, 112, 82, 78, shade(kCastColor[c], 1.2));
        draw_face(v.sub(30, 42, 140, 140), c, 5);
    }, SheetStyle{"", false, false});
    r.sheet("dat/img/op/op3_sozai2.png", 1, 5, 160, 200, [](const View& v, int k) {
        static const char* kWho[5][2] = {{"THE", "MACHINE"}, {"ARDEN", "Commander"}, {"MIRA & JUNO", "Guns"}, {"KESS & TOBIN", "Route"}, {"BOLT", "Repairs"}};
        panel(v, 8, 14, 144, 76, {20, 24, 40}, 8);
        frame_rect(v, 12, 18, 136, 68, {120, 130, 170}, 1);
        TextStyle a = bold_text(18, {255, 240, 200});
        a.px = fit_text_px(kWho[k][0], a, 128, 10);
        draw_text_centered(v, 80, 40, kWho[k][0], a);
        draw_text_centered(v, 80, 68, kWho[k][1], bold_text(14, {180, 200, 230}));
    }, SheetStyle{"", false, false});
    r.sheet("dat/img/op/op3_sozai3.png", 1, 5, 408, 200, [](const View& v, int k) {
        if (k == 0) {
            big_machine(v, 240, 196, 180, 1);
        } else {
            panel(v, 0, 104, 350, 84, {36, 40, 60}, 10);
            int w = k == 1 ? 0 : k == 2 ? 2 : k == 3 ? 3 : 4;
            draw_weapon_emblem(v.sub(10, 110, 110, 72), w, 1.1);
            TextStyle t = bold_text(24, kWeaponColor[w], 1, {0, 0, 0});
            t.px = fit_text_px(kWeaponName[w], t, 210, 12);
            draw_text(v, 130, 132, kWeaponName[w], t);
        }
    }, SheetStyle{"", false, false});

    static const char* kEndingFiles[6] = {"ed1", "ed2", "ed2_2", "ed2_3", "ed2_4", "ed3"};
    for (int k = 0; k < 6; ++k)
        r.picture(std::string("dat/img/ed/") + kEndingFiles[k] + ".bmp", 640, 200, {0, 0, 0}, [k](Image& img) { ending_picture(img, k); });
    r.sheet("dat/img/ed/ed_text.bmp", 1, 12, 380, 140, [](const View& v, int i) {
        strip(v, ending_events()[size_t(i) + 1].caption);
    }, SheetStyle{"", false, false});
}

}  // namespace datagen
