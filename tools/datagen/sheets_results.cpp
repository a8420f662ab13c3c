// Stage result, game over and game clear pictures.
#include <string>

#include "tools/datagen/registry.h"
#include "tools/datagen/scene_kit.h"
#include "tools/datagen/sprite_kit.h"
#include "tools/datagen/story.h"

namespace datagen {

namespace {

// A flat box with a thin lit top edge and a thin dark bottom edge: the
// game prints over these boxes, so they carry no bands or shading of their own.
void calm_box(const View& v, int x, int y, int w, int h, Rgb c) {
    panel(v, x, y, w, h, c, 8);
    fill_rect(v, x + 8, y, w - 16, h, c);
    fill_rect(v, x + 8, y, w - 16, 2, shade(c, 1.5));
    fill_rect(v, x + 8, y + h - 2, w - 16, 2, shade(c, 0.6));
}

void result_picture(Image& img) {
    View v = whole(img);
    sky(v, {18, 30, 60}, {10, 14, 30});
    draw_text_centered(v, 320, 50, "STAGE CLEAR", bold_text(44, {255, 236, 150}, 2, {60, 30, 0}));
    // Boxes under what the game prints: the time (y 116), the weapon rows
    // (panels at x 71, y 177 + 60j; gauges from x 146) with the life total
    // (y 257), and the bonus line (y 397). Each box's label sits in its own
    // top margin, above and left of everything the game draws into the box.
    TextStyle label = bold_text(12, {190, 205, 235}, 1, {8, 10, 20});
    calm_box(v, 24, 98, 592, 48, {30, 40, 70});
    draw_text(v, 36, 101, "TIME", label);
    calm_box(v, 24, 152, 592, 210, {26, 34, 58});
    draw_text(v, 36, 156, "WEAPONS", label);
    calm_box(v, 24, 386, 592, 42, {50, 36, 30});
}

void end_picture(Image& img, bool clear) {
    View v = whole(img);
    if (clear) {
        sky(v, {40, 60, 120}, {250, 200, 120});
        ridge(v, 200, 14, {60, 110, 60}, 51, 100);
        big_machine(v, 120, 236, 190, 1, -0.6);
        draw_text_centered(v, 420, 90, "GAME CLEAR", bold_text(52, {255, 245, 200}, 3, {80, 40, 0}));
        draw_text_centered(v, 420, 150, "All six lands are free.", bold_text(18, {60, 40, 30}));
    } else {
        sky(v, {40, 6, 10}, {10, 0, 0});
        draw_text_centered(v, 430, 90, "GAME OVER", bold_text(52, {255, 90, 70}, 3, {40, 0, 0}));
        draw_text_centered(v, 430, 150, "The machine has fallen.", bold_text(18, {220, 180, 170}));
    }
}

}  // namespace

void add_result_pictures(Registry& r) {
    r.picture("dat/img/result.bmp", 640, 480, {0, 0, 0}, result_picture);
    r.picture("dat/img/gameover.bmp", 640, 256, {0, 0, 0}, [](Image& img) { end_picture(img, false); });
    r.picture(kGameClearPicture, 640, 256, {0, 0, 0}, [](Image& img) { end_picture(img, true); });
    // One cell per weapon (the last one selected): its pilot, downcast, and a caption.
    r.picture("dat/img/gameover_chara.bmp", 220, 1000, {0, 0, 0}, [](Image& img) {
        for (int w = 0; w < 5; ++w) {
            View v = whole(img).sub(0, 200 * w, 220, 200);
            sky(v, {50, 10, 14}, {20, 4, 6});
            draw_face(v.sub(30, 20, 160, 160), kWeaponPilot[w], 4);
        }
    });
    r.picture("dat/img/gameover_caption.bmp", 460, 200, {0, 0, 0}, [](Image& img) {
        static const char* kLine[5] = {"Arden: \"We will walk again.\"", "Mira: \"Out of pellets... sorry.\"",
                                       "Juno: \"Next time, more armour.\"", "Kess: \"I lost the lock...\"",
                                       "Tobin: \"The road ends here.\""};
        for (int w = 0; w < 5; ++w) {
            View v = whole(img).sub(0, 40 * w, 460, 40);
            fill_rect(v, 0, 0, 460, 40, {20, 6, 8});
            draw_text_centered(v, 230, 20, kLine[w], bold_text(17, {240, 220, 210}));
        }
    });
}

}  // namespace datagen
