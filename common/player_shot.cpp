/*
 * Defines the shot pool; clear_player_shots zeroes every byte, leaving each slot SHOT_FREE.
 */
#include "common/player_shot.h"

#include "common/pool.h"

PlayerShot player_shots[PLAYER_SHOT_POOL_SIZE];

void clear_player_shots() {
    clear_pool(player_shots);
}
