// Names and colours of our own cast, weapons and stages, shared by the
// pictures and the scripts.
#pragma once

#include <string>

#include "tools/datagen/draw.h"

namespace datagen {

inline constexpr const char* kWeaponName[5] = {"RIFLE", "SPREAD", "GRENADE", "HOMING", "CRAWLER"};
inline constexpr Rgb kWeaponColor[5] = {{120, 200, 250}, {100, 220, 110}, {250, 160, 60}, {200, 120, 250}, {240, 210, 70}};
inline constexpr const char* kWeaponBlurb[5] = {
    "Fast straight bolts. The base weapon, always aboard.",
    "Seven pellets in a wide fan. Clears the sky.",
    "Lobbed shells that burst where they strike.",
    "Missiles that turn toward the nearest target.",
    "Spiked wheels fly level, then crawl over the ground.",
};

// Characters of the dialogues (portrait cells 0-5).
inline constexpr const char* kCastName[6] = {"ARDEN", "BOLT", "MIRA", "JUNO", "KESS", "TOBIN"};
inline constexpr const char* kCastRole[6] = {"Commander", "Service robot", "Gunner", "Engineer", "Scout", "Navigator"};
inline constexpr Rgb kCastColor[6] = {{70, 110, 190}, {150, 150, 160}, {200, 80, 90}, {80, 160, 100}, {200, 150, 60}, {140, 90, 180}};
// The pilot who flies with each weapon (weapon w -> character).
inline constexpr int kWeaponPilot[5] = {0, 2, 3, 4, 5};

inline constexpr const char* kStageName[6] = {"GREEN FRONT", "THE FOUNDRY", "DUST RAIL", "DEEP VAULT", "STONE KEEP", "IRON CHOIR"};

// The weapon's emblem filling the view (icons, captions, pop-ups).
void draw_weapon_emblem(const View& v, int weapon, double brightness);
// A face of cast member c with expression e (0..7), filling the view.
void draw_face(const View& v, int c, int expression, bool mirrored = false);

}  // namespace datagen
