// The game-state machine: one frame of the current game_state, and the work
// of each state. A state that hands over to another sets game_state (and
// state_frame to 0 as a rule); the new state runs from the next frame on.
#pragma once

// Runs one frame of game_state. Unknown states do nothing.
void run_game_state();

void run_boot_state();
void run_title_reset_state();
void run_title_intro_state();
void run_title_menu_state();
void run_stage_start_state();
void run_play_state();
void run_end_screen_state();   // GAME END, GAME OVER, GAME CLEAR
void run_stage_clear_state();
void run_opening_load_state();
void run_opening_state();
void run_ending_load_state();
void run_ending_state();
void run_dialogue_load_state();
void run_dialogue_state();

// The title intro's animation, set up in its first frame.
extern short intro_jiki_y;     // y of the rising machine
extern short intro_grd_y;      // y of the ground strip
extern short intro_bg_y;       // y of the background
extern short intro_bak_scale;  // ten times the drawn scale of the first zoom image
extern short intro_bul_scale;  // ten times the drawn scale of the second zoom image
extern short intro_bul_dy;     // vertical offset of the second zoom image
extern short intro_speed;      // growth step of intro_bul_scale
