// The replay list page of the title menu: the replays of one difficulty,
// a cursor over them, and the start of the chosen replay's playback.
#include <cstdio>

#include "common/game_state.h"
#include "shell/font_text.h"
#include "shell/input.h"
#include "shell/menu_pages.h"
#include "shell/replay_files.h"
#include "shell/title_menu.h"

namespace {

constexpr int TITLE_DIM = 60;
constexpr int NAME_X = 40;
constexpr int ROW_Y = 3;
constexpr int ROW_STEP = 16;
constexpr int CURSOR_X = 16;
constexpr short SLIDE_STEP = 40;

short& list_cursor() { return menu_cursor[MENU_PAGE_REPLAY_LIST]; }

void move_cursor() {
    const int count = replay_count;
    int cursor = list_cursor();
    if (button_pressed(BUTTON_UP)) {
        menu_sound(SE_MENU_CURSOR);
        cursor = (cursor - 1 + count) % count;
    }
    if (button_pressed(BUTTON_DOWN)) {
        menu_sound(SE_MENU_CURSOR);
        cursor = (cursor + 1 + count) % count;
    }
    list_cursor() = static_cast<short>(cursor);
    // The window of rows follows the cursor.
    if (cursor >= replay_list_top + REPLAY_LIST_ROWS) replay_list_top = cursor - (REPLAY_LIST_ROWS - 1);
    else if (cursor < replay_list_top) replay_list_top = cursor;
}

const ReplayListEntry* node_at(int index) {
    for (const ReplayListEntry* e = replay_list_head; e; e = e->next)
        if (e->index == index) return e;
    return nullptr;
}

// Reads the chosen replay and starts its playback. A replay that cannot be
// opened any more (gone since the listing) is not played: the page stays as
// it is. A short file plays padded with '0', a long one cut.
void play_chosen_replay() {
    const ReplayListEntry* node = node_at(list_cursor());
    const char* folder = replay_folder_name(difficulty);
    if (!node || !folder) return;
    char path[160];
    const int n = std::snprintf(path, sizeof path, "replay/%s/%s", folder, node->name);
    if (n <= 0 || n >= static_cast<int>(sizeof path)) return;
    if (read_replay_file(path)) start_run();
}

}  // namespace

void update_replay_list_page() {
    replay_list_rows = REPLAY_LIST_ROWS;
    if (replay_count >= 1) move_cursor();
    // SHOT is taken once the names have slid in.
    if (button_pressed(BUTTON_SHOT) && replay_list_slide <= 0) {
        menu_sound(SE_MENU_OK);
        if (replay_count < 1 || !replay_list_head) menu_page = MENU_PAGE_MAIN;
        else play_chosen_replay();
    }
    if (button_pressed(BUTTON_JUMP)) {
        menu_sound(SE_MENU_CANCEL);
        menu_page = MENU_PAGE_MAIN;
    }
}

void draw_replay_list_page() {
    draw_title_picture(TITLE_DIM);
    if (replay_list_head) {
        for (const ReplayListEntry* e = replay_list_head; e; e = e->next) {
            if (e->index >= replay_list_top + REPLAY_LIST_ROWS) break;
            if (e->index >= replay_list_top)
                draw_font_text(replay_list_slide + NAME_X, ROW_Y + ROW_STEP * (e->index - replay_list_top), e->name);
        }
        draw_font_text(CURSOR_X, ROW_Y + ROW_STEP * (list_cursor() - replay_list_top), ">");
    } else {
        draw_font_text(CURSOR_X, ROW_Y, "NOTHING");
    }
    replay_list_slide = static_cast<short>(replay_list_slide > SLIDE_STEP ? replay_list_slide - SLIDE_STEP : 0);
}
