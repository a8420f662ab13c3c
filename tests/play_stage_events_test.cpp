// Scripted stage events: the stage-1 collapse with its random draws, the
// camera zone of stage 2, the stage-3 countdown, the stage-4 warp, route and
// background switches, and the removal of the destructible tile rectangle.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/angles.h"
#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "play/effects.h"
#include "play/stage_events.h"
#include "play/stage_map.h"
#include "play/stage_start.h"
#include "support/image_fixtures.h"
#include "support/map_fixtures.h"

namespace {

// The collapse's total number of random draws is built from this count.
constexpr int RUBBLE_DRAWS = 24;  // per large rubble burst
// The total is eight bursts of 24 draws plus one draw for each of the 21 debris pieces, 213 draws
// in all.
constexpr int COLLAPSE_DRAWS = 8 * RUBBLE_DRAWS + 21;

// Counts the effect records whose state is nonzero.
int live_effects() {
    int n = 0;
    for (const EffectRecord& e : effects) n += e.state != 0;
    return n;
}

// The value after `n` draws from a fresh sequence.
int draw_after(int n) {
    // Reseeding with 1 matches the seed used before the code under test. The function throws away
    // n draws and returns draw n + 1.
    game_srand(1);
    for (int i = 0; i < n; ++i) game_rand();
    return game_rand();
}

class StageEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // The angle tables are built before any effect is spawned with an angle.
        build_angle_tables();
        clear_effects();
        clear_map_layers();
        reset_map_specials();
        map_columns = 12;
        map_rows = 8;
        player_x = player_y = 0;
        camera_zone_shift[0] = 0;
        far_bg_scrolls = 1;
        bg_set = 0;
        wave_slow_timer = 0;
        // A fixed seed makes every random draw in these tests repeatable.
        game_srand(1);
    }
    void TearDown() override {
        clear_effects();
        clear_map_layers();
        reset_map_specials();
        map_columns = map_rows = 0;
        bg_set = 0;
        current_stage = 1;
    }
};

TEST_F(StageEvents, StageOneCollapseRunsOnceAtTheTriggerLine) {
    current_stage = 1;
    // The trigger is at x 3480, so 3479.9 must do nothing and take no effects.
    player_x = 3479.9;
    update_stage_events();
    EXPECT_EQ(tiles_cleared, 0);
    EXPECT_EQ(live_effects(), 0);

    // The expected debris rotations: the draws that follow the eight bursts.
    game_srand(1);
    // Skipping the 192 burst draws leaves the 21 draws that become the debris rotations, each
    // taken modulo 1024.
    for (int i = 0; i < 8 * RUBBLE_DRAWS; ++i) game_rand();
    std::vector<short> rotations;
    for (int i = 0; i < 21; ++i) rotations.push_back(static_cast<short>(game_rand() % 1024));

    game_srand(1);
    player_x = 3480;
    update_stage_events();
    EXPECT_EQ(tiles_cleared, 1);
    const int after_collapse = game_rand();
    // After the collapse the sequence must stand exactly COLLAPSE_DRAWS draws in.
    EXPECT_EQ(after_collapse, draw_after(COLLAPSE_DRAWS));

    // The debris are the last 21 effects spawned, in table order.
    const int live = live_effects();
    ASSERT_GE(live, 21);
    struct Row {
        int kind, angle;
        double speed, x, y;
        int anim;
    };
    // Each column of debris lies 40 pixels to the right of the one before, from 3680 to 3840. The
    // speeds fall by column, from about 6 down to 2.
    const Row rows[21] = {
        {14, 576, 6.2, 3680, 360, 0}, {13, 576, 6.0, 3680, 440, 0}, {15, 576, 6.4, 3680, 520, 0},
        {15, 608, 5.4, 3720, 280, 1}, {15, 608, 5.4, 3720, 320, 1}, {14, 608, 5.2, 3720, 440, 1},
        {13, 608, 5.0, 3720, 520, 1}, {13, 608, 5.0, 3720, 560, 1}, {13, 608, 4.0, 3760, 280, 0},
        {13, 608, 4.0, 3760, 360, 0}, {15, 608, 4.4, 3760, 440, 0}, {14, 608, 4.2, 3760, 520, 0},
        {14, 576, 3.2, 3800, 320, 1}, {14, 576, 3.2, 3800, 360, 1}, {13, 576, 3.0, 3800, 440, 1},
        {15, 576, 3.4, 3800, 520, 1}, {15, 576, 3.4, 3800, 560, 1}, {15, 608, 2.4, 3840, 280, 0},
        {15, 608, 2.4, 3840, 360, 0}, {14, 608, 2.2, 3840, 440, 0}, {13, 608, 2.0, 3840, 520, 0},
    };
    // Any effects before base were spawned by the rubble bursts.
    const int base = live - 21;
    for (int index = 0; index < 21; ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(index + 1);
        const EffectRecord& e = effects[base + index];
        EXPECT_EQ(e.kind, row.kind);
        EXPECT_EQ(e.angle, row.angle);
        EXPECT_EQ(e.speed, row.speed);
        EXPECT_EQ(e.x, row.x);
        EXPECT_EQ(e.y, row.y);
        EXPECT_EQ(e.anim, row.anim);
        EXPECT_EQ(e.rotation, rotations[index]);
    }
    // The eight rubble bursts before them, x the outer loop: their centres.
    const double centres[8][2] = {{3680, 360}, {3680, 480}, {3800, 360}, {3800, 480},
                                  {3920, 360}, {3920, 480}, {4040, 360}, {4040, 480}};
    int centre = 0;
    for (int i = 0; i < base; ++i) {
        // Kind 10 effects mark the burst centres. They are checked in spawn order: x 3680 to 4040
        // on the outside, y 360 and 480 on the inside.
        if (effects[i].state == 0 || effects[i].kind != 10) continue;
        ASSERT_LT(centre, 8);
        EXPECT_EQ(effects[i].x, centres[centre][0]) << centre;
        EXPECT_EQ(effects[i].y, centres[centre][1]) << centre;
        ++centre;
    }
    EXPECT_EQ(centre, 8);
    int raised = 0;
    for (int i = 0; i < 21; ++i) raised += effects[base + i].anim;
    EXPECT_EQ(raised, 10);  // rows 4-8 and 13-17 start at frame 1

    // The next frame does nothing more.
    game_srand(1);
    // After the reseed, no draw may be taken and no effect added, so the collapse does not run a
    // second time.
    update_stage_events();
    EXPECT_EQ(live_effects(), live);
    const int next = game_rand();
    EXPECT_EQ(next, draw_after(0));
}

TEST_F(StageEvents, CollapseWithAFullEffectPoolStillDrawsEveryNumber) {
    current_stage = 1;
    // Filling every slot with a recognisable kind and anim shows whether the collapse overwrote
    // any of them.
    for (EffectRecord& e : effects) {
        e.state = 2;
        e.kind = 0;
        e.anim = 7;
    }
    player_x = 4000;
    update_stage_events();
    EXPECT_EQ(tiles_cleared, 1);
    const int after_collapse = game_rand();
    // Even with no free slot, all 213 draws are taken. Later random values therefore do not depend
    // on free effect space.
    EXPECT_EQ(after_collapse, draw_after(COLLAPSE_DRAWS));
    for (const EffectRecord& e : effects) {
        ASSERT_EQ(e.kind, 0);
        ASSERT_EQ(e.anim, 7);
    }
}

TEST_F(StageEvents, StageTwoRaisesTheFirstCameraZoneOnce) {
    current_stage = 2;
    update_stage_events();
    EXPECT_EQ(camera_zone_shift[0], -40);
    // A value changed after the first frame is left alone, so the raise happens only once.
    camera_zone_shift[0] = -12;
    update_stage_events();
    EXPECT_EQ(camera_zone_shift[0], -12);
}

TEST_F(StageEvents, StageThreeCountsTheSlowWaveTimerDownToZero) {
    current_stage = 3;
    wave_slow_timer = 2;
    // The timer steps 2, 1, 0 and then stays at 0. Every frame also clears far_bg_scrolls.
    for (short expected : {1, 0, 0}) {
        update_stage_events();
        EXPECT_EQ(wave_slow_timer, expected);
        EXPECT_EQ(far_bg_scrolls, 0);
    }
}

TEST_F(StageEvents, StageFourRouteBackgroundAndWarp) {
    current_stage = 4;
    warp_from_x = 800;
    warp_from_y = 300;
    warp_to_x = 1600;
    warp_to_y = 120;
    route_choice = 0;
    struct Step {
        double x, y;
        short route;
        short bg;
        uint8_t warp;
        uint8_t scrolls;
    };
    // far_bg_scrolls stays 0 until the background switches and is 1 afterwards. The warp area
    // includes its bound at x 800 but not x 801.
    const Step steps[] = {
        {3999, 100, 0, 0, 0, 0},   // before the route line
        {4000, 300, 0, 0, 0, 0},   // between the two routes: not chosen yet
        {4000, 200, 1, 0, 0, 0},   // upper route
        {4100, 500, 1, 1, 0, 1},   // latched; deep enough past 2000 switches the background
        {500, 100, 1, 1, 0, 1},    // background stays switched
        {800, 300, 1, 1, 1, 1},    // inside the warp area (bounds included)
        {801, 300, 1, 1, 0, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
        player_x = s.x;
        player_y = s.y;
        update_stage_events();
        EXPECT_EQ(route_choice, s.route);
        EXPECT_EQ(bg_set, s.bg);
        EXPECT_EQ(warp_active, s.warp);
        EXPECT_EQ(far_bg_scrolls, s.scrolls);
    }

    route_choice = 0;
    // With the choice reset, a y of 400 at the route line picks the lower route, 2.
    player_x = 4000;
    player_y = 400;
    update_stage_events();
    EXPECT_EQ(route_choice, 2);  // lower route
}

// A warp needs all four of its values: a map with only one of its two codes
// (the other end left at -1) has no warp at all.
TEST_F(StageEvents, AWarpWithAMissingEndNeverActs) {
    current_stage = 4;
    player_x = 100;
    player_y = 400;  // well inside the area of the end that exists
    struct Ends {
        int from_x, from_y, to_x, to_y;
        uint8_t warp;
    };
    const Ends cases[] = {
        {800, 300, 1600, 120, 1},
        {800, 300, -1, -1, 0},   // code 88 without code 89
        {-1, -1, 1600, 120, 0},  // code 89 without code 88
        {800, 300, 1600, -1, 0},
        {800, -1, 1600, 120, 0},
    };
    for (const Ends& e : cases) {
        // All four warp values are set in each case, and only a full set makes the warp act.
        warp_from_x = e.from_x, warp_from_y = e.from_y, warp_to_x = e.to_x, warp_to_y = e.to_y;
        update_stage_events();
        EXPECT_EQ(warp_active, e.warp) << e.from_x << " " << e.from_y << " " << e.to_x << " " << e.to_y;
    }
}

TEST_F(StageEvents, StagesFiveAndSixHaveNoEvent) {
    for (short stage : {5, 6}) {
        current_stage = stage;
        // x 5000 lies past the stage-1 trigger, yet these stages change nothing.
        player_x = 5000;
        update_stage_events();
        EXPECT_EQ(tiles_cleared, 0);
        EXPECT_EQ(far_bg_scrolls, 1);
        EXPECT_EQ(live_effects(), 0);
    }
}

// --- The destructible rectangle ----------------------------------------------

void fill_layers() {
    // Distinct values in each layer (terrain 1, front 5, middle 6) show which layer a clear
    // touched.
    for (int r = 0; r < map_rows; ++r) {
        for (int c = 0; c < map_columns; ++c) {
            terrain_layer[r][c] = 1;
            front_layer[r][c] = 5;
            middle_layer[r][c] = 6;
        }
    }
}

TEST_F(StageEvents, ClearsTheRectangleButKeepsTurnCodesAndTheMiddleLayer) {
    fill_layers();
    // Code 47 lies inside the rectangle and is cleared like any tile. The test shows that 48 and
    // 89 are kept.
    terrain_layer[3][4] = 47;
    terrain_layer[3][5] = 48;
    terrain_layer[4][5] = 89;
    // The four values are the left column, top row, right column and bottom row, all inclusive.
    destructible_rect_a[0] = 4;  // columns 4..5, rows 2..4
    destructible_rect_a[1] = 2;
    destructible_rect_a[2] = 5;
    destructible_rect_a[3] = 4;
    clear_destructible_tiles();
    EXPECT_EQ(tiles_cleared, 1);
    for (int r = 0; r < map_rows; ++r) {
        for (int c = 0; c < map_columns; ++c) {
            SCOPED_TRACE(testing::Message() << c << "," << r);
            const bool inside = c >= 4 && c <= 5 && r >= 2 && r <= 4;
            EXPECT_EQ(front_layer[r][c], inside ? -1 : 5);
            EXPECT_EQ(middle_layer[r][c], 6);
            if (c == 5 && r == 3) EXPECT_EQ(terrain_layer[r][c], 48);
            else if (c == 5 && r == 4) EXPECT_EQ(terrain_layer[r][c], 89);
            else EXPECT_EQ(terrain_layer[r][c], inside ? -1 : 1);
        }
    }
}

TEST_F(StageEvents, WithoutCornerCodesOnlyTheLatchIsSet) {
    fill_layers();
    // The rectangle is left at -1, so no tile changes, but tiles_cleared is still set.
    clear_destructible_tiles();  // all four -1
    EXPECT_EQ(tiles_cleared, 1);
    EXPECT_EQ(terrain_layer[0][0], 1);
    EXPECT_EQ(front_layer[0][0], 5);
}

// Maps with only one corner code, loaded from files like any stage.
class DestructibleMapFixture : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        old_ = std::filesystem::current_path();
        // The stage loader opens files under relative paths, so the test runs inside the fixture
        // directory.
        std::filesystem::current_path(dir_);
        player_body_extent[1] = 29.0;
    }
    void TearDown() override {
        // The stage is unloaded and the old working directory restored before the base teardown,
        // so later tests do not run inside this directory.
        unload_stage();
        std::filesystem::current_path(old_);
        KitTest::TearDown();
    }
    // A 6 x 5 map, solid everywhere but the start cell, with the code at (3, 2).
    bool load_with_code(int code) {
        fixtures::FmfFile main(6, 5, 4);
        for (uint32_t y = 0; y < 5; ++y)
            for (uint32_t x = 0; x < 6; ++x) {
                // Layer 2 holds 1 everywhere except the start cell, 16 at (0, 0), and the code
                // under test at (3, 2).
                main.set_code(1, x, y, 2);
                main.set_code(2, x, y, 1);
            }
        main.set_code(2, 0, 0, 16);
        main.set_code(2, 3, 2, code);
        const std::string dir = "dat/img/map/stage3/";
        std::filesystem::create_directories(dir);
        // A 1 x 1 map3b.fmf is written next to map3.fmf before stage 3 is loaded. The chain stops
        // at the first step that fails and returns false.
        return fixtures::write_file(dir + "map3b.fmf", fixtures::FmfFile(1, 1, 2).bytes()) &&
               fixtures::write_file(dir + "map3.fmf", main.bytes()) && load_stage_map(3);
    }
    std::filesystem::path old_;
};

TEST_F(DestructibleMapFixture, LastCornerWithoutFirstClearsNothing) {
    // Code 85 sets only the last corner, so the first corner stays -1.
    ASSERT_TRUE(load_with_code(85));
    ASSERT_EQ(destructible_rect_a[0], -1);
    ASSERT_EQ(destructible_rect_a[2], 3);
    const int front_before = front_layer[0][0];
    clear_destructible_tiles();
    EXPECT_EQ(tiles_cleared, 1);  // the flag is set all the same
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 6; ++c) {
            SCOPED_TRACE(testing::Message() << c << "," << r);
            // After loading, the start and corner cells hold -1 in the terrain, and every other
            // cell holds 1.
            const bool special = (c == 0 && r == 0) || (c == 3 && r == 2);  // start and corner codes
            EXPECT_EQ(terrain_layer[r][c], special ? -1 : 1);
            EXPECT_EQ(front_layer[r][c], front_before);
        }
    }
}

TEST_F(DestructibleMapFixture, FirstCornerWithoutLastClearsNothing) {
    // Code 84 sets only the first corner, so the last corner stays -1.
    ASSERT_TRUE(load_with_code(84));
    ASSERT_EQ(destructible_rect_a[0], 3);
    ASSERT_EQ(destructible_rect_a[2], -1);
    clear_destructible_tiles();
    EXPECT_EQ(tiles_cleared, 1);
    // The cells right of and above the corner keep their terrain, so nothing was cleared.
    EXPECT_EQ(terrain_layer[2][4], 1);
    EXPECT_EQ(terrain_layer[0][1], 1);
}

}  // namespace
