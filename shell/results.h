// The stage result, game over, game clear and "GAME END" screens.
#pragma once

void update_stage_result();
void draw_stage_result();
// STATE_GAME_END, STATE_GAME_OVER and STATE_GAME_CLEAR, each frame.
void update_game_over();
// The end screen of the state left in place by update_game_over.
void draw_end_screen();
