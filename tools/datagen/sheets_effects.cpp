// Effect sheets dat/img/bak/bakN: explosions, flashes, debris, dust, smoke,
// trails and sparks. Frames run from birth to fade-out.
#include <cmath>
#include <string>

#include "tools/datagen/registry.h"
#include "tools/datagen/sprite_kit.h"

namespace datagen {

namespace {

enum class Fx { Fireball, Flash, Column, Debris, Dust, Smoke, Trail, Impact, Spark, Chips, Steam };

struct EffectSheet {
    const char* file;
    int cells, cols, rows, cw, ch;
    Fx fx;
    Rgb color;
};

const EffectSheet kEffects[] = {
    {"bak0.png", 12, 3, 4, 192, 192, Fx::Fireball, {}},           // centre of the large explosion
    {"bak1.png", 12, 3, 4, 96, 96, Fx::Fireball, {}},             // ring of the large, centre of the medium
    {"bak2.png", 12, 3, 4, 48, 48, Fx::Fireball, {}},             // small bursts
    {"bak3.png", 12, 3, 4, 37, 37, Fx::Flash, {255, 250, 200}},   // hit flashes, boss smoke
    {"bak4.png", 9, 3, 3, 48, 154, Fx::Column, {255, 180, 60}},   // impact column
    {"bak5.bmp", 6, 1, 6, 39, 39, Fx::Debris, {120, 110, 100}},   // flying debris
    {"bak6.bmp", 6, 1, 6, 24, 24, Fx::Debris, {150, 100, 70}},
    {"bak7.bmp", 6, 1, 6, 24, 24, Fx::Debris, {100, 110, 130}},
    {"bak8.png", 3, 3, 1, 64, 64, Fx::Dust, {190, 170, 130}},     // dust at the feet
    {"bak9.png", 9, 3, 3, 96, 308, Fx::Column, {255, 120, 40}},   // ground-hazard trigger
    {"bak10.png", 6, 3, 2, 256, 256, Fx::Fireball, {}},           // large rubble burst
    {"bak11.png", 6, 3, 2, 128, 128, Fx::Debris, {140, 120, 100}},
    {"bak12.png", 8, 4, 2, 32, 32, Fx::Smoke, {170, 170, 175}},   // smoke puff
    {"bak13.bmp", 4, 4, 1, 128, 128, Fx::Debris, {130, 120, 110}},  // falling debris, large
    {"bak14.bmp", 4, 4, 1, 64, 64, Fx::Debris, {130, 120, 110}},
    {"bak15.bmp", 4, 4, 1, 48, 48, Fx::Debris, {130, 120, 110}},
    {"bak16.png", 6, 3, 2, 48, 48, Fx::Trail, {200, 200, 210}},   // bomb trail
    {"bak17.png", 6, 3, 2, 48, 48, Fx::Trail, {255, 140, 40}},    // fire trail
    {"bak18.png", 6, 3, 2, 64, 64, Fx::Impact, {140, 220, 255}},  // shot impacts
    {"bak19.png", 6, 3, 2, 80, 80, Fx::Impact, {120, 200, 255}},
    {"bak20.png", 6, 3, 2, 96, 96, Fx::Impact, {200, 160, 255}},
    {"bak21.png", 6, 3, 2, 77, 80, Fx::Dust, {200, 180, 140}},    // drill dust
    {"bak22.png", 6, 3, 2, 24, 24, Fx::Trail, {255, 200, 60}},
    {"bak23.png", 8, 4, 2, 64, 64, Fx::Smoke, {90, 90, 95}},      // boss smoke
    {"bak24.png", 8, 4, 2, 83, 103, Fx::Steam, {225, 230, 235}},  // scenery steam
    {"bak25.png", 6, 6, 1, 28, 28, Fx::Smoke, {200, 200, 200}},   // missile smoke
    {"bak26.png", 6, 1, 6, 51, 26, Fx::Spark, {255, 220, 100}},   // saw sparks
    {"bak27.bmp", 4, 4, 1, 24, 24, Fx::Chips, {120, 100, 80}},    // cracked ground chips
    {"bak28.png", 6, 3, 2, 24, 24, Fx::Trail, {120, 255, 160}},   // wall bouncer trail
};

void paint_effect(const View& v, const EffectSheet& e, int i) {
    const double cx = v.w / 2.0, cy = v.h / 2.0, m = std::min(v.w, v.h);
    const double t = e.cells > 1 ? double(i) / (e.cells - 1) : 0;
    const uint32_t seed = hash_name(e.file) + uint32_t(i);
    switch (e.fx) {
        case Fx::Fireball: fireball(v, cx, cy, m * 0.46, t, seed); break;
        case Fx::Flash: flash(v, cx, cy, m * 0.48, e.color, 1 - t * 0.7); break;
        case Fx::Column: {
            // A column bursts up from the ground at the effect's point, which
            // the game draws at the cell's centre: it fills the upper half
            // only, standing on the centre row, so none of it shows below
            // the ground it bursts from.
            const View up = v.sub(0, 0, v.w, v.h / 2);
            double h = (up.h - v.w * 0.2) * std::min(1.0, 0.25 + t * 1.5) * (t > 0.7 ? (1.3 - t) / 0.6 : 1);  // the smoke on top stays inside
            double w = v.w * 0.42 * (1 - t * 0.4);
            fill_ellipse(up, cx, up.h, w, h, e.color);
            fill_ellipse(up, cx, up.h, w * 0.55, h * 0.7, {255, 240, 170});
            for (int k = 0; k < 3; ++k) puff(up, cx + (k - 1) * w * 0.6, up.h - h, w * 0.5, {120, 110, 100}, t, seed + k);
            break;
        }
        case Fx::Debris: chunk(v, cx, cy, m * 0.42, e.color, i * 1.05, hash_name(e.file)); break;
        case Fx::Dust: puff(v, cx, cy + m * 0.1, m * 0.42, e.color, t, seed); break;
        case Fx::Smoke: puff(v, cx, cy, m * 0.46, mix(e.color, {60, 60, 60}, t * 0.3), t, seed); break;
        case Fx::Steam:
            for (int k = 0; k < 3; ++k) puff(v, cx + std::sin(t * 6 + k) * v.w * 0.12, v.h * (0.75 - 0.25 * k - 0.1 * t), v.w * (0.25 + 0.08 * k), e.color, t, seed + k);
            break;
        case Fx::Trail: {
            double r = m * 0.42 * (1 - t * 0.6);
            fill_circle(v, cx, cy, r, mix(e.color, {90, 90, 90}, t));
            fill_circle(v, cx - r * 0.2, cy - r * 0.2, r * 0.45, shade(mix(e.color, {90, 90, 90}, t), 1.3));
            break;
        }
        case Fx::Impact: {
            burst(v, cx, cy, m * 0.46, e.color, t, seed);
            star(v, cx, cy, m * 0.3 * (1 - t), m * 0.1 * (1 - t), 4, t, {255, 255, 255});
            break;
        }
        case Fx::Spark:
            for (int k = 0; k < 4; ++k) {
                double x = v.w * (0.1 + 0.22 * k) + t * 6, y = cy + std::sin(k * 2.1 + t * 5) * v.h * 0.3;
                line(v, x, y, x + v.w * 0.12, y - v.h * 0.15, 2, k % 2 ? Rgb{255, 255, 200} : e.color);
            }
            break;
        case Fx::Chips:
            for (int k = 0; k < 3; ++k)
                chunk(v, v.w * (0.25 + 0.25 * k), cy + ((i + k) % 2 ? 3 : -3), m * 0.18, e.color, i + k, seed + k);
            break;
    }
}

}  // namespace

void add_effect_sheets(Registry& r) {
    for (const EffectSheet& e : kEffects)
        r.sheet(std::string("dat/img/bak/") + e.file, e.cols, e.rows, e.cw, e.ch, [e](const View& v, int i) { paint_effect(v, e, i); });
}

}  // namespace datagen
