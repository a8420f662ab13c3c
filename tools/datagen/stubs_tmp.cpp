#include "tools/datagen/registry.h"
namespace datagen {
void add_title_pictures(Registry&) {}
void add_cutscene_pictures(Registry&) {}
void add_dialogue_pictures(Registry&) {}
void add_result_pictures(Registry&) {}
void add_stage_pictures(Registry&) {}
void add_stage_enemy_sheets(Registry&) {}
void add_sound_effects(Registry&) {}
void add_music(Registry&) {}
void add_scripts(Registry&) {}
void add_stage_maps(Registry&) {}
void add_replays(Registry&) {}
}
