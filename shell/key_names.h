// The keys the key-configuration page can assign and the names it shows.
#pragma once

#include <span>

// The first key held among the 96 assignable keys, in their scan order
// (editing and modifier keys, the numeric pad, F1 to F12, the letters, the
// digits); 0 when none is. ESC and the arrow keys are never scanned.
int scan_pressed_key();
std::span<const int> key_scan_order();

// The name of a key code, or null for a code that has none. The code is
// looked up as it is, so a value with bits above the low 8 has no name.
const char* key_name(int code);
// Draws the name of a key code at (380, y); a code without a name draws nothing.
void draw_key_name(int y, int code);
