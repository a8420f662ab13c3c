// The dialogue loader as the game states call it: the stage and the weapon
// pair of the current run pick the script.
#include "common/game_state.h"
#include "shell/resources.h"

void load_dialogue_resources() { load_dialogue_resources_for(current_stage, weapon_pair); }
