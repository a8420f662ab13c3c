// Stage start, the play state, the stage result and the end screens.
#include <cstdio>

#include "common/game_state.h"
#include "play/play_frame.h"
#include "play/stage_map.h"
#include "play/stage_start.h"
#include "shell/game_main.h"
#include "shell/music.h"
#include "shell/results.h"
#include "shell/states.h"

void run_stage_start_state() {
    reset_stage();
    if (load_stage_map(current_stage)) {
        select_bgm_set(current_stage);
        game_state = STATE_PLAY;
    } else {
        // A stage whose map cannot be read is not played: the fault is said on
        // the error stream, and the game goes back to the title as the
        // back-to-title key takes it there, whatever the run.
        std::fprintf(stderr, "Velkaris: stage %d cannot start: %s\n", current_stage, stage_map_failure());
        unload_screen_resources();
        game_state = STATE_TITLE_RESET;
    }
}

void run_play_state() {
    play_frame();
}

void run_end_screen_state() {
    update_game_over();
    if (game_state == STATE_GAME_END || game_state == STATE_GAME_OVER || game_state == STATE_GAME_CLEAR)
        draw_end_screen();
}

void run_stage_clear_state() {
    update_stage_result();
    draw_stage_result();
    // Slot 2 is the clear music; it is started once and not restarted after it ends.
    if (bgm_current != 2) start_bgm_slot(2);
}
