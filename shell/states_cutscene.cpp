// Loading and drawing of the opening and the ending, and the dialogue states.
#include "common/game_state.h"
#include "kit/kit.h"
#include "shell/cutscene_script.h"
#include "shell/music.h"
#include "shell/resources.h"
#include "shell/states.h"

namespace {

constexpr int SCENE_IMAGE_COUNT = sizeof(scene_images) / sizeof(scene_images[0]);
constexpr int TEXT_STRIP_COUNT = sizeof(text_strips) / sizeof(text_strips[0]);

// The event's picture and, from 10 frames into the event, its caption strip.
// Codes come from the script file: one that names no slot draws nothing.
void draw_event_picture_and_strip() {
    if (script_picture >= 0 && script_picture < SCENE_IMAGE_COUNT)
        kit_draw_graphic(0, 110, scene_images[script_picture], 1);
    if (state_frame >= script_event_start + 10 && script_strip >= 0 && script_strip < TEXT_STRIP_COUNT)
        kit_draw_graphic(130, 315, text_strips[script_strip], 1);
}

// The three fading overlay cells of the opening's effects 1 to 5.
void draw_opening_overlays() {
    const int e = script_effect % 10;
    if (e < 1 || e > 5) return;
    const int a = script_overlay_level < 0 ? 0 : script_overlay_level;
    kit_set_blend_mode(KIT_BLEND_ALPHA, a);
    kit_draw_graphic(36, 110, scene_images[8 + e - 1], 1);
    const int x = script_fade_step > 0 ? 3 * (a - 161) : 282;  // slides in from the left
    kit_draw_graphic(x, 110, scene_images[24 + e - 1], 1);
    kit_set_blend_mode(KIT_BLEND_ALPHA, script_fade);
    kit_draw_graphic(229, 110, scene_images[16 + e - 1], 1);
    kit_set_blend_mode(KIT_BLEND_NONE, 0);
}

}  // namespace

void run_opening_load_state() {
    load_opening_resources();
    select_bgm_set(0);
    game_state = STATE_OPENING;
    state_frame = 0;
}

void run_opening_state() {
    update_opening_script();
    if (game_state != STATE_OPENING) return;
    draw_event_picture_and_strip();
    draw_opening_overlays();
}

void run_ending_load_state() {
    load_ending_resources();
    select_bgm_set(10);
    game_state = STATE_ENDING;
    state_frame = 0;
}

void run_ending_state() {
    update_ending_script();
    if (game_state != STATE_ENDING) return;
    draw_event_picture_and_strip();
}

void run_dialogue_load_state() {
    load_dialogue_resources();
    select_bgm_set(current_stage == 7 ? 9 : 7);
    game_state = STATE_DIALOGUE;
    state_frame = 0;
}

void run_dialogue_state() {
    if (bgm_current != 0) start_bgm_slot(0);
    update_dialogue_script();
    draw_dialogue_scene();
}
