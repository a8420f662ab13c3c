// Placeholder: the stage result and the end screens land here.
#include "shell/results.h"

void update_stage_result() {}
void draw_stage_result() {}
void update_game_over() {}
void draw_end_screen() {}
