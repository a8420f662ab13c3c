// Player shot sheets by kind and power level: frames 0-3 muzzle flash, 4-7
// flight, 8-11 burst, 12-15 burst on an enemy body; the blast and the crawler.
#include <cmath>
#include <string>

#include "tools/datagen/registry.h"
#include "tools/datagen/sprite_kit.h"

namespace datagen {

namespace {

// Weapon colours, shared with the guns, pips and gauges.
const Rgb kShotColor[6] = {{120, 210, 255}, {110, 240, 120}, {255, 170, 60}, {210, 120, 255}, {255, 150, 50}, {255, 230, 80}};

void paint_shot(const View& v, int kind, int level, int i) {
    const double cx = v.w / 2.0, cy = v.h / 2.0, m = v.w;
    const Rgb c = kShotColor[kind];
    const double grow = 0.75 + 0.06 * level;
    if (i < 4) {
        flash(v, cx, cy, m * 0.42 * grow, c, (i + 1) / 4.0);
    } else if (i < 8) {
        double ph = (i - 4) / 4.0;
        switch (kind) {
            case 0: shell(v, cx, cy, m * 0.8 * grow, m * 0.22, c, ph); break;     // straight bolt
            case 1: orb(v, cx, cy, m * 0.26 * grow, c, ph); break;               // spread pellet
            case 2: orb(v, cx, cy, m * 0.3 * grow, shade(c, 0.8), ph);          // grenade
                    fill_rect(v, int(cx - m * 0.05), int(cy - m * 0.36), int(m * 0.1), int(m * 0.12), {90, 90, 90});
                    break;
            default: shell(v, cx, cy, m * 0.75 * grow, m * 0.26, c, ph);        // homing missile
                     fill_circle(v, cx - m * 0.42, cy, m * 0.1 * (1 + (i % 2)), {255, 190, 80});
                     break;
        }
    } else {
        Rgb bc = i < 12 ? c : Rgb{255, 255, 255};
        burst(v, cx, cy, m * 0.46 * grow, bc, ((i - 8) % 4) / 3.0, uint32_t(kind * 100 + level * 16 + i));
    }
}

}  // namespace

void add_shot_sheets(Registry& r) {
    const int kSquare[5] = {29, 38, 47, 56, 76};
    for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 5; ++l)
            r.sheet("dat/img/char/bl_0" + std::to_string(k) + "_lav" + std::to_string(l) + ".png", 4, 4, kSquare[l], kSquare[l],
                    [k, l](const View& v, int i) { paint_shot(v, k, l, i); });
    // The grenade's blast, four frames.
    r.sheet("dat/img/char/bl_04.bmp", 4, 1, 104, 104, [](const View& v, int i) { fireball(v, 52, 52, 48, i / 3.0 * 0.8, 400 + i); });
    // The crawler: eight frames of a small spiked wheel rolling along the ground.
    const int kCrawl[5] = {32, 40, 48, 56, 64};
    for (int l = 0; l < 5; ++l)
        r.sheet("dat/img/char/bl_05_lav" + std::to_string(l) + ".png", 8, 2, kCrawl[l], kCrawl[l], [](const View& v, int i) {
            double m = v.w, a = i * M_PI / 8;
            star(v, m / 2, m / 2, m * 0.42, m * 0.3, 8, a, kShotColor[5]);
            wheel(v, m / 2, m / 2, m * 0.28, shade(kShotColor[5], 0.8), a);
        });
}

}  // namespace datagen
