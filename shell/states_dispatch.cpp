/*
 * Runs one frame of whichever state game_state names by calling that state's handler. A handler
 * may change game_state, and the new state's handler then runs on the next call.
 */
#include "common/game_state.h"
#include "shell/states.h"

void run_game_state() {
    switch (game_state) {
        case STATE_BOOT: run_boot_state(); break;
        case STATE_TITLE_RESET: run_title_reset_state(); break;
        case STATE_TITLE_MENU: run_title_menu_state(); break;
        case STATE_STAGE_START: run_stage_start_state(); break;
        case STATE_PLAY: run_play_state(); break;
        // All three end states share one handler, which draws the end screen only while one of
        // them still holds.
        case STATE_GAME_END:
        case STATE_GAME_OVER:
        case STATE_GAME_CLEAR: run_end_screen_state(); break;
        case STATE_STAGE_CLEAR: run_stage_clear_state(); break;
        case STATE_OPENING_LOAD: run_opening_load_state(); break;
        case STATE_OPENING: run_opening_state(); break;
        case STATE_TITLE_INTRO: run_title_intro_state(); break;
        case STATE_ENDING_LOAD: run_ending_load_state(); break;
        case STATE_ENDING: run_ending_state(); break;
        case STATE_DIALOGUE_LOAD: run_dialogue_load_state(); break;
        case STATE_DIALOGUE: run_dialogue_state(); break;
        case STATE_QUIT: break;  // the main loop shuts down in this frame
        default: break;
    }
}
