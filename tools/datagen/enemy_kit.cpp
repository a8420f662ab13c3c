/*
 * Paints each machine archetype with the primitives from draw.h, sizing every shape as a fraction
 * of the view's width, height or smaller side so the same code fits any sprite size. Front-facing
 * details flip sides through Look::facing, and animated parts are driven by Look::phase, mostly
 * through sine or cosine so one phase cycle loops. Shapes are filled in order and later fills
 * cover earlier ones, so reordering calls changes what stays visible. body() darkens wrecked
 * looks, and several archetypes then add wreck_marks with a fixed seed so the same cracks return
 * on every run.
 */
#include "tools/datagen/enemy_kit.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/sprite_kit.h"
#include "tools/datagen/text.h"

namespace datagen {

namespace {

// Wrecked looks use Look::color shaded by 0.45, which is on the darker side of shade; live looks
// use the colour unchanged.
Rgb body(const Look& k) { return k.wreck ? shade(k.color, 0.45) : k.color; }
// Smaller side of the view as a double, so sizes scaled by it fit both axes: a 64x40 view gives
// 40.
double mn(const View& v) { return std::min(v.w, v.h); }

}  // namespace

// Draws four cracks and then three smoke puffs from one Rng seeded by seed, so a given seed on a
// view of a given size always gives the same marks.
void wreck_marks(const View& v, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 4; ++i) {
        // Crack starts lie in the middle 60% of the view, and each end wanders up to a fifth of
        // the view on each axis; the width never drops under one pixel, so a 20-pixel view still
        // gets 1 rather than 0.6.
        double x = rng.range(0.2, 0.8) * v.w, y = rng.range(0.2, 0.8) * v.h;
        line(v, x, y, x + rng.range(-0.2, 0.2) * v.w, y + rng.range(-0.2, 0.2) * v.h, std::max(1.0, mn(v) * 0.03), {30, 26, 24});
    }
    // Puffs sit in the band from 15% to 45% of the height with a radius of 14% of the smaller
    // side, and seed + i gives each puff its own seed.
    for (int i = 0; i < 3; ++i)
        puff(v, rng.range(0.3, 0.7) * v.w, rng.range(0.15, 0.45) * v.h, mn(v) * 0.14, {80, 76, 74}, 0.5, seed + i);
}

// Mount box and dome sit at 86% of the height, with the barrels fanned vertically around the dome.
// Live barrels tilt 0.35 rad and wrecked ones 0.5 rad the other way at half length.
void arch_turret(const View& v, const Look& k, int barrels) {
    const double cx = v.w / 2.0, base = v.h * 0.86, m = mn(v);
    Rgb c = body(k);
    fill_rect(v, int(cx - m * 0.38), int(base - m * 0.14), int(m * 0.76), int(m * 0.16), shade(c, 0.7));
    fill_ellipse(v, cx, base - m * 0.14, m * 0.3, m * 0.24, c);
    // The left-facing angle mirrors the right-facing one across the vertical axis: π + 0.35 has
    // the same sine as −0.35 and the opposite cosine.
    double a = k.facing < 0 ? M_PI + 0.35 : -0.35;
    if (k.wreck) a = k.facing < 0 ? M_PI - 0.5 : 0.5;
    for (int b = 0; b < barrels; ++b) {
        // Centres the fan on the dome: with 3 barrels the factor is −1, 0, 1 times 9% of m; with 2
        // it is ±0.5.
        double off = (b - (barrels - 1) / 2.0) * m * 0.09;
        barrel(v, cx, base - m * 0.22 + off, a, m * (k.wreck ? 0.22 : 0.44), m * 0.09, shade(c, 0.8));
    }
    // Sight lamp shifted 10% of m toward the front, dim brown when wrecked.
    fill_circle(v, cx + k.facing * m * 0.1, base - m * 0.24, m * 0.07, k.wreck ? Rgb{60, 50, 40} : Rgb{255, 220, 120});
    // The seed depends on barrel count and facing, so differently armed or mirrored turrets crack
    // differently: 2 barrels facing −1 give 14 − 1 + 3 = 16.
    if (k.wreck) wreck_marks(v, uint32_t(barrels * 7 + k.facing + 3));
}

// Upper panel, knee disc at mid-height, lower panel drawn over the knee, then a foot bar over the
// bottom 12%; facing and phase are not used.
void arch_leg(const View& v, const Look& k) {
    Rgb c = body(k);
    double w = v.w, h = v.h;
    panel(v, int(w * 0.2), 0, int(w * 0.6), int(h * 0.55), c, 2);
    fill_circle(v, w / 2, h * 0.5, w * 0.32, shade(c, 0.7));
    panel(v, int(w * 0.25), int(h * 0.5), int(w * 0.5), int(h * 0.4), shade(c, 0.9), 2);
    fill_rect(v, 0, int(h * 0.88), int(w), int(h * 0.12), shade(c, 0.6));
}

// Legs are drawn first so the body panel covers the hips. step = sin(phase·2π) swings between −1
// and 1 once per phase cycle.
void arch_walker(const View& v, const Look& k) {
    const double cx = v.w / 2.0, m = mn(v);
    Rgb c = body(k);
    double step = std::sin(k.phase * 2 * M_PI);
    // Legs.
    for (int side : {-1, 1}) {
        double hx = cx + side * v.w * 0.18, hy = v.h * 0.55;
        // Both feet spread out by 8% of the width when step is 1 and pull in when it is −1,
        // mirrored about the centre: the right foot goes to hx + 0.13w, the left to hx − 0.13w.
        double fx = hx + side * v.w * 0.05 + step * side * v.w * 0.08, fy = v.h * 0.96;
        // The knee sits at the leg's midpoint pushed 8% of the width toward the front, so legs
        // bend forward whichever way the walker faces.
        double kx = (hx + fx) / 2 + k.facing * v.w * 0.08, ky = (hy + fy) / 2;
        line(v, hx, hy, kx, ky, m * 0.1, shade(c, 0.7));
        line(v, kx, ky, fx, fy, m * 0.08, shade(c, 0.6));
        // Foot pad centred on the foot point, 18% of m wide.
        fill_rect(v, int(fx - m * 0.09), int(fy - m * 0.04), int(m * 0.18), int(m * 0.04), shade(c, 0.5));
    }
    // Body with a cockpit toward the front.
    panel(v, int(cx - v.w * 0.32), int(v.h * 0.2), int(v.w * 0.64), int(v.h * 0.38), c, int(m * 0.06));
    // Cockpit window centred 15% of the width toward the front.
    fill_rect(v, int(cx + k.facing * v.w * 0.15 - v.w * 0.09), int(v.h * 0.27), int(v.w * 0.18), int(v.h * 0.1), {255, 210, 90});
    // The gun points straight ahead (0 or π) from the front edge and is cut to 40% of its length
    // when wrecked.
    barrel(v, cx + k.facing * v.w * 0.28, v.h * 0.42, k.facing < 0 ? M_PI : 0, v.w * (k.wreck ? 0.08 : 0.2), m * 0.07, shade(c, 0.75));
    if (k.wreck) wreck_marks(v, 11);
}

// Hub with a long barrel at angle and a shorter one opposite it; wrecked spinners lose both
// barrels. The lamp drawn last hides where the barrels meet.
void arch_spinner(const View& v, const Look& k, double angle) {
    const double cx = v.w / 2.0, cy = v.h / 2.0, m = mn(v);
    Rgb c = body(k);
    fill_circle(v, cx, cy, m * 0.34, shade(c, 0.7));
    fill_circle(v, cx, cy, m * 0.26, c);
    if (!k.wreck) {
        barrel(v, cx, cy, angle, m * 0.46, m * 0.12, shade(c, 0.85));
        barrel(v, cx, cy, angle + M_PI, m * 0.3, m * 0.1, shade(c, 0.6));
    }
    fill_circle(v, cx, cy, m * 0.09, {255, 220, 120});
    if (k.wreck) wreck_marks(v, 21);
}

// Takes k.color directly rather than body(), so a wreck does not darken it.
void arch_propeller(const View& v, const Look& k, bool vertical) {
    const double cx = v.w / 2.0, cy = v.h / 2.0;
    Rgb c = shade(k.color, 0.8);
    // Blade span is 46% of the axis the blades lie along.
    double span = (vertical ? v.h : v.w) * 0.46;
    // Using |cos(phase·π)| shrinks the blades from full span at phase 0 to none at 0.5 and back at
    // 1, reading as spin; the +2 terms keep a sliver visible at zero.
    double squash = std::cos(k.phase * M_PI);
    if (vertical) {
        fill_ellipse(v, cx, cy - span * 0.5 * std::fabs(squash) - 1, v.w * 0.18, span * 0.5 * std::fabs(squash) + 2, c);
        fill_ellipse(v, cx, cy + span * 0.5 * std::fabs(squash) + 1, v.w * 0.18, span * 0.5 * std::fabs(squash) + 2, shade(c, 0.8));
        // A 2-pixel grey strip on the left edge covers the vertical blade range.
        fill_rect(v, 0, int(cy - span), 2, int(span * 2), {200, 200, 210});
    } else {
        fill_ellipse(v, cx, cy, span * std::fabs(squash) + 2, v.h * 0.16, c);
    }
    // Hub drawn last so it sits over the blades.
    fill_circle(v, cx, cy, std::min(v.w, v.h) * 0.14, {200, 190, 80});
}

// Fuselage nose, wing, tail fin, windows, bomb bay and two propellers, each x offset multiplied by
// f so the whole plane mirrors with facing.
void arch_aircraft(const View& v, const Look& k) {
    const double cx = v.w / 2.0, cy = v.h * 0.5;
    Rgb c = body(k);
    int f = k.facing;
    fill_polygon(v, {{cx - f * v.w * 0.46, cy - v.h * 0.05}, {cx + f * v.w * 0.3, cy - v.h * 0.18}, {cx + f * v.w * 0.46, cy},
                     {cx + f * v.w * 0.3, cy + v.h * 0.16}, {cx - f * v.w * 0.46, cy + v.h * 0.08}},
                 c);
    fill_polygon(v, {{cx - f * v.w * 0.05, cy - v.h * 0.02}, {cx + f * v.w * 0.1, cy - v.h * 0.02}, {cx - f * v.w * 0.12, cy - v.h * 0.44},
                     {cx - f * v.w * 0.22, cy - v.h * 0.44}},
                 shade(c, 0.8));
    fill_polygon(v, {{cx - f * v.w * 0.4, cy - v.h * 0.05}, {cx - f * v.w * 0.46, cy - v.h * 0.4}, {cx - f * v.w * 0.36, cy - v.h * 0.4},
                     {cx - f * v.w * 0.3, cy - v.h * 0.05}},
                 shade(c, 0.7));
    // Five 8x6 windows step 5% of the width toward the front, starting 5% from the centre; the −4
    // centres each window on its x.
    for (int i = 0; i < 5; ++i) fill_rect(v, int(cx + f * v.w * (0.05 + 0.05 * i) - 4), int(cy - v.h * 0.1), 8, 6, {255, 220, 120});
    // The bomb bay is symmetric about the centre, so it ignores facing.
    fill_rect(v, int(cx - v.w * 0.1), int(cy + v.h * 0.12), int(v.w * 0.2), int(v.h * 0.1), shade(c, 0.5));  // bomb bay
    // Two propellers whose blades turn with the frame.
    for (int p = 0; p < 2; ++p) {
        double px = cx + f * v.w * (0.18 - p * 0.3), py = cy + v.h * 0.22;
        // Each propeller gets a square sub-view 36% of the height on a side, centred on (px, py),
        // and arch_propeller fills it from its own centre.
        View pv = v.sub(int(px - v.h * 0.18), int(py - v.h * 0.18), int(v.h * 0.36), int(v.h * 0.36));
        Look pk = k;
        // A quarter-cycle phase offset keeps the two blade squashes out of step.
        pk.phase = k.phase + p * 0.25;
        arch_propeller(pv, pk, false);
    }
}

// A ground box, a barrel that grows with open, and a lid that swings up from a hinge at the back
// corner.
void arch_hatch(const View& v, const Look& k, double open) {
    Rgb c = body(k);
    fill_rect(v, 0, int(v.h * 0.55), v.w, int(v.h * 0.45), shade(c, 0.6));
    // Below open 0.05 the barrel is skipped entirely; above it, its length is 42% of the width
    // times open.
    if (open > 0.05) barrel(v, v.w / 2.0, v.h * 0.6, k.facing < 0 ? M_PI + 0.4 : -0.4, v.w * 0.42 * open, v.h * 0.16, shade(c, 0.9));
    // Lid angle reaches 1.3 rad at open = 1; at open = 0 the lid lies flat along 55% of the
    // height, half the width long.
    double a = open * 1.3;
    double hx = k.facing < 0 ? v.w * 0.92 : v.w * 0.08;
    // The lid extends from the hinge toward the front: the hinge sits at 8% of the width for
    // facing right and 92% for facing left.
    double ex = hx + (k.facing < 0 ? -1 : 1) * std::cos(a) * v.w * 0.5;
    double ey = v.h * 0.55 - std::sin(a) * v.w * 0.5 * 0.6;
    // The end point is held at least 2 pixels below the top so a steep lid stays inside the view.
    line(v, hx, v.h * 0.55, ex, std::max(2.0, ey), v.h * 0.16, c);
    fill_circle(v, hx, v.h * 0.55, v.h * 0.1, {255, 210, 90});
}

// Two legs scissor from the hip, head and eye set toward the front, and a dark gun across the
// body.
void arch_runner(const View& v, const Look& k) {
    const double cx = v.w / 2.0, m = mn(v);
    Rgb c = body(k);
    double s = std::sin(k.phase * 2 * M_PI);
    // The legs use +s and −s, so as one foot swings forward the other swings back by the same 20%
    // of the width.
    line(v, cx, v.h * 0.6, cx + s * v.w * 0.2, v.h * 0.95, m * 0.1, shade(c, 0.7));
    line(v, cx, v.h * 0.6, cx - s * v.w * 0.2, v.h * 0.95, m * 0.1, shade(c, 0.55));
    panel(v, int(cx - v.w * 0.2), int(v.h * 0.25), int(v.w * 0.4), int(v.h * 0.4), c, 3);
    fill_circle(v, cx + k.facing * v.w * 0.05, v.h * 0.18, m * 0.13, shade(c, 1.1));
    fill_rect(v, int(cx + k.facing * v.w * 0.08 - 2), int(v.h * 0.15), 5, 3, {255, 240, 120});
    barrel(v, cx, v.h * 0.42, k.facing < 0 ? M_PI : 0, v.w * 0.34, m * 0.07, {70, 70, 80});
}

// Hull, front window, an optional gun turret set behind the centre, an optional missile rack, and
// two wheels.
void arch_vehicle(const View& v, const Look& k, bool gun, bool missiles) {
    const double cx = v.w / 2.0, m = mn(v);
    Rgb c = body(k);
    int f = k.facing;
    fill_polygon(v, {{cx - v.w * 0.44, v.h * 0.72}, {cx - v.w * 0.44, v.h * 0.45}, {cx + f * v.w * 0.2, v.h * 0.4},
                     {cx + f * v.w * 0.44, v.h * 0.55}, {cx + f * v.w * 0.44, v.h * 0.72}},
                 c);
    // This box fills the full width from 45% to 72% of the height, so the hull body is solid
    // whichever way the vehicle faces.
    fill_polygon(v, {{cx - v.w * 0.44, v.h * 0.72}, {cx + v.w * 0.44, v.h * 0.72}, {cx + v.w * 0.44, v.h * 0.45}, {cx - v.w * 0.44, v.h * 0.45}}, c);
    fill_rect(v, int(cx + f * v.w * 0.18 - v.w * 0.08), int(v.h * 0.46), int(v.w * 0.16), int(v.h * 0.1), {255, 220, 120});
    if (gun) {
        fill_ellipse(v, cx - f * v.w * 0.08, v.h * 0.38, v.w * 0.16, v.h * 0.1, shade(c, 0.8));
        barrel(v, cx - f * v.w * 0.08, v.h * 0.34, f < 0 ? M_PI + 0.2 : -0.2, v.w * 0.4, m * 0.09, shade(c, 0.7));
    }
    if (missiles)
        for (int i = 0; i < 3; ++i) shell(v, cx - f * v.w * 0.1, v.h * (0.22 + 0.08 * i), v.w * 0.36, m * 0.07, {220, 220, 230}, 0);
    // Wheel rotation is multiplied by f, so the wheels turn the way the vehicle faces.
    for (int w = -1; w <= 1; w += 2) wheel(v, cx + w * v.w * 0.27, v.h * 0.8, m * 0.17, {150, 150, 160}, k.phase * 2 * M_PI * f);
}

// Body, canopy, a rotor bar on a mast, and three running lights that blink in turn.
void arch_flyer(const View& v, const Look& k) {
    const double cx = v.w / 2.0, cy = v.h * 0.55, m = mn(v);
    Rgb c = body(k);
    fill_ellipse(v, cx, cy, v.w * 0.42, v.h * 0.16, c);
    fill_ellipse(v, cx, cy - v.h * 0.12, v.w * 0.18, v.h * 0.14, {150, 210, 240});
    // Rotor width follows |cos(phase·π)|: full at phase 0 and 1, collapsing to its 2-pixel minimum
    // at 0.5.
    double r = std::fabs(std::cos(k.phase * M_PI));
    fill_rect(v, int(cx - v.w * 0.45 * r - 1), int(v.h * 0.12), int(v.w * 0.9 * r + 2), 3, {210, 210, 220});
    fill_rect(v, int(cx - 1), int(v.h * 0.12), 3, int(v.h * 0.16), {90, 90, 100});
    // The lit light is index int(phase·3) − 1: phase under 1/3 lights the left one, up to 2/3 the
    // middle, then the right; at phase exactly 1 the index is 2 and none is lit.
    for (int i = -1; i <= 1; ++i) fill_circle(v, cx + i * v.w * 0.2, cy + v.h * 0.05, m * 0.05, i == int(k.phase * 3) - 1 ? Rgb{255, 255, 120} : Rgb{120, 40, 30});
}

// Fuselage pointing to the front, tail fin, canopy, and an exhaust flame behind the tail.
void arch_bomber(const View& v, const Look& k) {
    const double cx = v.w / 2.0, cy = v.h * 0.5;
    Rgb c = body(k);
    int f = k.facing;
    fill_polygon(v, {{cx + f * v.w * 0.46, cy}, {cx - f * v.w * 0.3, cy - v.h * 0.16}, {cx - f * v.w * 0.46, cy - v.h * 0.3},
                     {cx - f * v.w * 0.4, cy + v.h * 0.05}, {cx - f * v.w * 0.3, cy + v.h * 0.16}},
                 c);
    fill_polygon(v, {{cx, cy}, {cx - f * v.w * 0.2, cy - v.h * 0.42}, {cx - f * v.w * 0.28, cy - v.h * 0.42}, {cx - f * v.w * 0.16, cy}}, shade(c, 0.75));
    fill_circle(v, cx + f * v.w * 0.2, cy - v.h * 0.04, v.h * 0.08, {150, 210, 240});
    // Flame length runs from 2% to 18% of the width over one phase cycle.
    double flame = 0.1 + 0.08 * std::sin(k.phase * 2 * M_PI);
    // The flame centre moves back by half the growth, so the flame stretches mainly away from the
    // tail as it lengthens.
    fill_ellipse(v, cx - f * v.w * (0.46 + flame / 2), cy - v.h * 0.05, v.w * flame, v.h * 0.07, {255, 170, 50});
}

// An upright bomb with two tail fins that spread with open: at open = 1 each fin tip moves out by
// a further 20% of m.
void arch_bomb(const View& v, const Look& k, double open) {
    const double cx = v.w / 2.0, cy = v.h / 2.0, m = mn(v);
    Rgb c = body(k);
    fill_ellipse(v, cx, cy + m * 0.05, m * 0.18, m * 0.28, c);
    double spread = open * m * 0.2;
    for (int s : {-1, 1})
        fill_polygon(v, {{cx + s * m * 0.05, cy - m * 0.2}, {cx + s * (m * 0.12 + spread), cy - m * 0.42}, {cx + s * (m * 0.02 + spread), cy - m * 0.42}}, shade(c, 0.7));
    fill_circle(v, cx, cy + m * 0.2, m * 0.06, {255, 200, 80});
}

// Body drawn along angle, a lighter nose cap, a cross fin and a two-tone exhaust at the tail.
void arch_missile(const View& v, const Look& k, double angle) {
    const double cx = v.w / 2.0, cy = v.h / 2.0, m = mn(v);
    Rgb c = body(k);
    double ca = std::cos(angle), sa = std::sin(angle);
    line(v, cx - ca * m * 0.32, cy - sa * m * 0.32, cx + ca * m * 0.3, cy + sa * m * 0.3, m * 0.16, c);
    fill_circle(v, cx + ca * m * 0.32, cy + sa * m * 0.32, m * 0.08, shade(c, 1.4));
    // The fin runs along (−sin, cos), at right angles to the body, centred 28% of m behind the
    // centre.
    line(v, cx - ca * m * 0.28 - sa * m * 0.14, cy - sa * m * 0.28 + ca * m * 0.14, cx - ca * m * 0.28 + sa * m * 0.14,
         cy - sa * m * 0.28 - ca * m * 0.14, m * 0.07, shade(c, 0.6));
    // Exhaust flame flickers with the frame.
    double fl = m * (0.06 + 0.05 * std::fabs(std::sin(k.phase * 2 * M_PI * 2)));
    // The flame radius follows |sin(phase·4π)|, pulsing four times per phase cycle between 6% and
    // 11% of m.
    fill_circle(v, cx - ca * m * 0.42, cy - sa * m * 0.42, fl, {255, 180, 60});
    fill_circle(v, cx - ca * m * 0.42, cy - sa * m * 0.42, fl * 0.5, {255, 250, 200});
}

// A tapered tower whose top drops as damage grows: top = h·(0.05 + 0.08·damage), so damage 0
// starts at 5% and damage 3 at 29%.
void arch_tower(const View& v, const Look& k, int damage) {
    Rgb c = body(k);
    const double cx = v.w / 2.0;
    double top = v.h * (0.05 + 0.08 * damage);
    fill_polygon(v, {{cx - v.w * 0.3, top}, {cx + v.w * 0.3, top}, {cx + v.w * 0.45, v.h * 0.98}, {cx - v.w * 0.45, v.h * 0.98}}, c);
    for (int i = 0; i < 6; ++i) {
        // Six bands at 10%, 24% … 80% of the height left below the top.
        double y = top + (v.h - top) * (0.1 + 0.14 * i);
        fill_rect(v, int(cx - v.w * 0.28), int(y), int(v.w * 0.56), 4, shade(c, 0.7));
    }
    // The two gun panels with three holes each appear only below damage 3.
    if (damage < 3) {
        for (int s : {-1, 1}) {
            panel(v, int(cx + s * v.w * 0.14 - v.w * 0.12), int(top + v.h * 0.04), int(v.w * 0.24), int(v.h * 0.12), shade(c, 0.85), 4);
            for (int t = 0; t < 3; ++t) fill_circle(v, cx + s * v.w * 0.14, top + v.h * (0.065 + 0.035 * t), v.w * 0.035, {40, 30, 30});
        }
    }
    // Each damage level adds a mark set with seed 40 + d, confined to a band from the top down
    // half the view's height.
    for (int d = 0; d < damage; ++d) wreck_marks(v.sub(0, int(top), v.w, int(v.h * 0.5)), uint32_t(40 + d));
}

// Six-point hull, a raised panel, a window toward the front and four portholes; name is not used
// in drawing.
void arch_hull(const View& v, const Look& k, const std::string& /*name*/) {
    Rgb c = body(k);
    const double cx = v.w / 2.0, m = mn(v);
    int f = k.facing;
    fill_polygon(v, {{cx + f * v.w * 0.48, v.h * 0.45}, {cx + f * v.w * 0.3, v.h * 0.12}, {cx - f * v.w * 0.4, v.h * 0.08},
                     {cx - f * v.w * 0.48, v.h * 0.4}, {cx - f * v.w * 0.42, v.h * 0.85}, {cx + f * v.w * 0.36, v.h * 0.88}},
                 c);
    panel(v, int(cx - v.w * 0.3), int(v.h * 0.22), int(v.w * 0.6), int(v.h * 0.3), shade(c, 0.8), int(m * 0.05));
    fill_rect(v, int(cx + f * v.w * 0.32 - v.w * 0.06), int(v.h * 0.3), int(v.w * 0.12), int(v.h * 0.1), {255, 210, 90});
    for (int i = 0; i < 4; ++i) fill_circle(v, cx - v.w * 0.3 + i * v.w * 0.2, v.h * 0.72, m * 0.06, shade(c, 0.55));
    if (k.wreck) wreck_marks(v, 77);
}

// Each shape is laid out in front/back and top/bottom fractions through the helpers below, so one
// set of numbers serves both facings.
void arch_boss(const View& v, const Look& k, BossShape shape) {
    const Rgb c = body(k), dk = shade(c, 0.6), lt = shade(c, 1.3);
    const Rgb glow = k.wreck ? Rgb{60, 50, 40} : Rgb{255, 210, 90};
    const Rgb steel = k.wreck ? Rgb{50, 50, 56} : Rgb{120, 126, 140};
    // u runs from the front (0) to the back (1), y from the top (0) to the bottom (1).
    auto X = [&](double u) { return k.facing < 0 ? u * v.w : (1 - u) * v.w; };
    auto Y = [&](double y) { return y * v.h; };
    // Maps each (u, y) point to pixels before filling, so polygons mirror with facing.
    auto poly = [&](std::initializer_list<P> uv, Rgb col) {
        std::vector<P> pts;
        for (const P& q : uv) pts.push_back({X(q.x), Y(q.y)});
        fill_polygon(v, pts, col);
    };
    auto box = [&](double u0, double y0, double u1, double y1, Rgb col) { poly({{u0, y0}, {u1, y0}, {u1, y1}, {u0, y1}}, col); };
    // Radius is a fraction of the smaller side, not of the width.
    auto disc = [&](double u, double y, double r, Rgb col) { fill_circle(v, X(u), Y(y), r * mn(v), col); };
    // Seed 300 plus the enum's index gives every boss shape its own wreck marks.
    uint32_t seed = 300 + uint32_t(shape);
    switch (shape) {
        case BossShape::Tank:
            // Long and low: a steep glacis up front, a flat deck, a small
            // cupola with a radio mast at the rear, a skirt over the wheels.
            poly({{0.02, 0.62}, {0.16, 0.34}, {0.78, 0.3}, {0.98, 0.4}, {0.98, 0.8}, {0.06, 0.84}}, c);
            poly({{0.16, 0.34}, {0.78, 0.3}, {0.8, 0.36}, {0.18, 0.4}}, lt);
            box(0.1, 0.7, 0.96, 0.86, dk);
            // Seven dark wheel boxes 0.07 wide, one every 0.12 along the skirt.
            for (int i = 0; i < 7; ++i) box(0.13 + i * 0.12, 0.72, 0.2 + i * 0.12, 0.84, shade(c, 0.45));
            poly({{0.58, 0.3}, {0.62, 0.16}, {0.8, 0.16}, {0.84, 0.3}}, shade(c, 0.85));
            box(0.64, 0.2, 0.7, 0.25, glow);
            line(v, X(0.8), Y(0.17), X(0.86), Y(0.01), 2, steel);
            box(0.2, 0.46, 0.5, 0.56, shade(c, 0.8));
            break;
        case BossShape::Crane:
            // A tall mast at the back, a cab hung on it and a lattice jib
            // reaching forward over the top with a hook.
            box(0.66, 0.06, 0.8, 0.9, dk);
            // Eight slanted struts cross the mast to read as a lattice.
            for (int i = 0; i < 8; ++i) line(v, X(0.66), Y(0.1 + i * 0.1), X(0.8), Y(0.15 + i * 0.1), 2, shade(c, 0.45));
            poly({{0.3, 0.3}, {0.7, 0.26}, {0.74, 0.72}, {0.26, 0.76}, {0.2, 0.52}}, c);
            box(0.3, 0.36, 0.46, 0.5, glow);
            poly({{0.02, 0.1}, {0.8, 0.04}, {0.8, 0.12}, {0.02, 0.16}}, lt);
            // Nine slanted struts along the jib, 0.085 apart.
            for (int i = 0; i < 9; ++i) line(v, X(0.04 + i * 0.085), Y(0.15), X(0.08 + i * 0.085), Y(0.08), 2, dk);
            line(v, X(0.05), Y(0.16), X(0.05), Y(0.42), 2, steel);
            poly({{0.02, 0.42}, {0.08, 0.42}, {0.08, 0.48}, {0.05, 0.52}}, steel);
            poly({{0.8, 0.04}, {0.96, 0.2}, {0.92, 0.3}, {0.8, 0.14}}, dk);  // counterweight
            break;
        case BossShape::Saucer:
            // A lens floating level, a glass dome on top, the emitter hanging under it.
            fill_ellipse(v, v.w / 2.0, Y(0.5), v.w * 0.48, v.h * 0.18, c);
            fill_ellipse(v, v.w / 2.0, Y(0.44), v.w * 0.4, v.h * 0.08, lt);
            fill_ellipse(v, v.w / 2.0, Y(0.3), v.w * 0.16, v.h * 0.16, k.wreck ? Rgb{50, 60, 70} : Rgb{120, 210, 240});
            poly({{0.4, 0.62}, {0.6, 0.62}, {0.56, 0.86}, {0.44, 0.86}}, dk);
            disc(0.5, 0.88, 0.08, glow);
            // Six lights run from u = 0.12 to 0.88 in steps of 0.152.
            for (int i = 0; i < 6; ++i) disc(0.12 + i * 0.152, 0.53, 0.03, glow);
            break;
        case BossShape::Dozer:
            // A wedge nose low at the front, a tall cab behind it, exhaust stacks.
            poly({{0.0, 0.86}, {0.1, 0.46}, {0.42, 0.4}, {0.5, 0.16}, {0.86, 0.14}, {0.96, 0.44}, {0.96, 0.88}}, c);
            poly({{0.0, 0.86}, {0.1, 0.46}, {0.18, 0.46}, {0.1, 0.88}}, lt);
            box(0.55, 0.2, 0.78, 0.34, glow);
            box(0.86, 0.0, 0.9, 0.16, steel);
            box(0.92, 0.04, 0.95, 0.2, steel);
            box(0.12, 0.74, 0.96, 0.9, dk);
            break;
        case BossShape::Trailer:
            // A flat bed with a mortar tube standing almost upright.
            box(0.05, 0.52, 0.95, 0.82, c);
            box(0.05, 0.52, 0.95, 0.58, lt);
            poly({{0.3, 0.54}, {0.5, 0.06}, {0.66, 0.1}, {0.52, 0.56}}, dk);
            disc(0.5, 0.56, 0.14, shade(c, 0.85));
            box(0.7, 0.36, 0.9, 0.52, shade(c, 0.85));
            box(0.74, 0.4, 0.8, 0.46, glow);
            break;
        case BossShape::LaserWalker:
            // Tall and hunched: a big dome on a narrow waist, the laser snout
            // reaching far forward, armour skirts over the wheels.
            fill_ellipse(v, X(0.56), Y(0.34), v.w * 0.3, v.h * 0.3, c);
            fill_ellipse(v, X(0.5), Y(0.24), v.w * 0.2, v.h * 0.14, lt);
            poly({{0.3, 0.5}, {0.84, 0.5}, {0.96, 0.86}, {0.2, 0.86}}, dk);
            poly({{0.0, 0.4}, {0.36, 0.34}, {0.4, 0.5}, {0.0, 0.48}}, shade(c, 0.85));
            disc(0.02, 0.44, 0.05, glow);
            disc(0.42, 0.3, 0.07, glow);
            for (int i = 0; i < 3; ++i) line(v, X(0.62 + i * 0.08), Y(0.06 - i * 0.01), X(0.6 + i * 0.08), Y(0.0), 3, steel);
            for (int i = 0; i < 4; ++i) box(0.26 + i * 0.17, 0.66, 0.38 + i * 0.17, 0.84, shade(c, 0.45));
            break;
        case BossShape::Fortress:
            // A square keep with battlements and a row of organ pipes behind
            // them; the gate glows at its foot.
            box(0.1, 0.3, 0.9, 0.92, c);
            for (int i = 0; i < 6; ++i) box(0.1 + i * 0.14, 0.2, 0.18 + i * 0.14, 0.3, c);
            for (int i = 0; i < 5; ++i) {
                // Pipe tops step with distance from the middle: the centre pipe reaches 2% of the
                // height, the outer two 12%.
                double h = 0.02 + std::abs(i - 2) * 0.05;
                box(0.24 + i * 0.11, h, 0.3 + i * 0.11, 0.22, steel);
                // A light cap 0.03 tall on each pipe.
                box(0.24 + i * 0.11, h, 0.3 + i * 0.11, h + 0.03, lt);
            }
            box(0.1, 0.3, 0.9, 0.36, lt);
            poly({{0.4, 0.92}, {0.4, 0.7}, {0.5, 0.62}, {0.6, 0.7}, {0.6, 0.92}}, glow);
            for (int i = 0; i < 3; ++i) box(0.18 + i * 0.26, 0.44, 0.24 + i * 0.26, 0.54, dk);
            break;
        case BossShape::ChoirCore: {
            // A great ring with a single eye, crowned with organ pipes.
            const double cx = v.w / 2.0, cy = v.h * 0.6, r = std::min(v.w * 0.42, v.h * 0.38);
            for (int i = 0; i < 9; ++i) {
                // The centre pipe (i = 4) tops out at 4% of the height, the outer ones at 22%.
                double h = 0.04 + std::abs(i - 4) * 0.045;
                double x0 = cx - r * 0.9 + i * r * 0.2;
                // Pipes run down to the ring's centre and are drawn before it, so the ring covers
                // their lower ends.
                fill_rect(v, int(x0), int(Y(h)), int(r * 0.14), int(cy - Y(h)), steel);
                fill_rect(v, int(x0), int(Y(h)), int(r * 0.14), 5, lt);
            }
            fill_circle(v, cx, cy, r, c);
            ring(v, cx, cy, r, r * 0.84, dk);
            fill_circle(v, cx, cy, r * 0.5, shade(c, 0.45));
            // The eye and its pupil shift toward the front, the pupil further than the eye.
            fill_ellipse(v, cx + k.facing * r * 0.1, cy, r * 0.3, r * 0.18, glow);
            fill_circle(v, cx + k.facing * r * 0.14, cy, r * 0.1, k.wreck ? Rgb{30, 26, 24} : Rgb{120, 20, 20});
            break;
        }
    }
    if (k.wreck) wreck_marks(v, seed);
}

// Splits the view into cars of about 240 pixels, the first one lighter, each with four windows and
// three turning wheels.
void arch_train(const View& v, const Look& k) {
    Rgb c = body(k);
    // A 1000-wide view gives 4 cars of 250 pixels; anything under 480 wide gives a single car.
    int cars = std::max(1, v.w / 240);
    double cw = double(v.w) / cars;
    for (int i = 0; i < cars; ++i) {
        panel(v, int(i * cw + 4), int(v.h * 0.15), int(cw - 8), int(v.h * 0.6), i == 0 ? shade(c, 1.1) : c, 6);
        // Windows start 20 pixels inside the car; for a 250-wide car they step 52.5 pixels and are
        // 35 wide.
        for (int wdw = 0; wdw < 4; ++wdw) fill_rect(v, int(i * cw + 20 + wdw * (cw - 40) / 4), int(v.h * 0.25), int((cw - 40) / 6), int(v.h * 0.15), {255, 220, 140});
        for (int w = 0; w < 3; ++w) wheel(v, i * cw + cw * (0.2 + 0.3 * w), v.h * 0.82, v.h * 0.13, {120, 120, 130}, k.phase * 6);
    }
    if (k.wreck) wreck_marks(v, 88);
}

// A girder: top and bottom chords at least 4 pixels tall and X-braces repeating along the width.
void arch_structure(const View& v, const Look& k, double tilt) {
    Rgb c = body(k);
    // tilt shifts the lower ends of the braces sideways by tilt times 5% of the width.
    double sh = tilt * v.w * 0.05;
    fill_rect(v, 0, 0, v.w, std::max(4, v.h / 6), c);
    fill_rect(v, 0, v.h - std::max(4, v.h / 6), v.w, std::max(4, v.h / 6), c);
    // The step is never below 20 pixels, so a very flat girder still has a bounded number of
    // braces.
    for (double x = 0; x < v.w; x += std::max(20.0, v.h * 0.8)) {
        line(v, x, 0, x + v.h * 0.8 + sh, v.h, std::max(3.0, v.h * 0.08), shade(c, 0.8));
        line(v, x + v.h * 0.8, 0, x + sh, v.h, std::max(3.0, v.h * 0.08), shade(c, 0.7));
    }
    // Any positive tilt also adds wreck marks.
    if (tilt > 0) wreck_marks(v, 99);
}

void arch_gear(const View& v, const Look& k) {
    const double cx = v.w / 2.0, cy = v.h / 2.0, m = mn(v);
    Rgb c = body(k);
    // Twelve teeth whose rotation is the phase passed straight through as the star's rotation.
    star(v, cx, cy, m * 0.48, m * 0.38, 12, k.phase, c);
    fill_circle(v, cx, cy, m * 0.36, shade(c, 1.1));
    fill_circle(v, cx, cy, m * 0.12, shade(c, 0.5));
    // Four bolt holes at 90° steps, 24% of m from the centre.
    for (int i = 0; i < 4; ++i) fill_circle(v, cx + std::cos(i * M_PI / 2) * m * 0.24, cy + std::sin(i * M_PI / 2) * m * 0.24, m * 0.06, shade(c, 0.6));
}

// A mount block at the base end and a cone toward the tip, pointing down or up, with five stripes
// that run along the cone.
void arch_drill(const View& v, const Look& k, bool down) {
    Rgb c = body(k);
    const double cx = v.w / 2.0;
    double dir = down ? 1 : -1;
    double base = down ? v.h * 0.05 : v.h * 0.95;
    double tip = down ? v.h * 0.98 : v.h * 0.02;
    fill_rect(v, int(cx - v.w * 0.4), int(down ? 0 : v.h * 0.8), int(v.w * 0.8), int(v.h * 0.2), shade(c, 0.6));
    fill_polygon(v, {{cx - v.w * 0.32, base + dir * v.h * 0.15}, {cx + v.w * 0.32, base + dir * v.h * 0.15}, {cx, tip}}, c);
    for (int i = 0; i < 5; ++i) {
        // Stripes are spaced 0.2 apart and each advances one spacing over a full phase, so at
        // phase 1 every stripe lands where the next began and the loop is seamless.
        double t = std::fmod(i / 5.0 + k.phase / 5, 1.0);
        double y = base + dir * v.h * 0.15 + (tip - base - dir * v.h * 0.15) * t;
        // Stripe half-width shrinks linearly toward the tip, matching the cone's taper.
        double hw = v.w * 0.32 * (1 - t);
        line(v, cx - hw, y, cx + hw, y + dir * v.h * 0.04, 2.5, shade(c, 1.4));
    }
}

// Rounded panel with an inner frame and four corner rivets; name is not used in drawing.
void arch_plate(const View& v, const Look& k, const std::string& /*name*/) {
    Rgb c = body(k);
    // Corner radius is a sixth of the smaller side, at least 1.
    int r = std::max(1, std::min(v.w, v.h) / 6);
    panel(v, 0, 0, v.w, v.h, c, r);
    // The inner frame needs more than 6 pixels each way and the rivets at least 12, so tiny plates
    // stay a plain panel.
    if (v.w > 6 && v.h > 6) frame_rect(v, 1, 1, v.w - 2, v.h - 2, shade(c, 0.7));
    if (v.w >= 12 && v.h >= 12)
        for (int i = 0; i < 4; ++i) fill_circle(v, (i % 2) ? v.w - 4.5 : 4.5, (i / 2) ? v.h - 4.5 : 4.5, 1.2, shade(c, 1.5));
}

void arch_flame(const View& v, const Look& k) {
    const double cx = v.w / 2.0, cy = v.h / 2.0;
    // Length pulses between 25% and 45% of the width once per phase cycle.
    double len = v.w * (0.35 + 0.1 * std::sin(k.phase * 2 * M_PI));
    fill_ellipse(v, cx, cy, len, v.h * 0.34, {230, 90, 30});
    // Each inner layer is smaller and shifted back, so the hot core trails behind the outer flame.
    fill_ellipse(v, cx - v.w * 0.05, cy, len * 0.7, v.h * 0.24, {255, 170, 50});
    fill_ellipse(v, cx - v.w * 0.1, cy, len * 0.4, v.h * 0.12, {255, 245, 170});
}

void arch_target(const View& v, const Look& k) {
    const double cx = v.w / 2.0, cy = v.h / 2.0, m = mn(v);
    // The colour goes from red at phase 0 to yellow at phase 1.
    Rgb c = mix({255, 60, 40}, {255, 230, 80}, k.phase);
    ring(v, cx, cy, m * 0.45, m * 0.38, c);
    ring(v, cx, cy, m * 0.22, m * 0.16, c);
    fill_rect(v, int(cx - v.w * 0.45), int(cy - 1), int(v.w * 0.9), 3, c);
    fill_rect(v, int(cx - 1), int(cy - m * 0.45), 3, int(m * 0.9), c);
}

void arch_bird(const View& v, const Look& k) {
    const double cx = v.w / 2.0, cy = v.h / 2.0;
    // Wing tips rise and fall by up to 35% of the height once per phase cycle.
    double up = std::sin(k.phase * 2 * M_PI) * v.h * 0.35;
    Rgb c = {60, 60, 70};
    line(v, cx, cy, cx - v.w * 0.42, cy - up, 2, c);
    line(v, cx, cy, cx + v.w * 0.42, cy - up, 2, c);
    fill_circle(v, cx, cy, 2, c);
}

}  // namespace datagen
