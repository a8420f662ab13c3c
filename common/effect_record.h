// Visual effects (explosion flames, sparks, smoke, debris, muzzle and impact
// flashes): short-lived records that only move and animate, never collide.
#pragma once

constexpr int EFFECT_POOL_SIZE = 512;
constexpr int EFFECT_KIND_COUNT = 30;
constexpr int EFFECT_FRAMES_PER_KIND = 12;  // sprite cells per kind row

// Drawing modes of `blend`.
constexpr short EFFECT_BLEND_OPAQUE = 0;
constexpr short EFFECT_BLEND_ADD = 1;
constexpr short EFFECT_BLEND_ALPHA = 2;

struct EffectRecord {
    int state;          // 0 free, 1 new, 2 running
    int frame;          // frames lived, (frame + 1) mod 65535 before each update
    int kind;           // 0..29: handler and sprite row
    short anim;         // sprite cell 0..11 of the kind's row
    short rotation;     // drawn rotation, 1024 per turn
    short angle;        // direction of motion, 1024 per turn
    double x, y;        // world position
    double speed;       // initial speed
    double vx, vy;
    short blend;        // EFFECT_BLEND_*
    short blend_value;  // opacity or strength 0..255
    double scale;       // drawn scale
    double ax, ay;      // drag of the drifting kinds
};
static_assert(sizeof(EffectRecord) == 96, "EffectRecord keeps its 96-byte layout");

extern EffectRecord effects[EFFECT_POOL_SIZE];

// Takes the first free slot: state 1, frame 0, anim 0, the given kind,
// rotation, position, angle and speed; velocity along the angle, drag -v/12,
// opaque at 255, scale 1. Returns the slot, or -1 when all 512 are busy or
// the kind has no handler and sprite row.
short spawn_effect(short kind, short rotation, double x, double y, short angle, double speed);
// Frees every slot (stage start).
void clear_effects();
