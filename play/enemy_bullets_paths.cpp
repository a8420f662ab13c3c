// The free-flying kinds with a path of their own: the accelerating bullets,
// the falling spray of the large bursts, the wall bouncer and the spiral.
#include <algorithm>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/effect_record.h"
#include "play/enemy_bullets.h"
#include "play/enemy_bullets_internal.h"

using namespace bullets;

namespace {

constexpr short IMPACT_FLASH_LARGE = 2;  // effect kinds
constexpr short SPRAY_TRAIL = 2;
constexpr short BOUNCER_TRAIL = 29;
constexpr short ACCEL_ANIM_LAST = 7;

struct AcceleratingKind {
    short radius, damage;
    int sound;
    double accel_divisor;  // reaches full speed after this many frames
    int anim_period;
    bool impact_flash;
};

constexpr AcceleratingKind ACCELERATING = {4, 25, SE_SHOT1, 40, 12, false};
constexpr AcceleratingKind BIG_SLOW = {6, 25, SE_SHOT2, 50, 24, true};

// Starts at rest and speeds up along its angle to its full speed.
void accelerating_kind(int slot, const AcceleratingKind& k) {
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    if (b->state == BULLET_NEW) {
        if (!setup_free_bullet(*b, k.radius, k.damage, k.sound, true)) return;
        b->aux = 0;  // current speed
        b->accel = b->speed / k.accel_divisor;
    }
    if (b->state == BULLET_FLYING) {
        set_velocity(*b, b->angle, b->aux);
        b->aux = std::min(b->aux + b->accel, b->speed);
        move_bullet(*b);
        if (step_ahead_hits(*b)) b->state = BULLET_HIT;
        if (b->frame % k.anim_period == 0 && b->anim < ACCEL_ANIM_LAST) ++b->anim;
    }
    if (b->state == BULLET_HIT && k.impact_flash) {
        spawn_effect(IMPACT_FLASH_LARGE, 0, b->x, b->y, 0, 0.0);
        b->state = BULLET_BURSTING;
    }
    if (b->state >= BULLET_HIT) burst_bullet(*b);
}

}  // namespace

void bullet_accelerating_update(int slot) { accelerating_kind(slot, ACCELERATING); }
void bullet_big_slow_update(int slot) { accelerating_kind(slot, BIG_SLOW); }

// Falling spray: harmless sparks thrown up by the large bursts; gone without
// a burst on terrain or once 20 pixels below where they started.
void bullet_falling_spray_update(int slot) {
    constexpr double FALL_LIMIT = 20;
    constexpr int TRAIL_PERIOD = 4;
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    if (b->state == BULLET_NEW) {
        if (!setup_free_bullet(*b, 4, b->damage, NO_SOUND)) return;
        b->collidable = 0;
        b->aux = b->y;
    }
    if (b->state != BULLET_FLYING) return;
    move_bullet(*b);
    fall(*b, GRAVITY_HEAVY);
    if (step_ahead_hits(*b) || b->y > b->aux + FALL_LIMIT) b->state = BULLET_FREE;
    // The trail also puffs (and draws its rotation) in the frame that ends
    // the spray, like every other trailing kind.
    if (b->frame % TRAIL_PERIOD == 0) trail_effect(*b, SPRAY_TRAIL);
}

// Wall bouncer: zigzags leftward between two world heights until it passes
// the band's left end. It may fly far outside the view meanwhile.
void bullet_wall_bouncer_update(int slot) {
    struct Band {
        double top, bottom, left_end;
        short down_angle, up_angle;
    };
    constexpr Band BANDS[2] = {{560, 720, 1600, 384, 640}, {480, 840, 3800, 352, 672}};
    constexpr int TRAIL_PERIOD = 3;
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    if (b->state == BULLET_NEW && !setup_free_bullet(*b, 4, 17, SE_SHOT2)) return;
    if (b->state == BULLET_FLYING) {
        b->tight_cull = 0;
        move_bullet(*b);
        const Band& band = BANDS[b->step == 1 ? 1 : 0];
        if (b->y <= band.top) {
            b->angle = band.down_angle;
            set_velocity(*b, b->angle, b->speed);
        } else if (b->y >= band.bottom) {
            b->angle = band.up_angle;
            set_velocity(*b, b->angle, b->speed);
        } else if (b->x <= band.left_end) {
            b->state = BULLET_HIT;
        }
        if (b->frame % TRAIL_PERIOD == 0) trail_effect(*b, BOUNCER_TRAIL);
        animate_flight(*b);
    }
    if (b->state >= BULLET_HIT) burst_bullet(*b);
}

// Spiral: turns by 2 every frame; late in a fight, or once the second boss
// gauge is empty, it also speeds up so that the spiral opens.
void bullet_spiral_update(int slot) {
    constexpr short TURN = 2;
    constexpr int OPENING_FRAME = 1800;
    constexpr double OPENING = 0.01;
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    if (b->state == BULLET_NEW && !setup_free_bullet(*b, 8, 25, SE_SHOT2)) return;
    if (b->state == BULLET_FLYING) {
        move_bullet(*b);
        b->angle = static_cast<short>((b->angle - TURN) % 1024);  // sign kept
        set_velocity(*b, b->angle, b->speed);
        if (step_ahead_hits(*b)) b->state = BULLET_HIT;
        if (b->frame > OPENING_FRAME || boss_gauge_hp[1] < 1) b->speed += OPENING;
        animate_flight(*b);
    }
    if (b->state >= BULLET_HIT) burst_bullet(*b);
}
