/*
 * Steps one shared state; unsigned 32-bit arithmetic gives the wrap modulo 2^32, and the mask
 * keeps 15 bits.
 */
#include "common/random.h"

uint32_t game_rand_state = 1;

int game_rand() {
    game_rand_state = game_rand_state * 214013u + 2531011u;
    return static_cast<int>((game_rand_state >> 16) & 0x7FFFu);
}

void game_srand(unsigned seed) {
    game_rand_state = static_cast<uint32_t>(seed);
}
