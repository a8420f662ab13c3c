/*
 * Rasterizes shapes into a View, clipping to its w×h and writing at the view's x0, y0 offset, so
 * callers use view-local coordinates. Round shapes are tested at pixel centers. Colors are blended
 * by mix and shade and passed through safe. A name-seeded FNV-1a hash and xorshift Rng give
 * repeatable randomness.
 */
#include "tools/datagen/draw.h"

#include <algorithm>
#include <cmath>

namespace datagen {

Rgb mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // t is clamped first. Black to white at 0.5 gives lround(127.5) = 128.
    auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

Rgb shade(Rgb c, double f) {
    if (f <= 1.0) {
        auto s = [f](uint8_t x) { return uint8_t(std::lround(x * f)); };
        return safe({s(c.r), s(c.g), s(c.b)});
    }
    return safe(mix(c, Rgb{255, 255, 255}, f - 1.0));
}

Rgb safe(Rgb c) {
    // Colors with red and blue above 230 and green below 30 get green 40.
    if (c.r > 230 && c.g < 30 && c.b > 230) c.g = 40;
    return c;
}

void fill_rect(const View& v, int x, int y, int w, int h, Rgb c) {
    int xa = std::max(x, 0), ya = std::max(y, 0);
    // Clipping yields an empty loop for negative sizes or rectangles outside the view.
    int xb = std::min(x + w, v.w), yb = std::min(y + h, v.h);
    for (int yy = ya; yy < yb; ++yy)
        for (int xx = xa; xx < xb; ++xx) v.img->set(v.x0 + xx, v.y0 + yy, c);
}

void frame_rect(const View& v, int x, int y, int w, int h, Rgb c, int t) {
    // Four strips of thickness t drawn inside the rectangle; the corners are painted twice.
    fill_rect(v, x, y, w, t, c);
    fill_rect(v, x, y + h - t, w, t, c);
    fill_rect(v, x, y, t, h, c);
    fill_rect(v, x + w - t, y, t, h, c);
}

void fill_ellipse(const View& v, double cx, double cy, double rx, double ry, Rgb c) {
    if (rx <= 0 || ry <= 0) return;
    int ya = std::max(0, int(std::floor(cy - ry))), yb = std::min(v.h - 1, int(std::ceil(cy + ry)));
    for (int y = ya; y <= yb; ++y) {
        double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1) continue;
        double half = rx * std::sqrt(1 - dy * dy);
        // For each row the half-width comes from the ellipse equation at the row center, with ends
        // rounded to whole pixels.
        int xa = std::max(0, int(std::lround(cx - half))), xb = std::min(v.w, int(std::lround(cx + half)));
        for (int x = xa; x < xb; ++x) v.img->set(v.x0 + x, v.y0 + y, c);
    }
}

void fill_circle(const View& v, double cx, double cy, double r, Rgb c) { fill_ellipse(v, cx, cy, r, r, c); }

void ring(const View& v, double cx, double cy, double ro, double ri, Rgb c) {
    int ya = std::max(0, int(std::floor(cy - ro))), yb = std::min(v.h - 1, int(std::ceil(cy + ro)));
    int xa = std::max(0, int(std::floor(cx - ro))), xb = std::min(v.w - 1, int(std::ceil(cx + ro)));
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d2 = dx * dx + dy * dy;
            // Pixels whose centers lie between ri and ro inclusive are set; with ri 0 this fills a
            // disk.
            if (d2 <= ro * ro && d2 >= ri * ri) v.img->set(v.x0 + x, v.y0 + y, c);
        }
}

void fill_polygon(const View& v, const std::vector<P>& pts, Rgb c) {
    if (pts.size() < 3) return;
    double miny = pts[0].y, maxy = pts[0].y;
    for (const P& p : pts) {
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    int ya = std::max(0, int(std::floor(miny))), yb = std::min(v.h - 1, int(std::ceil(maxy)));
    std::vector<double> xs;
    for (int y = ya; y <= yb; ++y) {
        double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const P& a = pts[i];
            const P& b = pts[(i + 1) % pts.size()];
            // The half-open test counts a vertex once and skips horizontal edges, so b.y - a.y is
            // never zero here.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // Even-odd fill: sorted crossings are paired, and each pair fills one span.
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            int xa = std::max(0, int(std::lround(xs[i]))), xb = std::min(v.w, int(std::lround(xs[i + 1])));
            for (int x = xa; x < xb; ++x) v.img->set(v.x0 + x, v.y0 + y, c);
        }
    }
}

// Draws a round-capped stroke by setting each pixel within width/2 of the segment. The projection
// t is clamped to the segment ends, and a zero-length segment gives a dot.
void line(const View& v, double x0, double y0, double x1, double y1, double width, Rgb c) {
    double r = width / 2;
    int ya = std::max(0, int(std::floor(std::min(y0, y1) - r))), yb = std::min(v.h - 1, int(std::ceil(std::max(y0, y1) + r)));
    int xa = std::max(0, int(std::floor(std::min(x0, x1) - r))), xb = std::min(v.w - 1, int(std::ceil(std::max(x0, x1) + r)));
    double dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            double px = x + 0.5 - x0, py = y + 0.5 - y0;
            double t = l2 > 0 ? std::clamp((px * dx + py * dy) / l2, 0.0, 1.0) : 0;
            double ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= r * r) v.img->set(v.x0 + x, v.y0 + y, c);
        }
}

void vgradient(const View& v, int x, int y, int w, int h, Rgb top, Rgb bottom) {
    // Rows blend linearly from top to bottom; a one-row gradient uses top.
    for (int i = 0; i < h; ++i) fill_rect(v, x, y + i, w, 1, mix(top, bottom, h > 1 ? double(i) / (h - 1) : 0));
}

// Builds 2n vertices spaced π/n apart, alternating ro and ri, starting at rot radians. n = 5 gives
// ten points 36° apart.
void star(const View& v, double cx, double cy, double ro, double ri, int n, double rot, Rgb c) {
    std::vector<P> pts;
    for (int i = 0; i < n * 2; ++i) {
        double a = rot + M_PI * i / n;
        double r = (i % 2) ? ri : ro;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    fill_polygon(v, pts, c);
}

// A non-magenta pixel is an edge if a 4-neighbor is magenta or lies outside the view. Edges are
// found in a first pass, so pixels darkened in the second pass do not create new edges.
void outline(const View& v, Rgb dark) {
    std::vector<uint8_t> edge(size_t(v.w) * v.h, 0);
    for (int y = 0; y < v.h; ++y)
        for (int x = 0; x < v.w; ++x) {
            if (v.get(x, y) == kMagenta) continue;
            bool e = false;
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4 && !e; ++k) {
                int nx = x + dx[k], ny = y + dy[k];
                e = !v.inside(nx, ny) || v.get(nx, ny) == kMagenta;
            }
            edge[size_t(y) * v.w + x] = e;
        }
    for (int y = 0; y < v.h; ++y)
        for (int x = 0; x < v.w; ++x)
            if (edge[size_t(y) * v.w + x]) v.set(x, y, dark);
}

void rounded_rect(const View& v, int x, int y, int w, int h, Rgb c, int radius) {
    if (w <= 0 || h <= 0) return;
    // Radius is clamped to half the width and height, then two crossing rectangles plus four
    // corner circles cover the shape.
    radius = std::min({radius, w / 2, h / 2});
    fill_rect(v, x + radius, y, w - 2 * radius, h, c);
    fill_rect(v, x, y + radius, w, h - 2 * radius, c);
    for (int k : {0, 1})
        for (int j : {0, 1}) fill_circle(v, x + radius + k * (w - 2 * radius), y + radius + j * (h - 2 * radius), radius, c);
}

void panel(const View& v, int x, int y, int w, int h, Rgb c, int radius) {
    if (w <= 0 || h <= 0) return;
    rounded_rect(v, x, y, w, h, c, radius);
    // Same clamp as rounded_rect. Bands h/10 tall (at least 1) are drawn in a lighter shade on top
    // and a darker shade at the bottom.
    radius = std::min({radius, w / 2, h / 2});
    fill_rect(v, x + radius, y, w - 2 * radius, std::max(1, h / 10), shade(c, 1.35));
    fill_rect(v, x + radius, y + h - std::max(1, h / 10), w - 2 * radius, std::max(1, h / 10), shade(c, 0.6));
}

std::vector<P> map_points(const Frame& f, const std::vector<P>& pts) {
    std::vector<P> out;
    out.reserve(pts.size());
    for (const P& p : pts) out.push_back(f(p.x, p.y));
    return out;
}

uint32_t hash_name(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char ch : s) {
        h ^= uint8_t(ch);
        h *= 16777619u;
    }
    return h;
}

// Or-ing in 1 keeps the state nonzero, since xorshift maps zero to zero forever.
Rng::Rng(std::string_view seed) : state(hash_name(seed) | 1) {}

uint32_t Rng::next() {
    // xorshift32
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The top 24 bits scaled by 2^-24 give a value in [0, 1).
double Rng::uniform() { return (next() >> 8) * (1.0 / 16777216.0); }

// Returns a value in [a, b] inclusive by modulo. For a 1..6 range, next() % 6 is added to 1.
int Rng::irange(int a, int b) { return a + int(next() % uint32_t(b - a + 1)); }

}  // namespace datagen
