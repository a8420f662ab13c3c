// What the sample runs meet: each run is played through the game's own main
// loop, and every placed enemy kind and wave kind that is active with its
// body or a part inside the view at least once is noted per stage. A kind
// that a stage's map places (a placed code, or a generator that releases the
// kind) and that no run meets fails, unless the list below names it with the
// reason. The list is meant to be revised whenever the runs are found again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "play/spawners.h"
#include "play/stage_map.h"
#include "play/stage_start.h"
#include "play/world_update.h"
#include "support/image_fixtures.h"
#include "support/map_reach.h"
#include "tools/replay/replay_runner.h"

namespace {

namespace fs = std::filesystem;

const std::string kRun = VELKARIS_BINARY_DIR "/run";
const std::string kData = kRun + "/dat";

enum Group { PLACED = 0, WAVE = 1 };
const char* const kGroupName[2] = {"placed kind", "wave kind"};

// Kinds a stage places that no sample run meets, and why.
struct Unmet {
    int stage;
    Group group;
    int kind;
    const char* reason;
};
const Unmet kUnmet[] = {
    {3, PLACED, 13, "the first falling structure has no body (no box, no hit circles): its point bursts at y 476, "
                    "above the low ground's view, while only its picture falls into view onto the wall's top"},
    {4, PLACED, 18, "the tower stands on the upper route and frees itself on the lower one; every run takes the "
                    "lower route"},
};

using KindSet = std::set<std::pair<int, int>>;  // (group, kind)

// The kinds a stage's map places: the records of the start-up scan and the
// kinds its generators release over a cycle, from any ring side, on any
// difficulty.
KindSet placed_on_stage(int stage) {
    KindSet kinds;
    current_stage = short(stage);
    reset_stage();
    if (!load_stage_map(stage)) return kinds;
    clear_boss_state();
    rank = 0;
    stage_event_count = 4;
    std::set<int> codes;
    for (int row = 0; row < map_rows; ++row)
        for (int col = 0; col < map_columns; ++col) {
            const int c = spawn_layer[row][col];
            if (c >= WAVE_CODE_FIRST && c < WAVE_CODE_FIRST + WAVE_CODE_COUNT) codes.insert(c);
        }
    stage_frame = 160;
    spawn_startup_scan();
    for (const EnemyRecord& r : placed_enemies)
        if (r.state != ENEMY_FREE) kinds.insert({PLACED, r.kind});
    const short old_difficulty = difficulty;
    for (const int code : codes) {
        for (short diff = 0; diff < 4; ++diff) {
            difficulty = diff;
            for (short mode = SPAWN_MODE_LEFT; mode <= SPAWN_MODE_BOTTOM; ++mode) {
                player_x = 1e6;
                for (int f = 0; f < 3000; ++f) {
                    for (EnemyRecord& r : wave_enemies) r.state = ENEMY_FREE;
                    for (int k = 0; k < WAVE_KIND_COUNT; ++k) wave_live_count[k] = wave_cooldown[k] = 0;
                    stage_frame = f;
                    spawn_from_cell(short(code), 10, 10, mode);
                    for (const EnemyRecord& r : wave_enemies)
                        if (r.state != ENEMY_FREE) kinds.insert({WAVE, r.kind});
                }
            }
        }
    }
    difficulty = old_difficulty;
    unload_stage();
    clear_enemy_pools();
    return kinds;
}

void note_met(EnemyPool pool, Group group, KindSet& met) {
    for (const EnemyRecord& r : pool) {
        if (r.state != ENEMY_ACTIVE) continue;
        if (fixtures::rect_in_view(fixtures::enemy_rect(r), camera_x, camera_y)) met.insert({group, r.kind});
    }
}

TEST(SampleRunsProbe, EveryKindAStagePlacesIsMetBySomeRun) {
    ASSERT_TRUE(fs::exists(kData + "/img/map")) << "no generated data folder";
    std::map<int, KindSet> met;  // by stage
    int runs = 0;
    for (int d = 0; d < 4; ++d) {
        const std::string rpy = kData + "/mihon" + std::to_string(d) + ".rpy";
        if (!fs::exists(rpy)) continue;
        ReplayRunConfig config;
        config.difficulty = d;
        config.data_dir = kData;
        config.replay_path = rpy;
        ReplayRun run;
        std::string error;
        ASSERT_TRUE(run.start(config, &error)) << error;
        ++runs;
        for (bool going = true; going;) {
            going = run.step();
            if (game_state != STATE_PLAY || current_stage < 1 || current_stage > LAST_STAGE) continue;
            note_met(placed_enemies, PLACED, met[current_stage]);
            note_met(wave_enemies, WAVE, met[current_stage]);
        }
        run.finish();
    }
    ASSERT_GT(runs, 0) << "no sample runs in " << kData;

    const fs::path old = fs::current_path();
    fs::current_path(kRun);
    build_angle_tables();
    for (int stage = 1; stage <= LAST_STAGE; ++stage) {
        const KindSet placed = placed_on_stage(stage);
        std::printf("stage %d: %s\n", stage, "kinds placed on the map that no run meets alive in view:");
        bool none = true;
        for (const auto& [group, kind] : placed) {
            if (met[stage].count({group, kind})) continue;
            const Unmet* known = nullptr;
            for (const Unmet& u : kUnmet)
                if (u.stage == stage && u.group == group && u.kind == kind) known = &u;
            std::printf("  %s %d: %s\n", kGroupName[group], kind,
                        known ? known->reason : "NOT ON THE LIST");
            std::fflush(stdout);
            none = false;
            EXPECT_TRUE(known != nullptr) << "stage " << stage << ": " << kGroupName[group] << " " << kind
                                          << " is placed on the map but no sample run meets it alive in view";
        }
        if (none) std::printf("  none\n");
        for (const Unmet& u : kUnmet)
            if (u.stage == stage && met[stage].count({u.group, u.kind}))
                std::printf("  (listed %s %d is met now: take it off the list)\n", kGroupName[u.group], u.kind);
    }
    fs::current_path(old);
}

}  // namespace
