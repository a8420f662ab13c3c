// The keyboard table: the SDL scancodes behind a DirectInput scan code.
#pragma once

// which 0: the key's own scancode; which 1: a second key reporting the same
// code. SDL_SCANCODE_UNKNOWN (0) when there is none.
int kit_dik_scancode(int dik, int which);
