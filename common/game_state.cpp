/*
 * Defines the game-state and run variables declared in the header; all start at zero as
 * static-storage objects, game_state spelled as STATE_BOOT.
 */
#include "common/game_state.h"

int game_state = STATE_BOOT;
int state_frame;

short current_stage;
short difficulty;
short rank;
int score;
int high_score[DIFFICULTY_COUNT];
int time_left;
int stage_frame;
short stage_progress[DIFFICULTY_COUNT];
short practice_stage;

short menu_page;
short menu_cursor[MENU_PAGE_COUNT];

uint8_t demo_playback;
short weapon_pair;
int score_table[DIFFICULTY_COUNT][4];
short flash_level;

short fast_forward;
short frame_skip;
uint8_t quit_playback;
