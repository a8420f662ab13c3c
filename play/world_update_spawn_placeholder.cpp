// Placeholder bodies until the map spawners land; delete this file with them.
#include "play/world_update.h"

void spawn_startup_scan() {}
void spawn_entering_cells() {}
