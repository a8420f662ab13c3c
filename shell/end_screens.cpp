// The end screens of a run: game over, game clear and "GAME END". They keep
// a new high score, play the end music, offer to save the replay of a normal
// run and return to the opening.
#include "common/game_state.h"
#include "common/player_state.h"
#include "play/stage_map.h"
#include "shell/input.h"
#include "shell/menu_pages.h"
#include "shell/music.h"
#include "shell/replay_files.h"
#include "shell/resources.h"
#include "shell/results.h"
#include "shell/save_files.h"

namespace {

constexpr short END_MUSIC_SET = 8;
constexpr int GAME_OVER_SLOT = 0;
constexpr int GAME_CLEAR_SLOT = 1;

bool shows_picture(int state) { return state == STATE_GAME_OVER || state == STATE_GAME_CLEAR; }

void enter_end_screen() {
    stop_current_bgm();
    bgm_current = -1;
    unload_stage();
    if (game_state == STATE_GAME_OVER) load_game_over_resources(last_selected_weapon);
    else if (game_state == STATE_GAME_CLEAR) load_game_clear_picture();
    game_over_loaded = 1;

    if (normal_run() && difficulty >= 0 && difficulty < DIFFICULTY_COUNT && score > high_score[difficulty]) {
        high_score[difficulty] = score;
        save_high_score(difficulty);
    }
}

void play_end_music() {
    select_bgm_set(END_MUSIC_SET);
    const int slot = game_state == STATE_GAME_OVER ? GAME_OVER_SLOT : GAME_CLEAR_SLOT;
    if (bgm_current != slot) start_bgm_slot(slot);
}

void leave_for_opening() {
    game_state = STATE_OPENING_LOAD;
    state_frame = 0;
}

// SAVE REPLAY?: UP or DOWN turns the choice, SHOT takes it.
void save_replay_choice() {
    if (button_pressed(BUTTON_UP) || button_pressed(BUTTON_DOWN)) {
        menu_sound(SE_MENU_CURSOR);
        yes_no_cursor = yes_no_cursor == 0 ? 1 : 0;
    }
    if (button_pressed(BUTTON_SHOT)) {
        // A replay that could not be saved is answered with the cancel sound,
        // not the decision's.
        const bool saved = yes_no_cursor != 0 || write_replay_file();
        menu_sound(saved ? SE_MENU_OK : SE_MENU_CANCEL);
        leave_for_opening();
    }
}

}  // namespace

void update_game_over() {
    if (state_frame == 0) enter_end_screen();

    ++state_frame;
    if (shows_picture(game_state)) play_end_music();
    if (state_frame > END_SCREEN_TIMEOUT) leave_for_opening();
    if (state_frame > END_SCREEN_WAIT) {
        if (normal_run()) save_replay_choice();
        else leave_for_opening();
    }
    // GAME END shows no picture: its flag is cleared again at once.
    if (!shows_picture(game_state)) unload_result_picture();
}
