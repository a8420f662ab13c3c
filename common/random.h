// The game's one source of gameplay randomness: a linear congruential
// generator (x = x * 214013 + 2531011 mod 2^32, result bits 16..30), seeded
// with 1 at start and again when the first stage starts, so that a replay of
// a run draws the same numbers. Named game_rand/game_srand so they do not
// clash with the C library's rand and srand.
#pragma once

#include <cstdint>

// Next value, 0 to 32767.
int game_rand();
// Restarts the sequence from seed.
void game_srand(unsigned seed);

// The generator's state (x above). Part of the saved state of a run.
extern uint32_t game_rand_state;
