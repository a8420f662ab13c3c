// Stage-1 part kinds: the boss's and the heavy walker's turret, wheels,
// shield plate, sweep cannon, bomb cannon, mortar barrel and pulse lamp, the
// towers' wind-up guns and the propeller of the propeller craft. The bomb
// cannon and the pulse lamp serve stage 5 as well.
#include "common/angles.h"
#include "common/bullet_record.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "enemies/shared_stage_kinds.h"
#include "enemies/stage1_kinds_internal.h"
#include "play/scaling.h"

namespace {

constexpr int BULLET_PLAIN = 0;
constexpr int BULLET_BOUNCING_BOMB = 3;
constexpr int BULLET_SLOW_SHELL = 5;

// The part's owner once the part is attached for this call; nullptr when
// the part is gone (freed by the attach or a bad index).
EnemyRecord* attached_owner(EnemyPool pool, short slot, PartList list, short index) {
    if (!part_attach(pool, slot, list, index)) return nullptr;
    return &pool[slot];
}

}  // namespace

// The sprite variant picks the turret's arc: variant 0 starts at 384 and variant 1 at 512, both
// ending at 640 relative to the owner's angle. It fires one shot per pending request on every
// fourth frame, so the 4 requests that the boss and the walker set are spent within 16 frames.
void part_stage1_turret(EnemyPool pool, short slot, PartList list, short index) {
    // The mounted sprite variant chooses the arc, so the set-up keeps it.
    if (part_begin(list, index, true) == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    EnemyRecord* o = attached_owner(pool, slot, list, index);
    if (o == nullptr) return;
    if (index == 1) p.facing = 1;
    // Frees the turret as soon as the owner is dying or past it. This relies on the order of the
    // state values.
    if (o->state >= ENEMY_DYING) {
        p.state = ENEMY_FREE;
        return;
    }
    p.bob_offset = o->bob_offset;
    if (p.state != ENEMY_ACTIVE) return;
    if (p.fire_requests <= 0) {
        const short start = p.sprite_frame == 0 ? 384 : 512;
        p.angle = turn_toward(p.angle, clamp_angle_to_arc(aim_at_player(p.x, p.y), start, 640, o->angle), 4);
        return;
    }
    if (p.frame % 4 != 0) return;
    double mx, my;
    muzzle_point(p.angle, p.x, p.y, 44, 0, mx, my);
    spawn_bullet(BULLET_PLAIN, p.angle, scale_bullet_speed(4.0), mx, my);
    p.recoil = 4;
    --p.fire_requests;
}

void part_stage1_wheel(EnemyPool pool, short slot, PartList list, short index) {
    // The bounds check is needed because the variant is read before any part_begin call. Variant 0
    // uses wheel 18, variant 1 uses wheel 22, and any other variant does nothing.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    const int variant = list[index].sprite_frame;
    if (variant == 0) update_wheel_part(18, pool, slot, list, index, 0);
    else if (variant == 1) update_wheel_part(22, pool, slot, list, index, 0);
}

void part_windup_gun(EnemyPool pool, short slot, PartList list, short index) {
    if (part_begin(list, index) == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    EnemyRecord* o = attached_owner(pool, slot, list, index);
    if (o == nullptr) return;
    // Unlike the turret, the gun is freed as soon as the owner leaves ENEMY_ACTIVE.
    if (o->state > ENEMY_ACTIVE) {
        p.state = ENEMY_FREE;
        return;
    }
    // With no requests, the shot counter resets and the gun folds down one frame every fourth
    // frame.
    if (p.fire_requests <= 0) {
        p.param = 0;
        if (p.frame % 4 == 0 && p.sprite_frame > 0) --p.sprite_frame;  // folds away
        return;
    }
    if (p.sprite_frame < 3) {
        if (p.frame % 4 == 0) ++p.sprite_frame;  // opens in three steps
        return;
    }
    // Counts frames since the gun fully opened and fires on every fourth one. Both the aim and the
    // spawn use a muzzle 8 below p.y, and on difficulty 0 the aim point is shifted 80 in y.
    ++p.param;
    if (p.param % 4 != 0) return;
    const double tx = player_x;
    const double ty = player_y + (difficulty == 0 ? 80.0 : 0.0);
    const short dir = static_cast<short>(reduce_angle(vector_angle(tx - p.x, ty - (p.y + 8))));
    spawn_bullet(BULLET_PLAIN, dir, scale_bullet_speed(4.0), p.x, p.y + 8);
    --p.fire_requests;
}

void part_shield_plate(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        p.state = ENEMY_FREE;
        return;
    }
    // Four hit circles whose last argument steps by 16, from -20 to 28.
    if (e == PartEntry::SetUp) {
        p.contact = 1;
        p.contact_damage = 25;
        const short sides[4] = {-20, -4, 12, 28};
        for (int i = 0; i < 4; ++i) set_part_hit_circle(p, i, 16, 0, sides[i]);
    }
    EnemyRecord* o = attached_owner(pool, slot, list, index);
    if (o == nullptr) return;
    p.sprite_frame = p.facing == 1 ? 1 : 0;
    // Mirrors the plate: facing 1 takes the owner's angle as it is, and the other facing adds 512.
    p.angle = static_cast<short>(o->facing == 1 ? o->angle : reduce_angle(o->angle + 512));
    p.bob_offset = o->bob_offset;
}

void part_sweep_cannon(EnemyPool pool, short slot, PartList list, short index) {
    if (part_begin(list, index) == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    EnemyRecord* o = attached_owner(pool, slot, list, index);
    if (o == nullptr) return;
    if (o->state >= ENEMY_DYING) {
        p.state = ENEMY_FREE;
        return;
    }
    p.bob_offset = o->bob_offset;
    if (p.state != ENEMY_ACTIVE) return;
    // A request starts one sweep rather than one shot. fire_requests is not counted down per
    // shell, and only passing 768 ends the sweep. From the rest angle of 576 at 2 a frame, that
    // takes 96 frames.
    if (p.fire_requests <= 0) {
        p.angle = turn_toward(p.angle, 576, 4);
        return;
    }
    if (p.frame % scale_interval(10) == 0) {
        double mx, my;
        muzzle_point(p.angle, p.x, p.y, 43, 0, mx, my);
        spawn_bullet(BULLET_SLOW_SHELL, p.angle, 3.2, mx, my);
        p.recoil = 12;
    }
    p.angle = static_cast<short>(reduce_angle(p.angle + 2));
    if (p.angle > 768) p.fire_requests = 0;
}

void part_bomb_cannon(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    // 640 is only the starting elevation. The stage-1 boss rewrites param every frame within 640
    // to 720 from its distance to the player.
    if (e == PartEntry::SetUp) p.param = 640;
    EnemyRecord* o = attached_owner(pool, slot, list, index);
    if (o == nullptr) return;
    // The cannon outlasts the ENEMY_DESTROYED frame and is freed only once the owner's state is
    // past it.
    if (o->state > ENEMY_DESTROYED) {
        p.state = ENEMY_FREE;
        return;
    }
    p.bob_offset = o->bob_offset;
    if (p.state != ENEMY_ACTIVE) return;
    if (p.fire_requests <= 0) {
        p.angle = turn_toward(p.angle, p.param, 4);
        return;
    }
    // One bomb per request on every fourth frame, with a recoil of 24.
    if (p.frame % 4 != 0) return;
    double mx, my;
    muzzle_point(p.angle, p.x, p.y, 84, 0, mx, my);
    spawn_bullet(BULLET_BOUNCING_BOMB, p.angle, 4.0, mx, my);
    --p.fire_requests;
    p.recoil = 24;
}

void part_stage1_propeller(EnemyPool pool, short slot, PartList list, short index) {
    const EnemyRecord* o = part_owner(pool, slot);
    // A missing or freed owner falls through, so part_begin and part_attach can end the part.
    // While the owner stands still, the propeller keeps its last place and frame.
    if (o != nullptr && o->state != ENEMY_FREE && o->timer == 0) return;  // still: not even attached
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        p.state = ENEMY_FREE;
        return;
    }
    if (!part_attach(pool, slot, list, index)) return;
    // Three frames, each held for 3 frames, give a 9-frame loop.
    if (p.frame % 3 == 0) p.sprite_frame = (p.sprite_frame + 1) % 3;
}

void part_stage1_barrel(EnemyPool pool, short slot, PartList list, short index) {
    // The boss's fire_mortar sets fire_requests on this part, list A slot 2, right after spawning
    // the mortar bullet.
    update_follower_part(640, pool, slot, list, index, 24);
}

void part_pulse(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        p.state = ENEMY_FREE;
        return;
    }
    EnemyRecord* o = attached_owner(pool, slot, list, index);
    if (o == nullptr) return;
    p.bob_offset = o->bob_offset;
    // Seven frames, each held for 3 frames, give a 21-frame pulse.
    if (p.frame % 3 == 0) p.sprite_frame = (p.sprite_frame + 1) % 7;
}
