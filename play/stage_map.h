// Stage maps: loading a stage's maps and images, and unloading them.
#pragma once

#include <cstdint>

extern uint8_t stage_loaded;  // 1 from load_stage_map until unload_stage

// True when the stage's map was read; false ends the program.
bool load_stage_map(int stage);
// Releases the stage's images; nothing while stage_loaded is clear.
void unload_stage();
