/*
 * Defines the replay input buffer and its frame index, both zero at start.
 */
#include "common/replay_buffer.h"

uint8_t replay_input[REPLAY_INPUT_SIZE];
int replay_frame;
