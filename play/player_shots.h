// The player-shot kinds: each moves its record once per frame; the burst at
// the end of a shot; the pool's frame step.
#pragma once

#include "common/player_shot.h"

using PlayerShotHandler = void (*)(short slot);
extern const PlayerShotHandler player_shot_handlers[PLAYER_SHOT_KIND_COUNT];

void shot_straight_update(short slot);  // kind 0
void shot_spread_update(short slot);    // kind 1
void shot_grenade_update(short slot);   // kind 2
void shot_homing_update(short slot);    // kind 3
void shot_blast_update(short slot);     // kind 4
void shot_crawler_update(short slot);   // kind 5

// The burst animation (4 frames); frees the slot when it ends.
void update_shot_burst(short slot);

// One frame of the pool, every slot in order whatever its state: frame + 1,
// the kind handler, then the warp shift (dx, dy) while warp is set. A slot
// whose kind has no handler only counts its frame.
void update_player_shots(bool warp, double dx, double dy);
