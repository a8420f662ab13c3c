// Keyboard and pad hold counters, the logical buttons, and the replay bytes
// recorded from or played back into them.
//
// A counter is 0 while its key or pad bit is up and counts the frames it has
// been down (capped at 9,999): 1 is a fresh press. A logical button reads the
// counter of the pad bit assigned to it; its key is merged in by taking the
// larger count.
#pragma once

constexpr int KEY_COUNT = 256;
constexpr int PAD_BIT_COUNT = 16;
constexpr int HOLD_MAX = 9999;

// Logical buttons (indices of button_assign and key_assign).
constexpr int BUTTON_LEFT = 0;
constexpr int BUTTON_UP = 1;
constexpr int BUTTON_RIGHT = 2;
constexpr int BUTTON_DOWN = 3;
constexpr int BUTTON_SHOT = 4;
constexpr int BUTTON_JUMP = 5;
constexpr int BUTTON_WEAPON_CHANGE = 6;
constexpr int BUTTON_SCREEN_SHOT = 7;
constexpr int BUTTON_BACK_TO_TITLE = 8;  // key_assign only
constexpr int BUTTON_COUNT = 8;
constexpr int KEY_ASSIGN_COUNT = 9;

// Scan codes the game reads directly.
constexpr int KEY_ESCAPE = 1;
constexpr int KEY_ARROW_UP = 200;
constexpr int KEY_ARROW_LEFT = 203;
constexpr int KEY_ARROW_RIGHT = 205;
constexpr int KEY_ARROW_DOWN = 208;

extern int key_hold[KEY_COUNT];
extern int button_hold[PAD_BIT_COUNT];
// Pad bit of each logical button. Values come from the option files as they
// are; one outside 0..15 means "no counter": the button reads as not held.
extern int button_assign[BUTTON_COUNT];
// Scan code of each logical button and of BACK TO TITLE; only the low 8 bits
// are the code. The raw values are kept so that saving writes them back.
extern int key_assign[KEY_ASSIGN_COUNT];

inline bool pad_bit_valid(int bit) { return bit >= 0 && bit < PAD_BIT_COUNT; }
inline int key_code(int assigned) { return assigned & 0xFF; }

// Hold count of logical button b (0 when its assignment names no pad bit).
int button_count(int b);
// A fresh press of logical button b.
inline bool button_pressed(int b) { return button_count(b) == 1; }
// Hold count of the key assigned to entry b of key_assign.
inline int assigned_key_count(int b) { return key_hold[key_code(key_assign[b])]; }

// A replay is being played into the buttons / the buttons are being recorded.
bool playback_running();
bool recording_running();

// The keyboard step: all 256 keys into key_hold (during playback every key
// but ESC, the SCREEN SHOT key and the back-to-title key reads as up).
void update_key_hold();
// The pad, the logical buttons and the replay byte of this frame.
void update_input_buttons();
