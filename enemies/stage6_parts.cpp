// Part kinds as they act in the last stage: the covers, sliders and hatch of
// the core, its laser, the sub-body's target turret and ring launcher, the
// final form's sweep beam and debris vent, and the airship's propellers. The
// nozzle and the warning flash are the stage-2 ones.
#include "common/angles.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/stage6_handlers.h"
#include "play/attached_bullets.h"
#include "play/effects.h"
#include "play/scaling.h"

namespace {

constexpr int SE_ENEMY_SHOT8 = 42;
constexpr short BULLET_PLAIN = 0;
constexpr short BULLET_SLIDER_SHOT = 4;
constexpr short BULLET_WIDE_BEAM = 9;
constexpr short BULLET_GROWING_LASER = 16;
constexpr short BULLET_CHARGE_SPARKS = 17;
constexpr short BULLET_CHARGE_GLOW = 18;
constexpr short BULLET_RING = 23;
constexpr short BULLET_SWEEP_BEAM = 24;
constexpr short PROJECTILE_DEBRIS = 1;
constexpr short WAVE_STAGE_KIND = 10;

// A bullet tied to the part that fires it: the muzzle lies `distance` along
// the part's angle, `step` is the kind's parameter (rate or sweep direction).
void attached(short kind, short angle, double speed, double distance, short step, EnemyPool pool, short slot,
              PartList list, short index) {
    const short s = spawn_bullet(kind, angle, speed, 0.0, 0.0);
    if (s < 0) return;
    link_bullet_to_part(s, pool, slot, list, index, distance);
    enemy_bullets[s].step = step;
}

void fire_at(short kind, short angle, double speed, const EnemyPart& p, double forward, double side) {
    double mx, my;
    muzzle_point(angle, p.x, p.y, forward, side, mx, my);
    spawn_bullet(kind, angle, speed, mx, my);
}

// A still effect of kind 2 where the part was, then the part is gone.
void vanish(EnemyPart& p) {
    spawn_effect(2, 0, p.x, p.y, 0, 0.0);
    p.state = ENEMY_FREE;
}

// The active call shared by most kinds: the part placed on its owner. False
// when the part is gone or was freed with its owner.
bool active_on_owner(PartEntry e, EnemyPool pool, short slot, PartList list, short index) {
    if (e != PartEntry::SetUp && e != PartEntry::Active) return false;
    return part_attach(pool, slot, list, index);
}

short owner_timer(EnemyPool pool, short slot) {
    const EnemyRecord* o = part_owner(pool, slot);
    return o != nullptr ? o->timer : 0;
}

// The core laser's ring burst: eight directions, two to four bullets each by
// difficulty, slower toward the clockwise side.
void core_ring_burst(const EnemyPart& p) {
    const double x = p.x - 222;
    const double y = p.y;
    for (int k = 0; k < 8; ++k) {
        const int a = 64 + 128 * k;
        auto ring = [&](int offset, double speed) {
            spawn_bullet(BULLET_RING, static_cast<short>(reduce_angle(a + offset)), scale_bullet_speed(speed), x, y);
        };
        if (difficulty == 3) {
            ring(-32, 3.8);
            ring(0, 2.8);
            ring(32, 1.8);
            ring(64, 0.8);
        } else {
            ring(-32, 4.0);
            ring(0, 3.0);
            if (difficulty >= 1) ring(32, 2.0);
            if (difficulty == 2) ring(64, 1.0);
        }
    }
}

}  // namespace

// 20: a cover of the core that opens in steps once the core is out.
void part_opening_cover(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        if (p.state == ENEMY_DYING) p.state = ENEMY_FREE;
        return;
    }
    if (!active_on_owner(e, pool, slot, list, index)) return;
    if (p.base_angle != 1 && owner_timer(pool, slot) > 1 && p.frame % 4 == 0) {
        ++p.sprite_frame;
        if (p.sprite_frame > 6) {
            p.sprite_frame = 7;
            p.base_angle = 1;
        }
    }
}

// 21: a plate that slides 16 px aside once the core has risen.
void part_slider_138(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        if (p.state == ENEMY_DYING) {
            explode_medium(1, p.x, p.y);
            p.state = ENEMY_FREE;
        }
        return;
    }
    if (!active_on_owner(e, pool, slot, list, index)) return;
    if (p.base_angle != 1 && owner_timer(pool, slot) >= 2 && p.frame % 2 == 0) {
        p.mount_side -= 1;
        if (p.mount_side <= -138) {
            p.mount_side = -138;
            p.base_angle = 1;
        }
    }
}

// 28: the core's laser. While the core asks (work_b 1 or more) it turns to
// point left and runs a 200-frame sequence, counted only while it points
// exactly left: charge, beam, and once a ring burst; at its end it clears
// the core's request.
void part_core_laser(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        if (p.state == ENEMY_DYING) {
            for (int d = 0; d <= 180; d += 60)
                explode_medium(1, polar_offset_x(p.angle, p.x, d, 0), polar_offset_y(p.angle, p.y, d, 0));
            p.state = ENEMY_FREE;
        }
        return;
    }
    if (!active_on_owner(e, pool, slot, list, index)) return;
    EnemyRecord* owner = part_owner(pool, slot);
    if (owner->work_b < 1 && p.fire_requests == 0) p.angle = turn_toward(p.angle, 256, 2);
    if (owner->work_b >= 1) {
        p.angle = turn_toward(p.angle, 512, 2);
        if (p.fire_requests == 0) p.fire_requests = 200;
    }
    if (p.angle == 512 && p.fire_requests > 0) {
        const short n = p.fire_requests;
        if (n == 200) attached(BULLET_GROWING_LASER, p.angle, 0.0, 222, 80, pool, slot, list, index);
        if (n >= 101) {
            p.firing = 1;
            if (p.frame % 2 == 0) attached(BULLET_CHARGE_SPARKS, p.angle, 0.0, 222, 80, pool, slot, list, index);
        } else if (n >= 2) {
            p.firing = 1;
            attached(BULLET_WIDE_BEAM, p.angle, 16.0, 257, 0, pool, slot, list, index);
            if (n == 100) {
                request_sound(SE_ENEMY_SHOT8);
                attached(BULLET_CHARGE_GLOW, p.angle, 0.0, 222, 80, pool, slot, list, index);
                core_ring_burst(p);
            }
        } else {
            p.firing = 0;
            owner->work_b = 0;
        }
        --p.fire_requests;
    }
    p.mount_side = (p.angle - 256) / 4 - 11;
}

// 30: a propeller of the airship, turning while it flies.
void part_propeller(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    if (!part_attach(pool, slot, list, index)) return;
    EnemyPart& p = list[index];
    if (const EnemyRecord* owner = part_owner(pool, slot)) p.angle = owner->angle;
    if (p.state == ENEMY_ACTIVE && p.frame % 3 == 0) p.sprite_frame = (p.sprite_frame + 1) % 3;
}

// 33: a turret that turns to the angle its owner writes into fire_requests,
// firing on the way while that angle is 288.
void part_target_turret(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        vanish(p);
        return;
    }
    if (!active_on_owner(e, pool, slot, list, index)) return;
    const short target = p.fire_requests;
    if (target > 0) {
        p.angle = turn_toward(p.angle, target, target == 288 ? 1 : 3);
        if (target == 288 && p.frame % scale_interval(16) == 0)
            fire_at(BULLET_PLAIN, p.angle, scale_bullet_speed(4.8), p, 28, 0);
        if (p.angle == target) p.fire_requests = 0;
    }
}

// 34: the sub-body's launcher. A request of strength n lowers it 65 px,
// fires rings of bullets while it is fully down (n times as often), and
// raises it again once the sequence counter passes 240 / n.
void part_ring_launcher(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        // It follows its destroyed owner and bursts once the owner is gone.
        if (!part_attach(pool, slot, list, index)) {
            explode_medium(1, p.x, p.y);
            p.state = ENEMY_FREE;
        }
        return;
    }
    if (!active_on_owner(e, pool, slot, list, index)) return;
    const int n = p.fire_requests;
    if (n <= 0) return;
    ++p.base_angle;
    if (p.base_angle <= 160) {
        p.mount_side -= 1;
        if (p.mount_side < -130) p.mount_side = -130;
    }
    if (p.mount_side == -130) {
        if (difficulty >= 2) {
            if (p.frame % scale_interval(static_cast<short>(48 / n)) == 0) {
                for (int k = 0; k < 8; ++k) {
                    const int g = 128 * k;
                    spawn_bullet(BULLET_RING, static_cast<short>(reduce_angle(p.param + g)), scale_bullet_speed(4.8), p.x, p.y + 111);
                    spawn_bullet(BULLET_RING, static_cast<short>(reduce_angle(p.param + g + 32)), scale_bullet_speed(3.6), p.x, p.y + 111);
                    spawn_bullet(BULLET_RING, static_cast<short>(reduce_angle(p.param + g + 64)), scale_bullet_speed(2.4), p.x, p.y + 111);
                }
                p.param = static_cast<short>(p.param + 32);
            }
        } else if (p.frame % scale_interval(static_cast<short>(16 / n)) == 0) {
            for (int k = 0; k < 8; ++k)
                spawn_bullet(BULLET_RING, static_cast<short>(reduce_angle(p.param + 128 * k)), scale_bullet_speed(4.8), p.x, p.y + 111);
            p.param = static_cast<short>(p.param + 16);
        }
        if (p.param > 1023) p.param = 0;
    }
    if (p.base_angle > 240 / n) {
        p.mount_side += 1;
        if (p.mount_side >= -65) {
            p.mount_side = -65;
            p.fire_requests = 0;
            p.base_angle = 0;
        }
    }
}

// 35: a gun that slides out once the core fights and then fires one slow
// shot per request; requests made before it is out are lost.
void part_slider_62(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        if (p.state == ENEMY_DYING) p.state = ENEMY_FREE;
        return;
    }
    if (!active_on_owner(e, pool, slot, list, index)) return;
    if (owner_timer(pool, slot) > 2 && p.mount_side > -62) p.mount_side -= 1;
    if (p.mount_side <= -62 && p.fire_requests > 0) spawn_bullet(BULLET_SLIDER_SHOT, 704, 3.0, p.x - 20, p.y + 17);
    p.fire_requests = 0;
}

// 37: a passive piece of the core, gone once the core is dying.
void part_core_passive(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        if (p.state == ENEMY_DYING) p.state = ENEMY_FREE;
        return;
    }
    active_on_owner(e, pool, slot, list, index);
}

// 38: a cover that bursts off as the core comes out.
void part_bursting_cover(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        if (p.state == ENEMY_DYING) p.state = ENEMY_FREE;
        return;
    }
    if (!active_on_owner(e, pool, slot, list, index)) return;
    if (owner_timer(pool, slot) > 1) {
        explode_medium(1, p.x, p.y);
        p.state = ENEMY_DYING;
    }
}

// 39: the hatch that throws out burrowers: it slides out once the core is
// up and releases one per request, only while fully out.
void part_drone_hatch(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        if (p.state == ENEMY_DYING) p.state = ENEMY_FREE;
        return;
    }
    if (e == PartEntry::SetUp) p.angle = 768;
    if (!active_on_owner(e, pool, slot, list, index)) return;
    if (owner_timer(pool, slot) > 1) {
        p.mount_side -= 2;
        if (p.mount_side < -6) p.mount_side = -6;
    }
    if (p.fire_requests == 1 && p.mount_side == -6) {
        p.fire_requests = 0;
        p.mount_side = 79;
        spawn_wave_enemy(WAVE_STAGE_KIND, p.x, p.y - 20, 768);
    }
    if (p.frame % 4 == 0) p.sprite_frame = (p.sprite_frame + 1) % 4;
}

// 40: the final form's beam: aimed at the machine until the sequence's
// beams start, then two beams sweeping apart.
void part_twin_sweep_beam(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        if (p.state == ENEMY_DYING) p.state = ENEMY_FREE;
        return;
    }
    if (!active_on_owner(e, pool, slot, list, index)) return;
    const short n = p.fire_requests;
    if (n == 0 || n > 100) p.angle = aim_at_player(p.x, p.y);
    if (n > 0) {
        if (n == 200) attached(BULLET_GROWING_LASER, p.angle, 0.0, 6, 80, pool, slot, list, index);
        if (n >= 101) {
            p.firing = 1;
            if (p.frame % 2 == 0) attached(BULLET_CHARGE_SPARKS, p.angle, 0.0, 6, 80, pool, slot, list, index);
        } else if (n >= 2) {
            p.firing = 1;
            if (p.frame % 2 == 0) {
                attached(BULLET_SWEEP_BEAM, p.angle, 8.0, 6, 0, pool, slot, list, index);
                attached(BULLET_SWEEP_BEAM, p.angle, 8.0, 6, 1, pool, slot, list, index);
            }
            if (n == 100) {
                request_sound(SE_ENEMY_SHOT8);
                attached(BULLET_CHARGE_GLOW, p.angle, 0.0, 6, 80, pool, slot, list, index);
            }
        } else {
            p.firing = 0;
            if (EnemyRecord* owner = part_owner(pool, slot)) owner->work_b = 0;
        }
        --p.fire_requests;
    }
}

// 41: the final form's vent: it opens while asked and throws debris upward.
void part_debris_vent(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry e = part_begin(list, index);
    if (e == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (e == PartEntry::Ended) {
        if (p.state == ENEMY_DYING) p.state = ENEMY_FREE;
        return;
    }
    if (!active_on_owner(e, pool, slot, list, index)) return;
    if (p.fire_requests > 0) {
        if (p.frame % 6 == 0 && p.sprite_frame < 3) ++p.sprite_frame;
        if (p.sprite_frame == 3 && p.frame % scale_interval(6) == 0) {
            // The heading is drawn only once a slot was found.
            const int debris = spawn_projectile(PROJECTILE_DEBRIS, p.x, p.y - 10, 0);
            if (debris >= 0)
                enemy_projectiles[debris].angle = static_cast<short>(reduce_angle(p.angle + 608 + game_rand() % 321));
        }
    } else if (p.frame % 6 == 0 && p.sprite_frame > 0) {
        --p.sprite_frame;
    }
}
