/*
 * Paints scenery motifs into a View using the draw kit's primitives: gradient skies, seeded star
 * fields, ridge and skyline silhouettes, two large machine figures and centred captions. Each
 * seeded motif builds its own Rng from its seed, so the same seed redraws the same picture. The
 * machine figures are laid out in a frame 100 units tall that is scaled by height/100. X mirrors
 * by facing around cx, and Y counts upward from the feet.
 */
#include "tools/datagen/scene_kit.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/sprite_kit.h"

namespace datagen {

void sky(const View& v, Rgb top, Rgb bottom) { vgradient(v, 0, 0, v.w, v.h, top, bottom); }

// Each star blends the pixel already there toward near-white, so stars belong after the sky. Rows
// range from 0 to max(1, max_y - 1). About 15% of the stars also light the pixels to their right
// and below.
void stars(const View& v, int count, uint32_t seed, int max_y) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        int x = rng.irange(0, v.w - 1), y = rng.irange(0, std::max(1, max_y - 1));
        Rgb c = mix(v.get(x, y), {255, 255, 240}, rng.range(0.4, 1.0));
        v.set(x, y, safe(c));
        if (rng.uniform() < 0.15) {
            v.set(x + 1, y, safe(c));
            v.set(x, y + 1, safe(c));
        }
    }
}

void ridge(const View& v, double base_y, double amp, Rgb c, uint32_t seed, double wl) {
    Rng rng(seed);
    double p1 = rng.range(0, 6.28), p2 = rng.range(0, 6.28);
    for (int x = 0; x < v.w; ++x) {
        // Two sine waves are summed, the second at 0.37 of the wavelength. Their weights of 0.6
        // and 0.4 add to 1, so the ridge never strays more than amp from base_y.
        double y = base_y - amp * (0.6 * std::sin(x / wl + p1) + 0.4 * std::sin(x / (wl * 0.37) + p2));
        // Each column is filled from the curve down to the bottom of the view.
        fill_rect(v, x, int(y), 1, v.h - int(y), c);
    }
}

void skyline(const View& v, double base_y, Rgb c, uint32_t seed) {
    Rng rng(seed);
    // Buildings from 18 to 50 px wide are placed side by side, and the last one may run past the
    // right edge. Drawing each one w - 2 wide leaves a 2 px gap between buildings.
    for (int x = 0; x < v.w;) {
        int w = rng.irange(18, 50), h = rng.irange(20, 90);
        fill_rect(v, x, int(base_y - h), w - 2, v.h, c);
        // Windows of 3 x 4 px sit on a 7 x 9 px grid, and about 30% of them are lit.
        for (int wy = int(base_y - h + 6); wy < base_y - 4; wy += 9)
            for (int wx = x + 4; wx < x + w - 6; wx += 7)
                if (rng.uniform() < 0.3) fill_rect(v, wx, wy, 3, 4, mix(c, {255, 220, 120}, 0.6));
        x += w;
    }
    // Fills everything below base_y, so the building bases merge into solid ground.
    fill_rect(v, 0, int(base_y), v.w, v.h, c);
}

void big_machine(const View& v, double cx, double feet_y, double h, int f, double gun_angle) {
    const Rgb hull{210, 220, 235}, trim{60, 110, 200}, glass{90, 220, 250}, dark{30, 40, 60};
    // The scale factor: a height of 200 gives s = 2, so Y(48) lands 96 px above feet_y.
    double s = h / 100.0;
    // f is the facing. At -1 every x offset is mirrored around cx.
    auto X = [&](double x) { return cx + f * x * s; };
    auto Y = [&](double y) { return feet_y - y * s; };
    // Legs.
    for (int side : {-1, 1}) {
        double hx = X(side * 14), kx = X(side * 14 + 8), fx = X(side * 14 - 2);
        line(v, hx, Y(48), kx, Y(26), 9 * s, shade(hull, 0.85));
        line(v, kx, Y(26), fx, Y(4), 8 * s, hull);
        fill_circle(v, kx, Y(26), 5.5 * s, trim);
        fill_rect(v, int(fx - 10 * s), int(Y(4)), int(20 * s), int(4 * s), trim);
    }
    // Hips and torso.
    fill_polygon(v, {{X(-24), Y(56)}, {X(24), Y(56)}, {X(18), Y(44)}, {X(-18), Y(44)}}, trim);
    fill_polygon(v, {{X(-26), Y(90)}, {X(-20), Y(98)}, {X(18), Y(98)}, {X(28), Y(88)}, {X(24), Y(58)}, {X(-24), Y(58)}}, hull);
    // std::min is needed because mirroring swaps which end of the bar lies to the left.
    fill_rect(v, int(std::min(X(-24), X(24))), int(Y(64)), int(48 * s), int(4 * s), trim);
    fill_ellipse(v, X(12), Y(86), 9 * s, 6 * s, glass);
    fill_ellipse(v, X(9), Y(88), 3 * s, 2 * s, {240, 252, 255});
    fill_circle(v, X(-16), Y(78), 7 * s, shade(hull, 0.75));
    // Gun arm.
    double ga = (f < 0 ? M_PI : 0) + f * gun_angle;
    barrel(v, X(6), Y(72), ga, 52 * s, 8 * s, shade(hull, 0.7));
    fill_rect(v, int(X(0) - 7 * s), int(Y(76)), int(14 * s), int(9 * s), dark);
}

void big_enemy(const View& v, double cx, double feet_y, double h, int f, Rgb c) {
    double s = h / 100.0;
    auto X = [&](double x) { return cx + f * x * s; };
    auto Y = [&](double y) { return feet_y - y * s; };
    for (int side : {-1, 1}) {
        line(v, X(side * 30), Y(45), X(side * 42), Y(20), 12 * s, shade(c, 0.7));
        line(v, X(side * 42), Y(20), X(side * 36), Y(2), 10 * s, shade(c, 0.6));
    }
    fill_polygon(v, {{X(-50), Y(50)}, {X(-40), Y(92)}, {X(30), Y(100)}, {X(56), Y(70)}, {X(48), Y(44)}}, c);
    for (int i = 0; i < 3; ++i) fill_circle(v, X(30 - i * 14), Y(78), 5 * s, {255, 200, 60});
    barrel(v, X(40), Y(60), f < 0 ? M_PI - 0.1 : 0.1, 40 * s, 9 * s, shade(c, 0.5));
}

TextStyle bold_text(int px, Rgb color, int halo_px, Rgb halo) {
    TextStyle st;
    st.px = px;
    st.bold = true;
    st.color = color;
    st.halo_px = halo_px;
    st.halo_color = halo;
    return st;
}

void caption_lines(const View& v, const std::vector<std::string>& lines, int px, Rgb text, Rgb halo) {
    // One size for the whole caption: a line too long for the panel makes
    // all of them smaller, so no line reads smaller than its neighbours.
    TextStyle st = bold_text(px, text, 1, halo);
    // Each line starts from the size the earlier lines settled on, so a single long line lowers
    // the size used for every line.
    for (const std::string& l : lines) st.px = fit_text_px(l, st, v.w - 12, 9);
    int lh = line_height(st);
    // Centres the block vertically: with 3 lines and lh of 20, y0 is h/2 - 20, which puts the
    // middle line on the view's centre.
    double y0 = v.h / 2.0 - lh * (lines.size() - 1) / 2.0;
    for (size_t i = 0; i < lines.size(); ++i) draw_text_centered(v, v.w / 2.0, y0 + lh * double(i), lines[i], st);
}

}  // namespace datagen
