// Stage-3 part kinds of the boss: the heavy cannon, the arm (three segments
// ending in the segment beam) and the leg (four segments ending in the burst
// cannon). The segments follow the angle of the weapon at the end of their
// chain.
#include <algorithm>

#include "common/angles.h"
#include "common/bullet_record.h"
#include "enemies/enemy_common.h"
#include "enemies/stage3_kinds_internal.h"
#include "common/player_state.h"
#include "play/effects.h"
#include "play/scaling.h"
#include "shell/se_service.h"

namespace {

constexpr int BULLET_BEAM = 10;
constexpr int BULLET_BEAM_MIDDLE = 11;
constexpr int BULLET_BURST_SHELL = 12;
constexpr int BULLET_GROWING_LASER = 16;
constexpr int BULLET_SPARKS = 17;
constexpr int BULLET_GLOW = 18;
constexpr int BULLET_CHARGE_LASER = 19;
constexpr int BULLET_HEAVY_SHOT = 25;
constexpr int SE_SEGMENT_BEAM = 19;
constexpr int CHAIN_END = 4;  // the weapon at the end of each chain

// Weapons return at once while this holds, skipping even their end blast; a missing or free owner
// does not gate them.
bool owner_gated_off(EnemyPool pool, short slot) {
    const EnemyRecord* o = part_owner(pool, slot);
    return o != nullptr && o->state != ENEMY_FREE && o->collision_mode == 0;
}

// Blasts at 30, 60 and 90 along the part's angle from its position.
void three_blasts(const EnemyPart& p) {
    for (int d = 30; d <= 90; d += 30) {
        double px, py;
        muzzle_point(p.angle, p.x, p.y, d, 0, px, py);
        explode_medium(1, px, py);
    }
}

// The first segment hangs on the owner, the others on the segment before.
bool attach_segment(EnemyPool pool, short slot, PartList list, short index, short first) {
    // first is 1 for the arm, since A0 is the heavy cannon, and 0 for the leg.
    if (index == first) return part_attach(pool, slot, list, index);
    return attach_part_to_part(list, static_cast<short>(index - 1), list, index);
}

short reduced(int a) { return static_cast<short>(reduce_angle(a)); }

}  // namespace

void part_heavy_cannon(EnemyPool pool, short slot, PartList list, short index) {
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
    EnemyRecord& o = pool[slot];
    if (e == PartEntry::SetUp) p.angle = aim_at_player(p.x, p.y);
    if (o.state > ENEMY_DESTROYED) {
        p.base_angle = 0;
        return;
    }
    p.bob_offset = o.bob_offset;
    if (p.state != ENEMY_ACTIVE) return;
    // Cleared each frame here and set again by the segment beam while its count runs, which makes
    // the boss brake.
    o.work_b = 0;
    if (p.fire_requests <= 0) {
        p.angle = turn_toward(p.angle, clamp_angle_to_arc(aim_at_player(p.x, p.y), 128, 256, o.angle), 4);
        return;
    }
    // From 12 the count drops once each eighth frame; the charge laser goes out at 12, nothing at
    // 11 to 5, and heavy shots at 4, 3, 2 and 1, so four shots eight frames apart.
    if (p.fire_requests == 12) {
        p.firing = 1;
        fire_attached(BULLET_CHARGE_LASER, p.angle, 0.0, pool, slot, list, index, 58, 0);
    }
    if (p.frame % 8 == 0) {
        if (p.fire_requests <= 4) {
            double mx, my;
            muzzle_point(p.angle, p.x, p.y, 64, 0, mx, my);
            spawn_bullet(BULLET_HEAVY_SHOT, p.angle, scale_bullet_speed(3.4), mx, my);
        }
        --p.fire_requests;
    }
    // firing stays 1 only through the charge, while the count is above 4.
    if (p.fire_requests <= 4) p.firing = 0;
}

void part_arm_segment(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::SetUp) {
        p.angle = 320;
        p.base_angle = 0;
        p.param = 1;
    }
    const bool ended = e == PartEntry::Ended;
    if (p.state == ENEMY_ACTIVE || p.state == ENEMY_DESTROYED) {
        if (!attach_segment(pool, slot, list, index, 1)) return;
        // The pose follows the segment beam at entry 4: with the beam at 192, bend is 64*3/2 = 96,
        // so the middle segment gets 96 + 404 = 500 before reduce_angle.
        const int a = static_cast<size_t>(CHAIN_END) < list.size() ? list[CHAIN_END].angle : 0;
        const int bend = (a - 128) * 3 / 2;
        if (index == 1) p.angle = reduced(p.base_angle + bend + 512);
        else if (index == 2) p.angle = reduced(bend + 404);
        else p.angle = reduced(bend - p.base_angle + 256);
        // base_angle runs 0 to 32 and back, one step each second frame, a 128-frame sway the first
        // and last segments take in opposite senses.
        if (p.frame % 2 == 0) {
            p.base_angle = static_cast<short>(p.base_angle + p.param);
            if (p.base_angle < 1) p.param = 1;
            if (p.base_angle > 31) p.param = -1;
        }
        const EnemyRecord* o = part_owner(pool, slot);
        // Applied after the pose, so a dying owner flattens the sway from the next frame.
        if (o != nullptr && o->state > ENEMY_DESTROYED) p.base_angle = 0;
    }
    if (ended) p.state = ENEMY_FREE;
}

void part_segment_beam(EnemyPool pool, short slot, PartList list, short index) {
    if (owner_gated_off(pool, slot)) return;
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        three_blasts(p);
        p.state = ENEMY_FREE;
        return;
    }
    // The beam hangs on the last arm segment, so it needs an entry before it.
    if (index < 1 || !attach_part_to_part(list, static_cast<short>(index - 1), list, index)) return;
    EnemyRecord* o = part_owner(pool, slot);
    if (o == nullptr || p.state != ENEMY_ACTIVE) return;
    o->work_b = 0;
    // Only idle beams outside phase 0 re-aim, by steps of 4 within the arc clamp_angle_to_arc
    // gives from 0, 256 and the owner's angle.
    if (p.fire_requests <= 0 && o->work_a != 0) {
        p.angle = turn_toward(p.angle, clamp_angle_to_arc(aim_at_player(p.x, p.y), 0, 256, o->angle), 4);
    }
    // A request of 100 runs 100 frames: the growing laser at 100, the main beam with sparks on
    // even frames from 100 to 31, then the middle beam from 30 to 1 with the sound and glow at 30.
    if (p.fire_requests == 100) fire_attached(BULLET_GROWING_LASER, p.angle, 0.0, pool, slot, list, index, 160, 40);
    if (p.fire_requests >= 31) {
        o->work_b = 1;  // the boss brakes while its beam fires
        p.firing = 1;
        fire_attached(BULLET_BEAM, p.angle, 15.0, pool, slot, list, index, 188, 0);
        if (p.frame % 2 == 0) fire_attached(BULLET_SPARKS, p.angle, 0.0, pool, slot, list, index, 160, 40);
        --p.fire_requests;
    } else if (p.fire_requests >= 1) {
        if (p.fire_requests == 30) {
            request_se(SE_SEGMENT_BEAM, 4);
            fire_attached(BULLET_GLOW, p.angle, 0.0, pool, slot, list, index, 160, 40);
        }
        o->work_b = 1;
        p.firing = 1;
        fire_attached(BULLET_BEAM_MIDDLE, p.angle, 15.0, pool, slot, list, index, 188, 0);
        --p.fire_requests;
    } else {
        p.firing = 0;
    }
    if (p.frame % 4 == 0) p.sprite_frame = (p.sprite_frame + 1) % 4;
}

void part_leg_segment(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::SetUp) {
        p.base_angle = 32;
        p.param = -1;
        p.angle = 448;
    }
    const bool ended = e == PartEntry::Ended;
    // Unlike the arm, the leg poses in every state, even before it is active.
    if (!attach_segment(pool, slot, list, index, 0)) return;
    const int a = static_cast<size_t>(CHAIN_END) < list.size() ? list[CHAIN_END].angle : 0;
    // With the burst cannon at 192, t is 64*2/3 = 42 after truncation; below 128 the truncation is
    // toward zero, so 127 gives 0.
    const int t = (a - 128) * 2 / 3;
    switch (index) {
        case 0: p.angle = reduced(t - p.base_angle + 586); break;
        case 1: p.angle = reduced(t + 384); break;
        // std::max keeps the larger reduced value, so the last two segments never point below the
        // cannon's own reduced angle.
        case 2: p.angle = std::max(reduced(t + 256 + p.base_angle), reduced(a)); break;
        default: p.angle = std::max(reduced(p.base_angle + a), reduced(a)); break;
    }
    if (p.frame % 2 == 0) {
        p.base_angle = static_cast<short>(p.base_angle + p.param);
        if (p.base_angle <= 0) p.param = 1;
        if (p.base_angle >= 32) p.param = -1;
    }
    if (ended) p.state = ENEMY_FREE;
}

void part_burst_cannon(EnemyPool pool, short slot, PartList list, short index) {
    if (owner_gated_off(pool, slot)) return;
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        three_blasts(p);
        p.state = ENEMY_FREE;
        return;
    }
    if (index < 1 || !attach_part_to_part(list, static_cast<short>(index - 1), list, index)) return;
    const EnemyRecord* o = part_owner(pool, slot);
    if (o == nullptr || p.state != ENEMY_ACTIVE) return;
    // Aims at the arena floor, or at the machine when it stands between
    // that line and straight down.
    const int m = reduce_angle(vector_angle(1280.0 - p.x, 1560.0 - p.y));
    const int at_player = reduce_angle(vector_angle(player_x - p.x, player_y + 16 - p.y));
    int target = m;
    if (at_player >= std::min(m, 256) && at_player <= std::max(m, 256)) target = at_player;
    const short clamped = clamp_angle_to_arc(static_cast<short>(target), 64, 256, o->angle);
    // A request fires one shell at once and is cleared, so each request from the boss gives a
    // single shell at speed 2.0.
    if (p.fire_requests > 0) {
        p.firing = 1;
        fire_attached(BULLET_GLOW, p.angle, 0.0, pool, slot, list, index, 120, 25);
        double mx, my;
        muzzle_point(p.angle, p.x, p.y, 120, 0, mx, my);
        spawn_bullet(BULLET_BURST_SHELL, p.angle, 2.0, mx, my);
        p.fire_requests = 0;
    } else if (o->work_a != 0) {
        p.firing = 0;
        p.angle = turn_toward(p.angle, clamped + p.base_angle, 2);
    }
    // The sway goes 0 to 64 and back, one step each third frame, a 384-frame cycle.
    if (p.frame % 3 == 0) {
        // The swing starts from 0 and turns at both ends.
        p.base_angle = static_cast<short>(p.base_angle + p.param);
        if (p.base_angle < 1) p.param = 1;
        if (p.base_angle > 63) p.param = -1;
    }
}
