// Walkers under gravity: the shared moves with which kind handlers walk a
// record along the terrain, turn it toward the slope it stands on, let pushes
// carry it and let it fall.
#pragma once

#include "common/enemy_record.h"

// One frame of a walk at `speed` (forward along the facing) under gravity,
// resolved against the terrain. A slot outside the pool is ignored.
void move_enemy_with_gravity(EnemyPool pool, int slot, double speed);
// The same for a record of placed_enemies that may never move right: a step
// whose target lies right of the current x is cancelled (gravity still builds
// up and the terrain resolution still runs).
void move_stage_enemy_with_gravity(int slot, double speed);
