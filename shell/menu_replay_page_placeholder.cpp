// Stand-in for the replay list until the replay-list code lands; that code
// defines these four functions and replaces this file. The stand-in lists
// nothing: the page shows "NOTHING" and SHOT or JUMP go back to the main page.
#include <cstdio>
#include <cstring>

#include "common/game_state.h"
#include "common/replay_buffer.h"
#include "shell/font_text.h"
#include "shell/input.h"
#include "shell/menu_pages.h"
#include "shell/replay_files.h"

void build_replay_list() {
    free_replay_file_list();
    replay_count = 0;
    menu_cursor[MENU_PAGE_REPLAY_LIST] = 0;
    menu_page = MENU_PAGE_REPLAY_LIST;
}

// Bytes the file does not hold read as '0'; bytes past the buffer are ignored.
void read_replay_file(const char* path) {
    std::memset(replay_input, '0', sizeof replay_input);
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return;
    const std::size_t got = std::fread(replay_input, 1, sizeof replay_input, f);
    (void)got;
    std::fclose(f);
}

void update_replay_list_page() {
    if (button_pressed(BUTTON_SHOT)) {
        menu_sound(SE_MENU_OK);
        menu_page = MENU_PAGE_MAIN;
    } else if (button_pressed(BUTTON_JUMP)) {
        menu_sound(SE_MENU_CANCEL);
        menu_page = MENU_PAGE_MAIN;
    }
}

void draw_replay_list_page() {
    draw_title_picture(60);
    draw_font_text(16, 3, "NOTHING");
}
