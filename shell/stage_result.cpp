// The stage result: the clear bonus, the stage progress and where the run
// goes after the result has been shown.
#include <algorithm>
#include <cstdint>

#include "common/game_state.h"
#include "common/player_state.h"
#include "play/stage_map.h"
#include "shell/resources.h"
#include "shell/results.h"
#include "shell/save_files.h"

namespace {

constexpr int LIFE_REFILL = 20;  // life every weapon gets back between stages

bool difficulty_valid() { return difficulty >= 0 && difficulty < DIFFICULTY_COUNT; }

// A normal run records the highest stage reached: the next one, up to 6.
void record_progress() {
    if (!normal_run() || !difficulty_valid()) return;
    if (current_stage < 1 || current_stage >= LAST_STAGE) return;
    const short next = static_cast<short>(current_stage + 1);
    if (stage_progress[difficulty] < next) {
        stage_progress[difficulty] = next;
        save_stage_progress(difficulty);
    }
}

void add_clear_bonus() {
    const int64_t total = static_cast<int64_t>(score) + clear_bonus();
    score = static_cast<int>(std::min<int64_t>(total, SCORE_MAX));
}

void refill_weapon_life() {
    for (int w = 0; w < WEAPON_COUNT; ++w) {
        if (!weapon_enabled[w]) continue;
        weapon_life[w] = static_cast<short>(std::min(weapon_life[w] + LIFE_REFILL, static_cast<int>(weapon_life_max[w])));
    }
}

// The state after the result, by the kind of run and the stage that follows.
int next_state() {
    if (demo_playback == 0 && run_mode == RUN_PRACTICE) return STATE_GAME_END;
    const int s = ++current_stage;
    if (s == LAST_STAGE + 1) return normal_run() ? STATE_DIALOGUE_LOAD : STATE_GAME_END;
    if (s >= 2 && s <= LAST_STAGE) {
        refill_weapon_life();
        // Dialogues come before stages 3 and 6, in normal runs only.
        return normal_run() && s % 3 == 0 ? STATE_DIALOGUE_LOAD : STATE_STAGE_START;
    }
    return STATE_GAME_END;  // no stage of a run follows: end it
}

}  // namespace

bool normal_run() { return demo_playback == 0 && run_mode == RUN_GAME; }

int result_time_seconds() { return time_left / 60; }

short result_life_percent() {
    int life = 0;
    int life_max = 0;
    for (int w = 0; w < WEAPON_COUNT; ++w) {
        life += weapon_life[w];
        if (weapon_enabled[w]) life_max += weapon_life_max[w];
    }
    if (life_max <= 0) return 0;
    return static_cast<short>(static_cast<int16_t>(life * 100 / life_max));
}

int clear_bonus_base() { return difficulty_valid() ? score_table[difficulty][3] : 0; }

int clear_bonus() {
    const int64_t bonus = static_cast<int64_t>(result_life_percent()) *
                          (static_cast<int64_t>(clear_bonus_base()) * result_time_seconds()) / 100;
    return static_cast<int>(std::clamp<int64_t>(bonus, -SCORE_MAX, SCORE_MAX));
}

void update_stage_result() {
    if (state_frame == 0) {
        record_progress();
        unload_stage();
        load_result_picture();
        add_clear_bonus();
    }
    if (++state_frame <= STAGE_RESULT_FRAMES) return;
    unload_stage_result_picture();
    state_frame = 0;
    game_state = next_state();
}
