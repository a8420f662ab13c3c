// The laser and charge kinds on a part: the growing laser, the sparks that
// fall into the muzzle, the glow that swells there and the charge laser.
// None of them hurts the player; all vanish without a burst.
#include <algorithm>
#include <cmath>

#include "common/angles.h"
#include "common/game_state.h"
#include "common/random.h"
#include "play/attached_bullets.h"
#include "play/attached_bullets_internal.h"
#include "play/enemy_bullets.h"
#include "play/enemy_bullets_internal.h"

using namespace bullets;

namespace {

constexpr short FULL_RATE = 100;
constexpr int TURNED_STAGE = 5;  // the lasers and charges there point backward
constexpr int CHARGE_LASER_STAGE = 3;

// The growth rate of kinds 16-18 lies in 1..100; 0 (and anything a
// spawner might put outside the range, which would make the growth period
// 100 / rate zero) is taken as the full rate.
short charge_rate(short step) { return (step < 1 || step > FULL_RATE) ? FULL_RATE : step; }
int rate_period(short rate) { return FULL_RATE / rate; }

short charge_angle(const OwnerView& o) {
    return current_stage == TURNED_STAGE ? turned(o.angle, 512) : o.angle;
}

void end_bullet(BulletRecord& b) { b.state = BULLET_FREE; }

// The common start of kinds 16-18: the rate taken, counters cleared.
void setup_charge(BulletRecord& b, uint8_t tight_cull, short scale) {
    setup_attached(b, 4, 17, 0, tight_cull);
    b.step = charge_rate(b.step);
    b.work = 0;
    b.scale = scale;
    b.anim = 0;
}

}  // namespace

// Growing laser: held at the muzzle and widening by 2 every 100 / rate
// frames while the part fires, up to 1.6 times the rate; narrowing by 4 at
// the same pace once it stops, ending at 0.
void bullet_growing_laser_update(int slot) {
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    const OwnerView o = view_owner(*b);
    if (b->state >= BULLET_HIT || owner_ended(o)) return end_bullet(*b);
    if (b->state == BULLET_NEW) setup_charge(*b, 0, 0);
    const int period = rate_period(b->step);
    if (o.firing) b->angle = charge_angle(o);
    update_muzzle(*b, o, true);
    if (o.firing) {
        b->x = b->muzzle_x;
        b->y = b->muzzle_y;
        const short widest = static_cast<short>(std::trunc(1.6 * b->step));
        if (b->frame % period == 0) b->scale = static_cast<short>(std::min<int>(b->scale + 2, widest));
    } else {
        if (b->frame % period == 0) b->scale = static_cast<short>(b->scale - 4);
        if (b->scale <= 0) {
            b->scale = 0;
            return end_bullet(*b);
        }
    }
    tighten_cull_on_screen(*b);
}

// Charge sparks: a spark vx pixels from the muzzle in the random direction
// work, falling inward ever faster until it reaches the muzzle.
void bullet_charge_sparks_update(int slot) {
    constexpr short ANIM_LAST = 7;
    constexpr double START_FRACTION = 0.9;
    constexpr double START_FALL = 0.1;
    constexpr double FALL_GAIN = 0.3;
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    const OwnerView o = view_owner(*b);
    if (b->state >= BULLET_HIT || owner_ended(o)) return end_bullet(*b);
    if (b->state == BULLET_NEW) {
        setup_charge(*b, 1, 0);
        b->work = static_cast<short>(game_rand() % 1024);
        b->vx = std::trunc(START_FRACTION * b->step);
        b->vy = START_FALL;
        update_muzzle(*b, o, true);
    }
    if (o.firing) {
        b->angle = charge_angle(o);
        update_muzzle(*b, o, true);
    }
    b->scale = static_cast<short>(std::min<int>(b->scale + b->step / 10, b->step));
    if (b->frame % 3 == 0 && b->anim < ANIM_LAST) ++b->anim;
    const int dir = reduce_angle(b->work);
    b->x = b->muzzle_x + cos_table[dir] * b->vx;
    b->y = b->muzzle_y + sin_table[dir] * b->vx;
    b->vx -= b->vy;
    if (b->frame % rate_period(b->step) == 0) b->vy += FALL_GAIN;
    if (b->vx <= 0) end_bullet(*b);
}

// Charge glow: swells at the muzzle, then plays its four cells and ends.
void bullet_charge_glow_update(int slot) {
    constexpr short ANIM_LAST = 3;
    constexpr int ANIM_PERIOD = 4;
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    const OwnerView o = view_owner(*b);
    if (b->state >= BULLET_HIT || owner_ended(o)) return end_bullet(*b);
    if (b->state == BULLET_NEW) setup_charge(*b, 1, 100);
    if (o.firing) b->angle = charge_angle(o);
    update_muzzle(*b, o, true);
    if (o.firing) {
        b->x = b->muzzle_x;
        b->y = b->muzzle_y;
    }
    b->scale = static_cast<short>(b->scale + b->step / 10);
    if (b->scale >= 4 * b->step && b->frame % ANIM_PERIOD == 0) ++b->anim;
    if (b->anim > ANIM_LAST) end_bullet(*b);
}

// Charge laser: across the part's aim (along it in stage 3), widening by 2
// per frame while the part fires and narrowing by 4 once it stops.
void bullet_charge_laser_update(int slot) {
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    const OwnerView o = view_owner(*b);
    if (b->state >= BULLET_HIT || owner_ended(o)) return end_bullet(*b);
    if (b->state == BULLET_NEW) {
        setup_attached(*b, 4, 17, 0, 1);
        b->step = 0;
        b->work = 0;
        b->scale = 0;
        b->anim = 0;
    }
    const bool along = current_stage == CHARGE_LASER_STAGE;
    if (o.firing) b->angle = along ? o.angle : turned(o.angle, 256);
    update_muzzle(*b, o, true);
    if (o.firing) {
        const short widest = along ? 80 : 160;
        b->scale = static_cast<short>(std::min<int>(b->scale + 2, widest));
        b->x = b->muzzle_x;
        b->y = b->muzzle_y;
    } else {
        b->scale = static_cast<short>(b->scale - 4);
        if (b->scale < 1) {
            b->scale = 0;
            end_bullet(*b);
        }
    }
}
