// Machine archetypes for enemies, bosses, scenery and mounted parts. Every
// archetype fills the view it is given (centred), faces `facing` (-1 left,
// 1 right) where it has a front, and animates by `phase` (0..1).
#pragma once

#include <string>

#include "tools/datagen/draw.h"

namespace datagen {

// Group colours, so the category reads at a glance.
inline constexpr Rgb kPlacedColor{196, 58, 52};    // group 0: red
inline constexpr Rgb kWaveColor{226, 138, 40};     // group 1: orange
inline constexpr Rgb kProjectileColor{150, 80, 200};  // group 2: purple
inline constexpr Rgb kSceneryColor{110, 140, 120};  // scenery: grey green
inline constexpr Rgb kPartColor{96, 120, 150};     // parts: steel blue
inline constexpr Rgb kBossColor{150, 30, 60};      // bosses: crimson

struct Look {
    Rgb color = kPlacedColor;
    int facing = -1;
    double phase = 0;
    bool wreck = false;
};

void arch_turret(const View& v, const Look& k, int barrels);
void arch_walker(const View& v, const Look& k);
void arch_spinner(const View& v, const Look& k, double angle);
void arch_aircraft(const View& v, const Look& k);
void arch_hatch(const View& v, const Look& k, double open);
void arch_runner(const View& v, const Look& k);
void arch_vehicle(const View& v, const Look& k, bool gun, bool missiles);
void arch_flyer(const View& v, const Look& k);
void arch_bomber(const View& v, const Look& k);
void arch_bomb(const View& v, const Look& k, double open);
void arch_missile(const View& v, const Look& k, double angle);
void arch_tower(const View& v, const Look& k, int damage);
// The name of a hull or plate says what the piece is to the reader of the
// sheet tables; nothing is painted (the game's sprites carry no words).
void arch_hull(const View& v, const Look& k, const std::string& name);
// The bosses and the walking fortresses, each with an outline of its own so
// that no two read alike; the front faces `facing`.
enum class BossShape {
    Tank,         // stage 1: long low wheeled hull, sloped glacis, cupola and mast
    Crane,        // stage 2 core: a cab on a mast with a jib reaching forward
    Saucer,       // stage 3: a hovering lens with a beam emitter under it
    Dozer,        // stage 4 front: a wedge-nosed bulldozer cab
    Trailer,      // stage 4 rear: a trailer with an upright mortar tube
    LaserWalker,  // stage 5: a tall dome on a hunched hull with a long laser snout
    Fortress,     // stage 6 walking fortress hull: a keep with battlements and pipes
    ChoirCore,    // stage 6 core: a great ring with an eye and a crown of organ pipes
};
void arch_boss(const View& v, const Look& k, BossShape shape);
void arch_train(const View& v, const Look& k);
void arch_structure(const View& v, const Look& k, double tilt);
void arch_gear(const View& v, const Look& k);
void arch_drill(const View& v, const Look& k, bool down);
void arch_plate(const View& v, const Look& k, const std::string& name);
void arch_propeller(const View& v, const Look& k, bool vertical);
void arch_flame(const View& v, const Look& k);
void arch_target(const View& v, const Look& k);
void arch_bird(const View& v, const Look& k);
void arch_leg(const View& v, const Look& k);
// Wreck overlay: cracks and smoke over what is drawn.
void wreck_marks(const View& v, uint32_t seed);

}  // namespace datagen
