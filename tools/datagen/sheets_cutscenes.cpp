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
        default:  // the machine striding out; six lands of ridges lie between it and the Choir on the skyline
            sky(v, {90, 140, 200}, {230, 230, 200});
            for (int i = 0; i < 3; ++i) big_enemy(v, 480 + i * 55, 70, 22, -1, {150, 150, 175});
            for (int i = 0; i < 6; ++i) ridge(v, 72 + i * 16, 6 + i * 2, mix({170, 185, 200}, {80, 130, 70}, i / 5.0), 11 + i, 60 + i * 8);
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
        case 2: {  // the hull: Mira paints the stars, Juno welds the left leg, Bolt counts the dents
            sky(v, {70, 90, 130}, {160, 170, 190});
            fill_rect(v, 0, 190, 640, 10, {90, 96, 110});
            big_machine(v, 250, 196, 180, -1);
            for (int i = 0; i < 6; ++i) star(v, 216 + i * 13, 105, 6, 2.5, 5, -M_PI / 2, i < 5 ? Rgb{250, 220, 80} : Rgb{250, 235, 170});
            // Mira on her ladder, brush to the sixth star.
            for (int x : {318, 338}) line(v, x, 70, x, 196, 3, {120, 90, 60});
            for (int y = 84; y < 196; y += 22) line(v, 318, y, 338, y, 2, {120, 90, 60});
            draw_face(v.sub(312, 50, 56, 56), 2, 1);
            line(v, 322, 92, 290, 104, 3, {200, 170, 120});
            // Juno at the left leg with her torch.
            draw_face(v.sub(118, 112, 60, 60), 3, 2);
            line(v, 176, 150, 206, 160, 4, {70, 70, 80});
            star(v, 210, 161, 12, 4, 8, 0.2, {255, 250, 200});
            // Bolt with his tally: 4096.
            draw_face(v.sub(420, 96, 64, 64), 1, 5);
            panel(v, 494, 100, 110, 56, {240, 236, 220}, 4);
            draw_text_centered(v, 549, 128, "4096", bold_text(24, {60, 40, 30}));
            for (int i = 0; i < 5; ++i) fill_circle(v, 236 + i * 9, 120 + (i % 2) * 7, 2, {150, 155, 170});  // dents
            break;
        }
        case 3: {  // the camp at night: Kess over a map, Tobin asleep by the fire
            sky(v, {14, 14, 34}, {50, 36, 50});
            stars(v, 80, 9, 90);
            fill_rect(v, 0, 168, 640, 32, {34, 30, 36});
            fill_ellipse(v, 320, 180, 60, 12, {240, 140, 50});
            fireball(v, 320, 158, 30, 0.15, 30);
            draw_face(v.sub(70, 40, 90, 90), 4, 5);
            panel(v, 140, 110, 130, 70, {225, 205, 160}, 3);
            for (int i = 0; i < 7; ++i) fill_circle(v, 156 + i * 15, 168 - i * 7 - (i % 2) * 4, 2.5, {190, 40, 40});
            line(v, 250, 128, 262, 118, 3, {190, 40, 40});
            draw_text(v, 246, 136, "N", bold_text(14, {60, 40, 30}));
            fill_ellipse(v, 500, 170, 90, 18, shade(kCastColor[5], 0.8));  // Tobin under his blanket
            draw_face(v.sub(380, 110, 70, 70), 5, 1);
            draw_text(v, 452, 84, "z", bold_text(18, {230, 230, 250}));
            draw_text(v, 470, 62, "Z", bold_text(24, {230, 230, 250}));
            break;
        }
        case 4:  // Arden looks north to where the Choir lies silent
            sky(v, {120, 140, 180}, {220, 220, 230});
            for (int i = 0; i < 3; ++i) big_enemy(v, 90 + i * 230, 118, 34, i == 1 ? 1 : -1, {150, 150, 170});
            ridge(v, 140, 30, {230, 235, 245}, 7, 70);
            draw_face(v.sub(240, 40, 150, 150), 0, 5);
            break;
        default: {  // the machine kneeling in the grass, at rest
            sky(v, {60, 40, 90}, {250, 160, 90});
            ridge(v, 160, 10, {60, 110, 60}, 8, 120);
            big_machine(v, 320, 240, 150, -1, 0.9);  // knees down in the grass, gun lowered
            Rng rng(81);
            for (int i = 0; i < 160; ++i) {
                const double x = rng.range(0, 640), h = rng.range(16, 40);
                line(v, x, 200, x + rng.range(-6, 6), 200 - h, 3, i % 3 ? Rgb{70, 130, 60} : Rgb{90, 150, 70});
            }
            break;
        }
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
    // Who each set introduces: the machine itself (-1), Arden, Mira and
    // Juno, Kess and Tobin, Bolt.
    static const int kOverlayCast[5][2] = {{-1, -1}, {0, -1}, {2, 3}, {4, 5}, {1, -1}};
    r.sheet("dat/img/op/op3_sozai1.png", 1, 5, 214, 200, [](const View& v, int k) {
        const int a = kOverlayCast[k][0], b = kOverlayCast[k][1];
        const Rgb disc = a < 0 ? Rgb{70, 90, 130} : b < 0 ? kCastColor[a] : mix(kCastColor[a], kCastColor[b], 0.5);
        fill_circle(v, 100, 112, 82, shade(disc, 0.6));
        ring(v, 100, 112, 82, 78, shade(disc, 1.2));
        if (a < 0) {
            big_machine(v.sub(42, 54, 116, 116), 56, 214, 200, 1);  // the machine's cockpit, close up
        } else if (b < 0) {
            draw_face(v.sub(30, 42, 140, 140), a, 5);
        } else {
            draw_face(v.sub(24, 70, 84, 84), a, 5);
            draw_face(v.sub(92, 70, 84, 84), b, 1);
        }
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
            // The job card: Arden's rifle, the two gunners' weapons, the
            // road north on a map, Bolt's spanner on a bolt.
            panel(v, 0, 104, 350, 84, {36, 40, 60}, 10);
            const View art = v.sub(10, 110, 110, 72);
            std::string name;
            Rgb ink{230, 220, 190};
            if (k == 1) {
                draw_weapon_emblem(art, 0, 1.1);
                name = kWeaponName[0];
                ink = kWeaponColor[0];
            } else if (k == 2) {
                draw_weapon_emblem(art.sub(0, 0, 55, 72), 1, 1.1);
                draw_weapon_emblem(art.sub(55, 0, 55, 72), 2, 1.1);
                name = std::string(kWeaponName[1]) + " + " + kWeaponName[2];
                ink = kWeaponColor[2];
            } else if (k == 3) {
                fill_rect(art, 14, 8, 82, 56, {225, 205, 160});
                for (int i = 0; i < 6; ++i) fill_circle(art, 24 + i * 13, 56 - i * 8, 2.5, {190, 40, 40});
                line(art, 89, 16, 89, 6, 3, {190, 40, 40});
                name = "ROAD NORTH";
            } else {
                star(art, 40, 36, 20, 17, 6, 0, {170, 175, 185});
                fill_circle(art, 40, 36, 8, {36, 40, 60});
                line(art, 56, 52, 96, 14, 8, {200, 200, 210});
                ring(art, 96, 14, 11, 5, {200, 200, 210});
                name = "EVERY BOLT";
            }
            TextStyle t = bold_text(24, ink, 1, {0, 0, 0});
            t.px = fit_text_px(name, t, 210, 12);
            draw_text(v, 130, 132, name, t);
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
