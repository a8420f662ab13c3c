// The boss fight's globals, written by the bosses and read by the spawners,
// the rank, the status display and the play frame.
#pragma once

#include <cstdint>

// Gauge 0 for the stage bosses; 1 and 2 for the last stage's later rounds.
constexpr int BOSS_GAUGE_COUNT = 3;

extern uint8_t boss_engaged;   // 1 on every frame of a boss fight
extern uint8_t boss_defeated;  // 1 once the stage's boss has fallen
extern int boss_gauge_max[BOSS_GAUGE_COUNT];
extern int boss_gauge_hp[BOSS_GAUGE_COUNT];

// Clears all four (the stage start).
void clear_boss_state();
