// The part kinds 20 to 37 as stage 5 reads them: the boss's turret, wheels,
// long laser, guards and barrel, the fortress's wind-up guns, chimney
// barrels and hatch, the drills of the traps, and the passive parts and
// small wheels of the far flyers and the carrier.
#include <algorithm>

#include "common/angles.h"
#include "common/bullet_record.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "enemies/shared_stage_kinds.h"
#include "enemies/stage45_handlers.h"
#include "enemies/stage45_shared.h"
#include "play/scaling.h"

namespace {

constexpr int BULLET_PLAIN = 0;
constexpr int BULLET_LONG_BEAM = 15;
constexpr int BULLET_GROWING_LASER = 16;
constexpr int BULLET_CHARGE_SPARKS = 17;
constexpr int BULLET_CHARGE_GLOW = 18;
constexpr int SE_CHARGE = 35;
constexpr int SE_LASER = 36;
constexpr int TURN = 4;

bool index_ok(PartList list, short index) { return index >= 0 && static_cast<size_t>(index) < list.size(); }

// The guards and plain pieces that ride on the boss's legs and laser mount:
// contact circles that push the machine and stop shots.
enum class GuardBob { Full, TwoThirds, Half };

void guard(EnemyPool pool, short slot, PartList list, short index, short radius, const short* forward, int circles,
           GuardBob bob, bool end_on_dying) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        if (end_on_dying && p.state >= ENEMY_DYING) p.state = ENEMY_FREE;
        return;
    }
    if (entry == PartEntry::SetUp) {
        p.contact = radius > 0 ? 2 : 0;
        for (int i = 0; i < circles; ++i) set_part_hit_circle(p, i, radius, forward[i], 0);
        p.param = 640;
    }
    if (!part_attach(pool, slot, list, index)) return;
    const EnemyRecord& o = pool[slot];
    if (end_on_dying && o.state > ENEMY_DESTROYED) {
        p.state = ENEMY_FREE;
        return;
    }
    switch (bob) {
        case GuardBob::Full: p.bob_offset = o.bob_offset; break;
        case GuardBob::TwoThirds: p.bob_offset = static_cast<short>(o.bob_offset * 2 / 3); break;
        case GuardBob::Half: p.bob_offset = static_cast<short>(o.bob_offset / 2); break;
    }
}

}  // namespace

// Kind 20: the boss's turret, inside the arc 512..640 of its owner whatever
// its sprite; it keeps the sprite frame its owner mounted it with.
void part_stage5_turret(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index, true);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        if (p.state >= ENEMY_DYING) p.state = ENEMY_FREE;
        return;
    }
    if (!part_attach(pool, slot, list, index)) return;
    if (index == 1) p.facing = 1;
    const EnemyRecord& o = pool[slot];
    if (o.state >= ENEMY_DYING) {
        p.state = ENEMY_FREE;
        return;
    }
    if (p.fire_requests > 0) {
        if (p.frame % 4 == 0) {
            double mx, my;
            muzzle_point(p.angle, p.x, p.y, 44, 0, mx, my);
            spawn_bullet(BULLET_PLAIN, p.angle, scale_bullet_speed(4.0), mx, my);
            p.recoil = 4;
            --p.fire_requests;
        }
    } else {
        const short target = clamp_angle_to_arc(aim_at_player(p.x, p.y), 512, 640, o.angle);
        p.angle = turn_toward(p.angle, target, TURN);
    }
    p.bob_offset = o.bob_offset;
}

// Kind 21: the boss's wheels, radius 22.
void part_stage5_wheel(EnemyPool pool, short slot, PartList list, short index) {
    update_wheel_part(22, pool, slot, list, index, 0);
}

// Kind 22: the fortress's wind-up guns: they open in three steps of 4
// frames and then fire at the machine every fourth frame while requests
// last; without requests they fold.
void part_windup_gun_b(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        p.state = ENEMY_FREE;
        return;
    }
    if (!part_attach(pool, slot, list, index)) return;
    if (pool[slot].state > ENEMY_ACTIVE) {
        p.state = ENEMY_FREE;
        return;
    }
    if (p.fire_requests <= 0) {
        p.param = 0;
        if (p.frame % 4 == 0 && p.sprite_frame > 0) --p.sprite_frame;
        return;
    }
    if (p.sprite_frame < 3) {
        if (p.frame % 4 == 0) ++p.sprite_frame;
        return;
    }
    ++p.param;
    if (p.param % 4 == 0) {
        const double mx = p.x, my = p.y + 8;
        const short a = static_cast<short>(reduce_angle(vector_angle(player_x - mx, player_y - my)));
        spawn_bullet(BULLET_PLAIN, a, scale_bullet_speed(4.0), mx, my);
        --p.fire_requests;
    }
}

namespace {

// The drill of a trap: it turns, thrusts out while requests last (one a
// frame) and withdraws without. `dir` is -1 for the ceiling's drill, which
// thrusts toward negative side, and +1 for the floor's.
void drill(EnemyPool pool, short slot, PartList list, short index, int dir) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) return;
    if (entry == PartEntry::SetUp) {
        p.contact = 1;
        static const short radius[4] = {8, 10, 15, 20};
        static const short side[4] = {-36, -18, 7, 40};
        for (int i = 0; i < 4; ++i) set_part_hit_circle(p, i, radius[i], 0, static_cast<short>(-dir * side[i]));
    }
    if (!part_attach(pool, slot, list, index)) return;
    if (p.frame % 3 == 0) p.sprite_frame = p.sprite_frame >= 3 ? 0 : p.sprite_frame + 1;
    if (p.fire_requests > 0) {
        p.mount_side = dir < 0 ? std::max(-75.0, p.mount_side - 8) : std::min(75.0, p.mount_side + 8);
        --p.fire_requests;
    } else {
        p.mount_side = dir < 0 ? std::min(45.0, p.mount_side + 2) : std::max(-40.0, p.mount_side - 2);
    }
}

}  // namespace

// Kinds 23 and 24: the drills of the ceiling and floor traps.
void part_drill_upper(EnemyPool pool, short slot, PartList list, short index) { drill(pool, slot, list, index, -1); }
void part_drill_lower(EnemyPool pool, short slot, PartList list, short index) { drill(pool, slot, list, index, 1); }

// Kind 25: the fortress's chimney barrels (base angle 768, kick 16).
void part_barrel_768(EnemyPool pool, short slot, PartList list, short index) {
    if (!index_ok(list, index)) return;
    update_follower_part(768, pool, slot, list, index, 16);
    list[index].angle = 0;
    list[index].sprite_frame = 0;
}

// Kind 26: the fortress's hatch: open while requests stand, counting the
// frames it has been fully open; it never takes a request itself.
void part_hatch(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        p.state = ENEMY_FREE;
        return;
    }
    if (!part_attach(pool, slot, list, index)) return;
    if (pool[slot].state > ENEMY_ACTIVE) {
        p.state = ENEMY_FREE;
        return;
    }
    if (p.fire_requests > 0) {
        if (p.sprite_frame >= 7) {
            p.sprite_frame = 7;
            ++p.base_angle;
        } else if (p.frame % 4 == 0) {
            ++p.sprite_frame;
        }
    } else {
        p.base_angle = 0;
        if (p.frame % 4 == 0 && p.sprite_frame > 0) --p.sprite_frame;
    }
}

// Kind 27: the boss's shell barrel (base angle 640, kick 24).
void part_barrel_640(EnemyPool pool, short slot, PartList list, short index) {
    update_follower_part(640, pool, slot, list, index, 24);
}

// Kind 29: the long laser. A request of 160 gives 80 frames of charge and
// then 80 frames of beam to the left, with a shake as the beam starts.
void part_long_laser(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        if (p.state >= ENEMY_DYING) p.state = ENEMY_FREE;
        return;
    }
    if (entry == PartEntry::SetUp) {
        p.contact = 2;
        set_part_hit_circle(p, 0, 12, -13, 0);
        set_part_hit_circle(p, 1, 12, 13, 0);
        p.param = 640;
    }
    if (!part_attach(pool, slot, list, index)) return;
    const EnemyRecord& o = pool[slot];
    if (o.state > ENEMY_DESTROYED) {
        p.state = ENEMY_FREE;
        return;
    }
    if (p.fire_requests == 0) {
        p.firing = 0;
    } else {
        p.firing = 1;
        const int v = p.fire_requests;
        if (v == 160) {
            request_sound(SE_CHARGE);
            attached_bullet(BULLET_GROWING_LASER, p.angle, 0.0, pool, slot, list, index, 30, 100);
        }
        if (v > 80 && p.frame % 2 == 0) {
            attached_bullet(BULLET_CHARGE_SPARKS, p.angle, 0.0, pool, slot, list, index, 30, 100);
        }
        if (v == 80) {
            request_sound(SE_LASER);
            request_shake(40);
            attached_bullet(BULLET_CHARGE_GLOW, p.angle, 0.0, pool, slot, list, index, 30, 100);
        }
        if (v <= 80) attached_bullet(BULLET_LONG_BEAM, 512, 48.0, pool, slot, list, index, 86, 0);
        --p.fire_requests;
    }
    p.bob_offset = o.bob_offset;
}

// Kind 30: a guard of radius 12 on the laser mount.
void part_guard_12(EnemyPool pool, short slot, PartList list, short index) {
    static const short forward[2] = {-13, 13};
    guard(pool, slot, list, index, 12, forward, 2, GuardBob::Full, true);
}

// Kind 31: a plain piece of the laser mount, without circles.
void part_plain(EnemyPool pool, short slot, PartList list, short index) {
    guard(pool, slot, list, index, 0, nullptr, 0, GuardBob::Full, true);
}

// Kind 32: an upper leg guard of radius 15.
void part_guard_15(EnemyPool pool, short slot, PartList list, short index) {
    static const short forward[2] = {-11, 11};
    guard(pool, slot, list, index, 15, forward, 2, GuardBob::Full, true);
}

// Kind 33: a knee guard of radius 15 that bobs two thirds as much.
void part_guard_15_low(EnemyPool pool, short slot, PartList list, short index) {
    static const short forward[2] = {-11, 11};
    guard(pool, slot, list, index, 15, forward, 2, GuardBob::TwoThirds, true);
}

// Kind 34: a foot guard of radius 34 that bobs half as much; it stays with
// the wreck.
void part_guard_34(EnemyPool pool, short slot, PartList list, short index) {
    static const short forward[3] = {-33, 0, 33};
    guard(pool, slot, list, index, 34, forward, 3, GuardBob::Half, false);
}

// Kind 36 (stages 5 and 6): a passive part of the far flyers: it follows
// while its owner is active and goes with it. It keeps the picture its owner
// mounted it with, so the three flyer pairs look different.
void part_passive_follower(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index, true);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        p.state = ENEMY_FREE;
        return;
    }
    if (!part_attach(pool, slot, list, index)) return;
    if (p.state != ENEMY_ACTIVE) p.state = ENEMY_FREE;
}

// Kind 37: a small wheel, radius 15.
void part_small_wheel(EnemyPool pool, short slot, PartList list, short index) {
    update_wheel_part(15, pool, slot, list, index, 0);
}
