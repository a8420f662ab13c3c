// The small text files of the Option folder, one decimal integer each: pad
// and key assignments, high scores, stage progress and the screenshot
// counter. Each file is read and written on its own; a failure with one
// never affects the next, and a missing folder only means nothing is kept.
#pragma once

// Boot-time defaults of the game's globals, then every save file read once.
void init_game();
// The 13 assignment files into button_assign[4..7] and key_assign.
void load_options();
// The 13 assignment files written back, all of them, each replaced whole.
void save_options();

// Writers used when a value changes.
void save_high_score(int d);      // high_score[d]
void save_stage_progress(int d);  // stage_progress[d]
void save_screenshot_counter();   // screenshot_counter

// One value: replaced only when the file is a regular file (anything else
// reads as missing, a pipe without waiting on it) whose first 4 KiB hold a
// number that fits an int.
bool read_option_value(const char* path, int& value);
// Written as decimal digits and CR LF into a temporary file beside the old
// one, made anew whatever stood at its name, which is then renamed over it: a
// crash or a full disk leaves either the old file or the new one, never a
// truncated one. False when not written.
bool write_option_value(const char* path, int value);

extern const char* const high_score_files[4];
extern const char* const stage_progress_files[4];
extern const char* const screenshot_counter_file;
