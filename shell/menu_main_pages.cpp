// The main page, the difficulty page, the practice stage select and the
// configuration page, with the idle attract demo of the main page.
#include <cstdio>

#include "common/game_state.h"
#include "common/player_state.h"
#include "shell/input.h"
#include "shell/key_config.h"
#include "shell/menu_pages.h"
#include "shell/save_files.h"
#include "shell/title_menu.h"

namespace {

constexpr int MAIN_ROWS = 5;    // START, REPLAY, PRACTICE, CONFIG, QUIT
constexpr int CONFIG_ROWS = 3;  // PAD CONFIG, KEY CONFIG, RETURN

constexpr short ROW_CONFIG = 3;
constexpr short ROW_QUIT = 4;
constexpr short ROW_PAD_CONFIG = 0;
constexpr short ROW_KEY_CONFIG = 1;
constexpr short ROW_CONFIG_RETURN = 2;

// Rows of the list pages a decision on the main page can enter.
int list_rows(short page) {
    switch (page) {
        case MENU_PAGE_DIFFICULTY: return difficulty_rows();
        case MENU_PAGE_CONFIG: return CONFIG_ROWS;
        default: return MAIN_ROWS;
    }
}

// The sample replay of the current difficulty plays as a demo run.
void start_attract_demo() {
    char path[32];
    std::snprintf(path, sizeof path, "dat/mihon%d.rpy", static_cast<int>(difficulty));
    read_replay_file(path);
    demo_playback = 1;
    start_run();
}

// Highest stage the practice may start, kept within the stages that exist
// whatever the progress table holds.
short practice_limit() {
    short b = stage_progress[difficulty];
    if (b < 1) b = 1;
    if (b > LAST_STAGE) b = LAST_STAGE;
    return b;
}

void enter_assignment_page(short page, int key_held) {
    menu_page = page;
    menu_cursor[page] = 0;
    // The key that made the choice is not taken as an assignment.
    last_key = static_cast<short>(key_held);
}

}  // namespace

bool hard_offered() { return stage_progress[1] >= 3 || run_mode == RUN_REPLAY; }
bool super_hard_offered() { return stage_progress[2] >= 3 || run_mode == RUN_REPLAY; }

int difficulty_rows() {
    if (super_hard_offered()) return 4;
    if (hard_offered()) return 3;
    return 2;
}

void update_main_page(const MenuInput&) {
    if (button_pressed(BUTTON_SHOT)) {
        menu_sound(SE_MENU_OK);
        const short row = menu_cursor[MENU_PAGE_MAIN];
        if (row >= RUN_GAME && row <= RUN_PRACTICE) {
            menu_page = MENU_PAGE_DIFFICULTY;
            menu_cursor[MENU_PAGE_DIFFICULTY] = difficulty;
        } else if (row == ROW_CONFIG) {
            menu_page = MENU_PAGE_CONFIG;
            menu_cursor[MENU_PAGE_CONFIG] = 0;
        } else if (row == ROW_QUIT) {
            game_state = STATE_QUIT;
        }
    }
    if (state_frame == ATTRACT_DEMO_FRAME) start_attract_demo();
    // After a decision the cursor that moves is the entered page's, over
    // that page's own rows.
    move_list_cursor(menu_cursor[menu_page], list_rows(menu_page));
}

void update_difficulty_page(const MenuInput&) {
    if (button_pressed(BUTTON_SHOT)) {
        menu_sound(SE_MENU_OK);
        difficulty = menu_cursor[MENU_PAGE_DIFFICULTY];
        if (run_mode == RUN_GAME) {
            menu_page = MENU_PAGE_WEAPON_FIRST;
            menu_cursor[MENU_PAGE_WEAPON_FIRST] = weapon_pick[0];
        } else if (run_mode == RUN_REPLAY) {
            build_replay_list();
        } else if (run_mode == RUN_PRACTICE) {
            menu_page = MENU_PAGE_PRACTICE;
        }
    } else if (button_pressed(BUTTON_JUMP)) {
        menu_sound(SE_MENU_CANCEL);
        menu_page = MENU_PAGE_MAIN;
    }
    if (menu_page == MENU_PAGE_DIFFICULTY)
        move_list_cursor(menu_cursor[MENU_PAGE_DIFFICULTY], difficulty_rows());
}

void update_practice_page(const MenuInput&) {
    const short b = practice_limit();
    if (practice_stage > b) practice_stage = b;
    if (button_pressed(BUTTON_LEFT)) {
        menu_sound(SE_MENU_CURSOR);
        if (--practice_stage < 1) practice_stage = b;
    } else if (button_pressed(BUTTON_RIGHT)) {
        menu_sound(SE_MENU_CURSOR);
        if (++practice_stage > b) practice_stage = 1;
    }
    if (practice_stage < 1) practice_stage = 1;

    if (button_pressed(BUTTON_SHOT)) {
        menu_sound(SE_MENU_OK);
        menu_cursor[MENU_PAGE_WEAPON_FIRST] = weapon_pick[0];
        menu_page = MENU_PAGE_WEAPON_FIRST;
    } else if (button_pressed(BUTTON_JUMP)) {
        menu_sound(SE_MENU_CANCEL);
        menu_page = MENU_PAGE_MAIN;
    }
}

void update_config_page(const MenuInput& in) {
    if (button_pressed(BUTTON_SHOT)) {
        const short row = menu_cursor[MENU_PAGE_CONFIG];
        if (row == ROW_PAD_CONFIG) {
            enter_assignment_page(MENU_PAGE_PAD_CONFIG, in.key);
        } else if (row == ROW_KEY_CONFIG) {
            enter_assignment_page(MENU_PAGE_KEY_CONFIG, in.key);
        } else if (row == ROW_CONFIG_RETURN) {
            save_options();
            menu_page = MENU_PAGE_MAIN;
        }
    } else if (button_pressed(BUTTON_JUMP)) {
        // The assignments stay in force but are not written.
        menu_sound(SE_MENU_CANCEL);
        menu_page = MENU_PAGE_MAIN;
    }
    if (menu_page == MENU_PAGE_CONFIG) move_list_cursor(menu_cursor[MENU_PAGE_CONFIG], CONFIG_ROWS);
}
