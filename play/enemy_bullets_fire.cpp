// The bouncing and rolling kinds: the bomb that bounces until it is blocked
// twice in a row, and the fireballs that fall, land and split into two that
// roll apart.
#include "common/angles.h"
#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "play/enemy_bullets.h"
#include "play/enemy_bullets_internal.h"

using namespace bullets;

namespace {

constexpr int TRAIL_PERIOD = 3;
constexpr short BOMB_TRAIL = 16;  // effect kinds
constexpr short ROLLING_TRAIL = 17;
constexpr short BOUNCING_TRAIL = 22;
constexpr short SPIN_STEP = 12;
constexpr short MIRROR = 512;

struct FireKind {
    int kind;
    short radius, damage;
    short trail;
    bool difficulty_factor;  // rolling faster by difficulty (kind 4)
    bool bursts_on_trigger;  // bursts once stage_trigger is 1 (kind 14)
};

constexpr FireKind ROLLING_FIRE = {KIND_ROLLING_FIRE, 9, 25, ROLLING_TRAIL, true, false};
constexpr FireKind BOUNCING_FIRE = {KIND_BOUNCING_FIRE, 4, 17, BOUNCING_TRAIL, false, true};

double roll_factor() { return 1 + difficulty / 3.0; }

// Lands a falling fireball: it rolls from here on, and a second one starts
// rolling the mirrored way from the same point.
void land(BulletRecord& b, const FireKind& fire) {
    b.step = 1;
    b.vy = 0;
    b.y -= 1;
    // Within one turn with its sign kept, like the machine's mirrored aim.
    const short mirrored = static_cast<short>((MIRROR - b.base_angle) % 1024);
    const double speed = fire.difficulty_factor ? b.speed : b.speed / 2;
    const short other = spawn_bullet(fire.kind, mirrored, speed, b.x, b.y);
    if (other < 0) return;
    enemy_bullets[other].vy = 0;
    enemy_bullets[other].step = 1;
    if (fire.difficulty_factor)
        b.vx *= roll_factor();
    else
        b.vx /= 2;
}

void fire_kind(int slot, const FireKind& fire) {
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    if (b->state == BULLET_NEW) {
        // A fireball put down rolling keeps the vertical speed it was given.
        const bool rolling = b->step == 1;
        const double vy = b->vy;
        b->base_angle = b->angle;
        if (!setup_free_bullet(*b, fire.radius, fire.damage, SE_SHOT2)) return;
        if (rolling) {
            b->vy = vy;
            if (fire.difficulty_factor) b->vx *= roll_factor();
        }
    }
    if (fire.bursts_on_trigger && stage_trigger == 1 && b->state == BULLET_FLYING) b->state = BULLET_HIT;
    if (b->state == BULLET_FLYING) {
        move_bullet(*b);
        if (b->step == 0) b->vy += GRAVITY_HEAVY;
        if (step_ahead_hits(*b)) {
            if (b->step == 0)
                land(*b, fire);
            else if (b->work == 0)
                b->state = BULLET_HIT;
        }
        if (b->frame % TRAIL_PERIOD == 0) {
            animate_flight(*b);
            trail_effect(*b, fire.trail);
            // The spin never ends: kept within one turn, its sign kept.
            b->angle = static_cast<short>((b->angle - SPIN_STEP) % 1024);
        }
    }
    if (b->state >= BULLET_HIT) burst_bullet(*b);
}

}  // namespace

void bullet_rolling_fire_update(int slot) { fire_kind(slot, ROLLING_FIRE); }
void bullet_bouncing_fire_update(int slot) { fire_kind(slot, BOUNCING_FIRE); }

// Bouncing bomb: falls, bounces off what it meets, and bursts once it is
// blocked on two frames in a row; a trail of smoke behind it.
void bullet_bouncing_bomb_update(int slot) {
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    if (b->state == BULLET_NEW && !setup_free_bullet(*b, 16, 25, SE_SHOT2)) return;
    if (b->state == BULLET_FLYING) {
        move_bullet(*b);
        fall(*b, GRAVITY_HEAVY);
        if (step_ahead_hits(*b)) {
            b->vy = -b->vy;
            ++b->step;
            if (b->step > 1) b->state = BULLET_HIT;
        } else {
            b->step = 0;
        }
        if (b->frame % TRAIL_PERIOD == 0) trail_effect(*b, BOMB_TRAIL);
        animate_flight(*b);
    }
    if (b->state == BULLET_HIT) b->state = BULLET_BURSTING;
    if (b->state >= BULLET_HIT) burst_bullet(*b);
}
