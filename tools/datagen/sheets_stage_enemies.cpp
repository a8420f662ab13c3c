// Per-stage enemy, boss, scenery and part pictures under dat/img/enemy/stageN/,
// and each stage's part source enemyparts01_N.bmp with its cut rectangles.
#include <cmath>
#include <string>

#include "tools/datagen/enemy_kit.h"
#include "tools/datagen/rect_sheet.h"
#include "tools/datagen/sprite_kit.h"

namespace datagen {

namespace {

using Paint = std::function<void(const View&, int frame, int frames)>;

// One entry per picture or sheet in a stage folder; add_stage_enemy_sheets turns each entry into a
// registration.
struct StageSheet {
    int stage;           // folder
    std::string file;    // name in the folder, or a full path when it starts with "dat/"
    int cols, rows, cw, ch;  // cols 0: one picture of cw x ch
    Paint paint;
};

// Works the same way as look in the common sheets.
Look L(Rgb c, int facing, double phase = 0, bool wreck = false) { return Look{c, facing, phase, wreck}; }

// The Paint factories below take a frame index f and a frame count n. Here, frames at or past
// wreck_from are drawn as wrecks; with the default of 1, a 1x2 sheet gives an intact frame 0 and a
// wrecked frame 1, and in a single picture f is always 0.
Paint hull(Rgb c, const char* title, int wreck_from = 1) {
    return [=](const View& v, int f, int) { arch_hull(v, L(c, -1, 0, f >= wreck_from), title); };
}
// In a 1x3 boss sheet, frames 1 and 2 are both wrecks.
Paint boss(Rgb c, BossShape shape, int wreck_from = 1) {
    return [=](const View& v, int f, int) { arch_boss(v, L(c, -1, 0, f >= wreck_from), shape); };
}
// Passes the frame index straight through as the tower's last argument and never marks a wreck.
Paint tower(Rgb c) {
    return [=](const View& v, int f, int) { arch_tower(v, L(c, -1), f); };
}
// The phase advances 0.3 per frame.
Paint walker(Rgb c, int wreck_from = 1) {
    return [=](const View& v, int f, int) { arch_walker(v, L(c, -1, f * 0.3, f >= wreck_from)); };
}
// The phase advances 0.25 per frame, and the last flag stays false.
Paint vehicle(Rgb c, bool gun, int wreck_from = 1) {
    return [=](const View& v, int f, int) { arch_vehicle(v, L(c, -1, f * 0.25, f >= wreck_from), gun, false); };
}
// Frame 1 onward is wrecked, with no threshold parameter.
Paint train(Rgb c) {
    return [=](const View& v, int f, int) { arch_train(v, L(c, -1, 0, f >= 1)); };
}
// As with tower, the frame index goes through as is.
Paint structure(Rgb c) {
    return [=](const View& v, int f, int) { arch_structure(v, L(c, -1), f); };
}
// Each frame is drawn the same.
Paint gear(Rgb c) {
    return [=](const View& v, int, int) { arch_gear(v, L(c, 1)); };
}
Paint plate(Rgb c, const char* name) {
    return [=](const View& v, int, int) { arch_plate(v, L(c, 1), name); };
}
// The phase is f/n, so a 3x1 sheet gives 0, 1/3 and 2/3.
Paint propeller(bool vertical) {
    return [=](const View& v, int f, int n) { arch_propeller(v, L(kPartColor, 1, double(f) / n), vertical); };
}
// The opening is f/frames_to_open, capped at 1, and only frames beyond frames_to_open are wrecks.
// With 3 on a 5x1 sheet, frames 0-3 open and frame 4 is a wrecked open hatch; with 7 on eight
// frames, none is a wreck.
Paint hatch(Rgb c, int frames_to_open) {
    return [=](const View& v, int f, int) { arch_hatch(v, L(c, -1, 0, f > frames_to_open), std::min(1.0, double(f) / frames_to_open)); };
}
Paint flame() {
    return [](const View& v, int f, int n) { arch_flame(v, L(kPartColor, 1, double(f) / n)); };
}
Paint target() {
    return [](const View& v, int f, int n) { arch_target(v, L(kPartColor, 1, double(f) / n)); };
}
// Scaling the phase by 5 gives 0, 1.25, 2.5 and 3.75 over four frames.
Paint drill(bool down) {
    return [=](const View& v, int f, int n) { arch_drill(v, L(kPartColor, 1, double(f) / n * 5), down); };
}
Paint flyer(Rgb c) {
    return [=](const View& v, int f, int n) { arch_flyer(v, L(c, -1, double(f) / n)); };
}
// The hub sits a quarter of the width in, and the barrel is 0.7 of the width long and 0.3 of the
// shorter side thick, at the fixed base angle; frames are ignored.
Paint spinner_barrel(Rgb c, double base) {
    return [=](const View& v, int, int) {
        fill_circle(v, v.w * 0.25, v.h / 2.0, std::min(v.w, v.h) * 0.3, c);
        barrel(v, v.w * 0.25, v.h / 2.0, base, v.w * 0.7, std::min(v.w, v.h) * 0.3, shade(c, 0.8));
    };
}

// Short names for the colour constants used in the table.
const Rgb kP = kPlacedColor, kB = kBossColor, kW = kWaveColor, kS = kSceneryColor, kQ = kPartColor;

// Entries with the same file name in different stages, such as propera11_2.bmp or
// enemyR1_013_4.bmp, go to different stageN folders. Full "dat/" paths bypass the folders.
std::vector<StageSheet> stage_sheets() {
    return {
        // Stage 1
        {1, "enemyR1_010_1.bmp", 1, 2, 352, 244, boss(kB, BossShape::Tank)},
        {1, "enemyR1_011_1.bmp", 4, 1, 184, 410, tower(kP)},
        {1, "enemyR1_012_1.bmp", 1, 2, 208, 224, walker(shade(kP, 0.8))},
        {1, "enemyR1_013_1.bmp", 4, 1, 184, 410, tower(shade(kP, 1.15))},
        {1, "enemyR4_001_1.bmp", 0, 0, 240, 110, [](const View& v, int, int) { arch_aircraft(v, L(kS, -1, 0.2)); }},
        {1, "bird.bmp", 4, 1, 16, 16, [](const View& v, int f, int n) { arch_bird(v, L(kS, 1, double(f) / n)); }},
        {1, "bak1a.png", 4, 2, 32, 32, [](const View& v, int f, int n) { puff(v, 16, 16, 14, {220, 220, 225}, double(f) / (n - 1), 70 + f); }},
        {1, "propera11_2.bmp", 3, 1, 36, 96, propeller(true)},
        {1, "enemyR1_010_1_parts1.bmp", 0, 0, 120, 40, spinner_barrel(kQ, 0)},
        {1, "hata.bmp", 1, 7, 24, 18, [](const View& v, int f, int n) {
             // The pole is a grey strip on the left.
             fill_rect(v, 1, 1, 3, 16, {90, 90, 90});
             // The cloth's free edge bobs ±3 px over one sine period across the sheet.
             double wv = std::sin(double(f) / n * 2 * M_PI) * 3;
             // The colour shifts from red toward yellow as f/n grows.
             fill_polygon(v, {{4, 2}, {22, 4 + wv}, {22, 12 + wv}, {4, 12}}, mix({220, 40, 40}, {255, 230, 90}, double(f) / n));
         }},
        // Stage 2
        {2, "enemyR1_011_2.bmp", 0, 0, 720, 240, hull(kP, "HOVER FORTRESS", 9)},
        {2, "enemyR1_010_2.bmp", 1, 3, 308, 262, boss(kB, BossShape::Crane)},
        {2, "enemyR4_001_2.bmp", 0, 0, 120, 120, gear(kS)},
        {2, "enemyR4_002_2.bmp", 0, 0, 90, 90, gear(shade(kS, 0.9))},
        {2, "enemyR4_003_2.bmp", 0, 0, 160, 160, gear(shade(kS, 1.1))},
        {2, "enemyR4_004_2.bmp", 0, 0, 70, 70, gear(shade(kS, 0.8))},
        {2, "enemyR4_005_2.bmp", 0, 0, 260, 200, [](const View& v, int, int) { arch_hull(v, L(kS, 1), ""); }},
        {2, "propera11_2.bmp", 3, 1, 48, 128, propeller(true)},
        {2, "burning.png", 1, 4, 137, 90, flame()},
        {2, "dat/img/target.bmp", 1, 3, 152, 80, target()},
        // Stage 3
        {3, "enemyR1_010_3.bmp", 1, 2, 250, 170, boss(kB, BossShape::Saucer)},
        {3, "enemyR1_011_3.bmp", 1, 2, 734, 138, train(kP)},
        {3, "enemyR1_012_3.bmp", 1, 2, 860, 158, train(shade(kP, 0.85))},
        {3, "enemyR1_013_3.bmp", 1, 2, 760, 200, structure(kP)},
        {3, "enemyR1_013_4.bmp", 1, 2, 760, 51, structure(shade(kP, 0.9))},
        {3, "enemyR2_010_3.bmp", 0, 0, 100, 60, vehicle(kW, true, 9)},
        {3, "enemyR4_001_3.bmp", 0, 0, 200, 120, plate(kS, "")},
        {3, "enemyR4_002_3.bmp", 0, 0, 160, 100, plate(shade(kS, 0.9), "PYLON")},
        {3, "boss3_beam.bmp", 1, 4, 316, 28, [](const View& v, int f, int n) {
             // Bright stripes recur every 30 px and start int(ph·30) in, so they crawl along the
             // beam; frame 1 of 4 starts at x 7.
             double ph = double(f) / n;
             fill_rect(v, 0, 4, v.w, 20, {120, 40, 200});
             fill_rect(v, 0, 9, v.w, 10, {220, 160, 255});
             for (int x = int(ph * 30); x < v.w; x += 30) fill_rect(v, x, 6, 6, 16, {255, 240, 255});
         }},
        // Stage 4
        // The two bodies stand on one point: the front's hull lies left of it
        // (its saw and guns lead), the rear's right of it.
        {4, "enemyR1_010_4.bmp", 1, 2, 460, 208,
         [](const View& v, int f, int) { arch_boss(v.sub(0, 0, 400, 208), L(kB, -1, 0, f >= 1), BossShape::Dozer); }},
        {4, "enemyR1_011_4.bmp", 1, 2, 344, 208,
         [](const View& v, int f, int) { arch_boss(v.sub(160, 0, 184, 208), L(shade(kB, 0.85), -1, 0, f >= 1), BossShape::Trailer); }},
        {4, "enemyR1_012_4.bmp", 1, 2, 160, 160, vehicle(kP, true)},
        {4, "enemyR1_013_4.bmp", 1, 8, 160, 22, hatch(kP, 7)},
        {4, "enemyR1_014_4.bmp", 5, 1, 82, 80, hatch(shade(kP, 1.1), 3)},
        {4, "enemyR1_016_4.bmp", 2, 2, 120, 120, [](const View& v, int f, int) { arch_turret(v, L(kP, f % 2 ? 1 : -1, 0, f >= 2), 2); }},
        {4, "enemyR1_018_4.bmp", 2, 1, 100, 414, tower(shade(kP, 0.9))},
        {4, "enemyR1_019_4.bmp", 2, 1, 230, 360, walker(shade(kP, 0.7))},
        {4, "enemyR2_010_4.bmp", 8, 1, 32, 36, flyer(kW)},
        {4, "enemyR4_001_4.bmp", 0, 0, 300, 200, [](const View& v, int, int) { arch_hull(v, L(kS, 1), ""); }},
        {4, "enemyR4_002_4.bmp", 0, 0, 120, 120, gear(kS)},
        {4, "enemyR4_003_4.bmp", 0, 0, 90, 90, gear(shade(kS, 0.9))},
        {4, "enemyR4_004_4.bmp", 0, 0, 70, 70, gear(shade(kS, 1.1))},
        {4, "enemyR4_005_4.bmp", 0, 0, 140, 80, plate(kS, "")},
        {4, "hou14_4.bmp", 0, 0, 80, 24, spinner_barrel(kQ, 0)},
        // Stage 5
        {5, "enemyR1_010_5.bmp", 1, 2, 352, 244, boss(kB, BossShape::LaserWalker)},
        {5, "enemyR1_011_5.bmp", 4, 1, 184, 410, tower(kP)},
        {5, "enemyR1_014_5.bmp", 1, 2, 520, 120, structure(kP)},
        {5, "enemyR2_010_5.bmp", 1, 2, 256, 64, [](const View& v, int f, int) { arch_vehicle(v, L(kW, f ? 1 : -1, 0), false, true); }},
        {5, "basha.bmp", 1, 6, 40, 18, [](const View& v, int f, int n) { arch_runner(v, L(kW, -1, double(f) / n)); }},
        // The floor trap's drill strikes upward (its narrow end is at negative
        // side), the ceiling trap's downward.
        {5, "drill1.bmp", 4, 1, 62, 122, drill(false)},
        {5, "drill2.bmp", 4, 1, 62, 122, drill(true)},
        {5, "toridehatch_hou.bmp", 0, 0, 100, 30, spinner_barrel(kQ, 0)},
        {5, "toridehatch.bmp", 4, 2, 138, 84, hatch(kQ, 7)},
        {5, "hikou0.bmp", 0, 0, 60, 30, [](const View& v, int, int) { arch_bomber(v, L(kS, -1, 0.1)); }},
        {5, "hikou1.bmp", 0, 0, 48, 24, [](const View& v, int, int) { arch_bomber(v, L(kS, -1, 0.4)); }},
        {5, "hikou2.bmp", 0, 0, 36, 18, [](const View& v, int, int) { arch_bomber(v, L(kS, -1, 0.7)); }},
        // Stage 6
        {6, "enemyR1_010_6.bmp", 1, 3, 308, 262, boss(kP, BossShape::Fortress)},
        {6, "enemyR1_017_6.bmp", 0, 0, 80, 250, [](const View& v, int, int) { arch_plate(v, L(kB, 1), ""); }},
        {6, "enemyR1_018_6.bmp", 0, 0, 60, 160, [](const View& v, int, int) { arch_leg(v, L(kB, 1)); }},
        {6, "enemyR1_019_6.bmp", 0, 0, 60, 160, [](const View& v, int, int) { arch_leg(v, L(shade(kB, 0.85), 1)); }},
        {6, "enemyR1_020_6.bmp", 1, 2, 444, 320, boss(kB, BossShape::ChoirCore)},
        {6, "enemyR1_021_6.bmp", 0, 0, 480, 150, [](const View& v, int, int) {
             // The airship: a ribbed gas envelope, nose to the left, with
             // tail fins and a gondola slung under its middle.
             const Rgb skin{172, 84, 70}, rib = shade(skin, 0.75), fin = shade(skin, 0.6);
             // The upper and lower tail fins are mirror images about the envelope's centre line at
             // y 62.
             fill_polygon(v, {{400, 62}, {476, 8}, {478, 40}, {440, 62}}, fin);
             fill_polygon(v, {{400, 62}, {476, 116}, {478, 84}, {440, 62}}, fin);
             // The envelope spans x 10-462 within the 480-px cell.
             fill_ellipse(v, 236, 62, 226, 56, skin);
             fill_ellipse(v, 220, 44, 190, 22, shade(skin, 1.2));  // the lit top
             // The nine ribs at x 60, 105, ... 420 take their ends from the ellipse, with
             // half-heights 48 up and 54 down; at x 60, the top end is y ≈ 32. max(0, ...) keeps
             // the root real.
             for (int x = 60; x <= 420; x += 45) line(v, x, 62 - 48 * std::sqrt(std::max(0.0, 1 - std::pow((x - 236) / 226.0, 2))), x,
                                                      62 + 54 * std::sqrt(std::max(0.0, 1 - std::pow((x - 236) / 226.0, 2))), 2, rib);
             // The gondola panel overlaps the envelope's bottom edge at y 118.
             panel(v, 172, 108, 130, 34, shade(skin, 0.5), 6);
             // Six lit windows 20 px apart fit inside the panel, ending at x 292.
             for (int i = 0; i < 6; ++i) fill_rect(v, 182 + 20 * i, 118, 10, 10, {255, 220, 120});
             // The cap sits near the envelope's left tip at x 10.
             fill_circle(v, 22, 62, 8, shade(skin, 0.5));  // nose cap
         }},
        {6, "enemyR1_022_6.bmp", 1, 2, 134, 68, [](const View& v, int f, int) { arch_flyer(v, L(kB, -1, 0.2, f >= 1)); }},
        {6, "enemyR2_010_6.bmp", 1, 4, 284, 84, [](const View& v, int f, int n) { arch_drill(v.sub(100, 0, 84, 84), L(kW, 1, double(f) / n * 5), true); }},
        {6, "enemyR2_010_6_2.bmp", 1, 4, 284, 84, [](const View& v, int f, int n) {
             // The drill is drawn in an 84-px square at x 100; the rest of the 284-px cell is left
             // for the dust.
             arch_drill(v.sub(100, 0, 84, 84), L(kW, 1, double(f) / n * 5), false);
             // The dust is centred at x 142, the drill square's middle.
             puff(v, 142, 70, 40, {150, 120, 90}, double(f) / n, 600 + f);
         }},
        {6, "bossparts1.bmp", 4, 2, 37, 30, [](const View& v, int f, int n) { arch_hatch(v, L(kQ, -1), double(f) / (n - 1)); }},
        {6, "bossparts2.bmp", 0, 0, 138, 40, plate(kQ, "")},
        {6, "bossparts3.bmp", 0, 0, 120, 40, spinner_barrel(kQ, 0)},
        {6, "propera6.bmp", 3, 1, 42, 68, propeller(true)},
        {6, "hikou0.bmp", 0, 0, 60, 30, [](const View& v, int, int) { arch_bomber(v, L(kS, -1, 0.1)); }},
        {6, "hikou1.bmp", 0, 0, 48, 24, [](const View& v, int, int) { arch_bomber(v, L(kS, -1, 0.4)); }},
        {6, "hikou2.bmp", 0, 0, 36, 18, [](const View& v, int, int) { arch_bomber(v, L(kS, -1, 0.7)); }},
    };
}

// The rectangle of one part cell, plus its label; name must not be null because piece builds a
// std::string from it.
struct R {
    int x, y, w, h;
    const char* name;
};

// Picks a drawing by the rectangle's shape. A rectangle wider than twice its height and under 40
// px high becomes a gun, so 54x12 and 20x8 are guns. A near-square (sides differing by under 4) no
// wider than 35 becomes a wheel, as do 15x15 and 11x11. Anything else, such as 21x15, becomes a
// plate.
CutRect piece(const R& r, Rgb c) {
    std::string label = r.name;
    return CutRect{r.x, r.y, r.w, r.h, label, [c, r](const View& v) {
                       if (r.w > r.h * 2 && r.h < 40) {
                           // Guns and beams: a mount with a barrel along +x.
                           fill_rect(v, 0, 0, std::min(r.w, r.h + 4), r.h, c);
                           // The barrel runs from the mount's middle to the right edge, max(2,
                           // 0.45h) thick.
                           line(v, r.h / 2.0, r.h / 2.0, r.w - 1, r.h / 2.0, std::max(2.0, r.h * 0.45), shade(c, 0.8));
                       } else if (std::abs(r.w - r.h) < 4 && r.w <= 35) {
                           wheel(v, r.w / 2.0, r.h / 2.0, r.w / 2.0 - 0.5, shade(c, 1.2), 0.3);
                       } else {
                           arch_plate(v, Look{c, 1, 0, false}, "");
                       }
                   }};
}

// Keeps the order of rs, so part_sources can reach a piece by index.
std::vector<CutRect> pieces(const std::vector<R>& rs, Rgb c) {
    std::vector<CutRect> out;
    for (const R& r : rs) out.push_back(piece(r, c));
    return out;
}

// The raider's arm: the cell turns about its centre, which the game puts on
// the pivot under the vehicle, and its +x axis points at the weight 248 px
// out. So the arm runs from a hub at the centre to the right edge, where the
// weight's ball (15 px round) takes over; the left half stays empty, or it
// would swing through the ground on the far side of the vehicle.
void raider_arm(const View& v) {
    // Only the right half is drawn: the shaft, its highlight, studs every 24 px, the clamp and the
    // hub.
    const double cx = v.w / 2.0, cy = v.h / 2.0;
    const Rgb steel = kPartColor, dark = shade(kPartColor, 0.7);
    line(v, cx, cy, v.w - 3, cy, 10, steel);
    line(v, cx + 8, cy - 3, v.w - 6, cy - 3, 2, shade(kPartColor, 1.3));
    // The studs start 24 px out from the hub and stop 12 px short of the edge, clear of the clamp.
    for (double x = cx + 24; x < v.w - 12; x += 24) fill_rect(v, int(x), int(cy - 5), 3, 10, dark);
    fill_rect(v, v.w - 14, int(cy - 8), 12, 16, dark);  // the clamp that holds the weight
    fill_circle(v, cx, cy, 9, dark);
    fill_circle(v, cx, cy, 4, shade(kPartColor, 1.4));
}

// The weight at the arm's end: drawn unturned whatever the swing, so it is a
// round spiked ball, centred where the game puts the weight and its hit circle.
void raider_weight(const View& v) {
    // With a 15-px outer radius, the ball fills the 32-px-high p22 cell with a pixel to spare on
    // each side.
    const double cx = v.w / 2.0, cy = v.h / 2.0;
    star(v, cx, cy, 15, 8, 8, 0.2, shade(kPartColor, 0.7));
    fill_circle(v, cx, cy, 10, shade(kPartColor, 0.9));
    fill_circle(v, cx - 3, cy - 3, 3, shade(kPartColor, 1.4));
}

// Shared by the stage 2 and stage 6 sources, each of which appends its own rectangles.
std::vector<R> stage2_rects() {
    return {{114, 42, 58, 234, "e12"}, {344, 42, 58, 210, "e13"}, {228, 42, 58, 210, "e15"}, {0, 42, 58, 234, "e16"},
            {172, 42, 56, 268, "p22"}, {402, 42, 58, 196, "p23"}, {344, 252, 108, 34, "p24"}, {286, 42, 58, 196, "p25"},
            {228, 252, 108, 34, "p26"}, {58, 42, 56, 268, "p27"}};
}

// Builds each stage's part source from rectangles, in stage order 1-6.
void part_sources(Registry& r) {
    const std::string E = "dat/img/enemy/stage";
    std::vector<R> s1 = {{28, 0, 88, 36, "p20"}, {112, 36, 88, 36, "p20"}, {166, 91, 32, 32, ""}, {198, 91, 32, 32, ""},
                         {116, 0, 84, 26, "p24"}, {0, 73, 166, 50, "p25"}};
    // Four 22x31 cells at x 0, 23, 46 and 69 fill y 42-73.
    for (int j = 0; j < 4; ++j) s1.push_back({23 * j, 42, 22, 31, ""});  // one row short: part 25 starts on row 73
    add_rect_sheet(r, E + "1/enemyparts01_1.bmp", pieces(s1, kQ));

    std::vector<R> s2 = stage2_rects();
    // At 54x12, this becomes a gun.
    s2.push_back({26, 0, 54, 12, ""});
    add_rect_sheet(r, E + "2/enemyparts01_2.bmp", pieces(s2, kQ));

    std::vector<R> s3;
    // Seven 26-px columns, each with a 14-px cell over a 28-px cell, cover x 0-182 and y 0-42.
    for (int j = 0; j < 7; ++j) {
        s3.push_back({26 * j, 0, 26, 14, ""});
        s3.push_back({26 * j, 14, 26, 28, ""});
    }
    static const char* kP21[4] = {"p21 0", "p21 1", "p21 2", "p21 3"};
    // The four p21 cells start at x 72, 145, 218 and 291.
    for (int j = 0; j < 4; ++j) s3.push_back({72 + 73 * j, 44, 73, 31, kP21[j]});
    for (R x : std::vector<R>{{0, 44, 72, 32, "p22"}, {200, 76, 124, 42, "p23"}, {0, 80, 200, 39, "p24"}, {0, 164, 200, 46, "p26"},
                              {0, 210, 324, 42, "p27"}, {0, 256, 468, 42, "p29"}, {240, 0, 11, 11, ""}, {240, 11, 11, 11, ""},
                              {240, 22, 8, 8, ""}, {251, 0, 28, 4, ""}, {314, 1, 42, 26, "p32"}})
        s3.push_back(x);
    // Paints are swapped by label after the default choice; p29 and p22 each occur once in s3, so
    // each swap hits a single cell.
    auto p3 = pieces(s3, kQ);
    for (CutRect& c : p3) {
        if (c.label == "p29") c.paint = raider_arm;
        if (c.label == "p22") c.paint = raider_weight;
    }
    add_rect_sheet(r, E + "3/enemyparts01_3.bmp", p3);

    std::vector<R> s4 = {{21, 124, 71, 22, "p20"}, {92, 124, 21, 21, ""}, {0, 124, 21, 15, ""}, {0, 0, 124, 124, "p23 saw"},
                         {56, 150, 110, 20, "p24"}, {0, 150, 56, 56, "p25"}, {168, 146, 25, 25, ""}, {65, 184, 20, 8, ""},
                         {1, 230, 60, 12, ""}, {0, 283, 21, 21, ""}, {65, 195, 40, 22, ""}};
    static const char* kP28[6] = {"p28 0", "p28 1", "p28 2", "p28 3", "p28 4", "p28 5"};
    // Six 158x84 cells stack down the column at x 193, ending at y 504.
    for (int j = 0; j < 6; ++j) s4.push_back({193, 84 * j, 158, 84, kP28[j]});
    auto p4 = pieces(s4, kQ);
    // Index 3 is the "p23 saw" rectangle, so this depends on the order of s4; the star is centred
    // in the 124-px cell.
    p4[3].paint = [](const View& v) {  // the saw
        star(v, 62, 62, 61, 50, 24, 0, {200, 200, 210});
        fill_circle(v, 62, 62, 20, kPartColor);
    };
    add_rect_sheet(r, E + "4/enemyparts01_4.bmp", p4);

    std::vector<R> s5 = {{112, 36, 88, 36, "p20"}, {198, 91, 32, 32, ""}, {0, 73, 166, 50, "p28"}, {98, 224, 50, 28, "p29"},
                         {148, 224, 50, 28, "p30"}, {0, 196, 98, 56, "p31"}, {149, 130, 40, 42, "p32"}, {149, 172, 40, 44, "p33"},
                         {0, 128, 148, 68, "p34"}, {0, 0, 15, 15, ""}};
    for (int j = 0; j < 4; ++j) s5.push_back({23 * j, 42, 22, 31, ""});
    // The canvas is 230x252: 252 is the bottom of p29/p30 (224 + 28) and 230 is the right edge of
    // the 32-px wheel at x 198.
    add_rect_sheet(r, E + "5/enemyparts01_5.bmp", pieces(s5, kQ), 230, 252);

    std::vector<R> s6 = stage2_rects();
    for (R x : std::vector<R>{{26, 0, 54, 12, ""}, {1, 321, 56, 29, "p33"}, {59, 321, 144, 150, "p34"}, {335, 321, 64, 124, "p35"},
                              {268, 321, 64, 124, "p37"}, {205, 321, 60, 90, "p38"}, {402, 363, 32, 32, ""}})
        s6.push_back(x);
    // Four 80x10 strips at y 321, 331, 341 and 351.
    for (int j = 0; j < 4; ++j) s6.push_back({402, 321 + 10 * j, 80, 10, ""});
    add_rect_sheet(r, E + "6/enemyparts01_6.bmp", pieces(s6, kQ));
}

}  // namespace

// Registers every table entry, then the part sources.
void add_stage_enemy_sheets(Registry& r) {
    for (const StageSheet& s : stage_sheets()) {
        // rfind with position 0 tests for a "dat/" prefix. "dat/img/target.bmp" is kept as
        // written, while "bird.bmp" in stage 1 becomes dat/img/enemy/stage1/bird.bmp.
        std::string path = s.file.rfind("dat/", 0) == 0 ? s.file : "dat/img/enemy/stage" + std::to_string(s.stage) + "/" + s.file;
        Paint p = s.paint;
        // With cols 0, the entry is a single cw x ch picture, painted as frame 0 of 1.
        if (s.cols == 0) {
            r.single(path, s.cw, s.ch, [p](const View& v, int) { p(v, 0, 1); });
        } else {
            // The cell index serves as the frame, and n is the cell count; for bak1a's 4x2 sheet,
            // n = 8, so its puff phase f/(n-1) reaches 1 at frame 7.
            int n = s.cols * s.rows;
            r.sheet(path, s.cols, s.rows, s.cw, s.ch, [p, n](const View& v, int i) { p(v, i, n); });
        }
    }
    // The part sources are added after all the pictures.
    part_sources(r);
}

}  // namespace datagen
