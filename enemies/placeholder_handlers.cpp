/*
 * Keeps unwritten kinds harmless: each pool's placeholder passes its pool to keep_inert, which
 * frees the record at once or only from the destroyed state on, and the empty handlers change
 * nothing.
 */
#include "enemies/placeholder_handlers.h"

namespace {

void keep_inert(EnemyPool pool, int slot, bool free_at_once) {
    if (slot < 0 || static_cast<size_t>(slot) >= pool.size()) return;
    EnemyRecord& r = pool[slot];
    if (free_at_once || r.state >= ENEMY_DESTROYED) r.state = ENEMY_FREE;
}

}  // namespace

void empty_kind_handler(int) {}

void empty_part_handler(EnemyPool, short, PartList, short) {}

void placeholder_placed_enemy(int slot) { keep_inert(placed_enemies, slot, false); }
void placeholder_wave_enemy(int slot) { keep_inert(wave_enemies, slot, true); }
void placeholder_projectile(int slot) { keep_inert(enemy_projectiles, slot, true); }
void placeholder_scenery(int slot) { keep_inert(scenery_objects, slot, false); }

void placeholder_part(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    EnemyPart& p = list[index];
    // An owner slot outside its pool counts as gone, as does an owner that is free or in the
    // destroyed state or a later one.
    const bool owner_live = owner_slot >= 0 && static_cast<size_t>(owner_slot) < owner_pool.size() &&
                            owner_pool[owner_slot].state != ENEMY_FREE &&
                            owner_pool[owner_slot].state < ENEMY_DESTROYED;
    if (!owner_live) p.state = ENEMY_FREE;
}
