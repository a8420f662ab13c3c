// The set-up, flight and burst that the free-flying bullet kinds share.
#include "common/angles.h"
#include "common/effect_record.h"
#include "common/random.h"
#include "play/enemy_bullets.h"
#include "play/enemy_bullets_internal.h"
#include "play/terrain.h"
#include "shell/se_service.h"

namespace bullets {

namespace {
constexpr int SE_COOLDOWN = 4;
constexpr int FLIGHT_ANIM_PERIOD = 3;
constexpr int BURST_ANIM_PERIOD = 3;
}  // namespace

BulletRecord* live_bullet(int slot) {
    if (!bullet_slot_valid(slot)) return nullptr;
    BulletRecord& b = enemy_bullets[slot];
    return b.state == BULLET_FREE ? nullptr : &b;
}

void set_velocity(BulletRecord& b, short angle, double speed) {
    // The angle is reduced before it indexes the tables, so a negative or wrapped angle still
    // reads a valid entry.
    const int a = reduce_angle(angle);
    b.vx = cos_table[a] * speed;
    b.vy = sin_table[a] * speed;
}

bool setup_free_bullet(BulletRecord& b, short radius, short damage, int sound, bool at_rest) {
    b.state = BULLET_FLYING;
    b.radius = radius;
    b.damage = damage;
    b.additive = 0;
    b.rotated = 1;
    if (at_rest) {
        b.vx = 0;
        b.vy = 0;
    } else {
        // The velocity comes from the record's own angle and speed fields.
        set_velocity(b, b.angle, b.speed);
    }
    // The tight area is tested here even for kinds culled by the wide one, and before the sound,
    // so an off-screen spawn stays silent.
    if (!bullet_point_on_screen(b.x, b.y)) {
        b.state = BULLET_FREE;
        return false;
    }
    if (sound != NO_SOUND) request_se(sound, SE_COOLDOWN);
    return true;
}

// Any result >= 0 counts, including 9999 for a block middle; the position itself is not changed.
bool step_ahead_hits(const BulletRecord& b) { return segment_map_hit(b.x + b.vx, b.y + b.vy, b.x, b.y) >= 0; }

void move_bullet(BulletRecord& b) {
    b.x += b.vx;
    b.y += b.vy;
}

void fall(BulletRecord& b, double gravity) {
    b.vy += gravity;
    b.angle = vector_angle(b.vx, b.vy);
}

void animate_flight(BulletRecord& b) {
    if (b.frame % FLIGHT_ANIM_PERIOD != 0) return;
    ++b.anim;
    // Example: anim 7 on frame 9 becomes 8, then wraps to 4.
    if (b.anim >= BULLET_ANIM_BURST) b.anim = BULLET_ANIM_FLIGHT;
}

void burst_bullet(BulletRecord& b) {
    // The first call can also step on the same frame: anim 5 on frame 12 becomes 8, then 9.
    if (b.anim < BULLET_ANIM_BURST) b.anim = BULLET_ANIM_BURST;
    if (b.frame % BURST_ANIM_PERIOD == 0) ++b.anim;
    if (b.anim > BULLET_ANIM_LAST) b.state = BULLET_FREE;
}

void trail_effect(const BulletRecord& b, short effect_kind) {
    // The draw is taken even when spawn_effect finds no free slot.
    const short rotation = static_cast<short>(game_rand() % 1024);
    spawn_effect(effect_kind, rotation, b.x, b.y, 0, 0.0);
}

}  // namespace bullets
