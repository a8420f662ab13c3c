// Pad and key assignment: pages 8 and 9 of the title menu. Assignments take
// effect at once; they are written to the option files only when the
// configuration page is left through RETURN.
#pragma once

#include <cstdint>

// The key the scan found in the previous frame of the key page (set to the
// key held when the page is entered), so a held key is assigned once.
extern short last_key;

constexpr int PAD_CONFIG_ROWS = 6;   // SHOT, JUMP, WEAPON CHANGE, SCREEN SHOT, DEFAULT, RETURN
constexpr int KEY_CONFIG_ROWS = 11;  // nine actions, DEFAULT, RETURN
constexpr int PAD_ASSIGN_ROWS = 4;
constexpr int KEY_ASSIGN_ROWS = 9;

// The pad button held for an assignment: the number of the first set bit
// among bits 4 to 11, tested from bit 4 up; 0 when none is set.
int scan_pad_button(uint32_t pad);

// Row `row` (0 SHOT .. 3 SCREEN SHOT) takes pad bit `bit`; the first other
// row that held it gets the row's previous bit.
void assign_pad_button(int row, int bit);
// Row `row` of the key page (0 LEFT, 1 RIGHT, 2 UP, 3 DOWN, 4 SHOT .. 8 BACK
// TO TITLE) takes key `code`; the first other row, in row order, that held
// it gets the row's previous key.
void assign_key(int row, int code);
// The key_assign entry each row of the key page edits.
int key_row_assignment(int row);

// SHOT 4, JUMP 5, WEAPON CHANGE 6, SCREEN SHOT 8 (pad buttons 1, 2, 3, 5).
void set_default_pad_buttons();
// A D W S for the directions, Z X C V for the actions, R back to title.
void set_default_keys();
