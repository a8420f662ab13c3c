// The world update: once per play frame it lets the map spawners act and
// then runs every live enemy record through its kind's handler and every
// live part through its part handler, pool by pool in slot order. Replays
// depend on this order.
#pragma once

#include "common/enemy_record.h"

constexpr int WAVE_KIND_COUNT = 12;

// Wave enemies alive per wave kind, recounted by every update.
extern short wave_live_count[WAVE_KIND_COUNT];
// Frames until a wave kind may be released again; -1 per update.
extern short wave_cooldown[WAVE_KIND_COUNT];
// Set when a drop-in was made in this frame; cleared by every update.
extern short drop_in_latch;

// Once per play frame from stage frame 160 on.
void update_world();
// Runs the first `count` slots of a pool of group 0..3 (the count is kept
// within the pool; any other group does nothing).
void update_enemy_group(EnemyPool pool, short group, short count);

// Provided by the map spawners: the one-time scan of the spawn layer at the
// start of play, and the cells of the ring just outside the view.
void spawn_startup_scan();
void spawn_entering_cells();
