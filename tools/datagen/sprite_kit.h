// Shared sprite motifs: glowing orbs, shells, muzzle flashes, bursts, smoke,
// machine parts. Each takes the phase of its animation so frames differ.
#pragma once

#include "tools/datagen/draw.h"

namespace datagen {

// A glowing ball; `spin` (0..1) moves its highlight around.
void orb(const View& v, double cx, double cy, double r, Rgb c, double spin);
// A pointed shell pointing to +x (angle 0) with fins; length and width in pixels.
void shell(const View& v, double cx, double cy, double len, double wid, Rgb c, double spin);
// Muzzle flash: a star that grows with `t` (0..1).
void flash(const View& v, double cx, double cy, double r, Rgb c, double t);
// Burst: an expanding ring with fragments, thinner as `t` (0..1) grows.
void burst(const View& v, double cx, double cy, double r, Rgb c, double t, uint32_t seed);
// Fireball explosion of radius r at stage t (0..1): grows, then breaks into smoke.
void fireball(const View& v, double cx, double cy, double r, double t, uint32_t seed);
// Puff of smoke or dust.
void puff(const View& v, double cx, double cy, double r, Rgb c, double t, uint32_t seed);
// Irregular rock or metal chunk, turned by `rot` radians.
void chunk(const View& v, double cx, double cy, double r, Rgb c, double rot, uint32_t seed);
// A wheel with spokes turned by `rot` radians.
void wheel(const View& v, double cx, double cy, double r, Rgb c, double rot);
// A gun barrel from (x0, y0) along angle `a` (radians).
void barrel(const View& v, double x0, double y0, double a, double len, double wid, Rgb c);
// An arrow showing a facing (-1 left, 1 right) at the top of a cell.
void facing_mark(const View& v, double cx, double y, int facing, Rgb c);

// Colour helpers for the sprite families.
Rgb hue(double h, double s = 0.75, double l = 0.55);  // h in turns

}  // namespace datagen
