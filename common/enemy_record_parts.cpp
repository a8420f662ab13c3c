/*
 * Mounts parts on enemy records and moves them with their owners. mount_part resets an entry of
 * list A or B to state 1 and extends that list's count. On each update, a part handler such as
 * update_follower_part or update_wheel_part promotes a new part to active and re-attaches it.
 * Re-attaching recomputes the part's position from the owner's position, angle and facing and
 * copies the owner's state and facing, so a part stops firing once its owner is not active and is
 * freed with a freed owner. The remaining helpers turn wheels, keep an angle within an arc and
 * advance the owner's bob offset.
 */
#include "common/enemy_record_parts.h"

#include <cmath>
#include <cstdlib>

#include "common/angles.h"

namespace {

bool in_pool(EnemyPool pool, int slot) {
    return slot >= 0 && static_cast<size_t>(slot) < pool.size();
}

bool in_list(PartList list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

void clear_part_circles(EnemyPart& p) {
    for (int i = 0; i < PART_HIT_CIRCLES; ++i) set_part_hit_circle(p, i, 0, 0, 0);
}

// Shared by attach_part and attach_part_aligned; `aligned` sets the part's
// angle to the owner's and recoils along owner angle + base_angle.
bool attach(EnemyPool owner_pool, short owner_slot, PartList list, short index, bool aligned) {
    // An index outside the list changes nothing; an owner slot outside its pool frees the part and
    // gives false.
    if (!in_list(list, index)) return false;
    EnemyPart& p = list[index];
    if (!in_pool(owner_pool, owner_slot)) {
        p.state = ENEMY_FREE;
        return false;
    }
    const EnemyRecord& o = owner_pool[owner_slot];
    p.facing = o.facing;
    // Nonzero facing negates the mount's forward offset. With owner angle 0 and mount_forward 12,
    // the mount point is o.x + 12 at facing 0 and o.x - 12 otherwise.
    const double f = o.facing != 0 ? -p.mount_forward : p.mount_forward;
    const double s = p.mount_side;
    const double mx = polar_offset_x(o.angle, o.x, f, s);
    const double my = polar_offset_y(o.angle, o.y, f, s);
    p.circle_sign = 1;
    int d;
    if (aligned) {
        p.angle = o.angle;
        d = reduce_angle(p.base_angle + o.angle);
    } else {
        d = reduce_angle(p.angle + p.angle_offset);
    }
    // The part sits back from the mount point by recoil along direction d; recoil 3 at d 0 puts it
    // at mx - 3.
    p.x = mx - polar_offset_x(static_cast<short>(d), 0.0, p.recoil, 0.0);
    p.y = my - polar_offset_y(static_cast<short>(d), 0.0, p.recoil, 0.0);
    // Position is set before the state is copied, so a destroyed or dying owner still carries its
    // parts. Any state but active clears firing.
    p.state = o.state;
    if (p.state != ENEMY_ACTIVE) p.firing = 0;
    if (o.state == ENEMY_FREE) {
        p.state = ENEMY_FREE;
        return false;
    }
    return true;
}

}  // namespace

PartList enemy_part_list(EnemyRecord& owner, int which) {
    if (which == PART_LIST_A) return owner.parts_a;
    if (which == PART_LIST_B) return owner.parts_b;
    return {};
}

// Worked: count 40 at capacity 30 gives 30, and -2 gives 0.
short clamp_part_count(short count, int capacity) {
    if (count < 0) return 0;
    if (count > capacity) return static_cast<short>(capacity);
    return count;
}

EnemyPart* mount_part(EnemyRecord& owner, int which, int index, short kind,
                      double forward, double side, short angle, int sprite_frame) {
    PartList list = enemy_part_list(owner, which);
    if (!in_list(list, index)) return nullptr;
    EnemyPart& p = list[index];
    // The entry is wholly reset first, so recoil, work values, circles, fire requests and firing
    // all start at 0 before the given fields are set.
    p = EnemyPart{};
    p.state = ENEMY_CREATED;
    p.frame = 1;
    p.kind = kind;
    p.mount_forward = forward;
    p.mount_side = side;
    p.angle = angle;
    p.sprite_frame = sprite_frame;
    p.contact_damage = 20;
    // The count only grows: mounting index 4 raises it to 5, and mounting index 1 afterwards
    // leaves it at 5.
    short& count = which == PART_LIST_A ? owner.part_count_a : owner.part_count_b;
    if (count < index + 1) count = static_cast<short>(index + 1);
    return &p;
}

bool attach_part(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    return attach(owner_pool, owner_slot, list, index, false);
}

bool attach_part_aligned(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    return attach(owner_pool, owner_slot, list, index, true);
}

bool attach_part_to_part(PartList parent_list, short parent_index, PartList child_list, short child_index) {
    if (!in_list(child_list, child_index)) return false;
    EnemyPart& c = child_list[child_index];
    if (!in_list(parent_list, parent_index)) {
        c.state = ENEMY_FREE;
        return false;
    }
    const EnemyPart& p = parent_list[parent_index];
    c.facing = p.facing;
    // Unlike attach, the child's angle and recoil are left alone. Only its position follows the
    // parent's mount offset, turned by the parent's angle.
    const double f = p.facing != 0 ? -c.mount_forward : c.mount_forward;
    c.x = polar_offset_x(p.angle, p.x, f, c.mount_side);
    c.y = polar_offset_y(p.angle, p.y, f, c.mount_side);
    c.circle_sign = 1;
    c.state = p.state;
    if (c.state != ENEMY_ACTIVE) c.firing = 0;
    if (p.state == ENEMY_FREE) {
        c.state = ENEMY_FREE;
        return false;
    }
    return true;
}

void update_follower_part(short base, EnemyPool owner_pool, short owner_slot, PartList list,
                          short index, double kick) {
    if (!in_list(list, index)) return;
    EnemyPart& p = list[index];
    p.frame = next_frame(p.frame);
    if (p.state == ENEMY_CREATED) {
        // base is taken only on the first call; later calls ignore it.
        p.base_angle = base;
        p.state = ENEMY_ACTIVE;
        p.work_a = 0;
        p.work_b = 0;
        clear_part_circles(p);
        p.fire_requests = 0;
    }
    if (p.state != ENEMY_ACTIVE) {
        // The owner's destroyed or dying state, copied at the last attach.
        p.state = ENEMY_FREE;
        return;
    }
    // false means the owner was freed or its slot lies outside the pool, and the part is already
    // free then.
    if (!attach_part_aligned(owner_pool, owner_slot, list, index)) return;
    const EnemyRecord& o = owner_pool[owner_slot];
    // A dying owner frees the part at once. A destroyed one keeps it for one more update, until
    // the state check above frees it.
    if (o.state >= ENEMY_DYING) {
        p.state = ENEMY_FREE;
        return;
    }
    // Each pending request holds the recoil at kick, and one request is used up on every frame
    // divisible by 4.
    if (p.fire_requests > 0) {
        p.recoil = kick;
        if (p.frame % 4 == 0) --p.fire_requests;
    }
    p.bob_offset = o.bob_offset;
}

void update_wheel_part(short radius, EnemyPool owner_pool, short owner_slot, PartList list,
                       short index, short sign) {
    if (!in_list(list, index)) return;
    EnemyPart& p = list[index];
    p.frame = next_frame(p.frame);
    if (p.state == ENEMY_CREATED) {
        p.state = ENEMY_ACTIVE;
        p.work_a = 0;
        p.work_b = 0;
        clear_part_circles(p);
        p.fire_requests = 0;
        p.base_angle = 0;
        p.param = 0;
    }
    // Only a free part stops here. Destroyed and dying parts still attach and follow the owner,
    // but only an active one spins.
    if (p.state < ENEMY_ACTIVE) return;
    if (!attach_part(owner_pool, owner_slot, list, index)) return;
    if (p.state == ENEMY_ACTIVE) {
        spin_wheel(radius, p.angle, owner_pool[owner_slot].ground_vx, sign);
    }
}

void spin_wheel(short radius, short& angle, double speed, short sign) {
    if (speed == 0.0 || radius <= 0 || !std::isfinite(speed)) return;
    // 1 + trunc(|speed| * 60 / radius), in the order the game has always
    // computed it; the turn is reduced before it becomes an int.
    const double turned = std::trunc(((std::fabs(speed) / 3.0) * 9.0) * (-20.0 / radius));
    // Worked: speed 3 and radius 20 give turned -9 and step 10, so angle 100 becomes 110, or 90
    // with speed -3 or sign -1. turned is never positive, so step is at least 1.
    int step = 1 - static_cast<int>(std::fmod(turned, 1024.0));
    if (sign < 0) step = -step;
    const int a = speed > 0.0 ? angle + step : angle - step;
    angle = static_cast<short>(reduce_angle(a));
}

short clamp_angle_to_arc(short a, short start, short end, short base) {
    const int lo = reduce_angle(base + start);
    int hi = reduce_angle(base + end);
    // The arc runs from lo up to hi, unwrapped past 1023 when it crosses 0; a is tested both as
    // given and as a + 1024 to match such an arc.
    if (hi < lo) hi += 1024;
    if ((lo <= a && a <= hi) || (lo <= a + 1024 && a + 1024 <= hi)) return a;
    hi = reduce_angle(hi);
    auto distance = [](int from, int to) {
        const int d = reduce_angle(to - from);
        return d > 512 ? 1024 - d : d;
    };
    const int d1 = distance(a, lo);
    const int d2 = distance(a, hi);
    // Outside the arc the nearer end wins, and ties go to hi. With base 0, start 1000 and end 24,
    // a 500 is 500 from 1000 but 476 from 24, giving 24.
    return static_cast<short>(d1 >= d2 ? hi : lo);
}

void update_enemy_bob(EnemyPool pool, int slot, short amplitude, short step) {
    if (!in_pool(pool, slot)) return;
    EnemyRecord& r = pool[slot];
    r.bob_amplitude = amplitude;
    r.bob_phase = static_cast<short>(reduce_angle(r.bob_phase + step));
    // The offset is truncated toward zero: amplitude 8 at phase 128 gives 5.
    r.bob_offset = static_cast<short>(std::trunc(amplitude * sin_table[r.bob_phase]));
}
