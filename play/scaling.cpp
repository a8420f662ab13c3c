#include "play/scaling.h"

#include "common/game_state.h"

namespace {

// Per difficulty: interval base, wide base, speed divisor.
constexpr int INTERVAL_BASE[DIFFICULTY_COUNT] = {60, 80, 100, 120};
constexpr int WIDE_BASE[DIFFICULTY_COUNT] = {40, 66, 92, 118};
constexpr int SPEED_DIVISOR[DIFFICULTY_COUNT] = {21, 18, 14, 11};

bool known_difficulty() { return difficulty >= 0 && difficulty < DIFFICULTY_COUNT; }

// The rank never goes below 0; a stray negative value is read as 0 so that a
// divisor can never reach zero.
int rank_in_use() { return rank < 0 ? 0 : rank; }

// max(3, n * 120 / divisor), kept within a short: a huge base value gives the
// longest interval rather than a wrapped (negative or zero) one.
short scaled(short n, int divisor) {
    int v = n * 120 / divisor;
    if (v < 3) v = 3;
    if (v > 32767) v = 32767;
    return static_cast<short>(v);
}

short unscaled(short n) { return n < 3 ? short{3} : n; }

}  // namespace

short scale_interval(short n) {
    if (!known_difficulty()) return unscaled(n);
    return scaled(n, rank_in_use() / 10 + INTERVAL_BASE[difficulty]);
}

short scale_interval_wide(short n) {
    if (!known_difficulty()) return unscaled(n);
    return scaled(n, rank_in_use() / 10 + WIDE_BASE[difficulty]);
}

short scale_interval_by_rank(short n) {
    if (!known_difficulty()) return unscaled(n);
    return scaled(n, rank_in_use() + INTERVAL_BASE[difficulty]);
}

double scale_bullet_speed(double v) {
    if (!known_difficulty()) return v;
    return v * 16 / SPEED_DIVISOR[difficulty];
}

void lower_rank_for_life(int percent) {
    int steps = 0;
    if (percent < 20) steps = 4;
    else if (percent < 37) steps = 3;
    else if (percent < 54) steps = 2;
    else if (percent < 71) steps = 1;
    int r = rank - steps * difficulty;
    if (r < 0) r = 0;
    rank = static_cast<short>(r);
}
