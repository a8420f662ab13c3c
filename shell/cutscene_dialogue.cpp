// The dialogue player. A script is the portrait line (the characters of the
// slots, one digit each), one ignored line, then pages of seven lines: page
// code (9999 ends the dialogue), one ignored line, three text lines, the
// speaker code, one ignored line. A page code holds one face digit per slot;
// in the final dialogue its tens digit picks slot 3's face sheet. Pages turn
// every 600 frames; SHOT turns the page early, JUMP ends the dialogue.
#include "common/game_state.h"
#include "shell/cutscene_script.h"
#include "shell/cutscene_script_internal.h"
#include "shell/input.h"
#include "shell/resources.h"

namespace {

constexpr short OPAQUE = 255;

int digit(int value, int place) { return value / place % 10; }

// The place of each slot's digit in the portrait line and in a page code
// (0: the slot has none and reads 0). Entry 4 of a page code is the face
// sheet of slot 3.
constexpr int NORMAL_PORTRAIT_PLACES[DIALOGUE_SLOTS] = {100, 10, 1, 0};
constexpr int FINAL_PORTRAIT_PLACES[DIALOGUE_SLOTS] = {1000, 100, 10, 1};
constexpr int NORMAL_FACE_PLACES[DIALOGUE_SLOTS + 1] = {100, 10, 1, 0, 0};
constexpr int FINAL_FACE_PLACES[DIALOGUE_SLOTS + 1] = {10000, 1000, 100, 1, 10};

template <int N>
void store_digits(short (&out)[N], int value, const int (&places)[N]) {
    for (int i = 0; i < N; ++i) out[i] = static_cast<short>(places[i] ? digit(value, places[i]) : 0);
}

void begin_dialogue() {
    int portraits = 0;
    read_script_number(&portraits);
    store_digits(dialogue_portraits, portraits, is_final_dialogue() ? FINAL_PORTRAIT_PLACES : NORMAL_PORTRAIT_PLACES);
    skip_script_line();
    for (auto& line : dialogue_lines) line[0] = 0;
    for (auto& face : dialogue_faces) face = 0;
    for (auto& alpha : dialogue_alpha) alpha = OPAQUE;
    state_frame = DIALOGUE_PAGE_READ_FRAME - 1;  // the first page is read in this same call
}

// Reads the next page; false when the dialogue ends here.
bool read_page() {
    int code = 0;
    // Past the end of the file every line reads as 0 or empty: a missing or
    // cut script shows empty pages until JUMP.
    read_script_number(&code);
    if (code == SCRIPT_END_CODE) return false;
    store_digits(dialogue_faces, code, is_final_dialogue() ? FINAL_FACE_PLACES : NORMAL_FACE_PLACES);
    skip_script_line();
    for (auto& line : dialogue_lines) read_script_line(line);
    int speaker = 0;
    read_script_number(&speaker);
    dialogue_speaker = script_short(speaker);
    skip_script_line();
    return true;
}

}  // namespace

void update_dialogue_script() {
    if (state_frame == 0) begin_dialogue();
    const int f = ++state_frame;
    bool ended = f % DIALOGUE_PAGE_FRAMES == DIALOGUE_PAGE_READ_FRAME && !read_page();
    if (!ended && game_state == STATE_DIALOGUE) {
        if (button_pressed(BUTTON_SHOT)) state_frame = (f / DIALOGUE_PAGE_FRAMES + 1) * DIALOGUE_PAGE_FRAMES;  // next page in 10 frames
        if (button_pressed(BUTTON_JUMP)) ended = true;
    }
    if (!ended) return;
    // Before stages 3 and 6 the run goes on (the stage result has already
    // counted the stage up); the final dialogue leads to the ending.
    game_state = is_final_dialogue() ? STATE_ENDING_LOAD : STATE_STAGE_START;
    state_frame = 0;
    unload_dialogue_resources();
}
