// The script variables and the line reader the three players share.
#include "shell/cutscene_script.h"

#include <climits>
#include <cstdlib>

#include "common/game_state.h"
#include "kit/kit.h"
#include "shell/cutscene_script_internal.h"
#include "shell/resources.h"

short script_picture;
short script_effect;
short script_duration;
short script_event_start;
short script_fade;
short script_overlay_level;
short script_fade_step;
short script_strip;
short script_event_count;

short dialogue_portraits[DIALOGUE_SLOTS];
short dialogue_faces[DIALOGUE_SLOTS + 1];
short dialogue_alpha[DIALOGUE_SLOTS + 1];
char dialogue_lines[DIALOGUE_LINE_COUNT][DIALOGUE_LINE_SIZE];
short dialogue_speaker;

static_assert(DIALOGUE_LINE_SIZE == SCRIPT_LINE_SIZE, "dialogue lines are read straight from the script");

bool read_script_line(char* buffer) {
    buffer[0] = 0;
    // A script that failed to open is a script without lines.
    if (script_file == 0) return false;
    return kit_read_text_line(buffer, SCRIPT_LINE_SIZE, script_file) != -1;
}

bool read_script_number(int* value) {
    char line[SCRIPT_LINE_SIZE];
    const bool more = read_script_line(line);
    // atoi's reading, with the overflow it leaves undefined held at int's ends.
    const long v = std::strtol(line, nullptr, 10);
    *value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    return more;
}

void skip_script_line() {
    char line[SCRIPT_LINE_SIZE];
    read_script_line(line);
}

short script_short(int value) {
    return static_cast<short>(value > SHRT_MAX ? SHRT_MAX : value < SHRT_MIN ? SHRT_MIN : value);
}

bool is_final_dialogue() { return current_stage == FINAL_DIALOGUE_STAGE; }
