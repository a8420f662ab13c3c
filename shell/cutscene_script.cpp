// Stand-in players until the script reader lands: they read no script, show
// picture 0 without captions and end their scene on a fresh SHOT or JUMP or
// after three seconds, so that the game still reaches the title and goes on
// from the dialogues and the ending.
#include "shell/cutscene_script.h"

#include "common/game_state.h"
#include "shell/input.h"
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

namespace {

constexpr int STAND_IN_FRAMES = 180;

// Counts the scene's frame; true when the scene should end now.
bool stand_in_scene_ends() {
    if (state_frame == 0) {
        script_picture = 0;
        script_effect = 0;
        script_duration = 0;
        script_event_start = 10;
        script_fade = 0;
        script_overlay_level = -128;
        script_fade_step = 0;
        script_strip = -2;
        script_event_count = -1;
    }
    ++state_frame;
    return state_frame > STAND_IN_FRAMES || button_pressed(BUTTON_SHOT) ||
           button_pressed(BUTTON_JUMP);
}

}  // namespace

void update_opening_script() {
    if (!stand_in_scene_ends()) return;
    game_state = STATE_TITLE_RESET;
    state_frame = 0;
    unload_opening_resources();
}

void update_ending_script() {
    if (!stand_in_scene_ends()) return;
    game_state = STATE_GAME_CLEAR;
    state_frame = 0;
    unload_ending_resources();
}

void update_dialogue_script() {
    if (!stand_in_scene_ends()) return;
    game_state = current_stage == 7 ? STATE_ENDING_LOAD : STATE_STAGE_START;
    state_frame = 0;
    unload_dialogue_resources();
}

void draw_dialogue_scene() {}
