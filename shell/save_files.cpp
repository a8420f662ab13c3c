/*
 * Reads the Option folder's one-number files at boot and writes each back when its value changes.
 * init_game sets its defaults first, so a file that is missing or unreadable leaves whatever was
 * set before it. load_options then lays the pad and key assignments over those defaults, followed
 * by the high scores, the clamped stage progress and the screenshot counter. Every value goes
 * through read_option_value or write_option_value, one file per value.
 */
#include "shell/save_files.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "common/game_state.h"
#include "common/player_state.h"
#include "kit/kit.h"
#include "play/stage_map.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/resources.h"
#include "shell/screenshot.h"

const char* const high_score_files[4] = {
    "Option/score_easy.dat", "Option/score_normal.dat", "Option/score_hard.dat",
    "Option/score_super.dat"};
const char* const stage_progress_files[4] = {
    "Option/start0.dat", "Option/start1.dat", "Option/start2.dat", "Option/start3.dat"};
const char* const screenshot_counter_file = "Option/savess.dat";

namespace {

// Pad file i holds button_assign[BUTTON_SHOT + i], for the four buttons from SHOT on.
const char* const pad_files[4] = {
    "Option/conf0.dat", "Option/conf1.dat", "Option/conf2.dat", "Option/conf3.dat"};

// confKey0..8 in file order: note RIGHT (confKey1) comes before UP (confKey2),
// while key_assign holds UP before RIGHT.
struct KeyFile {
    const char* path;
    int index;  // entry of key_assign
};
const KeyFile key_files[9] = {
    {"Option/confKey0.dat", BUTTON_LEFT},         {"Option/confKey1.dat", BUTTON_RIGHT},
    {"Option/confKey2.dat", BUTTON_UP},           {"Option/confKey3.dat", BUTTON_DOWN},
    {"Option/confKey4.dat", BUTTON_SHOT},         {"Option/confKey5.dat", BUTTON_JUMP},
    {"Option/confKey6.dat", BUTTON_WEAPON_CHANGE}, {"Option/confKey7.dat", BUTTON_SCREEN_SHOT},
    {"Option/confKey8.dat", BUTTON_BACK_TO_TITLE},
};

// Progress is a stage number: whatever the file says, it is kept within 1..6.
short clamp_stage(int value) {
    // A file holding 0 gives 1, and one holding 9 gives LAST_STAGE.
    return static_cast<short>(std::clamp(value, 1, LAST_STAGE));
}

// An option file holds one number and a line end; no more of a file than
// this is read.
constexpr int OPTION_READ_BYTES = 4096;

}  // namespace

bool read_option_value(const char* path, int& value) {
    char text[OPTION_READ_BYTES];
    const int64_t got = kit_read_saved_file(path, text, sizeof text);
    // A negative count means the file could not be read, and value is left as it was.
    if (got < 0) return false;
    std::istringstream in(std::string(text, static_cast<size_t>(got)));
    int read = 0;
    // Only the first number counts, and any text after it is ignored. A file that does not start
    // with a number (blanks aside) fails, and so does one whose number overflows an int, because
    // extraction then sets failbit.
    if (!(in >> read)) return false;
    // Digits that run to the end of a full read may go on in the file.
    if (got == static_cast<int64_t>(sizeof text) && in.eof()) return false;
    value = read;
    return true;
}

bool write_option_value(const char* path, int value) {
    char text[16];
    // 1200 becomes the digits plus CR LF, so n = 6.
    const int n = std::snprintf(text, sizeof text, "%d\r\n", value);
    return n > 0 && kit_replace_saved_file(path, text, static_cast<size_t>(n)) == 0;
}

void load_options() {
    // Only four pad entries come from files; the direction entries keep the bits that init_game
    // set.
    for (int i = 0; i < 4; ++i) read_option_value(pad_files[i], button_assign[BUTTON_SHOT + i]);
    for (const KeyFile& k : key_files) read_option_value(k.path, key_assign[k.index]);
}

void save_options() {
    for (int i = 0; i < 4; ++i) write_option_value(pad_files[i], button_assign[BUTTON_SHOT + i]);
    for (const KeyFile& k : key_files) write_option_value(k.path, key_assign[k.index]);
}

// d must be 0..3, an entry of high_score_files.
void save_high_score(int d) {
    write_option_value(high_score_files[d], high_score[d]);
}

void save_stage_progress(int d) {
    write_option_value(stage_progress_files[d], stage_progress[d]);
}

void save_screenshot_counter() {
    write_option_value(screenshot_counter_file, screenshot_counter);
}

// With every loaded flag at 0, each screen's unloader does nothing until that screen has loaded.
void init_game() {
    title_loaded = 0;
    opening_loaded = 0;
    ending_loaded = 0;
    dialogue_loaded = 0;
    run_sheets_loaded = 0;
    stage_loaded = 0;
    result_picture_loaded = 0;
    game_over_loaded = 0;
    fps_value = 0;
    state_frame = 0;

    practice_stage = 1;
    // The kit's pad bits of the four directions.
    button_assign[BUTTON_LEFT] = 1;
    button_assign[BUTTON_UP] = 3;
    button_assign[BUTTON_RIGHT] = 2;
    button_assign[BUTTON_DOWN] = 0;

    bgm_set = -1;
    bgm_current = -1;
    difficulty = 1;

    clear_player_block();
    weapon_pick[0] = 0;
    weapon_pick[1] = 1;
    weapon_pick[2] = 2;
    // Weapons 0, 1 and 2 start enabled, and 3 and 4 do not.
    const uint8_t enabled[WEAPON_COUNT] = {1, 1, 1, 0, 0};
    std::copy(enabled, enabled + WEAPON_COUNT, weapon_enabled);
    current_weapon = 0;

    load_options();

    for (int d = 0; d < DIFFICULTY_COUNT; ++d) read_option_value(high_score_files[d], high_score[d]);
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        // Progress starts at 1, so a missing file gives stage 1, and any value that is read is
        // clamped.
        int progress = 1;
        read_option_value(stage_progress_files[d], progress);
        stage_progress[d] = clamp_stage(progress);
    }
    read_option_value(screenshot_counter_file, screenshot_counter);

    for (auto& c : menu_cursor) c = 0;
    demo_playback = 0;
    weapon_pair = 0;
    fast_forward = 0;
    frame_skip = 0;
    quit_playback = 0;

    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        // Row d is the base row times d + 1. For example, column 3 on d = 2 gives 2500 × 3 = 7500,
        // the value that clear_bonus_base returns.
        const int base[4] = {50000, 100000, 200000, 2500};
        for (int c = 0; c < 4; ++c) score_table[d][c] = base[c] * (d + 1);
    }
}
