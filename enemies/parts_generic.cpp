// The generic part kinds: wheels, guns, plates, turrets, barrels, the fan gun
// and the passive piece. The owner raises a part's fire_requests; the part
// decides aim, arc, muzzle, speed and rhythm. Every bullet here is bullet
// kind 0 with a speed scaled by the difficulty.
#include "enemies/generic_kinds.h"

#include <cstdlib>

#include "common/angles.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "play/effects.h"
#include "play/scaling.h"

namespace {

constexpr int PART_BULLET = 0;
constexpr int TURN_STEP = 4;  // units per frame: about 1.4 degrees

// What a part call runs after the shared start: nullptr for the end of an
// owner that is no longer active, else the part itself, attached.
EnemyPart* begin_and_attach(EnemyPool owner_pool, short owner_slot, PartList list, short index,
                            PartEntry& entry, void (*set_up)(EnemyPart&)) {
    // The shared start decides the entry: Gone and Ended both yield nullptr, so callers of this
    // helper do nothing more for an ended owner. SetUp runs the set-up hook once, before
    // attaching, and the entry is also handed back to the caller.
    entry = part_begin(list, index);
    if (entry == PartEntry::Gone || entry == PartEntry::Ended) return nullptr;
    EnemyPart& p = list[index];
    if (entry == PartEntry::SetUp && set_up != nullptr) set_up(p);
    // A failed attach returns nullptr even after a set-up hook has already run on this call.
    if (!part_attach(owner_pool, owner_slot, list, index)) return nullptr;
    return &p;
}

// Plates, guns and animated pieces point along the owner's facing.
short facing_angle(const EnemyPart& p, const EnemyRecord& owner) {
    // Facing 0 adds 512, a half turn in the 1024-unit circle implied by TURN_STEP, so the part
    // points opposite the owner: with an owner angle of 100 it gets 100 for facing 1 and 612 for
    // facing 0.
    return static_cast<short>(p.facing != 0 ? reduce_angle(owner.angle) : reduce_angle(owner.angle + 512));
}

// One bullet in the direction given, from the muzzle at (forward, side)
// along the part's own angle.
void fire(short angle, double speed, const EnemyPart& p, double forward, double side) {
    // The muzzle follows the part's own angle while the bullet may fly at another angle, as the
    // fan gun's spread does.
    double mx, my;
    muzzle_point(p.angle, p.x, p.y, forward, side, mx, my);
    spawn_bullet(PART_BULLET, angle, scale_bullet_speed(speed), mx, my);
}

// Only the height is adjustable, so a caller can aim below the player; the horizontal target is
// always player_x.
short aim_from(const EnemyPart& p, double target_y) {
    return static_cast<short>(reduce_angle(vector_angle(player_x - p.x, target_y - p.y)));
}

// The lower-arc turrets (kinds 4 and 8): a quarter turn centred straight down
// from the owner, one bullet per request batch.
void lower_arc_turret(EnemyPool owner_pool, short owner_slot, PartList list, short index, bool easy_aims_low,
                      bool sprite_by_facing, double speed) {
    PartEntry entry;
    EnemyPart* p = begin_and_attach(owner_pool, owner_slot, list, index, entry, nullptr);
    if (p == nullptr) return;
    const EnemyRecord& o = owner_pool[owner_slot];
    // Only kind 4 passes easy_aims_low, and then only at difficulty 0 does it aim 80 px below the
    // player.
    const double target_y = easy_aims_low && difficulty == 0 ? player_y + 80 : player_y;
    const short target = clamp_angle_to_arc(aim_from(*p, target_y), 128, 384, o.angle);
    // The turret turns at most TURN_STEP units per call toward the clamped target, so a sudden
    // change of aim takes several frames.
    p->angle = turn_toward(p->angle, target, TURN_STEP);
    if (sprite_by_facing) p->sprite_frame = p->facing != 0 ? 1 : 0;
    // However many requests are pending, a call fires one bullet and clears them all.
    if (p->fire_requests > 0) {
        fire(p->angle, speed, *p, 16, 0);
        p->fire_requests = 0;
    }
}

void set_up_plate(EnemyPart& p) {
    p.contact = 1;
    set_part_hit_circle(p, 0, 10, 6, -3);
    set_part_hit_circle(p, 1, 10, 6, 5);
}

void set_up_animated(EnemyPart& p) {
    p.contact = 1;
    set_part_hit_circle(p, 0, 5, 5, 0);
    set_part_hit_circle(p, 1, 8, -5, 0);
    set_part_hit_circle(p, 2, 11, -20, 0);
}

}  // namespace

short wheel_radius(int sprite_frame) {
    if (sprite_frame >= 0 && sprite_frame <= 4) return 15;
    if (sprite_frame == 5) return 18;
    return 0;
}

short barrel_base_angle(int sprite_frame) {
    switch (sprite_frame) {
        case 1: case 3: case 5: case 12: return 896;
        case 8: return 576;
        case 10: return 704;
        case 11: return 960;
        case 13: return 832;
        case 0: case 2: case 4: case 6: case 7: case 9: return 640;
        default: return -1;
    }
}

void part_wheel(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    // sprite_frame is read here before any shared start runs, so the index is checked first.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    const short radius = wheel_radius(list[index].sprite_frame);
    // Only radius 0 means an unknown variant; such a wheel gets no update at all.
    if (radius == 0) return;
    update_wheel_part(radius, owner_pool, owner_slot, list, index, 0);
}

void part_forward_gun(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    PartEntry entry;
    EnemyPart* p = begin_and_attach(owner_pool, owner_slot, list, index, entry, nullptr);
    if (p == nullptr) return;
    const EnemyRecord& o = owner_pool[owner_slot];
    p->sprite_frame = p->facing != 0 ? 1 : 0;
    p->angle = facing_angle(*p, o);
    if (p->fire_requests > 0) {
        fire(p->angle, 4.0, *p, 16, 0);
        p->fire_requests = 0;
    }
    p->bob_offset = o.bob_offset;
}

void part_plate(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    PartEntry entry;
    EnemyPart* p = begin_and_attach(owner_pool, owner_slot, list, index, entry, set_up_plate);
    if (p == nullptr) return;
    const EnemyRecord& o = owner_pool[owner_slot];
    p->sprite_frame = p->facing != 0 ? 1 : 0;
    p->angle = facing_angle(*p, o);
    p->bob_offset = o.bob_offset;
}

void part_animated(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    PartEntry entry;
    EnemyPart* p = begin_and_attach(owner_pool, owner_slot, list, index, entry, set_up_animated);
    if (p == nullptr) return;
    const EnemyRecord& o = owner_pool[owner_slot];
    // The sprite steps every third frame: facing 1 at frame 7 goes to 8 and wraps to 4, and facing
    // 0 at frame 3 goes to 4 and wraps to 0.
    if (p->frame % 3 == 0) {
        ++p->sprite_frame;
        // Frames 0-3 facing left, 4-7 facing right; the first cycle starts
        // from frame 0 whatever the facing.
        if (p->facing == 0 && p->sprite_frame >= 4) p->sprite_frame = 0;
        if (p->facing != 0 && p->sprite_frame >= 8) p->sprite_frame = 4;
    }
    p->angle = facing_angle(*p, o);
    p->bob_offset = o.bob_offset;
}

void part_aimed_turret(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    lower_arc_turret(owner_pool, owner_slot, list, index, true, false, 3.0);
}

void part_burst_turret(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    // Unlike the helper-based kinds, Ended frees this turret rather than leaving it untouched.
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        p.state = ENEMY_FREE;  // vanishes with its owner
        return;
    }
    if (!part_attach(owner_pool, owner_slot, list, index)) return;
    const EnemyRecord& o = owner_pool[owner_slot];
    p.sprite_frame = p.facing != 0 ? 1 : 0;
    // fire_requests counts shots, one every 4 frames, so the small turret's 4 requests make four
    // shots over about 16 frames with aiming paused.
    if (p.fire_requests > 0) {
        // The angle is held through the burst.
        if (p.frame % 4 == 0) {
            fire(p.angle, 4.0, p, 39, 0);
            --p.fire_requests;
        }
        return;
    }
    // The two arcs are mirror images, each 192 units (67.5 degrees) wide, and the facing picks
    // between them.
    const short target = p.facing != 0 ? clamp_angle_to_arc(aim_from(p, player_y), 832, 0, o.angle)
                                        : clamp_angle_to_arc(aim_from(p, player_y), 512, 704, o.angle);
    p.angle = turn_toward(p.angle, target, TURN_STEP);
}

void part_twin_gun(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    // The gun attaches before the owner's state is checked, so on the frame an owner starts dying
    // it still follows once and is then freed.
    if (!part_attach(owner_pool, owner_slot, list, index)) return;
    const EnemyRecord& o = owner_pool[owner_slot];
    // This check comes before the Ended test, so a dying owner frees the gun, while a merely ended
    // one keeps it following without firing.
    if (o.state >= ENEMY_DYING) {
        p.state = ENEMY_FREE;
        return;
    }
    if (entry == PartEntry::Ended) return;  // a destroyed owner: it only follows
    p.sprite_frame = 0;
    if (p.fire_requests > 0) {
        if (p.frame % 4 == 0) {
            // Each request fires a pair from muzzles 9 px to either side of the barrel line, 42 px
            // forward, both flying at the same angle.
            fire(p.angle, 4.0, p, 42, -9);
            fire(p.angle, 4.0, p, 42, 9);
            --p.fire_requests;
        }
    } else {
        // Aiming has no arc clamp here, unlike the other turrets.
        p.angle = turn_toward(p.angle, aim_from(p, player_y), TURN_STEP);
    }
    p.bob_offset = o.bob_offset;
}

void part_barrel(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    const short base = barrel_base_angle(list[index].sprite_frame);
    // A negative base marks an unknown sprite variant, which is skipped before any shared start
    // runs.
    if (base < 0) return;
    update_follower_part(base, owner_pool, owner_slot, list, index, 12.0);
}

void part_arc_turret(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    lower_arc_turret(owner_pool, owner_slot, list, index, false, true, 4.0);
}

void part_fan_gun(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        explode_small(1, p.x, p.y);
        p.state = ENEMY_FREE;
        return;
    }
    if (!part_attach(owner_pool, owner_slot, list, index)) return;
    // Each request gives a fan of three bullets, 64 units (22.5 degrees) apart across
    // angle+256..angle+384, each from its own muzzle point; the aircraft's 3 requests make three
    // fans 4 frames apart.
    if (p.fire_requests > 0 && p.frame % 4 == 0) {
        fire(static_cast<short>(reduce_angle(p.angle + 384)), 4.0, p, -22, 5);
        fire(static_cast<short>(reduce_angle(p.angle + 320)), 4.0, p, -10, 9);
        fire(static_cast<short>(reduce_angle(p.angle + 256)), 4.0, p, 3, 11);
        --p.fire_requests;
    }
}

void part_passive(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        spawn_effect(2, 0, p.x, p.y, 0, 0.0);
        p.state = ENEMY_FREE;
        return;
    }
    // Only the set-up entry resets the sprite; the attach result is ignored because the piece does
    // nothing after attaching.
    if (entry == PartEntry::SetUp) p.sprite_frame = 0;
    part_attach(owner_pool, owner_slot, list, index);
}
