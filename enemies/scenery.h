// Scenery objects: the moving background pieces of the stages (a propeller
// craft with its birds and puffs, machines with turning gears, static
// pieces, far flyers). Most are placed by parallax: every frame their world
// position is recomputed from an anchor and the scroll since they were
// anchored, so that they seem to lie behind the terrain.
#pragma once

#include "common/enemy_record.h"

// The handler of scenery kinds 0 to 4: the behaviour of the record's kind in
// the current stage; a kind with no behaviour in the stage never acts.
void scenery_object_update(int slot);

// Starts an object: state 2, frame, speed, sprite_frame, angle, phase and
// timer 0, anchored at its position with the current scroll, margins 320 by
// 320 (the wide form: 720 by 160).
void init_scenery_object(int slot);
void init_scenery_object_wide(int slot);
// A far machine piece: while the second background set is shown it shows
// its first sprite frame and turns by `spin`, otherwise its second frame and
// still; then parallax at 3/4. Only in state 2.
void scenery_parallax_update(int slot, short spin);
// A gear: turns by `spin` in state 2; freed as soon as the boss music is
// requested.
void scenery_gear_spin(int slot, short spin);
// World position from the anchor and the scroll since anchoring, the scroll
// weighted by `factor`.
void scenery_parallax_place(EnemyRecord& r, double factor);
// A new scenery object of the kind at (x, y) in the first free slot; -1 when
// the pool is full.
int create_scenery_object(short kind, double x, double y);

// The behaviours by stage (scenery_stage1.cpp, scenery_stages.cpp).
void scenery_propeller_craft_update(int slot);
void scenery_bird_update(int slot);
void scenery_rising_puff_update(int slot);
void scenery_gear_update(int slot);
void scenery_machine_update(int slot);
void scenery_static_piece_update(int slot);
void scenery_far_machine_update(int slot);
void scenery_far_gear_update(int slot);
void scenery_far_drifter_update(int slot);
void scenery_far_flyers_update(int slot);
