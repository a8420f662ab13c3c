// The generated stages: walking the machine from the start toward the boss
// arena, the wave generators along the way release their enemies and the
// scenery of each stage appears.
#include <set>
#include <vector>

#include "common/boss_state.h"
#include "enemies_waves_util.h"
#include "play/stage_map.h"
#include "play/stage_start.h"
#include "play/terrain.h"
#include "support/generated_stage.h"
#include "support/map_reach.h"

namespace {

class GeneratedStages : public fixtures::GeneratedStageTest {};

struct Seen {
    std::set<int> wave_kinds;  // met alive and in view
    std::set<int> scenery_kinds;
    int waves = 0;  // wave enemies met alive and in view
};

// Walks the machine right at 2.4 px per frame, with stops, over the terrain with the view
// following it, running the world update each frame, until it is 60 columns
// from the map's end (the stage's own boss arena lies beyond).
Seen walk_stage(int stage) {
    Seen seen;
    current_stage = static_cast<short>(stage);
    difficulty = 1;
    rank = 0;
    clear_enemy_pools();
    clear_effects();
    clear_enemy_bullets();
    clear_boss_state();
    bgm_request = 0;
    game_srand(1);
    double x = player_x, y = player_y, vy = 0;
    short airborne = 1, tilt = 0;
    const double end = (map_columns - 60) * 40.0;
    // A wave enemy counts once it is active with its body or parts in view:
    // one released inside the terrain or out of sight is not met.
    bool met[WAVE_ENEMY_COUNT] = {};
    for (stage_frame = 160; stage_frame < 6000 && x < end; ++stage_frame) {
        const double old_x = x, old_y = y;
        // Walks 120 frames, then stands 60 as a player stops to fight.
        double speed = stage_frame % 180 < 120 ? 2.4 : 0.0, before = 0;
        x += speed;
        if (airborne) {
            vy += 0.15;
            y += vy;
        }
        const short r = move_body_on_map(x, y, airborne, speed, before, tilt, 9, 29, old_x, old_y);
        if (r == 30 || r == 32) {
            airborne = 0;
            vy = 0;
        } else {
            airborne = static_cast<short>(airborne + 1);
        }
        player_x = x;
        player_y = y;
        camera_x = std::min(0.0, std::max(-(map_columns * 40.0 - 640), -(x - 320)));
        camera_y = std::min(0.0, std::max(-(map_rows * 40.0 - 420), -(y - 260)));
        update_world();
        for (int i = 0; i < WAVE_ENEMY_COUNT; ++i) {
            const EnemyRecord& w = wave_enemies[i];
            if (w.state == ENEMY_FREE) met[i] = false;
            if (w.state != ENEMY_ACTIVE || met[i]) continue;
            if (!fixtures::rect_in_view(fixtures::enemy_rect(w), camera_x, camera_y)) continue;
            met[i] = true;
            ++seen.waves;
            seen.wave_kinds.insert(w.kind);
        }
        for (const EnemyRecord& s : scenery_objects) {
            if (s.state >= ENEMY_ACTIVE) seen.scenery_kinds.insert(s.kind);
        }
    }
    return seen;
}

struct Expect {
    int stage;
    std::set<int> wave_kinds;     // each must appear
    std::set<int> scenery_kinds;  // each must appear, set up
};

TEST_F(GeneratedStages, WavesAndSceneryAppearAlongEveryStage) {
    ASSERT_TRUE(enter_run_folder()) << "no generated data folder";
    // The stage's own kinds and a few of its mix; the scenery of the stage.
    const Expect cases[] = {
        {1, {0, 3, 5, 8}, {0, 1, 2}},
        {2, {0, 6, 8}, {0, 1, 2, 3, 4}},
        {3, {0, 5, 10}, {0, 1, 2}},
        {4, {0, 4, 8, 10}, {0, 1, 2, 3, 4}},
        {5, {0, 2, 10}, {0, 1, 2}},
        {6, {0, 6, 8}, {0, 1, 2}},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage);
        current_stage = static_cast<short>(c.stage);
        reset_stage();
        ASSERT_TRUE(load_stage_map(c.stage));
        const Seen seen = walk_stage(c.stage);
        for (int k : c.wave_kinds) EXPECT_TRUE(seen.wave_kinds.count(k)) << "wave kind " << k;
        for (int k : c.scenery_kinds) EXPECT_TRUE(seen.scenery_kinds.count(k)) << "scenery kind " << k;
        EXPECT_GE(seen.waves, 4);
        unload_stage();
    }
}

// The same walk twice from the same seed leaves every wave enemy and scenery
// object in the same place and the random sequence at the same point: what a
// replay relies on.
TEST_F(GeneratedStages, TheSameWalkTwiceEndsTheSame) {
    ASSERT_TRUE(enter_run_folder()) << "no generated data folder";
    for (const int stage : {1, 3, 5}) {
        SCOPED_TRACE(::testing::Message() << "stage " << stage);
        struct End {
            std::vector<double> positions;
            int next_rand;
        } ends[2];
        for (End& e : ends) {
            current_stage = static_cast<short>(stage);
            reset_stage();
            ASSERT_TRUE(load_stage_map(stage));
            walk_stage(stage);
            for (const EnemyPool pool : {EnemyPool(wave_enemies), EnemyPool(scenery_objects)}) {
                for (const EnemyRecord& r : pool) {
                    e.positions.push_back(r.state);
                    e.positions.push_back(r.x);
                    e.positions.push_back(r.y);
                }
            }
            e.next_rand = game_rand();
            unload_stage();
        }
        EXPECT_EQ(ends[0].positions, ends[1].positions);
        EXPECT_EQ(ends[0].next_rand, ends[1].next_rand);
    }
}

}  // namespace
