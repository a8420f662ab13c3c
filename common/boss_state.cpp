/*
 * Defines the boss-fight globals; clear_boss_state zeroes both flags and every gauge's maximum and
 * hit points.
 */
#include "common/boss_state.h"

uint8_t boss_engaged;
uint8_t boss_defeated;
int boss_gauge_max[BOSS_GAUGE_COUNT];
int boss_gauge_hp[BOSS_GAUGE_COUNT];

void clear_boss_state() {
    boss_engaged = 0;
    boss_defeated = 0;
    for (int g = 0; g < BOSS_GAUGE_COUNT; ++g) {
        boss_gauge_max[g] = 0;
        boss_gauge_hp[g] = 0;
    }
}
