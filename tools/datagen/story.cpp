/*
 * Draws the story's small pictures: a weapon's emblem and a cast member's face, each centred in
 * the given view. Every shape is placed and sized from m, the shorter side of the view, so the
 * same drawing keeps its proportions in a cell of any size.
 */
#include "tools/datagen/story.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/sprite_kit.h"

namespace datagen {

// kWeaponColor is read before the switch, so w must lie in 0..4. Weapons 0 to 3 each have their
// own drawing, and any other index takes the star-and-wheel drawing. c is the weapon's colour
// shaded by b and draws the main shapes. d is c shaded again by 0.6 and draws the details over
// them.
void draw_weapon_emblem(const View& v, int w, double b) {
    const double cx = v.w / 2.0, cy = v.h / 2.0, m = std::min(v.w, v.h);
    Rgb c = shade(kWeaponColor[w], b);
    Rgb d = shade(c, 0.6);
    switch (w) {
        case 0:
            fill_rect(v, int(cx - m * 0.35), int(cy - m * 0.08), int(m * 0.35), int(m * 0.18), c);
            line(v, cx, cy, cx + m * 0.42, cy, m * 0.08, d);
            fill_rect(v, int(cx - m * 0.25), int(cy + m * 0.08), int(m * 0.1), int(m * 0.16), d);
            break;
        case 1:
            fill_circle(v, cx - m * 0.2, cy, m * 0.15, c);
            for (int k = -1; k <= 1; ++k) line(v, cx - m * 0.2, cy, cx + m * 0.4, cy + k * m * 0.25, m * 0.07, d);
            break;
        case 2:
            fill_rect(v, int(cx - m * 0.35), int(cy - m * 0.12), int(m * 0.5), int(m * 0.24), d);
            fill_circle(v, cx + m * 0.25, cy, m * 0.17, c);
            break;
        case 3:
            // Three shells are stacked at cy - 0.2 m, cy and cy + 0.2 m, with a last argument of
            // 0, 0.3 and 0.6 in turn.
            for (int k = 0; k < 3; ++k) shell(v, cx, cy + (k - 1) * m * 0.2, m * 0.7, m * 0.12, c, k * 0.3);
            break;
        default:
            star(v, cx, cy, m * 0.38, m * 0.26, 8, 0.2, c);
            wheel(v, cx, cy, m * 0.24, d, 0.4);
            break;
    }
}

// c indexes kCastColor and must lie in 0..5. Cast member 1 is drawn as a robot: it has no hair, a
// grey skin panel with a fixed corner argument of 6, a red strip on top of the head and blue eye
// ink. mirrored moves the hair sweep and the winking eye to the other side.
void draw_face(const View& v, int c, int e, bool mirrored) {
    const double cx = v.w / 2.0, cy = v.h / 2.0, m = std::min(v.w, v.h);
    const Rgb hair = kCastColor[c];
    const bool robot = c == 1;
    const Rgb skin = robot ? Rgb{190, 195, 205} : Rgb{236, 196, 160};
    // Head and hair.
    if (!robot) fill_ellipse(v, cx, cy - m * 0.08, m * 0.42, m * 0.4, shade(hair, 0.8));
    panel(v, int(cx - m * 0.33), int(cy - m * 0.3), int(m * 0.66), int(m * 0.68), skin, robot ? 6 : int(m * 0.28));
    if (!robot) fill_ellipse(v, cx + (mirrored ? 1 : -1) * m * 0.08, cy - m * 0.3, m * 0.36, m * 0.12, hair);
    else fill_rect(v, int(cx - 2), int(cy - m * 0.44), 4, int(m * 0.14), {200, 60, 40});
    // Eyes by expression: 0 calm, 1 smile, 2 angry, 3 surprised, 4 sad, 5 set, 6 shout, 7 wink.
    for (int s : {-1, 1}) {
        double ex = cx + s * m * 0.14, ey = cy - m * 0.02;
        Rgb ink = robot ? Rgb{40, 200, 250} : Rgb{40, 30, 40};
        // Expression 1 draws both eyes as short slanted lines. Expression 7 does this only for the
        // eye on side 1, or side -1 when mirrored, and the other eye keeps the default ellipse.
        if (e == 1 || (e == 7 && s == (mirrored ? -1 : 1))) line(v, ex - m * 0.06, ey + 2, ex + m * 0.06, ey - 1, 2.5, ink);
        else if (e == 3 || e == 6) fill_circle(v, ex, ey, m * 0.055, ink);
        else fill_ellipse(v, ex, ey, m * 0.045, m * 0.035, ink);
        // s reflects each brow about cx, so the pair is symmetric. Expressions 2 and 5 slope the
        // brows one way, and 4 slopes them the mirror way.
        if (e == 2 || e == 5) line(v, ex - s * m * 0.08, ey - m * 0.1, ex + s * m * 0.05, ey - m * 0.06, 2.5, ink);
        if (e == 4) line(v, ex - s * m * 0.08, ey - m * 0.06, ex + s * m * 0.05, ey - m * 0.1, 2.5, ink);
    }
    // Mouth.
    double my = cy + m * 0.18;
    Rgb lip{150, 60, 60};
    switch (e) {
        case 1: fill_ellipse(v, cx, my, m * 0.12, m * 0.05, lip); break;
        case 3: case 6: fill_ellipse(v, cx, my, m * 0.07, m * (e == 6 ? 0.09 : 0.06), lip); break;
        case 4: line(v, cx - m * 0.08, my + 3, cx + m * 0.08, my + 3, 2, lip); break;
        default: line(v, cx - m * 0.07, my, cx + m * 0.07, my, 2.5, lip); break;
    }
}

}  // namespace datagen
