// Bullets tied to the enemy part that fires them (beams, lasers, charge
// effects, the sweep): each frame they take their direction and muzzle point
// from the part, grow out of it while it fires and end when it stops or dies.
// Their kind handlers are in play/enemy_bullets.h.
#pragma once

#include "common/bullet_record.h"

// Ties the bullet of the slot to a part, as the spawner does right after
// spawn_bullet: the owner's pool and slot, its part list and the part's
// index, and the muzzle's distance from the part along the bullet's angle.
// A slot outside the pool or a free slot is left alone.
void link_bullet_to_part(int slot, EnemyPool owner_records, short owner_slot, PartList owner_parts,
                         short owner_part, double attach_distance);

// The part that the bullet's link names, or nullptr when it names none: no
// link, an owner slot or part index outside its pool or list, or an owner
// record that has been freed. The kinds treat a missing part as a gone one
// (state 0, not firing).
const EnemyPart* bullet_owner_part(const BulletRecord& b);
