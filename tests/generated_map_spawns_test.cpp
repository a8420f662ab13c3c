// The generated stage maps place their spawns where the game can use them:
// every placed enemy and scenery object stands on the terrain, not inside it,
// after its set-up; every wave generator, offered by the ring of cells around
// each view the machine can reach, releases enemies that come into view, that
// stand on the terrain and that do not fly into it on their first frame.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "kit/kit_test.h"
#include "play/spawners.h"
#include "play/stage_map.h"
#include "play/stage_events.h"
#include "play/stage_start.h"
#include "play/world_update.h"
#include "shell/music.h"
#include "support/generated_stage.h"
#include "support/map_reach.h"

namespace {

constexpr double BURIED_DEPTH = 4.0;  // feet deeper than this inside terrain
constexpr int IN_VIEW_FRAMES = 300;    // a release gets this long to come into view

class GeneratedMapSpawns : public fixtures::GeneratedStageTest {};

void clear_wave_world() {
    for (EnemyRecord& r : wave_enemies) r.state = ENEMY_FREE;
    for (EnemyRecord& r : enemy_projectiles) r.state = ENEMY_FREE;
    clear_effects();
    clear_enemy_bullets();
    for (int k = 0; k < WAVE_KIND_COUNT; ++k) wave_live_count[k] = wave_cooldown[k] = 0;
    drop_in_latch = 0;
}

// The ring mode in which the camera offers the cell (0 when it does not):
// the rows and columns just outside the view, as the spawner scans them.
short ring_mode(int column, int row, double cx, double cy) {
    int top = -int(cy / 40) - 1, left = -int(cx / 40) - 1;
    top = std::max(top, 0);
    left = std::max(left, 0);
    const int bottom = 2 + int((420 - cy) / 40), right = 2 + int((640 - cx) / 40);
    if (row >= top && row < bottom) {
        if (column == left) return SPAWN_MODE_LEFT;
        if (column == right) return SPAWN_MODE_RIGHT;
    }
    if (column > left && column < right - 1) {
        if (row == top) return SPAWN_MODE_TOP;
        if (row == bottom) return SPAWN_MODE_BOTTOM;
    }
    return 0;
}

struct Generator {
    int column, row, code;
};

// What the releases of one wave kind from one generator did over all views.
struct KindResult {
    int releases = 0;
    int in_view = 0;
    int buried = 0;
    double deepest = 0;
    int died_at_birth = 0;
};

// A fault of one spawn: the stage, the code and the row, the column, and
// what goes wrong. Neighbouring columns with the same fault read as one
// range.
struct Fault {
    int stage, code, row, column;
    std::string what;
};

std::vector<std::string> fault_lines(std::vector<Fault> faults) {
    std::stable_sort(faults.begin(), faults.end(), [](const Fault& a, const Fault& b) {
        return std::tie(a.stage, a.code, a.row, a.what, a.column) < std::tie(b.stage, b.code, b.row, b.what, b.column);
    });
    std::vector<std::string> lines;
    for (size_t i = 0; i < faults.size();) {
        size_t j = i + 1;
        while (j < faults.size() && faults[j].stage == faults[i].stage && faults[j].code == faults[i].code &&
               faults[j].row == faults[i].row && faults[j].what == faults[i].what &&
               faults[j].column == faults[j - 1].column + 1)
            ++j;
        std::ostringstream s;
        s << "stage " << faults[i].stage << " code " << faults[i].code << " at column " << faults[i].column;
        if (j - i > 1) s << "-" << faults[j - 1].column;
        s << " row " << faults[i].row << ": " << faults[i].what;
        lines.push_back(s.str());
        i = j;
    }
    return lines;
}

// How deep the feet of a record stand inside the terrain (a pixel above the
// feet is looked at, so feet on a surface read 0).
double feet_depth(const EnemyRecord& r) {
    const double d = fixtures::depth_in_terrain(r.x, r.y + r.body_height - 1);
    return d > 0 ? d + 1 : 0;
}

// Placed enemies and scenery: the start-up scan at stage frame 160 and the
// first frame of each group; a record with feet must stand on the terrain.
void check_placed(int stage, std::vector<Fault>& faults) {
    static int codes[MAP_MAX_ROWS][MAP_MAX_COLUMNS];
    std::memcpy(codes, spawn_layer, sizeof codes);
    stage_frame = 160;
    spawn_startup_scan();
    struct Origin {
        EnemyPool pool;
        const char* what;
        short group;
    };
    const Origin origins[] = {{EnemyPool(placed_enemies), "placed kind", 0},
                              {EnemyPool(scenery_objects), "scenery kind", 3}};
    for (const Origin& o : origins) {
        std::vector<std::pair<int, int>> cells(o.pool.size(), {-1, -1});
        for (size_t i = 0; i < o.pool.size(); ++i)
            if (o.pool[i].state != ENEMY_FREE)
                cells[i] = {int(o.pool[i].x - 20) / 40, int(o.pool[i].y) / 40};
        update_enemy_group(o.pool, o.group, short(o.pool.size()));
        for (size_t i = 0; i < o.pool.size(); ++i) {
            const EnemyRecord& r = o.pool[i];
            if (r.state == ENEMY_FREE || cells[i].first < 0 || r.body_height <= 0) continue;
            const double depth = feet_depth(r);
            if (depth > BURIED_DEPTH) {
                std::ostringstream s;
                s << o.what << " " << r.kind << " stands with its feet " << depth << " px inside the terrain";
                faults.push_back({stage, codes[cells[i].second][cells[i].first], cells[i].second, cells[i].first, s.str()});
            }
        }
    }
}

// The frames of a cycle on which a generator releases, by ring mode and
// difficulty, and the kinds it releases then.
struct Due {
    short mode, diff;
    int frame;
    int kind;
};

struct GeneratorCheck {
    Generator g;
    std::vector<Due> dues;
    std::map<int, KindResult> results;  // by wave kind
    bool offered = false;
};

std::vector<Due> due_releases(const Generator& g) {
    std::vector<Due> dues;
    player_move_code = 0;
    for (short diff = 0; diff < 4; ++diff) {
        difficulty = diff;
        for (short mode = SPAWN_MODE_LEFT; mode <= SPAWN_MODE_BOTTOM; ++mode) {
            std::set<int> kinds;
            player_x = 1e6;  // the machine well past the cell, for the generators that wait for it
            for (int f = 0; f < 3000; ++f) {
                clear_wave_world();
                stage_frame = f;
                spawn_from_cell(short(g.code), g.column, g.row, mode);
                for (const EnemyRecord& r : wave_enemies)
                    if (r.state != ENEMY_FREE && kinds.insert(r.kind).second) dues.push_back({mode, diff, f, r.kind});
            }
        }
    }
    clear_wave_world();
    return dues;
}

// One generator over every view in which the ring offers it.
void try_generator(GeneratorCheck& check, const std::vector<fixtures::ReachView>& views) {
    const Generator& g = check.g;
    const std::vector<Due>& dues = check.dues;
    std::map<int, KindResult>& results = check.results;
    bool& offered = check.offered;
    std::set<std::tuple<int, long, long, int>> tried;  // mode, view to 40 px, difficulty
    for (const fixtures::ReachView& v : views) {
        const short mode = ring_mode(g.column, g.row, v.camera_x, v.camera_y);
        if (mode == 0) continue;
        for (const Due& d : dues) {
            if (d.mode != mode) continue;
            if (!tried.insert({d.kind * 8 + mode, long(v.camera_x / 40), long(v.camera_y / 40), d.diff}).second)
                continue;
            KindResult& res = results[d.kind];
            clear_wave_world();
            difficulty = d.diff;
            player_x = v.player_x;
            player_y = v.player_y;
            camera_x = v.camera_x;
            camera_y = v.camera_y;
            stage_frame = d.frame;
            spawn_entering_cells();
            int slot = -1;
            for (int i = 0; i < WAVE_ENEMY_COUNT; ++i)
                if (wave_enemies[i].state != ENEMY_FREE && wave_enemies[i].kind == d.kind) slot = i;
            if (slot < 0) continue;
            offered = true;
            ++res.releases;
            const bool need_view = res.in_view == 0;
            for (int t = 0; t < (need_view ? IN_VIEW_FRAMES : 1); ++t) {
                update_enemy_group(wave_enemies, 1, WAVE_ENEMY_COUNT);
                ++stage_frame;
                const EnemyRecord& r = wave_enemies[slot];
                if (t == 0) {
                    if (r.state == ENEMY_FREE && r.hp == r.hp_max && enemy_in_view(r)) ++res.died_at_birth;
                    if (r.state != ENEMY_FREE && r.body_height > 0) {
                        const double depth = feet_depth(r);
                        if (depth > BURIED_DEPTH) {
                            ++res.buried;
                            res.deepest = std::max(res.deepest, depth);
                        }
                    }
                }
                if (r.state == ENEMY_FREE) break;
                if (r.state == ENEMY_ACTIVE && fixtures::rect_in_view(fixtures::enemy_rect(r), camera_x, camera_y)) {
                    ++res.in_view;
                    break;
                }
            }
            clear_wave_world();
        }
    }
}

void report_generator(int stage, const GeneratorCheck& check, std::vector<Fault>& faults) {
    const Generator& g = check.g;
    if (check.dues.empty()) return;  // a generator that waits for a stage event, or releases nothing here
    if (!check.offered) {
        faults.push_back({stage, g.code, g.row, g.column,
                          "never releases: no reachable view offers the cell in a ring mode it acts in"});
        return;
    }
    for (const auto& [kind, res] : check.results) {
        std::ostringstream s;
        if (res.releases == 0) continue;  // released only in a mode no view offers
        if (res.buried > 0)
            s << "wave kind " << kind << " stands with its feet " << res.deepest << " px inside the terrain"
              << (res.buried == res.releases ? " (every release)" : " (some releases)");
        else if (res.died_at_birth > 0)
            s << "wave kind " << kind << " dies on its first frame without damage"
              << (res.died_at_birth == res.releases ? " (every release)" : " (some releases)");
        else if (res.in_view == 0)
            s << "wave kind " << kind << " never comes into view";
        else
            continue;
        faults.push_back({stage, g.code, g.row, g.column, s.str()});
    }
}

TEST_F(GeneratedMapSpawns, EverySpawnStandsInTheOpenAndComesIntoView) {
    ASSERT_TRUE(enter_run_folder()) << "no generated data folder";
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(::testing::Message() << "stage " << stage);
        current_stage = short(stage);
        reset_stage();
        ASSERT_TRUE(load_stage_map(stage));
        clear_boss_state();
        bgm_request = 0;
        rank = 0;
        difficulty = 1;
        stage_event_count = 4;  // the generators that wait for the stage's set pieces act
        game_srand(1);

        std::vector<Generator> generators;
        for (int row = 0; row < map_rows; ++row)
            for (int column = 0; column < map_columns; ++column) {
                const int code = spawn_layer[row][column];
                if (code >= WAVE_CODE_FIRST && code < WAVE_CODE_FIRST + WAVE_CODE_COUNT)
                    generators.push_back({column, row, code});
            }
        const double start_x = player_x, start_y = player_y;
        std::vector<Fault> faults;
        check_placed(stage, faults);
        clear_enemy_pools();
        // Each generator alone in the spawn layer, so the ring offers only it.
        std::memset(spawn_layer, 0, sizeof spawn_layer);
        std::vector<GeneratorCheck> checks;
        for (const Generator& g : generators) {
            spawn_layer[g.row][g.column] = g.code;
            checks.push_back({g, due_releases(g), {}, false});
            spawn_layer[g.row][g.column] = 0;
        }
        // The map as loaded, then with its destructible tiles cleared (the
        // set piece that clears them opens the way on; stage 5's fortress
        // lifts the scroll area with its wall).
        for (const bool cleared : {false, true}) {
            if (cleared) {
                clear_destructible_tiles();
                if (stage == 5) scroll_area_bottom_y = -1;
            }
            player_x = start_x;
            player_y = start_y;
            const std::vector<fixtures::ReachView> views = fixtures::reachable_views();
            ASSERT_FALSE(views.empty());
            for (GeneratorCheck& c : checks) {
                spawn_layer[c.g.row][c.g.column] = c.g.code;
                try_generator(c, views);
                spawn_layer[c.g.row][c.g.column] = 0;
            }
        }
        for (const GeneratorCheck& c : checks) report_generator(stage, c, faults);
        for (const std::string& f : fault_lines(faults)) ADD_FAILURE() << f;
        unload_stage();
        clear_enemy_pools();
    }
}

}  // namespace
