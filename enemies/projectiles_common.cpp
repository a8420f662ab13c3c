/*
 * Gathers the steps the projectile kinds share: at turns a slot into its record or nullptr, set_up
 * starts it, and the end-of-flight tests either destroy the record, leaving burst to explode and
 * free it, or free it directly.
 */
#include "enemies/projectiles_common.h"

#include "common/map_layers.h"
#include "enemies/enemy_common.h"
#include "play/effects.h"
#include "play/terrain.h"

namespace projectile {

EnemyRecord* at(int slot) {
    if (slot < 0 || slot >= ENEMY_PROJECTILE_COUNT) return nullptr;
    return &enemy_projectiles[slot];
}

void set_up(EnemyRecord& r, int hp, short radius, short side, bool keep_frame) {
    begin_setup(r, keep_frame);
    set_hit_points(r, hp);
    r.contact_hurts = 1;
    set_record_hit_circle(r, 0, radius, 0, side);
    r.body_height = 0;
    set_margins(r, 480, 480);
}

void aim_velocity(EnemyRecord& r, short angle) {
    r.vx = r.speed * cos_at(angle);
    r.vy = r.speed * sin_at(angle);
}

bool below_map(EnemyRecord& r) {
    // The map bottom lies at map_rows times 40; a record on or below it is freed.
    if (r.y < map_rows * 40.0) return false;
    r.state = ENEMY_FREE;
    return true;
}

bool flight_ended(EnemyRecord& r, double old_x, double old_y) {
    // Any non-negative result from the segment test between the old and new position counts as a
    // terrain hit.
    if (segment_map_hit(r.x, r.y, old_x, old_y) >= 0) {
        r.state = ENEMY_DESTROYED;
        return true;
    }
    return below_map(r);
}

bool left_view(EnemyRecord& r) {
    if (enemy_in_view(r)) return false;
    r.state = ENEMY_FREE;
    return true;
}

void step_sprite(EnemyRecord& r, int first, int last) {
    if (r.frame % 3 != 0) return;
    ++r.sprite_frame;
    if (r.sprite_frame > last) r.sprite_frame = first;
}

void burst(EnemyRecord& r, bool small) {
    if (small) {
        explode_small(0, r.x, r.y);
    } else {
        explode_medium(0, r.x, r.y);
    }
    r.state = ENEMY_FREE;
}

}  // namespace projectile
