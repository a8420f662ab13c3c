// The effect kinds: a set-up on the first call, then an animation (a step of
// p: anim + 1 on every frame divisible by p; ending after n: freed once anim
// exceeds n, that call's motion still applied) and a motion.
#include "common/angles.h"
#include "common/random.h"
#include "play/effects.h"
#include "play/terrain.h"

namespace {

// Gravities the game keeps in single precision, used widened.
constexpr double GRAVITY_LIGHT = static_cast<double>(0.01875f);
constexpr double GRAVITY_FADE = static_cast<double>(0.075f);
constexpr double GRAVITY_HEAVY = static_cast<double>(0.15f);

// Kind 28 chips are gone once they fall this low in the world.
constexpr double CHIP_FLOOR_Y = 584.0;
// Falling debris starts to fade after this many frames.
constexpr int DEBRIS_FADE_FRAME = 111;

// State 1 becomes 2 (the caller has applied the set-up); any other state
// than 1 or 2 is left alone.
bool runs(EffectRecord& e) {
    if (e.state == 1) {
        e.state = 2;
        return true;
    }
    return e.state == 2;
}

void animate(EffectRecord& e, int step, int last) {
    if (e.frame % step == 0) ++e.anim;
    if (e.anim > last) e.state = 0;
}

void plain_move(EffectRecord& e) {
    e.x += e.vx;
    e.y += e.vy;
    e.vy += GRAVITY_LIGHT;
}

void rise_move(EffectRecord& e, double rise) {
    e.x += e.vx;
    e.y += e.vy - rise;
}

template <int Step, int Last>
void plain_kind(int slot) {
    EffectRecord& e = effects[slot];
    if (!runs(e)) return;
    animate(e, Step, Last);
    plain_move(e);
}

void drift_kind(int slot) {
    if (!runs(effects[slot])) return;
    effect_drift_move(slot);
}

void fade_kind(int slot) {
    EffectRecord& e = effects[slot];
    if (e.state == 1) {
        e.blend = EFFECT_BLEND_ALPHA;
        e.blend_value = 255;
    }
    if (!runs(e)) return;
    effect_fade_move(slot);
}

void debris_kind(int slot) {
    EffectRecord& e = effects[slot];
    if (e.state == 1) {
        e.blend = EFFECT_BLEND_ALPHA;
        e.blend_value = 255;
    }
    if (!runs(e)) return;
    effect_debris_move(slot);
}

// Smoke puff rising 0.8 px per frame.
void puff_kind(int slot) {
    EffectRecord& e = effects[slot];
    if (!runs(e)) return;
    animate(e, 4, 7);
    rise_move(e, 0.8);
}

// Boss smoke rising 1.6 px per frame, over 12 or 8 cells.
template <int Last>
void smoke_kind(int slot) {
    EffectRecord& e = effects[slot];
    if (!runs(e)) return;
    animate(e, 4, Last);
    rise_move(e, 1.6);
}

// Sparks falling under full gravity, turned along their flight.
void spark_kind(int slot) {
    EffectRecord& e = effects[slot];
    if (e.state == 1) {
        e.blend = EFFECT_BLEND_ADD;
        e.blend_value = 255;
    }
    if (!runs(e)) return;
    animate(e, 4, 5);
    e.x += e.vx;
    e.y += e.vy;
    e.vy += GRAVITY_HEAVY;
    e.rotation = vector_angle(e.vx, e.vy);
}

// Cracked-ground chips: a random cell and rotation, falling out of the world.
void chip_kind(int slot) {
    EffectRecord& e = effects[slot];
    if (e.state == 1) {
        e.blend_value = 255;
        e.anim = static_cast<short>(game_rand() % 4);
        e.rotation = static_cast<short>(game_rand() % 1024);
    }
    if (!runs(e)) return;
    e.x += e.vx;
    double vy_before = e.vy;
    e.vy += GRAVITY_HEAVY;
    e.y += vy_before;
    if (e.y >= CHIP_FLOOR_Y) e.state = 0;
}

}  // namespace

const EffectHandler effect_handlers[EFFECT_KIND_COUNT] = {
    drift_kind,         // 0: centre of the large burst
    drift_kind,         // 1: ring of the large burst, centre of the medium one
    drift_kind,         // 2: rings of the medium, small and spark bursts
    plain_kind<4, 11>,  // 3: flash on the machine while it is hit
    plain_kind<4, 7>,   // 4: impact and blast start
    fade_kind,          // 5: flying debris, large
    fade_kind,          // 6: flying debris
    fade_kind,          // 7: flying debris
    plain_kind<6, 2>,   // 8: dust at the feet
    plain_kind<4, 7>,   // 9: ground hazard set off
    plain_kind<6, 5>,   // 10: centre of the large rubble burst
    plain_kind<6, 5>,   // 11: rubble
    puff_kind,          // 12: smoke puff, exhaust
    debris_kind,        // 13: large falling debris
    debris_kind,        // 14: medium falling debris
    debris_kind,        // 15: small falling debris
    plain_kind<3, 5>,   // 16: trail of the bouncing bomb
    plain_kind<3, 5>,   // 17: trail of the rolling fire
    plain_kind<5, 5>,   // 18: shot impact, low levels
    plain_kind<5, 5>,   // 19: shot impact, middle levels
    plain_kind<5, 5>,   // 20: shot impact, top level
    plain_kind<3, 5>,   // 21: dust of bosses and set pieces
    plain_kind<3, 5>,   // 22: trail of the bouncing fire
    smoke_kind<11>,     // 23: wreck smoke
    smoke_kind<7>,      // 24: boss smoke
    plain_kind<6, 7>,   // 25: scenery steam
    plain_kind<4, 5>,   // 26: missile smoke
    spark_kind,         // 27: saw sparks
    chip_kind,          // 28: cracked-ground chips
    plain_kind<3, 5>,   // 29: trail of the wall bouncer
};
static_assert(sizeof(effect_handlers) / sizeof(effect_handlers[0]) == EFFECT_KIND_COUNT,
              "one handler per effect kind");

void effect_drift_move(int slot) {
    EffectRecord& e = effects[slot];
    animate(e, 4, 11);
    e.x += e.vx;
    e.y += e.vy;
    e.vx += e.ax;
    e.vy += e.ay + GRAVITY_LIGHT;
    e.ax *= 7.0 / 8.0;
    e.ay *= 7.0 / 8.0;
}

void effect_fade_move(int slot) {
    EffectRecord& e = effects[slot];
    if (e.frame % 4 == 0) {
        ++e.anim;
        if (e.anim > 5) e.anim = 0;
    }
    e.blend_value = static_cast<short>(e.blend_value - 3);
    if (e.blend_value < 1) {
        e.blend_value = 0;
        e.state = 0;
    }
    e.x += e.vx;
    e.y += e.vy;
    e.vy += GRAVITY_FADE;
}

void effect_debris_move(int slot) {
    EffectRecord& e = effects[slot];
    if (e.frame > DEBRIS_FADE_FRAME) {
        e.blend_value = static_cast<short>(e.blend_value - 8);
        if (e.blend_value < 1) e.state = 0;
    }
    e.rotation = static_cast<short>(reduce_angle(e.rotation - 2));
    e.y += e.vy;
    e.x += e.vx;
    e.vy += GRAVITY_HEAVY;
    // The step ahead: a piece about to meet the ground bounces at half speed.
    if (segment_map_hit(e.x + e.vx, e.y + e.vy, e.x, e.y) >= 0) e.vy = -e.vy / 2;
}

void update_effects(bool warp, double dx, double dy) {
    for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
        EffectRecord& e = effects[i];
        if (e.state < 1) continue;
        if (warp) {
            e.x += dx;
            e.y += dy;
        }
        e.frame = (e.frame + 1) % 65535;
        if (e.kind < 0 || e.kind >= EFFECT_KIND_COUNT) {
            e.state = 0;
            continue;
        }
        effect_handlers[e.kind](i);
    }
}
