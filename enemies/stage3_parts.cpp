// Stage-3 part kinds of the vehicles and the raider: the sweep guns, the beam
// turret, the raider's mount, the wheels and links of the long vehicles and
// the inline mount. The guns act only while their owner can be hit (its
// collision mode is not 0): a vehicle waiting unseen keeps them still.
#include <cstdlib>

#include "common/angles.h"
#include "common/bullet_record.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "enemies/stage3_kinds_internal.h"
#include "play/effects.h"
#include "play/scaling.h"
#include "play/stage_start.h"
#include "shell/se_service.h"

namespace {

constexpr int BULLET_FAST_SHOT = 7;
constexpr int BULLET_SLOW_SWEEP_SHOT = 22;
constexpr int BULLET_BEAM = 8;
constexpr int BULLET_BEAM_TAIL = 9;
constexpr int BULLET_GROWING_LASER = 16;
constexpr int BULLET_SPARKS = 17;
constexpr int BULLET_GLOW = 18;
constexpr int SE_BEAM = 28;

// Guns return at once while this holds, skipping even their end blast; a missing or free owner
// does not gate them.
bool owner_gated_off(EnemyPool pool, short slot) {
    const EnemyRecord* o = part_owner(pool, slot);
    return o != nullptr && o->state != ENEMY_FREE && o->collision_mode == 0;
}

// Sweep guns shoot only while this holds, so guns scrolled out of this camera-space box stay
// silent.
bool part_on_screen(const EnemyPart& p) {
    const double sx = p.x + camera_x;
    const double sy = p.y + camera_y;
    return sx >= -60 && sx <= 700 && sy >= -60 && sy <= 480;
}

// The drawn frame of a sweep gun by its sweep angle.
int sweep_frame(int base_angle) {
    // Frame 6 covers angles up to 136 and each 48 beyond drops one frame; 250 first fits under
    // 280, so it gets frame 3, and anything above 376 gets 0.
    const int limits[7] = {136, 184, 232, 280, 328, 376, 512};
    for (int i = 0; i < 7; ++i) {
        if (base_angle <= limits[i]) return 6 - i;
    }
    return 0;
}

// One frame of a swing between lo and hi: the sweep angle moves while the
// step is +-moving; at an end the step turns to -+rest and counts back.
void swing(EnemyPart& p, int moving, int lo, int hi, int rest) {
    // With moving 1 and rest 19, reaching hi sets the step to -19; it then counts up one a frame,
    // holding base_angle still for 18 frames, until it is -1 and the sweep runs back.
    if (p.param == moving || p.param == -moving) p.base_angle = static_cast<short>(p.base_angle + p.param);
    if (p.param > 0 && p.base_angle >= hi && p.param <= moving) {
        p.param = static_cast<short>(-rest);
    } else if (p.param < 0 && p.base_angle <= lo && p.param >= -moving) {
        p.param = static_cast<short>(rest);
    } else if (p.param > moving) {
        --p.param;
    } else if (p.param < -moving) {
        ++p.param;
    }
}

void sweep_shot(EnemyPart& p, int kind, double speed, double forward, double dy) {
    double mx, my;
    muzzle_point(p.base_angle, p.x, p.y, forward, 0, mx, my);
    // Only x comes from the muzzle; the bullet's y is the part's y plus dy.
    spawn_bullet(kind, p.base_angle, scale_bullet_speed(speed), mx, p.y + dy);
}

}  // namespace

void part_sweep_gun(EnemyPool pool, short slot, PartList list, short index) {
    if (owner_gated_off(pool, slot)) return;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    // Taken before part_begin, so the SetUp branch below puts back the value the entry held before
    // that call.
    const short mounted_base = list[index].base_angle;
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        explode_small(1, p.x, p.y);
        p.state = ENEMY_FREE;
        return;
    }
    if (e == PartEntry::SetUp) {
        // The owner's mounted sweep angle stays: it points the idle gun.
        p.base_angle = mounted_base;
        // -1 holds phase 0 until something writes a start value of 0 or 512 here.
        p.fire_requests = -1;
        p.contact_damage = 0;  // the phase
        p.angle = 0;
    }
    if (!part_attach(pool, slot, list, index)) return;
    const EnemyRecord& o = pool[slot];
    // A dying owner frees the gun at once, without the small blast of the Ended branch.
    if (o.state > ENEMY_DESTROYED) {
        p.state = ENEMY_FREE;
        return;
    }
    if (p.state == ENEMY_ACTIVE) {
        const bool hard = difficulty >= 2;
        // Phase 1 starts at 0 or 512 and steps by 2 toward 256, which both reach exactly after 128
        // steps; phase 2 then swings by 1 with 19-frame pauses.
        if (p.contact_damage == 0 && (p.fire_requests == 512 || p.fire_requests == 0)) {
            p.base_angle = p.fire_requests;
            p.param = static_cast<short>(p.fire_requests == 512 ? -2 : 2);
            p.contact_damage = 1;
            p.fire_requests = -1;
        } else if (p.contact_damage == 1) {
            p.base_angle = static_cast<short>(p.base_angle + p.param);
            if (p.base_angle == 256) {
                p.contact_damage = 2;
                p.param = 1;
            }
        } else if (p.contact_damage == 2) {
            // Hard difficulty widens the swing from 224 to 288 into 192 to 320.
            swing(p, 1, hard ? 192 : 224, hard ? 320 : 288, 19);
        }
        // Shots come each third owner frame while the step is 2 and each fifth while it is 1.
        const bool shoot = (std::abs(p.param) == 2 && o.frame % 3 == 0) || (std::abs(p.param) == 1 && o.frame % 5 == 0);
        if (shoot && part_on_screen(p)) {
            sweep_shot(p, BULLET_FAST_SHOT, 15.0, 8, 0);
            wave_slow_timer = 32;
        }
    }
    p.sprite_frame = sweep_frame(p.base_angle);
}

void part_slow_sweep_gun(EnemyPool pool, short slot, PartList list, short index) {
    if (owner_gated_off(pool, slot)) return;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    const short mounted_base = list[index].base_angle;
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        explode_small(1, p.x, p.y);
        p.state = ENEMY_FREE;
        return;
    }
    if (e == PartEntry::SetUp) {
        p.base_angle = mounted_base;
        p.fire_requests = 0;
        p.angle = 0;
    }
    if (!part_attach(pool, slot, list, index)) return;
    const EnemyRecord& o = pool[slot];
    if (o.state >= ENEMY_DYING) {
        p.state = ENEMY_FREE;
        return;
    }
    if (p.state == ENEMY_ACTIVE) {
        const bool hard = difficulty >= 2;
        // Hard difficulty halves the sweep speed to 1 and narrows the swing from 64 to 448 into
        // 128 to 384, with a pause count of 15 instead of 19.
        const int moving = hard ? 1 : 2;
        // A start value of 384 sweeps toward lower angles first and 128 toward higher; the request
        // is then cleared, and param 0 means not yet started.
        if (p.fire_requests == 384 || p.fire_requests == 128) {
            p.base_angle = p.fire_requests;
            p.param = static_cast<short>(p.fire_requests == 384 ? -moving : moving);
            p.fire_requests = 0;
        } else if (p.param != 0) {
            swing(p, moving, hard ? 128 : 64, hard ? 384 : 448, hard ? 15 : 19);
        }
        const bool moves = p.param == moving || p.param == -moving;
        // It fires only while moving, not during pauses, every scale_interval_wide of 20 or 16
        // owner frames.
        if (moves && o.frame % scale_interval_wide(static_cast<short>(hard ? 20 : 16)) == 0) {
            sweep_shot(p, BULLET_SLOW_SWEEP_SHOT, 3.5, 12, 4);
        }
    }
    p.sprite_frame = sweep_frame(p.base_angle);
}

void part_beam_turret(EnemyPool pool, short slot, PartList list, short index) {
    if (owner_gated_off(pool, slot)) return;
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        explode_small(1, p.x, p.y);
        p.state = ENEMY_FREE;
        return;
    }
    if (!part_attach(pool, slot, list, index)) return;
    const EnemyRecord& o = pool[slot];
    if (e == PartEntry::SetUp) p.angle = aim_at_player(p.x, p.y);
    if (o.state > ENEMY_DESTROYED) {
        p.base_angle = 0;
        return;
    }
    if (p.state != ENEMY_ACTIVE) return;
    const bool even = p.frame % 2 == 0;
    // Aim follows the machine while idle and for the first frames of a request; from 140 down the
    // angle is frozen for the beam.
    if (p.fire_requests == 0 || p.fire_requests > 140) {
        p.angle = turn_toward(p.angle, clamp_angle_to_arc(aim_at_player(p.x, p.y), 64, 448, o.angle), 4);
    }
    if (p.fire_requests == 150) fire_attached(BULLET_GROWING_LASER, p.angle, 0.0, pool, slot, list, index, 35, 70);
    // Above 40 the warm-up param climbs to 3 on even frames and the count only drops once it is
    // there, so 150 gives 110 frames of main beam and then 40 of tail, with the sound and glow at
    // 40.
    if (p.fire_requests >= 41) {
        if (even && p.param < 3) ++p.param;
        if (p.param == 3) {
            p.firing = 1;
            fire_attached(BULLET_BEAM, p.angle, 16.0, pool, slot, list, index, 70, 0);
            --p.fire_requests;
            if (even) fire_attached(BULLET_SPARKS, p.angle, 0.0, pool, slot, list, index, 35, 70);
        }
    } else if (p.fire_requests >= 1) {
        if (p.fire_requests == 40) {
            request_se(SE_BEAM, 4);
            fire_attached(BULLET_GLOW, p.angle, 0.0, pool, slot, list, index, 35, 70);
        }
        if (p.param == 3) {
            p.firing = 1;
            fire_attached(BULLET_BEAM_TAIL, p.angle, 16.0, pool, slot, list, index, 70, 0);
            --p.fire_requests;
        }
    } else {
        // Once done, the warm-up cools back to 0 on even frames.
        if (even && p.param > 0) --p.param;
        p.firing = 0;
    }
    if (p.frame % 4 == 0) p.sprite_frame = (p.sprite_frame + 1) % 4;
}

void part_raider_mount(EnemyPool pool, short slot, PartList list, short index) {
    if (owner_gated_off(pool, slot)) return;
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    const EnemyRecord* o = part_owner(pool, slot);
    if (o == nullptr || o->state == ENEMY_FREE) {
        p.state = ENEMY_FREE;
        return;
    }
    if (e == PartEntry::SetUp) {
        p.contact = 1;
        set_part_hit_circle(p, 0, 8, 0, 0);
        // If the attach fails on setup the mount is left unplaced for this frame.
        if (!part_attach(pool, slot, list, index)) return;
        p.angle = aim_at_player(p.x, p.y);
    }
    // Placed on the owner's own turning angle, not attached.
    const short turn = static_cast<short>(reduce_angle(o->work_a));
    // The owner's work_a serves as the angle, and the mount sits 17 below the owner's y before the
    // offset.
    p.x = polar_offset_x(turn, o->x, p.mount_forward, p.mount_side);
    p.y = polar_offset_y(turn, o->y + 17, p.mount_forward, p.mount_side);
    // An owner leaving the active state takes the mount with a small blast; a gone or free owner
    // frees it silently.
    if (o->state != ENEMY_ACTIVE) {
        explode_small(1, p.x, p.y);
        p.state = ENEMY_FREE;
    }
}

void part_stage3_mount(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    if (e == PartEntry::Ended) {
        list[index].state = ENEMY_FREE;
        return;
    }
    part_attach(pool, slot, list, index);
}

void part_stage3_wheel(EnemyPool pool, short slot, PartList list, short index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    // sprite_frame picks the wheel: 0 or 1 use update_wheel_part with 11, 2 with 8, and any other
    // value is left alone.
    const int variant = list[index].sprite_frame;
    if (variant == 0 || variant == 1) update_wheel_part(11, pool, slot, list, index, 0);
    else if (variant == 2) update_wheel_part(8, pool, slot, list, index, 0);
}

void part_stage3_link(EnemyPool pool, short slot, PartList list, short index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    EnemyPart& p = list[index];
    if (p.state == ENEMY_FREE) return;
    // Links run their own lifecycle instead of part_begin: frame advance, then on creation
    // activation with cleared work fields, zeroed hit circles and no request.
    p.frame = next_frame(p.frame);
    if (p.state == ENEMY_CREATED) {
        p.state = ENEMY_ACTIVE;
        p.work_a = 0;
        p.work_b = 0;
        for (int i = 0; i < PART_HIT_CIRCLES; ++i) set_part_hit_circle(p, i, 0, 0, 0);
        p.fire_requests = 0;
        p.base_angle = 0;
    }
    const EnemyRecord* o = part_owner(pool, slot);
    if (o == nullptr || o->state == ENEMY_FREE) {
        p.state = ENEMY_FREE;
        return;
    }
    p.facing = o->facing;
    // Links at 0 and 1 keep their placed position; later ones sit 3 along the wheel's angle from
    // it, shifted 11 in x.
    if (index >= 2) {
        // Rides on the wheel two entries before it.
        const EnemyPart& wheel = list[index - 2];
        p.x = polar_offset_x(wheel.angle, wheel.x, 3, 0) + 11;
        p.y = polar_offset_y(wheel.angle, wheel.y, 3, 0);
    }
    // The link copies the owner's state, so it is destroyed along with the owner.
    p.state = o->state;
}

void part_stage3_launcher(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        p.state = ENEMY_FREE;
        return;
    }
    if (!part_attach(pool, slot, list, index)) return;
    p.bob_offset = pool[slot].bob_offset;
    // Each frame with requests left fires one missile from 24 ahead and sets recoil to 16; the
    // boss asks for one at a time.
    if (p.state != ENEMY_ACTIVE || p.fire_requests <= 0) return;
    double mx, my;
    muzzle_point(p.angle, p.x, p.y, 24, 0, mx, my);
    spawn_projectile(2, mx, my, p.angle);  // a missile
    --p.fire_requests;
    p.recoil = 16;
}
