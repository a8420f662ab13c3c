// Stage maps: loading a stage's maps and images, and unloading them.
#pragma once

#include <cstdint>

extern uint8_t stage_loaded;  // 1 from load_stage_map until unload_stage

// Loads the stage's pictures, its background map(s) and its main map into the
// map layers, and sets the values of the map's special codes. False when a
// map file is missing, short, not an FMF file or larger than the layers hold;
// the caller then ends the program. The stage start passes current_stage;
// the stage is an argument only so that tools and tests can load any map.
bool load_stage_map(int stage);
// Releases the stage's images and empties the layers; nothing while
// stage_loaded is clear.
void unload_stage();
