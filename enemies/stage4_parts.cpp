// The part kinds 20 to 33 as stage 4 reads them: the boss's speed cannon,
// fixed guns, saw and wheels, and the tanks', hatches', launcher's and
// tower's barrels, covers, side wheels, guns, turrets and launchers.
#include <cstdlib>

#include "common/angles.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/stage45_handlers.h"
#include "enemies/stage45_shared.h"
#include "play/effects.h"
#include "play/scaling.h"

namespace {

constexpr int BULLET_PLAIN = 0;
constexpr int BULLET_SHELL = 5;
constexpr short PROJECTILE_MISSILE = 2;
constexpr short EFFECT_SAW_SPARK = 27;
constexpr int SE_SAW = 39;
constexpr int TURN = 4;

// Fires one plain bullet along the part's angle from the muzzle (f, s).
void fire_plain(const EnemyPart& p, double speed, double f, double s) {
    double mx, my;
    muzzle_point(p.angle, p.x, p.y, f, s, mx, my);
    spawn_bullet(BULLET_PLAIN, p.angle, speed, mx, my);
}

// A wheel whose spin follows the side it is mounted on; the far-side wheels
// (negative side) go once their owner is no longer active.
void side_wheel(short radius, EnemyPool pool, short slot, PartList list, short index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    EnemyPart& p = list[index];
    const short sign = p.mount_side > 0 ? 1 : (p.mount_side < 0 ? -1 : 0);
    update_wheel_part(radius, pool, slot, list, index, sign);
    if (p.state != ENEMY_FREE && p.state != ENEMY_ACTIVE && p.mount_side < 0) p.state = ENEMY_FREE;
}

// The stage-4 turrets a and b: aimed inside their arc, bursts of one bullet
// every 4 frames per request.
void stage4_turret(short arc_start, short arc_end, EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        end_part_with_flash(p);
        return;
    }
    if (!part_attach(pool, slot, list, index)) return;
    const EnemyRecord& o = pool[slot];
    if (o.state >= ENEMY_DYING) {
        end_part_with_flash(p);
        return;
    }
    if (p.fire_requests > 0) {
        if (p.frame % 4 == 0) {
            fire_plain(p, scale_bullet_speed(4.0), 30, 0);
            --p.fire_requests;
            p.recoil = 4;
        }
    } else {
        const short target = clamp_angle_to_arc(aim_at_player(p.x, p.y), arc_start, arc_end, o.angle);
        p.angle = turn_toward(p.angle, target, TURN);
    }
    p.bob_offset = o.bob_offset;
}

}  // namespace

// Kind 20: the rear's cannon, fixed at the owner's angle + 576; the request
// count picks the shell's speed.
void part_speed_cannon(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        if (p.state >= ENEMY_DYING) p.state = ENEMY_FREE;
        return;
    }
    if (!part_attach(pool, slot, list, index)) return;
    const EnemyRecord& o = pool[slot];
    if (o.state > ENEMY_DESTROYED) {
        p.state = ENEMY_FREE;
        return;
    }
    p.sprite_frame = 0;
    if (p.fire_requests > 0) {
        double mx, my;
        muzzle_point(p.angle, p.x, p.y, 35, 0, mx, my);
        spawn_bullet(BULLET_SHELL, p.angle, 3.4 + 0.8 * (p.fire_requests - 1), mx, my);
        p.fire_requests = 0;
    } else {
        p.angle = turn_toward(p.angle, reduce_angle(o.angle + 576), TURN);
    }
    p.bob_offset = o.bob_offset;
}

// Kind 21: the boss's wheels, radius 21.
void part_stage4_wheel(EnemyPool pool, short slot, PartList list, short index) {
    update_wheel_part(21, pool, slot, list, index, 0);
}

// Kind 22: the front's guns, fixed at the owner's angle + 512; one shot
// every 8 frames per request.
void part_fixed_gun(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        if (p.state >= ENEMY_DYING) end_part_with_flash(p);
        return;
    }
    if (!part_attach(pool, slot, list, index)) return;
    const EnemyRecord& o = pool[slot];
    if (o.state > ENEMY_DESTROYED) {
        // The owner went straight to its death: one flash, then gone.
        end_part_with_flash(p);
        return;
    }
    p.sprite_frame = 0;
    if (p.fire_requests > 0) {
        if (p.frame % 8 == 0) {
            fire_plain(p, scale_bullet_speed(8.0), 10, 0);
            --p.fire_requests;
        }
    } else {
        p.angle = turn_toward(p.angle, reduce_angle(o.angle + 512), TURN);
    }
    p.bob_offset = o.bob_offset;
}

// Kind 23: the front's saw. It idles at 6 units per frame and spins up to
// 32 (with double contact damage) during the charge, throwing sparks.
void part_saw(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        explode_large(1, p.x, p.y);
        p.state = ENEMY_FREE;
        return;
    }
    if (entry == PartEntry::SetUp) {
        p.contact = 1;
        p.contact_damage = 12;
        set_part_hit_circle(p, 0, 61, 0, 0);
    }
    if (!part_attach(pool, slot, list, index)) return;
    const EnemyRecord& o = pool[slot];
    p.sprite_frame = 0;
    if (o.work_a < 2) {
        p.base_angle = static_cast<short>(approach(p.base_angle, 6, 1));
        p.contact_damage = 12;
    } else {
        if (p.base_angle < 32) ++p.base_angle;
        p.contact_damage = 25;
        if (p.frame % 4 == 0) request_sound(SE_SAW);
    }
    const int b = p.base_angle;
    p.angle = static_cast<short>(reduce_angle(p.angle - b));
    // Sparks come more often the faster it spins (whole-number steps).
    const int every_n = (32 - std::abs(b)) / 8 + 1;
    if (p.frame % every_n == 0) {
        const short r = static_cast<short>(832 + game_rand() % 128);
        const double speed = std::abs(b) / 8 + game_rand() % 4 + 2;
        spawn_effect(EFFECT_SAW_SPARK, r, p.x + 10, p.y + 50, r, speed);
    }
    p.bob_offset = o.bob_offset;
}

// Kind 24: a barrel held at the absolute angle its owner mounted it with.
void part_held_barrel(EnemyPool pool, short slot, PartList list, short index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    EnemyPart& p = list[index];
    const short base = p.state == ENEMY_CREATED ? p.angle : p.base_angle;
    update_follower_part(base, pool, slot, list, index, 12);
    if (p.state != ENEMY_FREE) p.angle = p.base_angle;
}

// Kind 25: a cover over the tanks' turrets; it flashes away with its owner.
void part_cover(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        end_part_with_flash(p);
        return;
    }
    if (entry == PartEntry::SetUp) {
        const EnemyRecord* o = part_owner(pool, slot);
        p.sprite_frame = o != nullptr && o->facing == 1 ? 1 : 0;
    }
    part_attach(pool, slot, list, index);
}

// Kind 26: the heavy tank's side wheels, radius 25.
void part_side_wheel_25(EnemyPool pool, short slot, PartList list, short index) {
    side_wheel(25, pool, slot, list, index);
}

// Kind 27: the tank's side guns: one shot every 3 frames per request.
void part_side_gun(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        end_part_with_flash(p);
        return;
    }
    if (!part_attach(pool, slot, list, index)) return;
    if (p.fire_requests > 0 && p.frame % 3 == 0) {
        fire_plain(p, scale_bullet_speed(4.0), 13, 0);
        --p.fire_requests;
    }
}

// Kind 28: a battery of the upper route's tower. Its phase runs 0 to 5 in
// steps of 4 frames, waiting out a cooldown on entering phases 0 and 3;
// half-way through the cooldown of phase 3 it fires four shots to the left,
// and while the tower is in the last third of its cycle the volley repeats
// every 12 frames, up to five more times.
void part_tower_battery(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        explode_small(1, p.x, p.y);
        p.state = ENEMY_FREE;
        return;
    }
    if (entry == PartEntry::SetUp) {
        p.sprite_frame = p.angle == 0 ? 4 : 1;
        p.angle = 0;
    }
    if (!part_attach(pool, slot, list, index)) return;
    const EnemyRecord& o = pool[slot];
    if (o.sprite_frame >= 1) {
        p.state = ENEMY_DESTROYED;
        return;
    }
    if (route_choice != 1 || !enemy_in_view(o)) return;

    static const short cooldown_by_difficulty[4] = {95, 90, 85, 80};
    if (p.frame % 4 == 0 && p.base_angle == 0) {
        p.sprite_frame = p.sprite_frame >= 5 ? 0 : p.sprite_frame + 1;
        if (p.sprite_frame == 0 || p.sprite_frame == 3) {
            p.base_angle = cooldown_by_difficulty[difficulty >= 0 && difficulty < 4 ? difficulty : 0];
            p.param = static_cast<short>(p.base_angle / 2);
        }
    }
    // The cooldown stops at 0, so the phases go on advancing.
    if (p.base_angle > 0) --p.base_angle;
    const int phase = p.sprite_frame;
    if (phase == 0 || phase == 3) {
        if (p.base_angle == p.param) {
            if (phase == 3) {
                const double speed = scale_bullet_speed(5.0);
                static const short rows[4] = {-21, -7, 7, 21};
                for (short dy : rows) spawn_bullet(BULLET_PLAIN, 512, speed, p.x - 70, p.y + dy);
            }
            if (o.work_a == 1 && p.fire_requests < 5) {
                ++p.fire_requests;
                p.base_angle = static_cast<short>(p.base_angle + 12);
            }
        }
    } else {
        p.fire_requests = 0;
    }
}

// Kinds 29 and 30: the heavy tank's turrets.
void part_stage4_turret_a(EnemyPool pool, short slot, PartList list, short index) {
    stage4_turret(512, 704, pool, slot, list, index);
}

void part_stage4_turret_b(EnemyPool pool, short slot, PartList list, short index) {
    stage4_turret(320, 512, pool, slot, list, index);
}

// Kind 31: the tank's side wheels, radius 21.
void part_side_wheel_21(EnemyPool pool, short slot, PartList list, short index) {
    side_wheel(21, pool, slot, list, index);
}

// Kind 32: a launcher of homing missiles, one per active frame while
// requests last.
void part_missile_launcher(EnemyPool pool, short slot, PartList list, short index) {
    const PartEntry entry = part_begin(list, index);
    if (entry == PartEntry::Gone) return;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        p.state = ENEMY_FREE;
        return;
    }
    if (!part_attach(pool, slot, list, index)) return;
    if (p.state != ENEMY_ACTIVE) {
        p.state = ENEMY_FREE;
        return;
    }
    if (p.fire_requests > 0) {
        spawn_projectile(PROJECTILE_MISSILE, polar_offset_x(p.angle, p.x, 24, 0),
                         polar_offset_y(p.angle, p.y, 24, 0), p.angle);
        --p.fire_requests;
        p.recoil = 16;
    }
}

// Kind 33: the rolling-bomb launcher's barrel.
void part_kick_barrel_0(EnemyPool pool, short slot, PartList list, short index) {
    update_follower_part(0, pool, slot, list, index, 18);
}
