// What the sample runs meet: each run is played through the game's own main
// loop, and every placed enemy kind and wave kind that is active with its
// body or a part inside the view at least once is noted per stage. A kind
// that a stage's map places (a placed code, or a generator that releases the
// kind) and that no run meets fails, unless the list below names it with the
// reason. The list is meant to be revised whenever the runs are found again.
// The large flyers are judged as well: over each pass that a run meets, the
// share of the flyer's body height inside the view (a flyer comes in across
// a side edge, and a body wider than the view never shows whole, so its
// height tells whether it hangs above the view); over at least half of the
// frames in which it shows at all, nearly all of its height is in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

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
#include "support/large_flyers.h"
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

// Plays every sample run there is through the game's main loop and calls
// each(difficulty) after every frame of play on stages 1 to 6; returns how
// many runs were played.
template <typename Each>
int play_sample_runs(Each&& each) {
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
        if (!run.start(config, &error)) {
            ADD_FAILURE() << rpy << ": " << error;
            continue;
        }
        ++runs;
        for (bool going = true; going;) {
            going = run.step();
            if (game_state != STATE_PLAY || current_stage < 1 || current_stage > LAST_STAGE) continue;
            each(d);
        }
        run.finish();
    }
    return runs;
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
    const int runs = play_sample_runs([&met](int) {
        note_met(placed_enemies, PLACED, met[current_stage]);
        note_met(wave_enemies, WAVE, met[current_stage]);
    });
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

// One pass of a large flyer: from its set-up until it is destroyed or
// leaves, the share of its body's height inside the view on each frame in
// which its body shows at all.
struct FlyerPass {
    const fixtures::LargeFlyer* flyer;
    int stage, difficulty, slot;
    std::vector<double> shares;
};

TEST(SampleRunsProbe, LargeFlyersComeIntoViewForTheirPass) {
    ASSERT_TRUE(fs::exists(kData + "/img/map")) << "no generated data folder";
    std::map<const fixtures::LargeFlyer*, std::pair<int, int>> size;
    for (const fixtures::LargeFlyer& f : fixtures::kLargeFlyers) {
        int w = 0, h = 0;
        ASSERT_TRUE(fixtures::flyer_body_size(kData, f, &w, &h)) << f.picture;
        size[&f] = {w, h};
    }
    std::vector<FlyerPass> passes;
    std::map<std::pair<int, int>, size_t> open;  // (difficulty, slot) -> its pass
    play_sample_runs([&](int difficulty) {
        for (int slot = 0; slot < PLACED_ENEMY_COUNT; ++slot) {
            const EnemyRecord& r = placed_enemies[slot];
            const fixtures::LargeFlyer* flyer =
                r.state == ENEMY_ACTIVE ? fixtures::large_flyer(current_stage, r.kind) : nullptr;
            const auto key = std::make_pair(difficulty, slot);
            const auto it = open.find(key);
            if (flyer == nullptr) {
                if (it != open.end()) open.erase(it);
                continue;
            }
            if (it == open.end() || passes[it->second].flyer != flyer || passes[it->second].stage != current_stage) {
                open[key] = passes.size();
                passes.push_back({flyer, current_stage, difficulty, slot, {}});
            }
            const auto [w, h] = size[flyer];
            const double share = fixtures::height_in_view(r, w, h, camera_x, camera_y);
            if (share >= 0) passes[open[key]].shares.push_back(share);
        }
    });
    for (const fixtures::LargeFlyer& f : fixtures::kLargeFlyers) {
        int met = 0;
        for (const FlyerPass& p : passes) {
            if (p.flyer != &f || p.shares.empty()) continue;
            ++met;
            std::vector<double> s = p.shares;
            std::sort(s.begin(), s.end());
            const double median = s[s.size() / 2];
            double mean = 0;
            for (const double v : s) mean += v;
            mean /= double(s.size());
            std::printf("%s, stage %d, run %d, slot %d: %zu frames in view, height in view: median %.2f, mean %.2f, "
                        "least %.2f\n",
                        f.name, p.stage, p.difficulty, p.slot, s.size(), median, mean, s.front());
            EXPECT_GE(median, fixtures::MOST_OF_ITS_HEIGHT)
                << f.name << " on stage " << p.stage << " in run " << p.difficulty << ": over half of its pass ("
                << s.size() << " frames in view) at most " << static_cast<int>(median * 100)
                << "% of its body's height is in view";
        }
        EXPECT_GT(met, 0) << "no sample run meets the " << f.name << " in view";
    }
}
}  // namespace
