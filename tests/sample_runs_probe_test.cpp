// What the sample runs meet: each run is played through the game's own main
// loop, and every placed enemy kind and wave kind that is active with its
// body or a part inside the view at least once is noted per stage. A kind
// that a stage's map places (a placed code, or a generator that releases the
// kind) and that no run meets fails, unless the list below names it with the
// reason. The list is meant to be revised whenever the runs are found again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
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
#include "support/map_reach.h"
#include "tools/datagen/image.h"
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

// The large flyers, each with the picture of its body: a sheet of `rows`
// cells one above the other, one cell drawn centred on the record.
struct LargeFlyer {
    int stage, kind;
    const char* name;
    const char* picture;  // in the data folder
    int rows;
};
const LargeFlyer kLargeFlyers[] = {
    {2, 11, "stage-2 large hovering enemy", "/img/enemy/stage2/enemyR1_011_2.bmp", 1},
    {4, 7, "stage-4 aircraft", "/img/enemy/enemyR1_007.bmp", 3},
    {6, 21, "stage-6 airship", "/img/enemy/stage6/enemyR1_021_6.bmp", 1},
};
// Over at least half the frames of its pass a flyer shows this much of its
// body's height in view.
constexpr double MIN_HEIGHT_IN_VIEW = 0.95;

// One pass of a large flyer: from its set-up until it is destroyed or
// leaves, the share of its body's height inside the view on each frame in
// which its body shows at all.
struct FlyerPass {
    const LargeFlyer* flyer;
    int difficulty, slot;
    std::vector<double> shares;
};

// The body's height share inside the view's rows, or -1 when the body
// lies wholly outside the view.
double height_in_view(const EnemyRecord& r, int w, int h) {
    const double cx = r.x, cy = r.y + r.bob_offset;
    const double view_left = -camera_x, view_top = -camera_y;
    if (cx + w / 2.0 <= view_left || cx - w / 2.0 >= view_left + VIEW_WIDTH) return -1;
    const double top = std::max(cy - h / 2.0, view_top), bottom = std::min(cy + h / 2.0, view_top + VIEW_HEIGHT);
    return bottom > top ? (bottom - top) / h : -1;
}

TEST(SampleRunsProbe, LargeFlyersComeIntoViewForTheirPass) {
    ASSERT_TRUE(fs::exists(kData + "/img/map")) << "no generated data folder";
    struct Size {
        int w, h;
    };
    std::map<const LargeFlyer*, Size> size;
    for (const LargeFlyer& f : kLargeFlyers) {
        std::ifstream in(kData + f.picture, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int w = 0, h = 0;
        ASSERT_TRUE(datagen::read_image_size(bytes, &w, &h)) << f.picture;
        size[&f] = {w, h / f.rows};
    }
    std::vector<FlyerPass> passes;
    std::map<std::pair<int, int>, size_t> open;  // (difficulty, slot) -> its pass
    play_sample_runs([&](int difficulty) {
        for (int slot = 0; slot < PLACED_ENEMY_COUNT; ++slot) {
            const EnemyRecord& r = placed_enemies[slot];
            const LargeFlyer* flyer = nullptr;
            for (const LargeFlyer& f : kLargeFlyers)
                if (f.stage == current_stage && f.kind == r.kind && r.state == ENEMY_ACTIVE) flyer = &f;
            const auto key = std::make_pair(difficulty, slot);
            const auto it = open.find(key);
            if (flyer == nullptr) {
                if (it != open.end()) open.erase(it);
                continue;
            }
            if (it == open.end() || passes[it->second].flyer != flyer) {
                open[key] = passes.size();
                passes.push_back({flyer, difficulty, slot, {}});
            }
            const double share = height_in_view(r, size[flyer].w, size[flyer].h);
            if (share >= 0) passes[open[key]].shares.push_back(share);
        }
    });
    for (const LargeFlyer& f : kLargeFlyers) {
        int met = 0;
        for (FlyerPass& p : passes) {
            if (p.flyer != &f || p.shares.empty()) continue;
            ++met;
            std::vector<double> s = p.shares;
            std::sort(s.begin(), s.end());
            const double median = s[s.size() / 2];
            double mean = 0;
            for (const double v : s) mean += v;
            mean /= double(s.size());
            std::printf("%s, run %d, slot %d: %zu frames in view, height in view: median %.2f, mean %.2f, least %.2f\n",
                        f.name, p.difficulty, p.slot, s.size(), median, mean, s.front());
            EXPECT_GE(median, MIN_HEIGHT_IN_VIEW)
                << f.name << " in run " << p.difficulty << ": over half of its pass (" << s.size()
                << " frames in view) at most " << median * 100 << "% of its body's height is in view";
        }
        EXPECT_GT(met, 0) << "no sample run meets the " << f.name << " in view";
    }
}

}  // namespace
