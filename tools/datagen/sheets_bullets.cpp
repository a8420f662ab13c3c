// Enemy bullet sheets: per kind, frames 0-3 muzzle flash, 4-7 flight, 8-11 burst.
#include <cmath>
#include <string>

#include "tools/datagen/registry.h"
#include "tools/datagen/sprite_kit.h"

namespace datagen {

namespace {

// Selects the drawing branch that paint_flight takes for a kind.
enum class Look { Orb, Shell, Bomb, Fire, Needle, Beam, Spiral, Spark, Glow };

// One sheet per kind: kind is the file's number, and cells counts the frames laid out as cols x
// rows cells of cw x ch. hue_turn picks the colour through hue().
struct BulletKind {
    int kind;
    int cells, cols, rows, cw, ch;
    Look look;
    double hue_turn;
};

// One row per bullet kind that has a sheet (kind 20 has none).
const BulletKind kBullets[] = {
    {0, 12, 4, 3, 38, 38, Look::Orb, 0.12},      // straight
    {1, 12, 4, 3, 38, 38, Look::Orb, 0.33},      // gravity shot
    {2, 12, 4, 3, 74, 74, Look::Shell, 0.08},    // rising shell
    {3, 12, 4, 3, 74, 74, Look::Bomb, 0.0},      // bouncing bomb
    {4, 12, 4, 3, 74, 74, Look::Fire, 0.05},     // rolling fire
    {5, 12, 4, 3, 74, 74, Look::Shell, 0.6},     // slow shell
    {6, 12, 4, 3, 74, 74, Look::Orb, 0.55},      // straight, round
    {7, 12, 4, 3, 38, 38, Look::Needle, 0.16},   // accelerating
    {8, 12, 4, 3, 82, 78, Look::Beam, 0.52},     // beam segment
    {9, 12, 4, 3, 82, 78, Look::Beam, 0.78},     // wide beam segment
    {10, 12, 4, 3, 82, 40, Look::Beam, 0.45},    // beam segment
    {11, 12, 4, 3, 82, 40, Look::Beam, 0.9},     // middle beam segment
    {12, 12, 4, 3, 74, 74, Look::Shell, 0.95},   // burst shell
    {13, 12, 4, 3, 38, 38, Look::Orb, 0.42},     // light-gravity shot
    {14, 12, 4, 3, 37, 37, Look::Fire, 0.1},     // bouncing fire
    {15, 6, 3, 2, 125, 164, Look::Beam, 0.58},   // long beam
    {17, 8, 4, 2, 28, 28, Look::Spark, 0.5},     // charge sparks
    {18, 4, 4, 1, 104, 104, Look::Glow, 0.5},    // charge glow
    {21, 12, 4, 3, 37, 37, Look::Orb, 0.7},      // wall bouncer
    {22, 12, 4, 3, 74, 74, Look::Orb, 0.85},     // big slow
    {23, 12, 4, 3, 74, 74, Look::Spiral, 0.75},  // spiral
    {24, 8, 4, 2, 82, 78, Look::Beam, 0.3},      // sweep beam
    {25, 12, 4, 3, 76, 76, Look::Shell, 0.02},   // heavy shot
};

// Draws frame f of a loop of `frames`. The phase ph = f/frames lies in [0, 1) and drives the
// pulsing and turning, so the last frame sits one step before the loop restarts.
void paint_flight(const View& v, const BulletKind& k, int f, int frames) {
    const double cx = v.w / 2.0, cy = v.h / 2.0, m = std::min(v.w, v.h);
    const Rgb c = hue(k.hue_turn, 0.85, 0.55);
    const double ph = double(f) / frames;
    switch (k.look) {
        // The orb's radius swings between 0.24 and 0.30 of the cell's smaller side.
        case Look::Orb: orb(v, cx, cy, m * (0.27 + 0.03 * std::sin(ph * 2 * M_PI)), c, ph); break;
        case Look::Shell: shell(v, cx, cy, m * 0.7, m * 0.3, c, ph); break;
        case Look::Bomb:
            orb(v, cx, cy + m * 0.05, m * 0.26, {70, 70, 84}, ph);
            line(v, cx + m * 0.1, cy - m * 0.16, cx + m * 0.22, cy - m * 0.3, 3, {150, 110, 60});
            // The fuse spark alternates between two sizes on even and odd frames.
            star(v, cx + m * 0.24, cy - m * 0.32, m * (0.07 + 0.04 * (f % 2)), m * 0.03, 5, ph, {255, 220, 60});
            break;
        case Look::Fire:
            for (int i = 0; i < 3; ++i)
                fill_circle(v, cx - m * 0.12 * i, cy + m * 0.04 * std::sin(ph * 6 + i), m * (0.26 - 0.06 * i), hue(k.hue_turn + 0.04 * i, 0.95, 0.5 + 0.1 * i));
            orb(v, cx + m * 0.05, cy, m * 0.16, {255, 230, 120}, ph);
            break;
        case Look::Needle:
            shell(v, cx, cy, m * (0.55 + 0.1 * f / frames), m * 0.16, c, ph);
            break;
        case Look::Beam: {
            // Horizontal band across the whole cell so that segments join.
            double half = v.h * (0.2 + 0.06 * std::sin(ph * 2 * M_PI));
            fill_rect(v, 0, int(cy - half), v.w, int(half * 2), shade(c, 0.75));
            fill_rect(v, 0, int(cy - half * 0.65), v.w, int(half * 1.3), c);
            fill_rect(v, 0, int(cy - half * 0.25), v.w, std::max(2, int(half * 0.5)), {255, 255, 240});
            // Stripes every 24 px are offset by ph*24. Over 4 frames they move 6 px per frame and
            // loop seamlessly.
            for (int x = int(ph * 24) % 24; x < v.w; x += 24) fill_rect(v, x, int(cy - half * 0.65), 4, int(half * 1.3), shade(c, 1.5));
            break;
        }
        case Look::Spiral:
            for (int i = 0; i < 3; ++i) {
                double a = ph * 2 * M_PI + i * 2 * M_PI / 3;
                fill_circle(v, cx + std::cos(a) * m * 0.2, cy + std::sin(a) * m * 0.2, m * 0.12, hue(k.hue_turn + i * 0.1));
            }
            orb(v, cx, cy, m * 0.14, c, ph);
            break;
        case Look::Spark:
            // The spark steps through four sizes by f % 4: 0.2, about 0.283, about 0.367 and 0.45
            // of m.
            star(v, cx, cy, m * (0.2 + 0.25 * (f % 4) / 3.0), m * 0.08, 4, ph * M_PI, shade(c, 1.4));
            break;
        case Look::Glow:
            // The largest circle is drawn first, so the smaller, brighter ones land on top of it.
            for (int i = 4; i >= 1; --i) fill_circle(v, cx, cy, m * (0.12 + 0.09 * i) * (0.7 + 0.3 * ph), hue(k.hue_turn, 0.8, 0.45 + 0.1 * (4 - i)));
            break;
    }
}

void paint_bullet(const View& v, const BulletKind& k, int i) {
    const double cx = v.w / 2.0, cy = v.h / 2.0, m = std::min(v.w, v.h);
    const Rgb c = hue(k.hue_turn, 0.85, 0.55);
    // Only 12-cell sheets that are not beams get the flash/flight/burst split. Any other sheet
    // loops flight over all its cells, so kind 17's 8 cells become 8 flight frames.
    if (k.cells != 12 || k.look == Look::Beam) {
        // Sheets whose frames all show the flying bullet (beams, sparks, glows).
        paint_flight(v, k, i, k.cells);
        return;
    }
    // Flash frames 0-3 grow in strength from 0.25 to 1.0. Flight frames 4-7 restart the phase at
    // 0. Burst frames 8-11 run in progress from 0 to 1 in thirds, seeded from the kind and the
    // index so each frame differs but repeats on every run.
    if (i < 4) flash(v, cx, cy, m * 0.45, c, (i + 1) / 4.0);
    else if (i < 8) paint_flight(v, k, i - 4, 4);
    else burst(v, cx, cy, m * 0.45, c, (i - 8) / 3.0, uint32_t(k.kind * 31 + i));
}

}  // namespace

void add_bullet_sheets(Registry& r) {
    for (const BulletKind& k : kBullets) {
        SheetStyle st;
        // Beams get no outline, so neighbouring segments join without dark edges at the cell
        // borders.
        st.outline = k.look != Look::Beam;
        // k is captured by value, so the deferred maker does not depend on the loop variable.
        r.sheet("dat/img/bullet/b" + std::to_string(k.kind) + ".png", k.cols, k.rows, k.cw, k.ch,
                [k](const View& v, int i) { paint_bullet(v, k, i); }, st);
    }
    // Kinds 16 and 19: one growing laser picture each, drawn scaled.
    for (int kind : {16, 19}) {
        // Kind 16 uses hue 0.0 and kind 19 uses hue 0.55; both get the same three bands.
        double t = kind == 16 ? 0.0 : 0.55;
        r.single("dat/img/bullet/b" + std::to_string(kind) + ".png", 64, 16,
                [t](const View& v, int) {
                    fill_rect(v, 0, 2, v.w, 12, hue(t, 0.9, 0.4));
                    fill_rect(v, 0, 4, v.w, 8, hue(t, 0.9, 0.6));
                    fill_rect(v, 0, 7, v.w, 2, {255, 255, 240});
                },
                SheetStyle{"", false, false});
    }
}

}  // namespace datagen
