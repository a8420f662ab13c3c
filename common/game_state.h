// The game-state machine's variables and the values that describe a run:
// stage, difficulty, rank, score, time limit, run mode and the title-menu
// page and cursors. They live for the whole process.
#pragma once

#include <cstdint>

// Game states.
constexpr int STATE_BOOT = 0;
constexpr int STATE_TITLE_RESET = 1;
constexpr int STATE_TITLE_MENU = 2;
constexpr int STATE_STAGE_START = 99;
constexpr int STATE_PLAY = 100;
constexpr int STATE_GAME_END = 999;
constexpr int STATE_GAME_OVER = 1000;
constexpr int STATE_GAME_CLEAR = 1001;
constexpr int STATE_STAGE_CLEAR = 1002;
constexpr int STATE_OPENING_LOAD = 2000;
constexpr int STATE_OPENING = 2001;
constexpr int STATE_TITLE_INTRO = 2002;
constexpr int STATE_ENDING_LOAD = 3000;
constexpr int STATE_ENDING = 3001;
constexpr int STATE_DIALOGUE_LOAD = 5000;
constexpr int STATE_DIALOGUE = 5001;
constexpr int STATE_QUIT = 9999;

// Title-menu pages.
constexpr short MENU_PAGE_MAIN = 0;
constexpr short MENU_PAGE_DIFFICULTY = 1;
constexpr short MENU_PAGE_REPLAY_LIST = 2;
constexpr short MENU_PAGE_PRACTICE = 3;
constexpr short MENU_PAGE_CONFIG = 4;
constexpr short MENU_PAGE_WEAPON_FIRST = 5;
constexpr short MENU_PAGE_WEAPON_SECOND = 6;
constexpr short MENU_PAGE_WEAPON_CONFIRM = 7;
constexpr short MENU_PAGE_PAD_CONFIG = 8;
constexpr short MENU_PAGE_KEY_CONFIG = 9;
constexpr int MENU_PAGE_COUNT = 10;

// Kinds of run (menu_cursor[0]).
constexpr short RUN_GAME = 0;
constexpr short RUN_REPLAY = 1;
constexpr short RUN_PRACTICE = 2;

constexpr int DIFFICULTY_COUNT = 4;
constexpr int LAST_STAGE = 6;
constexpr int SCORE_MAX = 99999999;

extern int game_state;
extern int state_frame;

extern short current_stage;  // 1..6 in play, 7 for the closing dialogue
extern short difficulty;     // 0 EASY, 1 NORMAL, 2 HARD, 3 SUPER HARD
extern short rank;           // dynamic difficulty
extern int score;
extern int high_score[DIFFICULTY_COUNT];
extern int time_left;        // frames
extern int stage_frame;
extern short stage_progress[DIFFICULTY_COUNT];  // highest stage reached, 1..6
extern short practice_stage;

extern short menu_page;
extern short menu_cursor[MENU_PAGE_COUNT];
// The main page's cursor is the kind of run, and outlives the menu.
inline short& run_mode = menu_cursor[0];

extern uint8_t demo_playback;  // 1 while the attract demo plays
extern short weapon_pair;      // 0..5, picks the dialogue scripts
extern int score_table[DIFFICULTY_COUNT][4];
extern short flash_level;      // strength of the white title flash

// Playback controls, alive only within STATE_PLAY.
extern short fast_forward;
extern short frame_skip;       // 0..7; while fast-forwarding only 0 is drawn
extern uint8_t quit_playback;
