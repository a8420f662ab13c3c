// Crisp (non anti-aliased) shape drawing into a clipped view of an image, so
// that sprites keep a clean magenta background; plus a small seeded random source.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/datagen/image.h"

namespace datagen {

struct P {
    double x = 0, y = 0;
};

// A rectangle of an image; coordinates are relative to its top-left and
// drawing is clipped to it.
struct View {
    Image* img = nullptr;
    int x0 = 0, y0 = 0, w = 0, h = 0;

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    void set(int x, int y, Rgb c) const {
        if (inside(x, y)) img->set(x0 + x, y0 + y, c);
    }
    Rgb get(int x, int y) const { return img->get(x0 + x, y0 + y); }
    View sub(int x, int y, int sw, int sh) const { return View{img, x0 + x, y0 + y, sw, sh}; }
};

inline View whole(Image& img) { return View{&img, 0, 0, img.w, img.h}; }

Rgb mix(Rgb a, Rgb b, double t);
Rgb shade(Rgb c, double f);  // f < 1 darker, f > 1 lighter (towards white)
// Keeps a colour away from the transparent magenta.
Rgb safe(Rgb c);

void fill_rect(const View& v, int x, int y, int w, int h, Rgb c);
void frame_rect(const View& v, int x, int y, int w, int h, Rgb c, int thick = 1);
void fill_circle(const View& v, double cx, double cy, double r, Rgb c);
void fill_ellipse(const View& v, double cx, double cy, double rx, double ry, Rgb c);
void ring(const View& v, double cx, double cy, double r_out, double r_in, Rgb c);
void fill_polygon(const View& v, const std::vector<P>& pts, Rgb c);
void line(const View& v, double x0, double y0, double x1, double y1, double width, Rgb c);
void vgradient(const View& v, int x, int y, int w, int h, Rgb top, Rgb bottom);
void star(const View& v, double cx, double cy, double r_out, double r_in, int points, double rot, Rgb c);
// Shape pixels that touch the background (magenta) or the view's edge become `dark`.
void outline(const View& v, Rgb dark);
// A rectangle of one flat colour with rounded corners.
void rounded_rect(const View& v, int x, int y, int w, int h, Rgb c, int radius);
// Rounded box with a lighter top edge and darker bottom edge.
void panel(const View& v, int x, int y, int w, int h, Rgb c, int radius = 3);

// Local frame for a sprite: origin at (cx, cy), x mirrored by `facing` (-1 or 1), scaled by s.
struct Frame {
    double cx = 0, cy = 0, facing = 1, s = 1;
    P operator()(double x, double y) const { return {cx + x * facing * s, cy + y * s}; }
    double len(double d) const { return d * s; }
};
std::vector<P> map_points(const Frame& f, const std::vector<P>& pts);

// Deterministic random source seeded by a name.
struct Rng {
    uint32_t state;
    explicit Rng(std::string_view seed);
    explicit Rng(uint32_t seed) : state(seed ? seed : 1) {}
    uint32_t next();
    double uniform();                      // [0, 1)
    double range(double a, double b) { return a + (b - a) * uniform(); }
    int irange(int a, int b);              // [a, b]
};

uint32_t hash_name(std::string_view s);

}  // namespace datagen
