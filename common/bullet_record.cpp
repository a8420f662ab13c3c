#include "common/bullet_record.h"

#include "common/pool.h"

BulletRecord enemy_bullets[BULLET_POOL_SIZE];

namespace {
constexpr short SPAWN_ANIM = BULLET_ANIM_FLIGHT;
constexpr short SPAWN_DAMAGE = 17;
constexpr short SPAWN_SCALE = 100;
}  // namespace

short spawn_bullet(int kind, short angle, double speed, double x, double y) {
    // A kind without a handler would index past the handler table.
    if (kind < 0 || kind >= BULLET_KIND_COUNT) return -1;
    for (int i = 0; i < BULLET_POOL_SIZE; ++i) {
        BulletRecord& b = enemy_bullets[i];
        if (b.state != BULLET_FREE) continue;
        // Nothing of the slot's previous bullet survives: every kind sets
        // its own velocity, radius and drawing flags, and the sweep beam
        // reads base_angle before its part may have aimed it.
        b = BulletRecord{};
        b.state = BULLET_NEW;
        b.kind = kind;
        b.frame = 0;
        b.angle = angle;
        b.base_angle = angle;
        b.x = x;
        b.y = y;
        b.speed = speed;
        b.collidable = 1;
        b.anim = SPAWN_ANIM;
        b.owner_slot = -1;
        b.owner_part = -1;
        b.damage = SPAWN_DAMAGE;
        b.scale = SPAWN_SCALE;
        b.spawn_x = x;
        b.spawn_y = y;
        b.spawn_angle = angle;
        b.age = 0;
        b.tight_cull = 1;
        return static_cast<short>(i);
    }
    return -1;
}

void clear_enemy_bullets() { clear_pool(enemy_bullets); }
