#include "shell/key_config.h"

#include "common/game_state.h"
#include "shell/font_text.h"
#include "shell/input.h"
#include "shell/key_names.h"
#include "shell/menu_pages.h"

short last_key;

namespace {

constexpr int FIRST_ASSIGNABLE_PAD_BIT = 4;
constexpr int LAST_ASSIGNABLE_PAD_BIT = 11;

constexpr int kKeyRowAssign[KEY_ASSIGN_ROWS] = {
    BUTTON_LEFT, BUTTON_RIGHT, BUTTON_UP, BUTTON_DOWN, BUTTON_SHOT,
    BUTTON_JUMP, BUTTON_WEAPON_CHANGE, BUTTON_SCREEN_SHOT, BUTTON_BACK_TO_TITLE,
};

constexpr int kDefaultPadBits[PAD_ASSIGN_ROWS] = {4, 5, 6, 8};
// In key_assign order: LEFT, UP, RIGHT, DOWN, SHOT, JUMP, WEAPON CHANGE,
// SCREEN SHOT, BACK TO TITLE.
constexpr int kDefaultKeys[KEY_ASSIGN_COUNT] = {30, 17, 32, 31, 44, 45, 46, 47, 19};

constexpr short ROW_PAD_DEFAULT = 4;
constexpr short ROW_PAD_RETURN = 5;
constexpr short ROW_KEY_DEFAULT = 9;
constexpr short ROW_KEY_RETURN = 10;

int& pad_row_assignment(int row) { return button_assign[BUTTON_SHOT + row]; }

}  // namespace

int scan_pad_button(uint32_t pad) {
    for (int bit = FIRST_ASSIGNABLE_PAD_BIT; bit <= LAST_ASSIGNABLE_PAD_BIT; ++bit)
        if (pad & (1u << bit)) return bit;
    return 0;
}

void assign_pad_button(int row, int bit) {
    const int previous = pad_row_assignment(row);
    pad_row_assignment(row) = bit;
    for (int r = 0; r < PAD_ASSIGN_ROWS; ++r) {
        if (r != row && pad_row_assignment(r) == bit) {
            pad_row_assignment(r) = previous;
            return;
        }
    }
}

int key_row_assignment(int row) { return kKeyRowAssign[row]; }

void assign_key(int row, int code) {
    int& target = key_assign[kKeyRowAssign[row]];
    const int previous = target;
    target = code;
    // A row holds a key by the low 8 bits of its value, as input reads it.
    for (int r = 0; r < KEY_ASSIGN_ROWS; ++r) {
        int& other = key_assign[kKeyRowAssign[r]];
        if (r != row && key_code(other) == code) {
            other = previous;
            return;
        }
    }
}

void set_default_pad_buttons() {
    for (int r = 0; r < PAD_ASSIGN_ROWS; ++r) pad_row_assignment(r) = kDefaultPadBits[r];
}

void set_default_keys() {
    for (int b = 0; b < KEY_ASSIGN_COUNT; ++b) key_assign[b] = kDefaultKeys[b];
}

// Holding a pad button reassigns it every frame, which changes nothing further.
void update_pad_config_page(const MenuInput& in) {
    const int p = scan_pad_button(in.pad);
    const int k = in.key;
    short& row = menu_cursor[MENU_PAGE_PAD_CONFIG];
    if (p != 0 && row >= 0 && row < PAD_ASSIGN_ROWS) {
        assign_pad_button(row, p);
    } else if (row == ROW_PAD_DEFAULT && (p != 0 || k != 0)) {
        set_default_pad_buttons();
    } else if (row == ROW_PAD_RETURN && (p != 0 || k != 0)) {
        menu_page = MENU_PAGE_CONFIG;
        return;
    }
    move_list_cursor(row, PAD_CONFIG_ROWS);
}

// A key is assigned once per press: a key still held from the previous frame
// is not assigned to the row the cursor has just reached.
void update_key_config_page(const MenuInput& in) {
    const int k = in.key;
    const int p = scan_pad_button(in.pad);
    short& row = menu_cursor[MENU_PAGE_KEY_CONFIG];
    if (k != 0 && k != last_key && row >= 0 && row < KEY_ASSIGN_ROWS) {
        assign_key(row, k);
    } else if (row == ROW_KEY_DEFAULT && (p != 0 || k != 0)) {
        set_default_keys();
    } else if (row == ROW_KEY_RETURN && (p != 0 || k != 0)) {
        menu_page = MENU_PAGE_CONFIG;
        return;
    }
    last_key = static_cast<short>(k);
    move_list_cursor(row, KEY_CONFIG_ROWS);
}

namespace {

constexpr int PAD_LIST_X = 280;
constexpr int PAD_LIST_Y = 240;
constexpr int PAD_ROW_STEP = 25;
constexpr int KEY_LIST_X = 180;
constexpr int KEY_LIST_Y = 200;
constexpr int KEY_ROW_STEP = 20;
constexpr int KEY_NAME_X = 380;

}  // namespace

void draw_pad_config_page() {
    draw_title_picture(120);
    draw_font_text(PAD_LIST_X, 195, "CONFIG");
    static constexpr const char* rows[PAD_CONFIG_ROWS] = {"SHOT", "JUMP", "WEAPON CHANGE",
                                                          "SCREEN SHOT", "DEFAULT", "RETURN"};
    for (int r = 0; r < PAD_CONFIG_ROWS; ++r) {
        const int y = PAD_LIST_Y + PAD_ROW_STEP * r;
        draw_font_text(PAD_LIST_X, y, rows[r]);
        // The pad button number: bit 4 is button 1. An option file may hold
        // any int, so the difference is taken in 64 bits.
        if (r < PAD_ASSIGN_ROWS) draw_font_number(480, y, int64_t{pad_row_assignment(r)} - 3, 1, 14);
    }
    draw_list_cursor(260, PAD_LIST_Y, menu_cursor[MENU_PAGE_PAD_CONFIG], PAD_ROW_STEP);
}

void draw_key_config_page() {
    draw_title_picture(120);
    draw_font_text(KEY_LIST_X, 160, "KEY CONFIG");
    static constexpr const char* rows[KEY_CONFIG_ROWS] = {
        "LEFT", "RIGHT", "UP", "DOWN", "SHOT", "JUMP", "WEAPON CHANGE",
        "SCREEN SHOT", "BACK TO TITLE", "DEFAULT", "RETURN"};
    // The arrow keys give the directions too: their names follow the key's.
    static constexpr const char* arrows[4] = {"        AND LEFT", "        AND RIGHT",
                                              "        AND UP", "        AND DOWN"};
    for (int r = 0; r < KEY_CONFIG_ROWS; ++r) {
        const int y = KEY_LIST_Y + KEY_ROW_STEP * r;
        draw_font_text(KEY_LIST_X, y, rows[r]);
        if (r < KEY_ASSIGN_ROWS) draw_key_name(y, key_assign[kKeyRowAssign[r]]);
        if (r < 4) draw_font_text(KEY_NAME_X, y, arrows[r]);
    }
    draw_list_cursor(160, KEY_LIST_Y, menu_cursor[MENU_PAGE_KEY_CONFIG], KEY_ROW_STEP);
}
