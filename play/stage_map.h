// Stage maps: loading a stage's maps and images, and unloading them.
#pragma once

#include <cstdint>

extern uint8_t stage_loaded;  // 1 from load_stage_map until unload_stage

// Loads the stage's pictures, its background map(s) and its main map into the
// map layers, and sets the values of the map's special codes. False when a
// map file is missing, short, not an FMF file or larger than the layers hold;
// stage_map_failure then names the file and its fault. The stage start passes
// current_stage; the stage is an argument only so that tools and tests can
// load any map.
bool load_stage_map(int stage);
// The map file that kept the last load_stage_map from loading, followed by
// what is wrong with it; empty after a load that succeeded.
const char* stage_map_failure();
// Releases the stage's images and empties the layers; nothing while
// stage_loaded is clear.
void unload_stage();
