// Dialogue screen: backgrounds, frame, speech balloon and tails, portraits,
// face sheets (same cell sizes and offsets as the portraits' heads), jet.
#include <cmath>
#include <string>

#include "tools/datagen/registry.h"
#include "tools/datagen/scene_kit.h"
#include "tools/datagen/sprite_kit.h"
#include "tools/datagen/story.h"

namespace datagen {

namespace {

struct Head {
    int x, y, w, h;
};
// Where each character's face cell sits on the portrait.
const Head kHead[6] = {{79, 35, 180, 160}, {65, 162, 182, 240}, {87, 36, 160, 160},
                       {61, 21, 160, 160}, {77, 44, 160, 160},  {68, 61, 160, 160}};

constexpr int kBalloonW = 490, kBalloonH = 120;
constexpr int kBalloonTop = 14;             // picture rows above the balloon are empty
constexpr int kTailTop = 8 + kBalloonH - 3 - 105;  // the tails' row on the balloon's lower edge
constexpr Rgb kBalloonFill{250, 246, 232}, kBalloonEdge{90, 60, 30};

void portrait(const View& v, int c) {
    const Head& h = kHead[c];
    Rgb suit = kCastColor[c];
    double cx = h.x + h.w / 2.0;
    if (c == 1) {
        // The robot: a boxy body on treads.
        panel(v, int(cx - 110), h.y + h.h - 10, 220, 300, {150, 150, 160}, 12);
        fill_rect(v, int(cx - 120), 560, 240, 40, {70, 70, 80});
        for (int i = 0; i < 6; ++i) fill_circle(v, cx - 100 + i * 40, 580, 14, {110, 110, 120});
        fill_rect(v, int(cx - 40), h.y + h.h + 30, 80, 50, {60, 200, 240});
    } else {
        fill_ellipse(v, cx, 640, 140, 440, suit);
        fill_rect(v, int(cx - 24), h.y + h.h - 20, 48, 40, {220, 180, 150});
        fill_polygon(v, {{cx - 40, double(h.y + h.h + 10)}, {cx + 40, double(h.y + h.h + 10)}, {cx, double(h.y + h.h + 70)}}, shade(suit, 1.3));
        fill_rect(v, int(cx - 90), 400, 180, 14, shade(suit, 0.6));
    }
    draw_face(v.sub(h.x, h.y, h.w, h.h), c, 0);
    TextStyle st = bold_text(22, {255, 250, 235}, 2, {0, 0, 0});
    draw_text_centered(v, 150, 470, kCastName[c], st);
    draw_text_centered(v, 150, 500, kCastRole[c], bold_text(15, {220, 220, 230}, 1, {0, 0, 0}));
}

void face_cell(const View& v, int c, int e, bool helmet) {
    draw_face(v, c, e);
    if (helmet) {
        ring(v, v.w / 2.0, v.h / 2.0, std::min(v.w, v.h) * 0.49, std::min(v.w, v.h) * 0.42, {220, 220, 230});
        fill_rect(v, int(v.w * 0.2), int(v.h * 0.36), int(v.w * 0.6), int(v.h * 0.1), {120, 200, 240});
    }
}

}  // namespace

void add_dialogue_pictures(Registry& r) {
    for (int finale = 0; finale < 2; ++finale)
        r.picture(finale ? "dat/img/demo/demo_bg2.bmp" : "dat/img/demo/demo_bg.bmp", 640, 480, {0, 0, 0}, [finale](Image& img) {
            View v = whole(img);
            if (finale) {
                sky(v, {10, 10, 30}, {120, 60, 90});
                stars(v, 260, 40, 300);
                ridge(v, 400, 30, {40, 30, 50}, 41, 100);
            } else {
                sky(v, {40, 46, 60}, {70, 74, 86});
                for (int x = 0; x < 640; x += 80) fill_rect(v, x, 0, 10, 480, {54, 60, 76});
                fill_rect(v, 0, 420, 640, 60, {50, 50, 56});
                big_machine(v, 560, 420, 200, -1);
            }
        });
    r.picture("dat/img/demo/frame.png", 640, 480, kMagenta, [](Image& img) {
        View v = whole(img);
        frame_rect(v, 0, 0, 640, 480, {30, 34, 50}, 10);
        frame_rect(v, 10, 10, 620, 460, {150, 160, 190}, 2);
        for (int k : {0, 1})
            for (int j : {0, 1}) fill_rect(v, k * 604, j * 444, 36, 36, {90, 100, 130});
    });
    // The balloon is drawn at (75, 8) and the page's lines at y 36, 67 and 98
    // in 16-pixel type, whose descenders reach y 115: the balloon's flat
    // face runs from y 22 to its edge at y 125-127, clear of every line, with
    // no band or frame line inside it.
    r.single("dat/img/demo/fukidasi_.bmp", kBalloonW, kBalloonH, [](const View& v, int) {
        rounded_rect(v, 0, kBalloonTop, v.w, v.h - kBalloonTop, kBalloonEdge, 18);
        rounded_rect(v, 2, kBalloonTop + 2, v.w - 4, v.h - kBalloonTop - 4, kBalloonFill, 16);
    }, SheetStyle{"", false, false});
    r.sheet("dat/img/demo/fukidasi.bmp", 3, 1, 40, 40, [](const View& v, int i) {
        // Tails are drawn at y 105, over the balloon: each starts on the
        // balloon's lower edge (cell row 20, y 125), covering the edge where
        // it joins, and hangs to its tip: left, straight, right.
        const double top = kTailTop, tip = 8 + i * 12;
        fill_polygon(v, {{9, top}, {31, top}, {tip, 39}}, kBalloonEdge);
        fill_polygon(v, {{11, top}, {29, top}, {tip, 36}}, kBalloonFill);
    }, SheetStyle{"", false, false});
    r.sheet("dat/img/demo/character.png", 6, 1, 300, 600, [](const View& v, int c) { portrait(v, c); });
    // Face sheets: ce01 for character 0 ... ce06 for character 5, ce00 the helmeted faces of slot 3.
    r.sheet("dat/img/demo/ce01.bmp", 4, 2, 180, 160, [](const View& v, int e) { face_cell(v, 0, e, false); });
    r.sheet("dat/img/demo/ce02.bmp", 3, 1, 182, 240, [](const View& v, int e) { face_cell(v, 1, e, false); });
    for (int c = 2; c <= 5; ++c)
        r.sheet("dat/img/demo/ce0" + std::to_string(c + 1) + ".bmp", 4, 2, 160, 160, [c](const View& v, int e) { face_cell(v, c, e, false); });
    r.sheet("dat/img/demo/ce00.bmp", 4, 2, 180, 160, [](const View& v, int e) { face_cell(v, 3, e, true); });
    r.sheet("dat/img/demo/jet.bmp", 2, 2, 300, 160, [](const View& v, int i) {
        for (int s : {-1, 1}) {
            double x = 150 + s * 60, len = 110 + (i % 2) * 30 + (i / 2) * 10;
            fill_ellipse(v, x, len / 2, 26, len / 2, {240, 110, 40});
            fill_ellipse(v, x, len * 0.4, 16, len * 0.4, {255, 200, 80});
            fill_ellipse(v, x, len * 0.25, 8, len * 0.25, {255, 250, 220});
        }
    });
}

}  // namespace datagen
