// Fuzz target: the cut-scene scripts. The input is the opening's, the
// ending's and a dialogue's script at once, opened with the kit's text-file
// reader as the game opens them (the scenes' pictures are left out: loading
// them is not reading the script); each scene's player runs for a few hundred
// frames (SHOT pressed now and then, so dialogue pages turn quickly), the
// dialogue also drawn, and is then left with SHOT or JUMP, as a player always
// can.
#include <cstdint>
#include <cstdlib>

#include "common/game_state.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "shell/cutscene_script.h"
#include "shell/input.h"
#include "shell/resources.h"
#include "tests/fuzz/fuzz_common.h"

namespace {

constexpr int PAD_SHOT = 4;
constexpr int PAD_JUMP = 5;

void buttons(bool shot, bool jump) {
    button_hold[PAD_SHOT] = shot ? 1 : 0;
    button_hold[PAD_JUMP] = jump ? 1 : 0;
}

// Runs a scene's state until it leaves (at most `frames`, then SHOT or JUMP).
void play(void (*run)(), int own_state, int frames, int shot_every, int leave_button) {
    for (int f = 1; f <= frames && game_state == own_state; ++f) {
        buttons(shot_every > 0 && f % shot_every == 0, false);
        run();
    }
    if (game_state == own_state) {
        buttons(leave_button == PAD_SHOT, leave_button == PAD_JUMP);
        run();
    }
    buttons(false, false);
    if (game_state == own_state) __builtin_trap();  // a player can always leave
}

void start(int state, const char* path, uint8_t& loaded) {
    script_file = kit_open_file(path, 0);
    loaded = 1;
    game_state = state;
    state_frame = 0;
}

// The dialogue is drawn once in a while only: rendering its text costs far
// more than reading the script.
void dialogue_frame() {
    update_dialogue_script();
    if (state_frame % 40 == 15) draw_dialogue_scene();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (fuzz::runs_jobs_only(argc, argv)) return 0;
    fuzz::start_headless_kit();
    button_assign[BUTTON_SHOT] = PAD_SHOT;
    button_assign[BUTTON_JUMP] = PAD_JUMP;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_file("dat/img/op/op.txt", data, size);
    fuzz::write_file("dat/img/ed/ed.txt", data, size);
    const int stage = size > 0 ? (data[0] % 3 == 0 ? 3 : data[0] % 3 == 1 ? 6 : 7) : 3;
    weapon_pair = 0;
    current_stage = short(stage);
    char name[64];
    std::snprintf(name, sizeof name, "dat/img/demo/demo%d_0.txt", stage);
    fuzz::write_file(name, data, size);

    start(STATE_OPENING, "dat/img/op/op.txt", opening_loaded);
    play(update_opening_script, STATE_OPENING, 300, 0, PAD_SHOT);
    start(STATE_ENDING, "dat/img/ed/ed.txt", ending_loaded);
    play(update_ending_script, STATE_ENDING, 150, 0, PAD_JUMP);
    start(STATE_DIALOGUE, name, dialogue_loaded);
    play(dialogue_frame, STATE_DIALOGUE, 500, 40, PAD_JUMP);
    if (kit_test_live_files() != 0) __builtin_trap();  // every script closed
    return 0;
}
