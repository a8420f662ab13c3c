/*
 * Defines three registry steps that add nothing to the registry.
 */
#include "tools/datagen/registry.h"
namespace datagen {
void add_scripts(Registry&) {}
void add_stage_maps(Registry&) {}
void add_replays(Registry&) {}
}
