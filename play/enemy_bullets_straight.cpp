// The free-flying kinds that go straight or fall: plain bullets, falling
// bullets and shells with an impact flash, and the two shells that split
// into smaller bullets.
#include "common/effect_record.h"
#include "play/enemy_bullets.h"
#include "play/enemy_bullets_internal.h"
#include "play/scaling.h"

using namespace bullets;

namespace {

constexpr short IMPACT_FLASH_SMALL = 4;  // effect kinds
constexpr short IMPACT_FLASH_LARGE = 2;

// The flight of a straight or falling kind (gravity 0 for straight ones).
void fly(BulletRecord& b, double gravity) {
    move_bullet(b);
    if (gravity != 0) fall(b, gravity);
    if (step_ahead_hits(b)) b.state = BULLET_HIT;
    animate_flight(b);
}

// The impact of a hit bullet: the flash effect once, then the burst.
void impact_and_burst(BulletRecord& b, short effect_kind) {
    if (b.state == BULLET_HIT) {
        spawn_effect(effect_kind, 0, b.x, b.y, 0, 0.0);
        b.state = BULLET_BURSTING;
    }
    burst_bullet(b);
}

void straight_kind(int slot, short radius, short damage, int sound) {
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    if (b->state == BULLET_NEW && !setup_free_bullet(*b, radius, damage, sound)) return;
    if (b->state == BULLET_FLYING) fly(*b, 0);
    if (b->state >= BULLET_HIT) burst_bullet(*b);
}

void falling_kind(int slot, short radius, short damage, double gravity, short impact_effect) {
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    if (b->state == BULLET_NEW && !setup_free_bullet(*b, radius, damage, SE_SHOT3)) return;
    if (b->state == BULLET_FLYING) fly(*b, gravity);
    if (b->state >= BULLET_HIT) impact_and_burst(*b, impact_effect);
}

}  // namespace

void bullet_straight_update(int slot) { straight_kind(slot, 4, 17, SE_SHOT1); }
void bullet_round_update(int slot) { straight_kind(slot, 9, 25, SE_SHOT2); }
void bullet_heavy_update(int slot) { straight_kind(slot, 8, 17, SE_SHOT1); }

void bullet_gravity_update(int slot) { falling_kind(slot, 4, 17, GRAVITY_HEAVY, IMPACT_FLASH_SMALL); }
void bullet_slow_shell_update(int slot) { falling_kind(slot, 8, 25, GRAVITY_LIGHT, IMPACT_FLASH_LARGE); }
void bullet_light_gravity_update(int slot) { falling_kind(slot, 4, 17, GRAVITY_MEDIUM, IMPACT_FLASH_SMALL); }

// Rising shell: climbs under light gravity and splits at the top of its arc
// (or on terrain, or on the player) into five falling bullets fanned upward.
void bullet_rising_shell_update(int slot) {
    constexpr short FAN[] = {640, 704, 768, 832, 896};
    constexpr double FAN_SPEED = 2.5;
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    if (b->state == BULLET_NEW && !setup_free_bullet(*b, 8, 25, SE_SHOT3)) return;
    if (b->state == BULLET_FLYING) {
        move_bullet(*b);
        fall(*b, GRAVITY_LIGHT);
        if (b->vy >= 0 || step_ahead_hits(*b)) b->state = BULLET_HIT;
        animate_flight(*b);
    }
    if (b->state == BULLET_HIT) {
        spawn_effect(IMPACT_FLASH_LARGE, 0, b->x, b->y, 0, 0.0);
        for (short angle : FAN) spawn_bullet(KIND_LIGHT_GRAVITY, angle, FAN_SPEED, b->x, b->y);
        b->state = BULLET_BURSTING;
    }
    if (b->state >= BULLET_HIT) burst_bullet(*b);
}

// Burst shell: straight; on terrain it steps back out of the wall, and on
// any hit it throws eight plain bullets evenly round, the first along +x.
void bullet_burst_shell_update(int slot) {
    constexpr int RING = 8;
    constexpr short RING_STEP = 128;
    constexpr double RING_SPEED = 2.5;
    constexpr double STEP_BACK = 1.5;
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    if (b->state == BULLET_NEW && !setup_free_bullet(*b, 8, 25, SE_SHOT2)) return;
    if (b->state == BULLET_FLYING) {
        move_bullet(*b);
        if (step_ahead_hits(*b)) {
            b->state = BULLET_HIT;
            b->x -= STEP_BACK * b->vx;
            b->y -= STEP_BACK * b->vy;
        }
        animate_flight(*b);
    }
    if (b->state == BULLET_HIT) {
        spawn_effect(IMPACT_FLASH_LARGE, 0, b->x, b->y, 0, 0.0);
        const double speed = scale_bullet_speed(RING_SPEED);
        for (int i = 0; i < RING; ++i)
            spawn_bullet(KIND_STRAIGHT, static_cast<short>(i * RING_STEP), speed, b->x, b->y);
        b->state = BULLET_BURSTING;
    }
    if (b->state >= BULLET_HIT) burst_bullet(*b);
}
