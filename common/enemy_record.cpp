/*
 * Owns the four enemy pools and the record-level helpers. Group numbers pick a pool, and creation
 * takes the lowest free slot and writes fixed defaults. Parent links and hit circles go through
 * bounds checks that ignore or refuse out-of-range indices. Circle centres turn a circle's offsets
 * by the angle through the polar-offset helpers, so they read the sine and cosine tables and
 * depend on build_angle_tables having run.
 */
#include "common/enemy_record.h"

#include "common/pool.h"

#include "common/angles.h"
#include "common/player_state.h"

EnemyRecord placed_enemies[PLACED_ENEMY_COUNT];
EnemyRecord wave_enemies[WAVE_ENEMY_COUNT];
EnemyRecord enemy_projectiles[ENEMY_PROJECTILE_COUNT];
EnemyRecord scenery_objects[SCENERY_OBJECT_COUNT];

// An empty span has size 0, so every slot check made against it fails.
EnemyPool enemy_pool_of_group(int group) {
    switch (group) {
        case 0: return placed_enemies;
        case 1: return wave_enemies;
        case 2: return enemy_projectiles;
        case 3: return scenery_objects;
        default: return {};
    }
}

void clear_enemy_pools() {
    for (int g = 0; g < ENEMY_GROUP_COUNT; ++g) {
        clear_pool(enemy_pool_of_group(g));
    }
}

// Worked: 65533 gives 65534, and 65534 gives 0.
int next_frame(int frame) {
    // Reducing first keeps frame + 1 from overflowing; the result is the
    // same as (frame + 1) % 65535 wherever that is defined.
    return (frame % FRAME_COUNTER_WRAP + 1) % FRAME_COUNTER_WRAP;
}

int find_free_enemy_slot(EnemyPool pool) { return first_free_slot(pool); }

// Only the listed fields change. part_count_a and part_count_b go to 0 while the part entries keep
// their old contents, until mount_part rewrites an entry and raises the count again. Frame starts
// at 1, not 0.
void init_enemy(EnemyPool pool, int slot, short kind) {
    if (slot < 0 || static_cast<size_t>(slot) >= pool.size()) return;
    EnemyRecord& r = pool[slot];
    r.kind = kind;
    r.state = ENEMY_CREATED;
    r.contact_push = -1;
    r.parent = -1;
    r.frame = 1;
    r.facing = 0;
    r.collision_mode = 3;
    r.facing_sign = 1;
    r.angle = 0;
    r.timer = 0;
    r.stagger = 0;
    r.push_speed = 0.0;
    r.push_angle = 0;
    r.on_screen_only = 0;
    r.seen = 0;
    r.part_count_a = 0;
    r.part_count_b = 0;
    r.contact_hurts = 0;
    r.contact_damage = 20;
    r.hit_flash = 0;
    r.bob_offset = 0;
    r.bob_amplitude = 0;
    r.bob_phase = 0;
    r.parent_dx = 0.0;
    r.parent_dy = 0.0;
    r.child_base = 0;
}

int create_enemy(EnemyPool pool, short kind) {
    const int slot = find_free_enemy_slot(pool);
    if (slot >= 0) init_enemy(pool, slot, kind);
    return slot;
}

// Only the state changes; the other fields stay until init_enemy or a pool clear rewrites them.
void free_enemy(EnemyPool pool, int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= pool.size()) return;
    pool[slot].state = ENEMY_FREE;
}

// With margin_x 32, a record counts as in view for screen x from -32 through 672.
bool enemy_in_view(const EnemyRecord& r) {
    const double sx = r.x + camera_x;
    const double sy = r.y + camera_y;
    return sx >= -r.margin_x && sx <= r.margin_x + VIEW_WIDTH &&
           sy >= -r.margin_y && sy <= r.margin_y + VIEW_HEIGHT;
}

// A child outside the pool changes nothing. A refused parent clears the link but leaves the old
// offsets. The parent's state is not checked here, only when enemy_parent reads the link.
bool set_enemy_parent(EnemyPool pool, int child, int parent, double dx, double dy) {
    if (child < 0 || static_cast<size_t>(child) >= pool.size()) return false;
    EnemyRecord& c = pool[child];
    if (parent < 0 || static_cast<size_t>(parent) >= pool.size() || parent == child) {
        c.parent = -1;
        return false;
    }
    c.parent = static_cast<short>(parent);
    c.parent_dx = dx;
    c.parent_dy = dy;
    return true;
}

EnemyRecord* enemy_parent(EnemyPool pool, int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= pool.size()) return nullptr;
    const int p = pool[slot].parent;
    if (p < 0 || static_cast<size_t>(p) >= pool.size() || p == slot) return nullptr;
    if (pool[p].state == ENEMY_FREE) return nullptr;
    return &pool[p];
}

// An index outside 0..5 gives all zeros, so callers see radius 0, no circle.
HitCircle record_hit_circle(const EnemyRecord& r, int i) {
    if (i < 0 || i >= RECORD_HIT_CIRCLES) return {};
    return {r.hit_radius[i], r.hit_forward[i], r.hit_side[i]};
}

void set_record_hit_circle(EnemyRecord& r, int i, short radius, short forward, short side) {
    if (i < 0 || i >= RECORD_HIT_CIRCLES) return;
    r.hit_radius[i] = radius;
    r.hit_forward[i] = forward;
    r.hit_side[i] = side;
}

HitCircle part_hit_circle(const EnemyPart& p, int i) {
    if (i < 0 || i >= PART_HIT_CIRCLES) return {};
    return {p.hit_radius[i], p.hit_forward[i], p.hit_side[i]};
}

void set_part_hit_circle(EnemyPart& p, int i, short radius, short forward, short side) {
    if (i < 0 || i >= PART_HIT_CIRCLES) return;
    p.hit_radius[i] = radius;
    p.hit_forward[i] = forward;
    p.hit_side[i] = side;
}

// A right-facing record has facing_sign -1, which mirrors the forward offset: angle 0, x 100,
// forward 10 and side 0 give cx 90.
void record_hit_circle_centre(const EnemyRecord& r, int i, double& cx, double& cy) {
    const HitCircle c = record_hit_circle(r, i);
    const double f = static_cast<double>(c.forward) * r.facing_sign;
    cx = polar_offset_x(r.angle, r.x, f, c.side);
    cy = polar_offset_y(r.angle, r.y, f, c.side);
}

// Every attach sets circle_sign to 1, so part circles are not mirrored here; the facing flip is
// applied to the mount offset instead.
void part_hit_circle_centre(const EnemyPart& p, int i, double& cx, double& cy) {
    const HitCircle c = part_hit_circle(p, i);
    const double f = static_cast<double>(c.forward) * p.circle_sign;
    cx = polar_offset_x(p.angle, p.x, f, c.side);
    cy = polar_offset_y(p.angle, p.y, f, c.side);
}
