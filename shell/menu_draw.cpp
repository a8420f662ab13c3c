// Drawing of the main, difficulty, practice and configuration pages.
#include "common/game_state.h"
#include "shell/font_text.h"
#include "shell/menu_pages.h"

namespace {

// Brightness of the title picture behind every page except the main one, which draws it at full
// 255.
constexpr int DIMMED = 120;
constexpr int LIST_X = 280;
constexpr int LIST_Y = 240;
constexpr int ROW_STEP = 25;
constexpr int CURSOR_X = 260;

// Row r lands at LIST_Y + ROW_STEP * r, so row 2 sits at y 290; draw_list_cursor gets the same
// origin and step, so the cursor lines up with the rows.
void draw_rows(const char* const* rows, int count) {
    for (int r = 0; r < count; ++r) draw_font_text(LIST_X, LIST_Y + ROW_STEP * r, rows[r]);
}

}  // namespace

void draw_main_page() {
    draw_title_picture(255);
    static constexpr const char* rows[] = {"START", "REPLAY", "PRACTICE", "CONFIG", "QUIT"};
    draw_rows(rows, 5);
    draw_list_cursor(CURSOR_X, LIST_Y, menu_cursor[MENU_PAGE_MAIN], ROW_STEP);
}

void draw_difficulty_page() {
    draw_title_picture(DIMMED);
    static constexpr const char* rows[] = {"EASY", "NORMAL"};
    draw_rows(rows, 2);
    // The two extra rows are drawn at fixed positions 2 and 3, matching the rows difficulty_rows
    // counts for the cursor.
    if (hard_offered()) draw_font_text(LIST_X, LIST_Y + ROW_STEP * 2, "HARD");
    if (super_hard_offered()) draw_font_text(LIST_X, LIST_Y + ROW_STEP * 3, "SUPER HARD");
    draw_list_cursor(CURSOR_X, LIST_Y, menu_cursor[MENU_PAGE_DIFFICULTY], ROW_STEP);
}

void draw_practice_page() {
    draw_title_picture(DIMMED);
    draw_font_text(210, 240, "STAGE SELECT");
    // There is no list cursor here: update_practice_page changes the stage with LEFT and RIGHT,
    // between 1 and practice_limit().
    draw_font_number(410, 240, practice_stage, 1, 14);
}

void draw_config_page() {
    draw_title_picture(DIMMED);
    // The heading sits 45 pixels above the first row at LIST_Y.
    draw_font_text(LIST_X, 195, "CONFIG");
    static constexpr const char* rows[] = {"PAD CONFIG", "KEY CONFIG", "RETURN"};
    draw_rows(rows, 3);
    draw_list_cursor(CURSOR_X, LIST_Y, menu_cursor[MENU_PAGE_CONFIG], ROW_STEP);
}
