#include "common/player_shot.h"

PlayerShot player_shots[PLAYER_SHOT_POOL_SIZE];

void clear_player_shots() {
    for (PlayerShot& s : player_shots) s = PlayerShot{};
}
