// The button input of a whole run: byte 0 holds the weapon choice, byte n the
// buttons held in play frame n (bit 0 LEFT, 1 UP, 2 RIGHT, 3 DOWN, 4 SHOT,
// 5 JUMP, 6 WEAPON CHANGE). Replay files are this buffer stored whole.
#pragma once

#include <cstdint>

constexpr int REPLAY_INPUT_SIZE = 360000;

extern uint8_t replay_input[REPLAY_INPUT_SIZE];
// Index of the current play frame; a run starts at 1.
extern int replay_frame;
