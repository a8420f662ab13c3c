/*
 * Holds the effect pool and its spawner. spawn_effect fills the lowest free slot and derives
 * velocity and drag from the angle and speed, and clear_effects frees every slot.
 */
#include "common/effect_record.h"

#include "common/angles.h"
#include "common/pool.h"

EffectRecord effects[EFFECT_POOL_SIZE];

short spawn_effect(short kind, short rotation, double x, double y, short angle, double speed) {
    if (kind < 0 || kind >= EFFECT_KIND_COUNT) return -1;
    const int i = first_free_slot(effects);
    if (i < 0) return -1;
    EffectRecord& e = effects[i];
    e.state = 1;
    e.frame = 0;
    e.kind = kind;
    e.anim = 0;
    e.rotation = rotation;
    e.angle = angle;
    e.x = x;
    e.y = y;
    e.speed = speed;
    // Callers pass 0..1023; anything else is brought into the table.
    int a = reduce_angle(angle);
    e.vx = cos_table[a] * speed;
    e.vy = sin_table[a] * speed;
    e.blend = EFFECT_BLEND_OPAQUE;
    e.blend_value = 255;
    e.scale = 1.0;
    // Every field of the record is written here, so nothing of the slot's last effect survives.
    // Drag opposes velocity at a twelfth of it: speed 6 at angle 0 gives vx 6 and ax -0.5.
    e.ax = -e.vx / 12;
    e.ay = -e.vy / 12;
    return static_cast<short>(i);
}

void clear_effects() {
    clear_pool(effects);
}
