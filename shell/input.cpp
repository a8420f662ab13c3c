#include "shell/input.h"

#include <algorithm>
#include <cstdint>

#include "common/game_state.h"
#include "common/replay_buffer.h"
#include "kit/kit.h"

int key_hold[KEY_COUNT];
int button_hold[PAD_BIT_COUNT];
int button_assign[BUTTON_COUNT];
int key_assign[KEY_ASSIGN_COUNT];

namespace {

// The gameplay buttons carried by a replay byte: LEFT..WEAPON CHANGE.
constexpr int REPLAY_BUTTONS = 7;

void count_up(int& counter) {
    if (++counter > HOLD_MAX) counter = HOLD_MAX;
}

// The counter of logical button b, or null when its pad bit is out of range.
int* button_counter(int b) {
    int bit = button_assign[b];
    return pad_bit_valid(bit) ? &button_hold[bit] : nullptr;
}

void merge_into_button(int b, int count) {
    if (int* c = button_counter(b)) *c = std::max(*c, count);
}

bool replay_frame_in_buffer() {
    return replay_frame >= 1 && replay_frame < REPLAY_INPUT_SIZE;
}

}  // namespace

int button_count(int b) {
    const int* c = button_counter(b);
    return c ? *c : 0;
}

bool playback_running() {
    return (demo_playback == 1 || run_mode == RUN_REPLAY) && game_state == STATE_PLAY;
}

bool recording_running() {
    return demo_playback == 0 && run_mode == RUN_GAME && game_state == STATE_PLAY;
}

void update_key_hold() {
    unsigned char keys[KEY_COUNT] = {};
    kit_read_all_keys(keys);
    const bool playback = playback_running();
    const int shot_key = key_code(key_assign[BUTTON_SCREEN_SHOT]);
    const int back_key = key_code(key_assign[BUTTON_BACK_TO_TITLE]);
    for (int c = 0; c < KEY_COUNT; ++c) {
        if (playback && c != KEY_ESCAPE && c != shot_key && c != back_key) {
            key_hold[c] = 0;
        } else if (keys[c] != 0) {
            count_up(key_hold[c]);
        } else {
            key_hold[c] = 0;
        }
    }
}

void update_input_buttons() {
    const unsigned mask = static_cast<unsigned>(kit_read_joypad(1));
    const bool playback = playback_running();

    // The replay drives the gameplay buttons; frames past the buffer hold none.
    if (playback) {
        const uint8_t bits = replay_frame_in_buffer() ? replay_input[replay_frame] : 0;
        for (int b = 0; b < REPLAY_BUTTONS; ++b) {
            int* c = button_counter(b);
            if (!c) continue;
            if (bits & (1u << b)) count_up(*c);
            else *c = 0;
        }
    }

    // The pad itself; during playback only the SCREEN SHOT bit listens to it.
    for (int i = 0; i < PAD_BIT_COUNT; ++i) {
        if (playback && i != button_assign[BUTTON_SCREEN_SHOT]) continue;
        if (mask & (1u << i)) count_up(button_hold[i]);
        else button_hold[i] = 0;
    }

    // Directions: the assigned key or the arrow key. On the key-configuration
    // page only the arrows move the cursor, so the keys being assigned do not.
    static constexpr int arrows[4] = {KEY_ARROW_LEFT, KEY_ARROW_UP, KEY_ARROW_RIGHT,
                                      KEY_ARROW_DOWN};
    const bool key_config = game_state == STATE_TITLE_MENU && menu_page == MENU_PAGE_KEY_CONFIG;
    for (int b = BUTTON_LEFT; b <= BUTTON_DOWN; ++b) {
        int k = key_hold[arrows[b]];
        if (!key_config) k = std::max(k, assigned_key_count(b));
        merge_into_button(b, k);
    }
    for (int b = BUTTON_SHOT; b <= BUTTON_WEAPON_CHANGE; ++b) merge_into_button(b, assigned_key_count(b));

    if (recording_running() && replay_frame_in_buffer()) {
        uint8_t bits = 0;
        for (int b = 0; b < REPLAY_BUTTONS; ++b)
            if (button_count(b) > 0) bits |= static_cast<uint8_t>(1u << b);
        replay_input[replay_frame] = bits;
    }

    // SCREEN SHOT is merged last: it is never recorded.
    merge_into_button(BUTTON_SCREEN_SHOT, assigned_key_count(BUTTON_SCREEN_SHOT));
}
