// Placeholder: the map reader and the stage images land here.
#include "play/stage_map.h"

uint8_t stage_loaded;

bool load_stage_map(int) {
    stage_loaded = 1;
    return true;
}

void unload_stage() {
    stage_loaded = 0;
}
