// Common enemies: placed kinds (red), wave kinds (orange), projectiles (purple),
// and the wheel and barrel part sheets.
#include <cmath>
#include <string>

#include "tools/datagen/enemy_kit.h"
#include "tools/datagen/registry.h"
#include "tools/datagen/sprite_kit.h"

namespace datagen {

namespace {

// Builds a Look from its four fields in order; when left out, the phase is 0 and the wreck flag is
// off.
Look look(Rgb c, int facing, double phase = 0, bool wreck = false) { return Look{c, facing, phase, wreck}; }
// Every path in this file is formed from this folder prefix.
const std::string E = "dat/img/enemy/";

// In the 2x2 sheets, cell i faces right when i is odd and left when it is even, and cells 2 and up
// are wrecks; for example, cell 3 is drawn facing right as a wreck.
void placed(Registry& r) {
    // Kinds 0 and 1: 0 faces left, 1 right, 2 and 3 their wrecks.
    r.sheet(E + "enemyR1_000.bmp", 2, 2, 80, 80,
            [](const View& v, int i) { arch_turret(v, look(kPlacedColor, i % 2 ? 1 : -1, 0, i >= 2), 1); });
    // Has the same cell layout as enemyR1_000. It uses a lighter shade and passes 3 instead of 1
    // as the turret's last argument.
    r.sheet(E + "enemyR1_001.bmp", 2, 2, 80, 80,
            [](const View& v, int i) { arch_turret(v, look(shade(kPlacedColor, 1.15), i % 2 ? 1 : -1, 0, i >= 2), 3); });
    // The phase steps by a quarter per cell, so cells 0-3 get 0, 0.25, 0.5 and 0.75.
    r.sheet(E + "enemyR1_002.bmp", 2, 2, 234, 184,
            [](const View& v, int i) { arch_walker(v, look(mix(kPlacedColor, Rgb{90, 96, 110}, 0.35), i % 2 ? 1 : -1, i * 0.25, i >= 2)); });
    // Kind 6: eight spin poses, then the wreck; cells 9-11 unused.
    r.sheet(E + "enemyR1_006.bmp", 4, 3, 64, 64, [](const View& v, int i) {
        // The angle is π + i·π/4, so cell 0 sits at π and cell 4 at 2π. Cell 8 comes to 3π, which
        // points the same way as cell 0, and is drawn as the wreck.
        if (i <= 8) arch_spinner(v, look(mix(kPlacedColor, Rgb{235, 160, 40}, 0.45), -1, 0, i == 8), M_PI + i * M_PI / 4);
    });
    // The three frames get phases 0, 1/3 and 2/3, all facing left.
    r.sheet(E + "enemyR1_007.bmp", 1, 3, 320, 144, [](const View& v, int i) { arch_aircraft(v, look(mix(kPlacedColor, Rgb{120, 130, 90}, 0.5), -1, i / 3.0)); });
    // Kind 8: 0-7 closed to open facing left, 8-15 facing right.
    r.sheet(E + "enemyR1_008.bmp", 4, 4, 72, 36,
            [](const View& v, int i) { arch_hatch(v, look(shade(kPlacedColor, 0.8), i < 8 ? -1 : 1), (i % 8) / 7.0); });
}

// Each sheet here uses the wave colour.
void wave(Registry& r) {
    // Registers a 2x1 sheet whose cell 0 faces left with phase 0 and whose cell 1 faces right with
    // phase 0.5, then hands the finished Look to paint. It holds r by reference, so it is only
    // usable while wave runs.
    auto two = [&](const std::string& name, int w, int h, auto paint) {
        r.sheet(E + name, 2, 1, w, h, [paint](const View& v, int i) { paint(v, look(kWaveColor, i ? 1 : -1, i * 0.5)); });
    };
    // The one-line painters below draw a Look as given; the vehicle calls differ only in their two
    // flags.
    two("enemyR2_000.bmp", 64, 64, [](const View& v, const Look& k) { arch_runner(v, k); });
    two("enemyR2_001.bmp", 74, 72, [](const View& v, const Look& k) { arch_vehicle(v, k, false, false); });
    two("enemyR2_002.bmp", 84, 74, [](const View& v, const Look& k) { arch_vehicle(v, k, true, false); });
    // Three frames, all facing left, with phases 0, 1/3 and 2/3.
    r.sheet(E + "enemyR2_003.bmp", 3, 1, 64, 70, [](const View& v, int i) { arch_flyer(v, look(kWaveColor, -1, i / 3.0)); });
    // Copies the Look so that only the colour changes, keeping the facing and phase that two
    // chose.
    two("enemyR2_004.bmp", 64, 64, [](const View& v, const Look& k) {
        Look q = k;
        q.color = shade(kWaveColor, 1.25);
        arch_runner(v, q);
    });
    // In the 3x2 sheet, the top row faces left and the bottom row right, and the phase restarts
    // per row; for example, cell 4 faces right with phase 1/3.
    r.sheet(E + "enemyR2_005.bmp", 3, 2, 64, 64, [](const View& v, int i) { arch_bomber(v, look(kWaveColor, i < 3 ? -1 : 1, (i % 3) / 3.0)); });
    two("enemyR2_006.bmp", 84, 74, [](const View& v, const Look& k) { arch_vehicle(v, k, false, true); });
    two("enemyR2_008.bmp", 72, 60, [](const View& v, const Look& k) {
        Look q = k;
        q.color = shade(kWaveColor, 0.8);
        arch_runner(v, q);
    });
    // Has the same layout as enemyR2_005, with a lighter colour and 46-px-high cells.
    r.sheet(E + "enemyR2_009.bmp", 3, 2, 64, 46,
            [](const View& v, int i) { arch_bomber(v, look(shade(kWaveColor, 1.2), i < 3 ? -1 : 1, (i % 3) / 3.0)); });
}

void projectiles(Registry& r) {
    // Kind 0 bomb: 0-7 falling and opening its fins, 8-11 swaying.
    r.sheet(E + "enemyR3_000.bmp", 4, 3, 64, 64, [](const View& v, int i) {
        // The fins open linearly, reaching 1.0 at cell 7.
        if (i < 8) arch_bomb(v, look(kProjectileColor, -1), i / 7.0);
        else {
            // The x offset is int(sin((i-8)·π/2)·6): cells 8-11 shift by 0, 6, 0 and -6 px, since
            // truncation turns the tiny sin π residue into 0.
            View s = v.sub(int(std::sin((i - 8) * M_PI / 2) * 6), 0, v.w, v.h);
            // While swaying, the fins stay fully open.
            arch_bomb(s, look(kProjectileColor, -1), 1.0);
        }
    });
    // Shared by two sheets, this leaves cells 0 and 1 blank. Each drawn frame turns the chunk by
    // 0.8 rad per cell and passes 7+i as its last argument, so every frame differs.
    auto tumbling = [](const View& v, int i, Rgb c) {
        if (i < 2) return;  // frames 2-7 are drawn
        chunk(v, v.w / 2.0, v.h / 2.0, v.w * 0.3, c, i * 0.8, uint32_t(7 + i));
        // A fixed bright core, 8% of the cell width in radius, over the chunk.
        fill_circle(v, v.w / 2.0, v.h / 2.0, v.w * 0.08, {255, 200, 80});
    };
    // Both tumbling sheets share a size; R3_006 differs only by a darker colour.
    r.sheet(E + "enemyR3_001.bmp", 4, 2, 76, 76, [tumbling](const View& v, int i) { tumbling(v, i, kProjectileColor); });
    r.sheet(E + "enemyR3_006.bmp", 4, 2, 76, 76, [tumbling](const View& v, int i) { tumbling(v, i, shade(kProjectileColor, 0.7)); });
    // The phase runs 0 to 7/8 across the eight cells. The last argument comes to 0 in every cell.
    r.sheet(E + "enemyR3_002.bmp", 4, 2, 56, 56, [](const View& v, int i) { arch_missile(v, look(kProjectileColor, 1, i / 8.0), 0.0 + (i % 2) * 0.0); });
    // Cells 0-3 stay blank.
    r.sheet(E + "enemyR3_004.bmp", 4, 2, 56, 56, [](const View& v, int i) {
        if (i < 4) return;  // rolling frames 4-7
        // The wheel turns π/4 per frame: 0, π/4, π/2 and 3π/4 for cells 4-7.
        wheel(v, v.w / 2.0, v.h / 2.0, v.w * 0.32, kProjectileColor, (i - 4) * M_PI / 4);
    });
    // An 8x1 strip in which cells 0 and 1 are blank.
    r.sheet(E + "enemyR3_003.bmp", 8, 1, 32, 36, [](const View& v, int i) {
        if (i < 2) return;  // frames 2-7
        // Each frame uses the same -π/2 angle, and only the phase i/8 changes.
        arch_missile(v, look(shade(kProjectileColor, 1.2), 1, i / 8.0), -M_PI / 2);
    });
    // A single 24x32 picture; the cell index is ignored.
    r.single(E + "enemyR3_005.bmp", 24, 32, [](const View& v, int) { arch_bomb(v, look(kProjectileColor, -1), 0.2); });
}

}  // namespace

// Adds the placed, wave and projectile sheets in that order, then the two part sheets.
void add_enemy_sheets(Registry& r) {
    placed(r);
    wave(r);
    projectiles(r);
    // Part kind 0: wheels by variant (0-4 radius 15, 5 radius 18), drawn rotated.
    r.sheet(E + "wheel.bmp", 4, 4, 32, 32, [](const View& v, int i) {
        // Of the 16 cells, only 0-5 are drawn.
        if (i > 5) return;
        // The radius is 14.5, or 15.5 for cell 5; the hue steps by 0.05 per variant, and the
        // rotation steps by 0.4 rad.
        wheel(v, 16, 16, i == 5 ? 15.5 : 14.5, hue(0.58 + i * 0.05, 0.3, 0.55), i * 0.4);
    }, SheetStyle{"", true, false});
    // Part kind 7: barrels by variant 0-13, each showing its direction.
    r.sheet(E + "hou.bmp", 4, 4, 32, 32, [](const View& v, int i) {
        // Cells 14 and 15 are left blank.
        if (i > 13) return;
        // π/13 steps give cell 0 an angle of π and cell 13 an angle of 2π, so the fourteen barrels
        // sweep half a turn through 3π/2.
        double a = M_PI + i * (M_PI / 13);
        fill_circle(v, 16, 16, 6, kPartColor);
        barrel(v, 16, 16, a, 14, 5, shade(kPartColor, 0.8));
    }, SheetStyle{"", true, false});
}

}  // namespace datagen
