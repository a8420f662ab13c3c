// The dialogue loader as the game states call it: the stage and the weapon
// pair of the current run pick the script.
#include "shell/resources.h"

// Owned by the game-state globals.
extern short current_stage;
extern short weapon_pair;

void load_dialogue_resources() { load_dialogue_resources_for(current_stage, weapon_pair); }
