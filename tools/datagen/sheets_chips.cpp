// Per-stage pictures: the subtitle, and the four chip sheets of the map layers.
// Middle chip k (1-15, 18-31, 33-47) draws the shape of terrain code k, so the
// maps can use the terrain code as the chip; chip 0 is the ground's inside.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/datagen/registry.h"
#include "tools/datagen/scene_kit.h"
#include "tools/datagen/sprite_kit.h"
#include "tools/datagen/stage_theme.h"
#include "tools/datagen/story.h"

namespace datagen {

namespace {

// y of the top surface at the left and right edge for floor codes 1-15, and of
// the bottom surface for ceiling codes 18-31 (pixels from the cell top).
const int kTop[16][2] = {{0, 0}, {0, 0}, {40, 0}, {0, 40}, {40, 20}, {20, 0}, {0, 20}, {20, 40},
                         {40, 30}, {30, 20}, {20, 10}, {10, 0}, {0, 10}, {10, 20}, {20, 30}, {30, 40}};
const int kBottom[32][2] = {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                            {0, 40}, {40, 0}, {0, 20}, {20, 40}, {40, 20}, {20, 0}, {0, 10}, {10, 20},
                            {20, 30}, {30, 40}, {40, 30}, {30, 20}, {20, 10}, {10, 0}};

void ground_texture(const View& v, const StageTheme& t, uint32_t seed) {
    fill_rect(v, 0, 0, v.w, v.h, t.ground);
    Rng rng(seed);
    for (int i = 0; i < 10; ++i) fill_rect(v, rng.irange(0, 36), rng.irange(0, 36), 4, 3, shade(t.ground, rng.range(0.75, 1.2)));
}

void middle_chip(const View& v, int s, int k, bool numbers) {
    const StageTheme& t = stage_theme(s);
    if (k == 0) {
        ground_texture(v, t, 900 + s);
        return;
    }
    if (k >= 1 && k <= 15) {
        Image tmp(40, 40, kMagenta);
        View tv = whole(tmp);
        ground_texture(tv, t, 900 + s);
        int a = kTop[k][0], b = kTop[k][1];
        for (int x = 0; x < 40; ++x) {
            double top = a + (b - a) * (x + 0.5) / 40.0;
            for (int y = 0; y < 40; ++y) {
                if (y < int(top)) tv.set(x, y, kMagenta);
                else if (y < int(top) + 5) tv.set(x, y, t.surface);
            }
        }
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) v.set(x, y, tmp.get(x, y));
        return;
    }
    if (k >= 18 && k <= 31) {
        int a = kBottom[k][0], b = kBottom[k][1];
        for (int x = 0; x < 40; ++x) {
            double bot = a + (b - a) * (x + 0.5) / 40.0;
            fill_rect(v, x, 0, 1, int(bot), shade(t.ground, 0.8));
            fill_rect(v, x, std::max(0, int(bot) - 4), 1, std::min(4, int(bot)), shade(t.metal, 0.9));
        }
        return;
    }
    if (k >= 33 && k <= 47) {
        // One-way platforms: a girder slab following the shape's top line.
        int a = kTop[k - 32][0], b = kTop[k - 32][1];
        for (int x = 0; x < 40; ++x) {
            double top = a + (b - a) * (x + 0.5) / 40.0;
            fill_rect(v, x, int(top), 1, 10, t.metal);
            fill_rect(v, x, int(top), 1, 3, shade(t.metal, 1.4));
            if (x % 10 < 2) fill_rect(v, x, int(top) + 10, 1, 8, shade(t.metal, 0.7));
        }
        return;
    }
    switch (k) {
        case 48: panel(v, 2, 4, 36, 36, {170, 120, 60}, 3); line(v, 4, 6, 36, 38, 3, {120, 80, 40}); return;  // crate
        case 49: fill_rect(v, 0, 14, 40, 12, t.metal); fill_rect(v, 0, 16, 40, 3, shade(t.metal, 1.4)); return;  // pipe
        case 50: fill_rect(v, 12, 0, 16, 40, t.metal); fill_rect(v, 14, 0, 3, 40, shade(t.metal, 1.4)); return;  // pillar
        case 51: fill_rect(v, 18, 10, 4, 30, {60, 60, 70}); fill_circle(v, 20, 10, 7, {255, 230, 140}); return;  // lamp
        case 52: for (int i = 0; i < 4; ++i) fill_rect(v, 4 + i * 9, 8, 5, 32, shade(t.metal, 0.9)); fill_rect(v, 0, 8, 40, 4, t.metal); return;  // fence
        default: break;
    }
    // Chips the maps do not use are a plain dark block; with debug labels they
    // show their number, so that a stray one is easy to trace.
    fill_rect(v, 2, 2, 36, 36, shade(t.metal, 0.5));
    if (numbers) draw_text_centered(v, 20, 20, std::to_string(k), bold_text(11, {230, 230, 230}));
}

void front_chip(const View& v, int s, int k, bool numbers) {
    const StageTheme& t = stage_theme(s);
    switch (k) {
        case 0:  // grass or debris tufts along the floor
            for (int i = 0; i < 6; ++i) line(v, 3 + i * 6.5, 40, 5 + i * 6.5 + (i % 2 ? 3 : -3), 28 + (i % 3) * 3, 2, shade(t.surface, 0.8));
            return;
        case 1: fill_rect(v, 0, 4, 40, 6, shade(t.metal, 0.8)); fill_rect(v, 0, 30, 40, 6, shade(t.metal, 0.8)); return;  // rail
        case 2: fill_rect(v, 14, 0, 12, 40, shade(t.metal, 0.6)); return;  // post
        // Covers: the ground's inside, and its top with the surface, drawn in
        // front of what hides in the ground (a withdrawn drill).
        case 3: ground_texture(v, t, 900 + s); return;
        case 4: ground_texture(v, t, 900 + s); fill_rect(v, 0, 0, 40, 5, t.surface); return;
        default: break;
    }
    // The ground's own shapes, for ground drawn in front wherever it lies.
    if (k >= 16 && k < 32) {
        middle_chip(v, s, k - 16, numbers);
        return;
    }
    if (k < 16) {
        fill_rect(v, 6, 6, 28, 28, shade(t.metal, 0.4));
        if (numbers) draw_text_centered(v, 20, 20, std::to_string(k), bold_text(11, {230, 230, 230}));
    }
}

// The 16 x 6 background panorama (1280 x 480); period 1280 so it wraps.
Rgb far_pixel_scene(Image& pano, int s) {
    const StageTheme& t = stage_theme(s);
    View v = whole(pano);
    sky(v, t.sky_top, t.sky_bottom);
    if (t.stars) stars(v, 300, 60 + s, 200);
    for (int x = 0; x < 1280; ++x) {
        double ph = x * 2 * M_PI / 1280;
        double y = 300 - 50 * std::sin(ph * 2 + s) - 25 * std::sin(ph * 5 + s * 2);
        fill_rect(v, x, int(y), 1, 480 - int(y), t.far);
    }
    if (t.city)
        for (int x = 0; x < 1280; x += 40) {
            int h = 40 + int(30 * std::fabs(std::sin(x * 0.37 + s)));
            fill_rect(v, x + 4, 360 - h, 30, h + 120, shade(t.far, 0.8));
        }
    return t.far;
}

// One column of a near ridge: filled from its top y down, lit along the top.
void near_ridge_column(const View& v, int x, int y, Rgb c) {
    fill_rect(v, x, y, 1, 480 - y, c);
    fill_rect(v, x, y, 1, 3, shade(c, 1.25));
}

void near_scene(Image& pano, int s) {
    const StageTheme& t = stage_theme(s);
    View v = whole(pano);
    for (int x = 0; x < 1280; ++x) {
        double ph = x * 2 * M_PI / 1280;
        double y = 380 - 40 * std::sin(ph * 3 + s * 1.3) - 15 * std::sin(ph * 11 + s);
        near_ridge_column(v, x, int(y), t.near);
    }
}

void deep_scene(Image& pano) {
    View v = whole(pano);
    sky(v, {6, 10, 20}, {20, 30, 50});
    for (int x = 0; x < 640; x += 80) fill_rect(v, x + 30, 0, 20, 480, {30, 44, 64});
    for (int y = 60; y < 480; y += 120) fill_rect(v, 0, y, 640, 10, {40, 56, 80});
}

// Stage 4's deep near layer: a rolling ridge of pipes that repeats every two
// chips (160 x 480). The tunnel's warp moves the near layer by two chips, so
// the ridge looks the same after it.
void deep_near_scene(Image& pano) {
    const StageTheme& t = stage_theme(4);
    View v = whole(pano);
    for (int x = 0; x < 160; ++x) {
        const double ph = x * 2 * M_PI / 160;
        near_ridge_column(v, x, int(392 - 18 * std::sin(ph) - 6 * std::sin(ph * 2)), t.near);
    }
    for (int x = 0; x < 160; x += 80) fill_rect(v, x + 36, 420, 8, 60, shade(t.near, 0.8));
}

void chip_sheet_from(const View& cell, const Image& pano, int cols, int index) {
    int cx = (index % cols) * 80, cy = (index / cols) * 80;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) cell.set(x, y, pano.get(cx + x, cy + y));
}

void subtitle(Image& img, int s) {
    View v = whole(img);
    const StageTheme& t = stage_theme(s);
    sky(v, shade(t.sky_top, 0.5), shade(t.sky_bottom, 0.4));
    ridge(v, 360, 30, shade(t.far, 0.6), 70 + s, 110);
    fill_rect(v, 0, 190, 640, 110, {10, 10, 18});
    draw_text_centered(v, 320, 220, "STAGE " + std::to_string(s), bold_text(40, {255, 240, 200}, 2, {0, 0, 0}));
    draw_text_centered(v, 320, 270, kStageName[s - 1], bold_text(26, t.surface, 1, {0, 0, 0}));
}

}  // namespace

void add_stage_pictures(Registry& r) {
    for (int s = 1; s <= 6; ++s) {
        char sub[32];
        std::snprintf(sub, sizeof sub, "dat/img/subtitle%02d.bmp", s);
        r.picture(sub, 640, 480, {0, 0, 0}, [s](Image& img) { subtitle(img, s); });
        const std::string d = "dat/img/map/stage" + std::to_string(s) + "/map" + std::to_string(s);
        r.sheet(d + "b.bmp", 12, 12, 80, 80, [s](const View& v, int i) {
            // Chips 0-95: the 16 x 6 panorama; chips 96-143: stage 4's deep 8 x 6 view, else unused.
            thread_local int pano_stage = 0;
            thread_local Image pano, deep;
            if (pano_stage != s) {
                pano = Image(1280, 480, {0, 0, 0});
                far_pixel_scene(pano, s);
                deep = Image(640, 480, {0, 0, 0});
                deep_scene(deep);
                pano_stage = s;
            }
            if (i < 96) chip_sheet_from(v, pano, 16, i);
            else if (s == 4) chip_sheet_from(v, deep, 8, i - 96);
            else fill_rect(v, 0, 0, 80, 80, shade(stage_theme(s).far, 0.5));
        }, SheetStyle{"", false, false});
        r.sheet(d + "b2.bmp", 12, 12, 80, 80, [s](const View& v, int i) {
            // Chips 0-95: the 16 x 6 near panorama; chips 96-107: stage 4's deep 2 x 6 ridge.
            thread_local int pano_stage = 0;
            thread_local Image pano, deep;
            if (pano_stage != s) {
                pano = Image(1280, 480, kMagenta);
                near_scene(pano, s);
                deep = Image(160, 480, kMagenta);
                deep_near_scene(deep);
                pano_stage = s;
            }
            if (i < 96) chip_sheet_from(v, pano, 16, i);
            else if (s == 4 && i < 108) chip_sheet_from(v, deep, 2, i - 96);
        }, SheetStyle{"", false, false});
        const bool numbers = r.debug_labels;
        r.sheet(d + "_2.bmp", 16, 16, 40, 40, [s, numbers](const View& v, int k) { middle_chip(v, s, k, numbers); },
                SheetStyle{"", false, false});
        r.sheet(d + "_1.bmp", 16, 16, 40, 40, [s, numbers](const View& v, int k) { front_chip(v, s, k, numbers); },
                SheetStyle{"", false, false});
    }
}

}  // namespace datagen
