// The pages of the title menu: one handler and one drawer per page, and what
// they share (the menu sounds, the list cursor, the dimmed title picture).
//
// update_title_menu reads the pad and the keyboard scan once per frame and
// hands them to the page handler; only the configuration pages use them.
#pragma once

#include <cstdint>

#include "shell/replay_files.h"

// Menu sound effects.
constexpr int SE_MENU_CURSOR = 25;  // cursor moves
constexpr int SE_MENU_OK = 26;      // decisions
constexpr int SE_MENU_CANCEL = 27;  // going back

// Frames on the main page without a decision before the attract demo starts.
constexpr int ATTRACT_DEMO_FRAME = 1200;
// Frames of the confirmation pause after the second weapon pick.
constexpr int WEAPON_CONFIRM_FRAMES = 16;

// The raw input of one menu frame.
struct MenuInput {
    uint32_t pad;  // kit_read_joypad(1)
    int key;       // scan_pressed_key()
};

// Requests a menu sound with the usual cooldown of 4 frames.
void menu_sound(int se);
// UP / DOWN move a list cursor over rows 0..rows-1 with wrap-around and the
// cursor sound; with neither pressed a cursor past the last row returns to 0.
void move_list_cursor(short& cursor, int rows);
// The title picture, opaque, at the given grey brightness; brightness is full
// again afterwards.
void draw_title_picture(int brightness);
// The cursor ">" beside row `row` of a list whose first row is at (x, y).
void draw_list_cursor(int x, int y, int row, int row_step);

// Main page, difficulty, practice stage and configuration.
void update_main_page(const MenuInput& in);
void update_difficulty_page(const MenuInput& in);
void update_practice_page(const MenuInput& in);
void update_config_page(const MenuInput& in);
void draw_main_page();
void draw_difficulty_page();
void draw_practice_page();
void draw_config_page();
// Rows of the difficulty page: HARD once NORMAL reached stage 3, SUPER HARD
// once HARD did; replay viewing offers all four.
bool hard_offered();
bool super_hard_offered();
int difficulty_rows();

// Weapon picks and the confirmation pause.
void update_weapon_first_page(const MenuInput& in);
void update_weapon_second_page(const MenuInput& in);
void update_weapon_confirm_page(const MenuInput& in);
void draw_weapon_pages();

// Pad and key assignment.
void update_pad_config_page(const MenuInput& in);
void update_key_config_page(const MenuInput& in);
void draw_pad_config_page();
void draw_key_config_page();

// The replay list page (its list and the replay files: shell/replay_files.h):
// the handler and drawer run the whole page, its dimmed title picture included.
void update_replay_list_page();
void draw_replay_list_page();
