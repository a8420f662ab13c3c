// Effect kinds, the bursts that spawn them and their drawing. The record and
// spawn_effect are in common/effect_record.h.
#pragma once

#include <cstdint>

#include "common/effect_record.h"

// Bursts. Each draws its random numbers with game_rand in a fixed order, and
// all of them whether or not its effects find free slots, so that a replay
// draws the same sequence. A debris flag of 1 adds flying debris.
void explode_large(uint8_t debris, double x, double y);   // 36 draws, 63 with debris
void explode_medium(uint8_t debris, double x, double y);  // 36 draws, 54 with debris
void explode_small(uint8_t debris, double x, double y);   // 36 draws, 48 with debris
// The large burst with its debris, then five enemy bullets: 68 draws.
void explode_boss(double x, double y);
void explode_spark(double x, double y);           // 36 draws
void explode_rubble_large(double x, double y);    // 24 draws
void explode_rubble_small(double x, double y);    // 24 draws

// Kind handlers, indexed by kind and called with the slot index.
using EffectHandler = void (*)(int slot);
extern const EffectHandler effect_handlers[EFFECT_KIND_COUNT];

// The shared motions, each with its own animation.
void effect_drift_move(int slot);   // slowing burst under light gravity
void effect_fade_move(int slot);    // fading debris, freed once invisible
void effect_debris_move(int slot);  // falling debris bouncing on the terrain

// One frame of the pool: every live effect is moved by (dx, dy) while warp
// is set, its frame advanced and its kind handler run. A record whose kind
// has no handler is freed.
void update_effects(bool warp, double dx, double dy);

// Draws every live effect centred at its screen position, rotated and scaled,
// with its blending; shake_dx, shake_dy are the screen-shake offsets.
void draw_effects(int shake_dx, int shake_dy);
