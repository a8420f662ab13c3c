/*
 * Draws the sprite motifs by layering filled circles, polygons, rectangles, stars, rings and lines
 * onto a View, so each later fill covers the earlier ones. The phase arguments (spin, t, rot) move
 * highlights, sizes and angles from frame to frame. The motifs that take a seed build their own
 * Rng from it, so the same seed and phase give the same jitter each time. hue turns a hue in turns
 * plus saturation and lightness into an Rgb passed through safe.
 */
#include "tools/datagen/sprite_kit.h"

#include <algorithm>
#include <cmath>

namespace datagen {

Rgb hue(double h, double s, double l) {
    // Wraps h into [0, 1), so 1.25 and 0.25 give the same colour.
    h -= std::floor(h);
    // n = 0, 8 and 4 give red, green and blue. For example, with h 0, s 0.75 and l 0.55, a is
    // 0.3375, so red is 0.8875 (226) and green and blue are each 0.2125 (54).
    auto f = [&](double n) {
        double k = std::fmod(n + h * 12, 12.0);
        double a = s * std::min(l, 1 - l);
        return l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return safe({uint8_t(std::lround(f(0) * 255)), uint8_t(std::lround(f(8) * 255)), uint8_t(std::lround(f(4) * 255))});
}

void orb(const View& v, double cx, double cy, double r, Rgb c, double spin) {
    // Darker rim first, then the body over it at 0.78 r, so only a ring of the rim stays visible.
    fill_circle(v, cx, cy, r, shade(c, 0.7));
    fill_circle(v, cx, cy, r * 0.78, c);
    // The highlight circles at angle spin·2π; a smaller spot sits on the opposite side.
    double a = spin * 2 * M_PI;
    fill_circle(v, cx + std::cos(a) * r * 0.35, cy + std::sin(a) * r * 0.35, r * 0.3, shade(c, 1.6));
    fill_circle(v, cx - std::cos(a) * r * 0.2, cy - std::sin(a) * r * 0.2, r * 0.12, shade(c, 1.9));
}

void shell(const View& v, double cx, double cy, double len, double wid, Rgb c, double spin) {
    double h = wid / 2, x0 = cx - len / 2, x1 = cx + len / 2;
    // The pentagon's nose is at x1, the right end, and its tail is narrowed by 0.1 len; the darker
    // fins are drawn over the tail.
    fill_polygon(v, {{x0 + len * 0.1, cy - h}, {x1 - len * 0.3, cy - h}, {x1, cy}, {x1 - len * 0.3, cy + h}, {x0 + len * 0.1, cy + h}}, c);
    fill_polygon(v, {{x0, cy - h * 1.5}, {x0 + len * 0.25, cy - h * 0.6}, {x0 + len * 0.25, cy + h * 0.6}, {x0, cy + h * 1.5}}, shade(c, 0.65));
    // The band slides from 0.35 to 0.6 of the length as spin goes from 0 to 1, and is at least 2
    // px wide.
    double band = x0 + len * (0.35 + 0.25 * spin);
    fill_rect(v, int(band), int(cy - h), std::max(2, int(len * 0.08)), int(wid), shade(c, 1.5));
    fill_rect(v, int(x0 + len * 0.15), int(cy - h * 0.55), int(len * 0.5), std::max(1, int(h * 0.3)), shade(c, 1.3));
}

void flash(const View& v, double cx, double cy, double r, Rgb c, double t) {
    // rr grows from 0.35 r at t 0 to r at t 1; the second star is turned 0.39 further.
    double rr = r * (0.35 + 0.65 * t);
    star(v, cx, cy, rr, rr * 0.4, 8, t * 0.7, shade(c, 1.2));
    star(v, cx, cy, rr * 0.7, rr * 0.3, 8, t * 0.7 + 0.39, shade(c, 1.55));
    fill_circle(v, cx, cy, rr * 0.28, {255, 255, 235});
}

void burst(const View& v, double cx, double cy, double r, Rgb c, double t, uint32_t seed) {
    double ro = r * (0.4 + 0.6 * t);
    // The ring thins as t grows but never below 3 px.
    double thick = std::max(3.0, r * 0.35 * (1 - t));
    ring(v, cx, cy, ro, ro - thick, shade(c, 1.3));
    Rng rng(seed);
    int n = 6;
    for (int i = 0; i < n; ++i) {
        // Six fragments sit at even angles, each jittered by up to 0.5 rad from the seeded Rng.
        double a = 2 * M_PI * i / n + rng.uniform() * 0.5;
        double d = ro * (0.8 + 0.4 * t);
        fill_circle(v, cx + std::cos(a) * d, cy + std::sin(a) * d, std::max(1.0, r * 0.14 * (1 - t * 0.7)), shade(c, 1.6));
    }
    // The white core shrinks to nothing at t 0.5, so it is only drawn before that.
    if (t < 0.5) fill_circle(v, cx, cy, r * 0.3 * (1 - 2 * t), {255, 255, 220});
}

void fireball(const View& v, double cx, double cy, double r, double t, uint32_t seed) {
    Rng rng(seed);
    const Rgb smoke{92, 84, 80}, dark{150, 40, 20}, red{230, 80, 30}, orange{255, 160, 40}, yellow{255, 240, 150};
    // At t 0.4375, 0.3 + 1.6 t reaches 1, and the fireball stays at full size from then on.
    double grow = std::min(1.0, 0.3 + t * 1.6);
    double rr = r * grow;
    int blobs = 9;
    // Each blob draws three Rng values in a fixed order, so changing that order changes every
    // frame for a seed.
    for (int i = 0; i < blobs; ++i) {
        double a = 2 * M_PI * i / blobs + rng.uniform();
        double d = rr * rng.range(0.25, 0.55);
        double br = rr * rng.range(0.3, 0.5);
        // The blobs stay dark until t 0.55, then blend toward smoke, reaching it at t 1.
        Rgb c = t < 0.55 ? dark : mix(dark, smoke, (t - 0.55) / 0.45);
        fill_circle(v, cx + std::cos(a) * d, cy + std::sin(a) * d, br, c);
    }
    // The hot core lasts until t is about 0.77 (1 / 1.3). After that, five smoke puffs turn with t
    // and rise by 0.2 r·t.
    double hot = std::max(0.0, 1 - t * 1.3);
    if (hot > 0) {
        fill_circle(v, cx, cy, rr * 0.62 * (0.4 + 0.6 * hot), red);
        fill_circle(v, cx, cy, rr * 0.45 * hot, orange);
        fill_circle(v, cx, cy, rr * 0.25 * hot, yellow);
    } else {
        for (int i = 0; i < 5; ++i) {
            double a = 2 * M_PI * i / 5 + t * 2;
            fill_circle(v, cx + std::cos(a) * rr * 0.3, cy + std::sin(a) * rr * 0.3 - t * r * 0.2, rr * 0.22, shade(smoke, 1.2));
        }
    }
}

void puff(const View& v, double cx, double cy, double r, Rgb c, double t, uint32_t seed) {
    Rng rng(seed);
    double rr = r * (0.45 + 0.55 * t);
    for (int i = 0; i < 6; ++i) {
        double a = 2 * M_PI * i / 6 + rng.uniform() * 0.6;
        double d = rr * 0.45;
        // The outer lobes shrink as the whole puff grows.
        fill_circle(v, cx + std::cos(a) * d, cy + std::sin(a) * d, rr * (0.45 - 0.15 * t), shade(c, 0.85));
    }
    fill_circle(v, cx, cy, rr * (0.5 - 0.2 * t), c);
    fill_circle(v, cx - rr * 0.2, cy - rr * 0.2, rr * 0.2, shade(c, 1.3));
}

void chunk(const View& v, double cx, double cy, double r, Rgb c, double rot, uint32_t seed) {
    Rng rng(seed);
    std::vector<P> pts;
    int n = 7;
    for (int i = 0; i < n; ++i) {
        double a = rot + 2 * M_PI * i / n;
        // Each of the seven corners lies at a random 0.6 to 1 times r, giving the chunk an uneven
        // outline.
        double d = r * rng.range(0.6, 1.0);
        pts.push_back({cx + std::cos(a) * d, cy + std::sin(a) * d});
    }
    fill_polygon(v, pts, c);
    fill_circle(v, cx + std::cos(rot + 2.2) * r * 0.3, cy + std::sin(rot + 2.2) * r * 0.3, r * 0.25, shade(c, 1.35));
}

void wheel(const View& v, double cx, double cy, double r, Rgb c, double rot) {
    fill_circle(v, cx, cy, r, {40, 40, 46});
    fill_circle(v, cx, cy, r * 0.68, c);
    for (int i = 0; i < 3; ++i) {
        double a = rot + i * M_PI / 3;
        line(v, cx - std::cos(a) * r * 0.62, cy - std::sin(a) * r * 0.62, cx + std::cos(a) * r * 0.62, cy + std::sin(a) * r * 0.62,
             std::max(1.5, r * 0.16), shade(c, 0.6));
    }
    fill_circle(v, cx, cy, r * 0.2, shade(c, 1.5));
    double a = rot;
    // The yellow dot turns with rot, so the wheel's turning shows even where the three spokes look
    // the same.
    fill_circle(v, cx + std::cos(a) * r * 0.84, cy + std::sin(a) * r * 0.84, std::max(1.0, r * 0.12), {230, 210, 60});
}

void barrel(const View& v, double x0, double y0, double a, double len, double wid, Rgb c) {
    double x1 = x0 + std::cos(a) * len, y1 = y0 + std::sin(a) * len;
    line(v, x0, y0, x1, y1, wid, c);
    // A lighter, thinner stripe covers the first 60% of the barrel's length, and a darker cap sits
    // at the muzzle.
    line(v, x0, y0, x0 + std::cos(a) * len * 0.6, y0 + std::sin(a) * len * 0.6, wid * 0.45, shade(c, 1.35));
    fill_circle(v, x1, y1, wid * 0.62, shade(c, 0.7));
}

void facing_mark(const View& v, double cx, double y, int facing, Rgb c) {
    double s = 5;
    // The tip lies 5 px toward the facing side, and the base lies 2 px behind it.
    fill_polygon(v, {{cx + facing * s, y}, {cx - facing * s * 0.4, y - s * 0.8}, {cx - facing * s * 0.4, y + s * 0.8}}, c);
}

}  // namespace datagen
