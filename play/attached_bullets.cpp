// The owner link of the attached bullets and the beam kinds: the segments
// that ride out along a firing part's aim, the long beam and the sweep.
#include "play/attached_bullets.h"

#include <algorithm>

#include "common/angles.h"
#include "common/game_state.h"
#include "play/attached_bullets_internal.h"
#include "play/enemy_bullets.h"
#include "play/enemy_bullets_internal.h"
#include "play/terrain.h"

using namespace bullets;

void link_bullet_to_part(int slot, EnemyPool owner_records, short owner_slot, PartList owner_parts,
                         short owner_part, double attach_distance) {
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    b->owner_records = owner_records;
    b->owner_slot = owner_slot;
    b->owner_parts = owner_parts;
    b->owner_part = owner_part;
    b->attach_distance = attach_distance;
}

const EnemyPart* bullet_owner_part(const BulletRecord& b) {
    if (b.owner_slot < 0 || static_cast<size_t>(b.owner_slot) >= b.owner_records.size()) return nullptr;
    if (b.owner_part < 0 || static_cast<size_t>(b.owner_part) >= b.owner_parts.size()) return nullptr;
    if (b.owner_records[b.owner_slot].state == ENEMY_FREE) return nullptr;
    return &b.owner_parts[b.owner_part];
}

namespace bullets {

OwnerView view_owner(const BulletRecord& b) {
    const EnemyPart* p = bullet_owner_part(b);
    if (!p) return {false, false, PART_GONE, 0, 0, 0, 0};
    return {true, p->firing != 0, p->state, p->angle, p->x, p->y, p->bob_offset};
}

void update_muzzle(BulletRecord& b, const OwnerView& o, bool with_bob) {
    if (!o.present) return;
    b.muzzle_x = polar_offset_x(b.angle, o.x, b.attach_distance, 0);
    b.muzzle_y = polar_offset_y(b.angle, with_bob ? o.y + o.bob_offset : o.y, b.attach_distance, 0);
}

void setup_attached(BulletRecord& b, short radius, short damage, uint8_t collidable, uint8_t tight_cull) {
    constexpr short NO_FLASH_AGE = 99;
    b.state = BULLET_FLYING;
    b.radius = radius;
    b.damage = damage;
    b.collidable = collidable;
    b.additive = 1;
    b.rotated = 1;
    b.age = NO_FLASH_AGE;
    b.tight_cull = tight_cull;
}

void tighten_cull_on_screen(BulletRecord& b) {
    if (b.tight_cull == 0 && bullet_point_on_screen(b.x, b.y)) b.tight_cull = 1;
}

short turned(short angle, int offset) { return static_cast<short>(reduce_angle(angle + offset)); }

}  // namespace bullets

namespace {

constexpr int FLICKER = 3;  // grown segments cycle through three cells

enum class Growth { EveryFrameOnceOut, AfterFullyOut };

struct Beam {
    short radius, damage;
    uint8_t collidable;
    bool with_bob;
    short grow_by;      // work per even frame, up to the same value
    Growth growth;      // when step starts counting
    bool test_from_new; // terrain test from the new position (else from the old)
};

// 8, 10: thin; 9: wide; 11: middle.
constexpr Beam THIN = {4, 17, 0, false, 4, Growth::AfterFullyOut, true};
constexpr Beam WIDE = {20, 33, 1, true, 4, Growth::EveryFrameOnceOut, false};
constexpr Beam MIDDLE = {10, 33, 1, false, 4, Growth::EveryFrameOnceOut, false};

short flicker_anim(short work) { return static_cast<short>(work + (stage_frame / 2) % FLICKER); }

// Growth: work reaches its full value on even frames; step counts the
// frames the segment has been out along the beam line.
void grow(BulletRecord& b, short full, Growth growth) {
    if (growth == Growth::AfterFullyOut && b.work == full) ++b.step;
    if (b.frame % 2 == 0 && b.work < full) b.work = static_cast<short>(std::min<int>(b.work + full, full));
    if (growth == Growth::EveryFrameOnceOut && b.work >= full) ++b.step;
}

// While the part fires the segment rides on the beam line; afterwards it
// flies on at its last velocity.
void ride(BulletRecord& b, const OwnerView& o) {
    if (o.firing) {
        b.x = b.muzzle_x + b.step * b.vx;
        b.y = b.muzzle_y + b.step * b.vy;
    } else {
        move_bullet(b);
    }
}

void beam_segment(int slot, const Beam& beam) {
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    if (b->state == BULLET_NEW) {
        setup_attached(*b, beam.radius, beam.damage, beam.collidable, 0);
        b->step = 0;
        b->work = 0;
    }
    if (b->state == BULLET_FLYING) {
        const OwnerView o = view_owner(*b);
        if (o.firing) b->angle = o.angle;
        set_velocity(*b, b->angle, b->speed);
        update_muzzle(*b, o, beam.with_bob);
        grow(*b, beam.grow_by, beam.growth);
        const double old_x = b->x, old_y = b->y;
        ride(*b, o);
        const bool hit = beam.test_from_new ? step_ahead_hits(*b)
                                            : segment_map_hit(old_x + b->vx, old_y + b->vy, old_x, old_y) >= 0;
        if (hit) b->state = BULLET_HIT;
        b->anim = flicker_anim(b->work);
        if (o.state == PART_DYING) b->state = BULLET_HIT;
        tighten_cull_on_screen(*b);
    }
    if (b->state >= BULLET_HIT) burst_bullet(*b);
}

}  // namespace

void bullet_beam_segment_update(int slot) { beam_segment(slot, THIN); }
void bullet_wide_beam_update(int slot) { beam_segment(slot, WIDE); }
void bullet_mid_beam_update(int slot) { beam_segment(slot, MIDDLE); }

// Long beam: points backward from the part and rides out like a segment,
// through the terrain; it vanishes without a burst when the part is gone
// or dying, or when it hit the player.
void bullet_long_beam_update(int slot) {
    constexpr short FULL = 3;
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    const OwnerView o = view_owner(*b);
    if (b->state >= BULLET_HIT || owner_ended(o)) {
        b->state = BULLET_FREE;
        return;
    }
    if (b->state == BULLET_NEW) {
        setup_attached(*b, 82, 40, 1, 0);
        b->step = 0;
        b->work = 0;
    }
    if (o.firing) b->angle = turned(o.angle, 512);
    set_velocity(*b, b->angle, b->speed);
    update_muzzle(*b, o, true);
    grow(*b, FULL, Growth::EveryFrameOnceOut);
    ride(*b, o);
    b->anim = flicker_anim(b->work);
    tighten_cull_on_screen(*b);
}

// Sweep beam: each bullet takes the part's current aim plus its own offset,
// which swings 256 units to either side by 16 per frame, so a stream of them
// weaves. The swing step is kept in spawn_angle (there is no muzzle flash).
void bullet_sweep_beam_update(int slot) {
    constexpr short SWING = 256;
    constexpr short SWING_STEP = 16;
    BulletRecord* b = live_bullet(slot);
    if (!b) return;
    const OwnerView o = view_owner(*b);
    if (b->state == BULLET_NEW) {
        setup_attached(*b, 20, 33, 1, 0);
        const bool reversed = b->step != 0;
        b->work = reversed ? -SWING : SWING;
        b->spawn_angle = reversed ? SWING_STEP : -SWING_STEP;
        b->step = 0;
        if (o.present) {
            update_muzzle(*b, o, true);
            b->x = b->muzzle_x;
            b->y = b->muzzle_y;
        }
    }
    if (b->state == BULLET_FLYING) {
        tighten_cull_on_screen(*b);
        if (o.firing) b->base_angle = o.angle;
        b->angle = turned(b->base_angle, b->work);
        b->work = static_cast<short>(b->work + b->spawn_angle);
        if (b->work < -(SWING - 1))
            b->spawn_angle = SWING_STEP;
        else if (b->work > SWING - 1)
            b->spawn_angle = -SWING_STEP;
        set_velocity(*b, b->angle, b->speed);
        update_muzzle(*b, o, true);
        if (step_ahead_hits(*b)) b->state = BULLET_HIT;
        ++b->step;
        b->anim = 0;
        move_bullet(*b);
        if (o.state == PART_DYING) b->state = BULLET_HIT;
    }
    if (b->state >= BULLET_HIT) burst_bullet(*b);
}
