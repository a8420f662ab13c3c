// Stage-2 part kinds: the large enemy's turrets, spinners and flame nozzles,
// the boss turret's charge laser, the legs' jaws and jaw tips, the arm gun's
// shell launcher and its target signs. The jaws, the charge laser, the shell
// launcher and the turret serve the last stage's boss as well.
#include <cstdlib>

#include "common/angles.h"
#include "common/bullet_record.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/shared_stage_kinds.h"
#include "enemies/stage2_kinds_internal.h"
#include "play/effects.h"
#include "play/scaling.h"

namespace {

constexpr int BULLET_PLAIN = 0;
constexpr int BULLET_HEAVY_LASER = 6;
constexpr int BULLET_CHARGE_LASER = 19;
constexpr short PROJECTILE_THROWN_SHELL = 1;
constexpr int SE_QUAKE = 22;
constexpr int CHARGE_GUN_QUIET_FRAMES = 320;  // the owner's first frames: no charge

// Used by the flash part, which is never attached and so needs its own owner check.
bool owner_live(EnemyPool pool, short slot) {
    const EnemyRecord* o = part_owner(pool, slot);
    return o != nullptr && o->state != ENEMY_FREE;
}

// The charge of the laser and the shell launcher: nothing during the owner's
// first 320 frames; then, while requests last, the glow at 40 remaining and
// the shot at 1 remaining, one request less every frame. True on the frame
// the shot leaves.
bool run_charge(EnemyRecord& owner, EnemyPool pool, short slot, PartList list, short index, double glow_distance) {
    EnemyPart& p = list[index];
    // During the quiet frames, requests are dropped, not delayed: a salvo asked for then never
    // fires.
    if (owner.frame <= CHARGE_GUN_QUIET_FRAMES) {
        p.fire_requests = 0;
        p.firing = 0;
        return false;
    }
    if (p.fire_requests <= 0) {
        p.firing = 0;
        return false;
    }
    p.firing = 1;
    bool shot = false;
    // With 40 requests, the glow leaves on the first frame and the shot on the fortieth, when one
    // request remains: 39 frames of charge. The glow is attached, along angle + 256, at
    // glow_distance from the part.
    if (p.fire_requests == 40) {
        fire_attached(BULLET_CHARGE_LASER, static_cast<short>(reduce_angle(p.angle + 256)), 0.0, pool, slot, list,
                      index, glow_distance, 0);
    }
    if (p.fire_requests == 1) shot = true;
    --p.fire_requests;
    return shot;
}

}  // namespace

// Kind 20 handler. With no requests the turret tracks the player, turning 4 per frame, clamped to
// the 64–448 arc about the owner's angle. With requests it fires one bullet on every fourth part
// frame, 28 ahead of it; for example, 7 requests give 7 shots over about 28 frames.
void part_stage2_turret(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        // A part that has ended leaves effect 2 at its spot and frees itself.
        spawn_effect(2, 0, p.x, p.y, 0, 0.0);
        p.state = ENEMY_FREE;
        return;
    }
    if (!part_attach(pool, slot, list, index) || p.state != ENEMY_ACTIVE) return;
    const EnemyRecord& o = pool[slot];
    if (p.fire_requests <= 0) {
        const short target = clamp_angle_to_arc(aim_at_player(p.x, p.y), 64, 448, o.angle);
        p.angle = turn_toward(p.angle, target, 4);
        return;
    }
    if (p.frame % 4 != 0) return;
    double mx, my;
    muzzle_point(p.angle, p.x, p.y, 28, 0, mx, my);
    spawn_bullet(BULLET_PLAIN, p.angle, scale_bullet_speed(4.0), mx, my);
    --p.fire_requests;
}

// Follows the owner's angle and cycles frames 0, 1, 2, one step every 3 frames.
void part_stage2_spinner(EnemyPool pool, short slot, PartList list, short index) {
    if (part_begin(list, index) == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (!part_attach(pool, slot, list, index)) return;
    p.angle = pool[slot].angle;
    if (p.state == ENEMY_ACTIVE && p.frame % 3 == 0) p.sprite_frame = (p.sprite_frame + 1) % 3;
}

void part_charge_laser(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone || e == PartEntry::Ended) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::SetUp) {
        p.angle = 64;
        p.angle_offset = 256;
    }
    if (!part_attach(pool, slot, list, index) || p.state != ENEMY_ACTIVE) return;
    EnemyRecord& o = pool[slot];
    // Shots leave at angle + 256, so aiming subtracts 256. While the owner's timer is 0, the laser
    // rests toward 64, inside the 0–128 arc about the owner.
    const int wanted = o.timer > 0 ? aim_at_player(p.x, p.y) - 256 : 64;
    const short target = clamp_angle_to_arc(static_cast<short>(reduce_angle(wanted)), 0, 128, o.angle);
    p.angle = turn_toward(p.angle, target, 3);
    if (!run_charge(o, pool, slot, list, index, 105)) return;
    const short dir = static_cast<short>(reduce_angle(p.angle + 256));
    double mx, my;
    muzzle_point(dir, p.x, p.y, 105, 0, mx, my);
    spawn_bullet(BULLET_HEAVY_LASER, dir, scale_bullet_speed(5.2), mx, my);
    p.recoil = 32;
    // After the shot, the barrel is knocked 32 off its aim and must turn back at 3 per frame.
    p.angle = static_cast<short>(reduce_angle(p.angle + 32));
}

// The owner's work_b picks the motion. On the legs it is 1 while the leg swings against the base's
// motion and 0 otherwise; the base's straighten phase sets 2.
void part_jaw(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::SetUp) {
        p.contact = 2;
        const short sides[4] = {8, 36, 61, 86};
        const short radii[4] = {18, 14, 14, 14};
        for (int i = 0; i < 4; ++i) set_part_hit_circle(p, i, radii[i], 0, sides[i]);
        // Kind 23 (the front leg's jaw) starts closed at 192, and kind 25 starts at 0.
        p.base_angle = p.kind == 23 ? 192 : 0;
    }
    if (!part_attach(pool, slot, list, index)) return;
    const EnemyRecord& o = pool[slot];
    switch (o.work_b) {
        case 1:
            // Opens by 8 per frame up to 256, and the close case below shuts by 16 down to 192.
            p.base_angle = static_cast<short>(p.base_angle + 8 > 256 ? 256 : p.base_angle + 8);
            p.angle = static_cast<short>(reduce_angle(o.angle - p.base_angle));
            break;
        case 0:
            p.base_angle = static_cast<short>(p.base_angle - 16 < 192 ? 192 : p.base_angle - 16);
            p.angle = static_cast<short>(reduce_angle(o.angle - p.base_angle));
            break;
        case 2: {
            // The owner's parent sets the pace; a missing parent or a
            // negative pace holds the jaw where it is.
            const EnemyRecord* base = enemy_parent(pool, slot);
            // For example, a base work_b of 4 turns the jaw 8 per frame toward 768.
            const int limit = base != nullptr && base->work_b > 0 ? 2 * base->work_b : 0;
            p.angle = turn_toward(p.angle, 768, limit);
            break;
        }
        default:
            break;
    }
}

void part_jaw_tip(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    const EnemyRecord* o = part_owner(pool, slot);
    if (o == nullptr || o->state == ENEMY_FREE) {
        p.state = ENEMY_FREE;
        return;
    }
    EnemyRecord& owner = pool[slot];
    // The tip hangs on the jaw, the owner's parts_b[0], not on the leg itself.
    if (!attach_part_to_part(owner.parts_b, 0, list, index)) return;
    if (o->work_b == 1) {
        // reduce_angle wraps, so from 0 the tip steps to 1020, 1016 and down to the floor of 992.
        int b = reduce_angle(p.base_angle - 4);
        if (b < 992) b = 992;
        p.base_angle = static_cast<short>(b);
        p.angle = p.base_angle;
    } else if (o->work_b == 0) {
        const int before = p.base_angle;
        int b = reduce_angle(p.base_angle + 8);
        // Going back, values wrap past 1023 to 0. From 992 the steps are 1000, 1008, 1016, then 0,
        // and anything landing in 1–991 snaps to 0, so the tip always ends flat.
        if (b >= 1 && b <= 991) b = 0;
        p.base_angle = static_cast<short>(b);
        p.angle = p.base_angle;
        // Only the frame that reaches 0 from a raised angle stamps; staying at 0 does not repeat
        // it.
        if (b == 0 && before > 0) {
            // The foot stamps the ground.
            request_shake(16);
            request_sound(SE_QUAKE);
        }
    } else {
        // Any other work_b, such as the 2 of the dying machine, holds the tip flat.
        p.base_angle = 0;
        p.angle = 0;
    }
}

void part_shell_launcher(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone || e == PartEntry::Ended) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::SetUp) {
        p.angle = 0;
        p.angle_offset = 256;
    }
    if (!part_attach(pool, slot, list, index) || p.state != ENEMY_ACTIVE) return;
    EnemyRecord& o = pool[slot];
    // Outside the arm's barrage it aims at the player, offset by 192, at 2 per frame. In the
    // barrage it swings toward 448 at 6 per frame, both clamped to the 0–128 arc about the owner.
    if (o.timer < 1) {
        const short target =
            clamp_angle_to_arc(static_cast<short>(reduce_angle(aim_at_player(p.x, p.y) - 192)), 0, 128, o.angle);
        p.angle = turn_toward(p.angle, target, 2);
    } else {
        p.angle = turn_toward(p.angle, clamp_angle_to_arc(448, 0, 128, o.angle), 6);
    }
    if (!run_charge(o, pool, slot, list, index, 70)) return;
    const short dir = static_cast<short>(reduce_angle(p.angle + 256));
    double mx, my;
    muzzle_point(dir, p.x, p.y, 70, 0, mx, my);
    const int shell = spawn_projectile(PROJECTILE_THROWN_SHELL, mx, my, dir);
    // While the arm fires its barrage the shells fly with a spread: one draw.
    if (shell >= 0 && o.timer == 1) {
        // For a non-negative draw, 160 to 352 is added to the launcher's angle.
        enemy_projectiles[shell].angle = static_cast<short>(reduce_angle(p.angle + 160 + game_rand() % 193));
    }
    p.recoil = 24;
}

void part_stage2_nozzle(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    // Stays unlit until the owner sets fire_requests. The first step then goes 4, 5, and past 2 it
    // wraps to 0, after which frames 0, 1, 2 cycle every 6 frames.
    if (e == PartEntry::SetUp) p.sprite_frame = 4;  // no cell: unlit
    if (!part_attach(pool, slot, list, index)) return;
    p.angle = pool[slot].angle;
    if (p.fire_requests > 0 && p.frame % 6 == 0) {
        ++p.sprite_frame;
        if (p.sprite_frame > 2) p.sprite_frame = 0;
    }
}

void part_stage2_flash(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::SetUp) {
        p.param = 640;
        p.sprite_frame = 3;  // hidden until it blinks
    }
    if (!owner_live(pool, slot)) {
        p.state = ENEMY_FREE;
        return;
    }
    // Never attached: the owner places it.
    if (p.state != ENEMY_ACTIVE) return;
    // Holding frame at 0 until requested makes the 80- and 241-frame marks count from the first
    // request. The arm gun requests every frame, so the count runs on.
    if (p.fire_requests == 0) {
        p.frame = 0;
        return;
    }
    // Starting from the hidden frame 3, the first blink wraps to 0, then cycles 0, 1, 2, one step
    // every 10 frames.
    if (p.frame > 80 && p.frame % 10 == 0) {
        ++p.sprite_frame;
        if (p.sprite_frame > 2) p.sprite_frame = 0;
    }
    if (p.frame >= 241) p.state = ENEMY_FREE;
}
