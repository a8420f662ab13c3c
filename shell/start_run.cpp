// The start of a run: from page 7 after the weapon picks, from the attract
// demo and from the replay list.
#include <cstdint>

#include "common/game_state.h"
#include "common/player_state.h"
#include "common/replay_buffer.h"
#include "shell/replay_files.h"
#include "shell/resources.h"
#include "shell/title_menu.h"

namespace {

// Pairs of picked weapons, in the order that numbers them for the dialogue
// scripts.
constexpr short kWeaponPairs[6][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};

// Byte 0 of a replay: bit w - 1 set when weapon w (1..4) is in the run.
uint8_t weapon_bits() {
    uint8_t bits = 0;
    for (int w = 1; w < WEAPON_COUNT; ++w)
        if (weapon_enabled[w] == 1) bits |= static_cast<uint8_t>(1u << (w - 1));
    return bits;
}

void weapons_from_replay() {
    const uint8_t bits = replay_input[0];
    for (int w = 1; w < WEAPON_COUNT; ++w) weapon_enabled[w] = (bits >> (w - 1)) & 1u;
}

}  // namespace

void start_run() {
    game_state = STATE_STAGE_START;
    free_replay_file_list();
    unload_title_resources();
    load_run_sheets();
    replay_frame = 1;

    if (demo_playback == 1 || run_mode == RUN_REPLAY) {
        weapons_from_replay();
        current_stage = 1;
    } else if (run_mode == RUN_PRACTICE) {
        current_stage = practice_stage;  // the picks stay as chosen
    } else if (run_mode == RUN_GAME) {
        replay_input[0] = weapon_bits();
        current_stage = 1;
    }

    total_life_max = weapon_life_max[0];
    for (int w = 1; w < WEAPON_COUNT; ++w) {
        if (weapon_enabled[w] != 1) continue;
        total_life_max = static_cast<short>(total_life_max + weapon_life_max[w]);
        weapon_life[w] = weapon_life_max[w];
    }

    weapon_pair = 0;
    for (short p = 0; p < 6; ++p) {
        if (weapon_enabled[kWeaponPairs[p][0]] == 1 && weapon_enabled[kWeaponPairs[p][1]] == 1) {
            weapon_pair = p;
            break;
        }
    }
}
