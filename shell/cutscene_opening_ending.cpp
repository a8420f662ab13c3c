// The event player of the opening and the ending. A script is one ignored
// line, then events of four lines: picture code (9999 ends the script),
// effect code, duration in frames, one ignored line. Events follow one
// another without gaps from frame 10 on; the effect code drives the opening's
// fading overlays (its last digit picks the overlay set, 5 holds it up).
#include <algorithm>
#include <climits>

#include "common/game_state.h"
#include "shell/cutscene_script.h"
#include "shell/cutscene_script_internal.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/resources.h"

namespace {

struct EventScene {
    int own_state;
    int end_state;
    void (*unload)();
};

constexpr int FIRST_EVENT_FRAME = 10;
constexpr int FADE_STEP = 8;
constexpr int FADE_OUT_FRAMES = 40;  // an event's overlays fade out over its last 40 frames
constexpr int FADE_MAX = 255;
constexpr int OVERLAY_LEVEL_MIN = -128;

void begin_script() {
    skip_script_line();
    script_fade = 0;
    script_event_start = FIRST_EVENT_FRAME;
    script_picture = 0;
    script_effect = 0;
    script_duration = 0;
    script_overlay_level = OVERLAY_LEVEL_MIN;
    script_fade_step = 0;
    script_strip = -2;
    script_event_count = -1;
    for (auto& line : dialogue_lines) line[0] = 0;
}

// Reads the event that begins now; false when the script ends here.
bool read_event() {
    int picture = 0;
    // Past the end of the file every line reads as 0: a missing or cut
    // script shows picture 0 with no end until SHOT or JUMP.
    read_script_number(&picture);
    if (picture == SCRIPT_END_CODE) return false;
    script_picture = script_short(picture);
    int effect = 0;
    read_script_number(&effect);
    script_effect = script_short(effect);
    if (script_effect == 2 || script_effect == 3 || script_effect == 4) {
        script_overlay_level = OVERLAY_LEVEL_MIN;
        script_fade_step = 0;
        script_fade = 0;
    }
    int duration = 0;
    read_script_number(&duration);
    skip_script_line();
    // An event of 0 frames (or fewer) never reaches its last frame: it stays
    // until SHOT or JUMP. A longer one ends where the next start still fits
    // the frame counter.
    const int room = SHRT_MAX - script_event_start;
    if (room < 1) return false;
    script_duration = static_cast<short>(std::clamp(duration, int(SHRT_MIN), room));
    return true;
}

void begin_event(const EventScene& scene) {
    ++script_strip;
    ++script_event_count;
    // The scene's music starts with its second event.
    if (script_event_count == 1 && bgm_current != 0) start_bgm_slot(0);
    if (!read_event()) game_state = scene.end_state;
}

void update_fade_step(int f, int n, int d) {
    if (n < f && f < n + d - FADE_OUT_FRAMES && script_effect > 0) {
        script_fade_step = FADE_STEP;
    } else if (f > n + d - FADE_OUT_FRAMES && script_effect >= 1 && script_effect <= 9) {
        script_fade_step = -FADE_STEP;
    }
    // Otherwise the step carries over, into the next event too.
}

void apply_fade_step() {
    const int s = script_fade_step;
    if (s > 0) {
        script_fade = static_cast<short>(std::min(script_fade + s, FADE_MAX));
        script_overlay_level = static_cast<short>(std::min(script_overlay_level + s, FADE_MAX));
    } else if (script_effect % 10 != 5) {  // an effect ending in 5 holds its overlays up
        script_fade = static_cast<short>(std::max(script_fade + s, 0));
        script_overlay_level = static_cast<short>(std::max(script_overlay_level + s, OVERLAY_LEVEL_MIN));
    }
}

void update_event_script(const EventScene& scene) {
    if (state_frame == 0) begin_script();
    const int f = ++state_frame;
    if (f == script_event_start) begin_event(scene);
    const int n = script_event_start;
    const int d = script_duration;
    update_fade_step(f, n, d);
    if (f == n + d - 1) script_event_start = static_cast<short>(n + d);  // the next event begins next frame
    apply_fade_step();

    if (game_state == scene.own_state && (button_pressed(BUTTON_SHOT) || button_pressed(BUTTON_JUMP)))
        game_state = scene.end_state;
    if (game_state != scene.own_state) {
        state_frame = 0;
        scene.unload();
    }
}

}  // namespace

void update_opening_script() {
    update_event_script({STATE_OPENING, STATE_TITLE_RESET, unload_opening_resources});
}

void update_ending_script() {
    update_event_script({STATE_ENDING, STATE_GAME_CLEAR, unload_ending_resources});
}
