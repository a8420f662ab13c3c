#include "common/random.h"

#include <cstdint>

namespace {
uint32_t rand_state = 1;
}

int game_rand() {
    rand_state = rand_state * 214013u + 2531011u;
    return static_cast<int>((rand_state >> 16) & 0x7FFFu);
}

void game_srand(unsigned seed) {
    rand_state = static_cast<uint32_t>(seed);
}
