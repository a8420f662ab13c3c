// Spawn codes and map spawners: the start-up scan, the dispatch of every code
// range, the ring of cells around the view, the wave timing and release
// rules, the drop-in spawner and full pools.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "common/boss_state.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "play/spawners.h"
#include "play/stage_start.h"
#include "play/world_update.h"

namespace {

// Counts the records in a pool whose state is nonzero, so a record left at state 0 counts as a
// free slot.
int live(EnemyPool pool) {
    int n = 0;
    for (const EnemyRecord& r : pool) n += r.state != 0;
    return n;
}

class Spawners : public ::testing::Test {
protected:
    // Every spawn function reads these globals. Resetting all of them gives each test the same 40
    // x 20 map, with the camera and the machine at the origin and the pools empty.
    void SetUp() override {
        clear_enemy_pools();
        clear_item_objects();
        clear_map_layers();
        clear_boss_state();
        // Live counts and cooldowns are kept per wave kind. A value left over from another test
        // would block a release here.
        for (int k = 0; k < WAVE_KIND_COUNT; ++k) wave_live_count[k] = wave_cooldown[k] = 0;
        drop_in_latch = 0;
        map_columns = 40;
        map_rows = 20;
        camera_x = camera_y = 0;
        player_x = player_y = 0;
        player_move_code = 0;
        difficulty = 0;  // EASY, rank 0: scale_interval_by_rank(P) = 2P
        rank = 0;
        current_stage = 1;
        stage_frame = 0;
        stage_event_count = 0;
        wave_slow_timer = 0;
    }
    // The map size goes back to zero and the stage to 1, so later suites in the same binary do not
    // inherit this map.
    void TearDown() override {
        clear_enemy_pools();
        clear_item_objects();
        clear_map_layers();
        clear_boss_state();
        map_columns = map_rows = 0;
        difficulty = 0;
        current_stage = 1;
    }
};

// --- The start-up scan --------------------------------------------------------

TEST_F(Spawners, StartupScanActsOnOneTimeCodesInRowOrderAndKeepsGenerators) {
    spawn_layer[2][5] = 1;    // kind 0 facing left
    spawn_layer[2][3] = 10;   // kind 8 facing right: first in the row
    spawn_layer[4][1] = 4;    // kind 0 facing right
    spawn_layer[4][6] = 21;   // nothing
    spawn_layer[4][8] = 50;   // nothing
    spawn_layer[5][2] = 193;  // box of item 0
    spawn_layer[5][4] = 199;  // two ground hazards of kind 6
    spawn_layer[5][6] = 192;  // names no item kind: no box
    spawn_layer[5][7] = 200;  // beyond the item kinds: no box
    spawn_layer[6][2] = 225;  // scenery kind 0
    spawn_layer[6][3] = 230;  // scenery kind 5
    spawn_layer[6][4] = 231;  // nothing
    spawn_layer[6][5] = 224;  // nothing
    spawn_layer[7][1] = 65;   // generators and the drop-in stay
    spawn_layer[7][2] = 129;
    spawn_layer[7][3] = 64;
    spawn_layer[7][4] = 191;
    // The scan walks row by row and, within a row, column by column.
    spawn_startup_scan();

    // Only codes 10, 1 and 4 make placed enemies. Codes 21 and 50 make nothing.
    ASSERT_EQ(live(placed_enemies), 3);
    struct Placed {
        int kind, facing;
        double x, y;
    };
    // The order follows the scan, so row 2, column 3 comes before row 2, column 5 even though it
    // was set later. Each x is 40 * column + 20 and each y is 40 * row, so column 3, row 2 gives
    // 140, 80.
    const Placed expected[] = {{8, 1, 140, 80}, {0, 0, 220, 80}, {0, 1, 60, 160}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const EnemyRecord& r = placed_enemies[i];
        EXPECT_EQ(r.state, ENEMY_CREATED);
        EXPECT_EQ(r.kind, expected[i].kind);
        EXPECT_EQ(r.facing, expected[i].facing);
        EXPECT_EQ(r.x, expected[i].x);
        EXPECT_EQ(r.y, expected[i].y);
    }

    // The box code at column 2, row 5 gives x 40 * 2 + 20 = 100 and y 40 * 5 = 200.
    EXPECT_EQ(item_boxes[0].state, 1);
    EXPECT_EQ(item_boxes[0].item_kind, 0);
    EXPECT_EQ(item_boxes[0].x, 100);
    EXPECT_EQ(item_boxes[0].y, 200);
    EXPECT_EQ(item_boxes[1].state, 0);
    // The two hazards of code 199 at column 4, row 5 sit at x 170 and 190 and y 160. A third item
    // is never made.
    EXPECT_EQ(items[0].kind, 6);
    EXPECT_EQ(items[0].x, 170);
    EXPECT_EQ(items[0].y, 160);
    EXPECT_EQ(items[1].x, 190);
    EXPECT_EQ(items[2].state, 0);

    ASSERT_EQ(live(scenery_objects), 2);
    EXPECT_EQ(scenery_objects[0].kind, 0);
    EXPECT_EQ(scenery_objects[0].x, 100);
    EXPECT_EQ(scenery_objects[0].y, 240);
    EXPECT_EQ(scenery_objects[1].kind, 5);
    EXPECT_EQ(live(wave_enemies), 0);
    EXPECT_EQ(live(enemy_projectiles), 0);

    // Every one-time code is cleared, even those that created nothing (21, 50, 192, 200, 224,
    // 231). Only the four generator and drop-in codes are left.
    int left = 0;
    for (int r = 0; r < MAP_MAX_ROWS; ++r)
        for (int c = 0; c < MAP_MAX_COLUMNS; ++c) left += spawn_layer[r][c] != 0;
    EXPECT_EQ(left, 4);
    EXPECT_EQ(spawn_layer[7][1], 65);
    EXPECT_EQ(spawn_layer[7][2], 129);
    EXPECT_EQ(spawn_layer[7][3], 64);
    EXPECT_EQ(spawn_layer[7][4], 191);
}

// The same code can make an enemy in one stage and nothing in another. For example, code 11 gives
// kind 10 in stage 1 and nothing in stage 7. Codes 17 and 18 give the same kind with opposite
// facing. Zero and negative codes do nothing.
TEST_F(Spawners, PlacedCodesActOnlyInTheirStages) {
    struct Case {
        short code, stage;
        int kind;  // -1: nothing
        int facing;
    };
    const Case cases[] = {
        {1, 7, 0, 0},   {2, 3, 1, 0},   {6, 2, 2, 1},   {7, 5, 6, 0},   {8, 6, 7, 0},
        {11, 1, 10, 0}, {11, 7, -1, 0}, {12, 6, 11, 0}, {13, 2, -1, 0}, {13, 3, 12, 0},
        {14, 5, 13, 0}, {15, 1, -1, 0}, {15, 3, 14, 0}, {16, 4, 15, 0}, {16, 5, -1, 0},
        {17, 4, 16, 0}, {18, 4, 16, 1}, {19, 4, 18, 0}, {20, 3, -1, 0}, {20, 4, 19, 0},
        {21, 4, -1, 0}, {22, 6, 21, 0}, {22, 1, -1, 0}, {23, 6, -1, 0}, {24, 1, -1, 0},
        {0, 1, -1, 0},  {-5, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " stage " << c.stage);
        // Emptying the pool per case puts the one created record at index 0.
        clear_enemy_pools();
        current_stage = c.stage;
        spawn_from_cell(c.code, 2, 3, SPAWN_MODE_STARTUP);
        if (c.kind < 0) {
            EXPECT_EQ(live(placed_enemies), 0);
        } else {
            ASSERT_EQ(live(placed_enemies), 1);
            EXPECT_EQ(placed_enemies[0].kind, c.kind);
            EXPECT_EQ(placed_enemies[0].facing, c.facing);
            // Column 2, row 3 gives x 40 * 2 + 20 = 100 and y 40 * 3 = 120.
            EXPECT_EQ(placed_enemies[0].x, 100);
            EXPECT_EQ(placed_enemies[0].y, 120);
        }
    }
}

TEST_F(Spawners, FullPoolsSkipTheCreation) {
    // The boss slots count as free for the map.
    for (int i = 0; i < 79; ++i) placed_enemies[i].state = ENEMY_ACTIVE;
    // With slots 0 to 78 taken, the placement still finds slot 79.
    spawn_from_cell(1, 1, 1, SPAWN_MODE_STARTUP);
    EXPECT_EQ(placed_enemies[79].state, ENEMY_CREATED);
    for (EnemyRecord& r : placed_enemies) r.state = ENEMY_ACTIVE;
    for (EnemyRecord& r : scenery_objects) r.state = ENEMY_ACTIVE;
    for (ItemBox& b : item_boxes) b.state = 2;
    // An enemy code, a scenery code and a box code are scanned while all three pools are full.
    spawn_layer[1][1] = 2;
    spawn_layer[1][2] = 226;
    spawn_layer[1][3] = 194;
    spawn_startup_scan();
    for (const EnemyRecord& r : placed_enemies) ASSERT_EQ(r.state, ENEMY_ACTIVE);
    for (const EnemyRecord& r : scenery_objects) ASSERT_EQ(r.state, ENEMY_ACTIVE);
    for (const ItemBox& b : item_boxes) ASSERT_EQ(b.state, 2);
    // Nothing was created, yet all three cells are emptied. A full pool does not keep a code for
    // later.
    EXPECT_EQ(spawn_layer[1][1], 0);
    EXPECT_EQ(spawn_layer[1][2], 0);
    EXPECT_EQ(spawn_layer[1][3], 0);  // a box code is used up even when no box was free
}

// --- Wave timing and release ----------------------------------------------------

TEST_F(Spawners, WaveStepsFollowTheEdgeAndTheMachinesMovement) {
    struct Case {
        short edge;
        int move_code;
        int frame;
        short step;
    };
    // P 20 on EASY: b = 40; standing still c = 60, toward 40, away 80.
    const Case cases[] = {
        {2, 0, 0, 1},    {2, 0, 60, 2},   {2, 0, 780, 14}, {2, 0, 840, 1},  {2, 0, 59, 0},
        {2, 0, 30, 0},   {1, 0, 30, 1},   {1, 0, 90, 2},   {1, 0, 0, 0},    {1, 1, 20, 1},
        {1, 1, 60, 2},   {1, 2, 40, 1},   {1, 2, 120, 2},  {2, 2, 40, 2},   {2, 1, 80, 2},
        {2, 1, 40, 0},   {3, 10, 20, 1},  {3, 0, 30, 1},   {4, 21, 40, 2},  {2, 21, 80, 2},
        {4, 10, 80, 2},  {0, 0, 0, 0},    {5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge << " move " << c.move_code << " frame " << c.frame);
        player_move_code = c.move_code;
        stage_frame = c.frame;
        EXPECT_EQ(wave_slot_due(c.edge, 20, 14), c.step);
    }
    // The rank shortens the base interval: 20 * 120 / (60 + 60) = 20, c = 30.
    rank = 60;
    player_move_code = 0;
    stage_frame = 30;
    EXPECT_EQ(wave_slot_due(2, 20, 14), 2);
    // A maximum step of 0 gives no step even on a due frame.
    EXPECT_EQ(wave_slot_due(2, 20, 0), 0);
}

TEST_F(Spawners, WaveEnemyFacesTheMachineAndSetsItsKindsCooldown) {
    player_x = 500;
    // Column 5, row 3, kind 2, period 20, maximum 3. The enemy appears at x 220, y 120. It faces 1
    // because the machine, at x 500, lies to its right.
    spawn_wave_enemy(5, 3, 2, 20, 3);
    ASSERT_EQ(live(wave_enemies), 1);
    EXPECT_EQ(wave_enemies[0].state, ENEMY_CREATED);
    EXPECT_EQ(wave_enemies[0].kind, 2);
    EXPECT_EQ(wave_enemies[0].x, 220);
    EXPECT_EQ(wave_enemies[0].y, 120);
    EXPECT_EQ(wave_enemies[0].facing, 1);
    EXPECT_EQ(wave_live_count[2], 1);
    // The cooldown is 2P - 1 = 39 on EASY at rank 0.
    EXPECT_EQ(wave_cooldown[2], 39);

    spawn_wave_enemy(5, 3, 2, 20, 3);  // still cooling down
    EXPECT_EQ(live(wave_enemies), 1);

    // Column 20 is x 820, to the right of the machine at 500, so the enemy faces 0. Kind 3 has no
    // cooldown of its own yet.
    spawn_wave_enemy(20, 3, 3, 20, 3);  // to the machine's right
    EXPECT_EQ(wave_enemies[1].facing, 0);

    wave_cooldown[2] = 0;
    wave_live_count[2] = 3;  // at its max
    // With the cooldown cleared, the live count alone blocks the release once it reaches the
    // maximum of 3.
    spawn_wave_enemy(5, 3, 2, 20, 3);
    EXPECT_EQ(live(wave_enemies), 2);
}

TEST_F(Spawners, WaveEnemyRulesForEasyFullPoolsAndStrayKinds) {
    spawn_wave_enemy(1, 1, 4, 40, 3);
    EXPECT_EQ(wave_enemies[0].kind, 0);  // kind 4 is kind 0 on EASY
    // The cooldown, 2 * 40 - 1 = 79, is recorded on the kind actually created, 0, and not on the
    // requested kind 4.
    EXPECT_EQ(wave_cooldown[0], 79);
    EXPECT_EQ(wave_cooldown[4], 0);
    difficulty = 1;
    spawn_wave_enemy(1, 1, 4, 40, 3);
    EXPECT_EQ(wave_enemies[1].kind, 4);

    // Out-of-range kinds create nothing, and the two live enemies stay as they were.
    for (short kind : {-1, 12, 300}) spawn_wave_enemy(1, 1, kind, 40, 3);
    EXPECT_EQ(live(wave_enemies), 2);

    for (EnemyRecord& r : wave_enemies) r.state = ENEMY_ACTIVE;
    // When the pool is full, neither the live count nor the cooldown changes. A kind is not
    // charged for an enemy that was never made.
    spawn_wave_enemy(1, 1, 5, 40, 3);
    EXPECT_EQ(wave_live_count[5], 0);
    EXPECT_EQ(wave_cooldown[5], 0);
}

TEST_F(Spawners, GeneratorCodesReleaseTheirKindsOnTheirSteps) {
    struct Case {
        short code;
        short mode;
        short stage;
        short difficulty;
        int frame;
        short slow_timer;
        short event_count;
        double player_x;
        int kind;  // -1: nothing
    };
    // Column 5 (x 220). Standing still from the right column: step s comes at
    // frame c * (s - 1), c = 3/2 of the scaled period (EASY 2P, NORMAL 1.5P,
    // HARD 1.2P rounded down).
    const Case cases[] = {
        {65, 2, 1, 0, 0, 0, 0, 0, 8},      {65, 2, 1, 0, 540, 0, 0, 0, 1},
        {65, 2, 1, 0, 60, 0, 0, 0, -1},    {65, 1, 1, 0, 30, 0, 0, 0, 8},
        {65, 1, 1, 0, 0, 0, 0, 0, -1},     {65, 3, 1, 0, 30, 0, 0, 0, -1},
        {65, 0, 1, 0, 0, 0, 0, 0, -1},     {66, 2, 1, 0, 180, 0, 0, 0, 0},
        {66, 2, 1, 1, 135, 0, 0, 0, 4},    {68, 2, 1, 0, 900, 0, 0, 0, 3},
        {68, 2, 1, 0, 1200, 0, 0, 0, -1},  {76, 2, 1, 0, 0, 0, 0, 0, -1},
        {76, 3, 1, 0, 120, 0, 0, 0, 7},    {80, 2, 3, 0, 240, 0, 0, 0, 1},
        {80, 2, 3, 0, 240, 1, 0, 0, 0},    {80, 2, 3, 0, 480, 1, 0, 0, 1},
        {81, 2, 3, 0, 600, 0, 0, 0, 6},    {82, 2, 1, 0, 540, 0, 0, 0, -1},
        {82, 2, 2, 0, 540, 0, 0, 0, 2},    {83, 2, 1, 0, 180, 0, 0, 0, 1},
        {83, 2, 2, 1, 135, 0, 0, 0, 4},    {83, 2, 2, 0, 180, 0, 0, 0, 0},
        {84, 2, 1, 0, 60, 0, 0, 0, 2},     {85, 2, 1, 2, 126, 0, 0, 0, 4},
        {85, 2, 1, 3, 0, 0, 0, 0, 8},      {85, 2, 1, 1, 162, 0, 0, 0, 0},
        {87, 2, 1, 0, 0, 0, 0, 0, 9},      {88, 2, 1, 0, 504, 0, 0, 0, 6},
        {89, 2, 1, 0, 72, 0, 0, 0, 10},    {90, 2, 1, 0, 0, 0, 3, 0, -1},
        {90, 2, 1, 0, 0, 0, 4, 0, 0},      {91, 2, 1, 0, 540, 0, 4, 0, 6},
        {92, 2, 1, 0, 0, 0, 0, 0, -1},     {95, 2, 1, 0, 0, 0, 0, 0, -1},
        {96, 2, 3, 0, 0, 0, 0, 220, 10},   {96, 2, 3, 0, 0, 0, 0, 219, -1},
        {96, 2, 2, 0, 0, 0, 0, 220, -1},   {97, 2, 1, 0, 0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " mode " << c.mode << " frame " << c.frame);
        // Each case starts with empty pools and no cooldowns, so an earlier case cannot block this
        // one and the created enemy sits at index 0.
        clear_enemy_pools();
        for (int k = 0; k < WAVE_KIND_COUNT; ++k) wave_live_count[k] = wave_cooldown[k] = 0;
        current_stage = c.stage;
        difficulty = c.difficulty;
        stage_frame = c.frame;
        wave_slow_timer = c.slow_timer;
        stage_event_count = c.event_count;
        player_x = c.player_x;
        // The table's cases show these rules. Code 65 releases kind 8 on step 1 and kind 1 at
        // frame 540. Mode 1 releases half a step later than mode 2. Code 90 needs a stage event
        // count of 4. Code 96 needs the machine at x 220 or more in stage 3. Codes 92, 95 and 97
        // release nothing.
        spawn_from_cell(c.code, 5, 3, c.mode);
        if (c.kind < 0) {
            EXPECT_EQ(live(wave_enemies), 0);
        } else {
            ASSERT_EQ(live(wave_enemies), 1);
            EXPECT_EQ(wave_enemies[0].kind, c.kind);
        }
    }
}

TEST_F(Spawners, SlowedGeneratorsCoolDownForTheLongerPeriod) {
    current_stage = 3;
    wave_slow_timer = 1;
    stage_frame = 480;
    // The table shows that with the slow timer running, code 80 in stage 3 releases kind 1 at
    // frame 480. This case checks the cooldown it leaves on kind 1.
    spawn_from_cell(80, 5, 3, SPAWN_MODE_RIGHT);
    EXPECT_EQ(wave_cooldown[1], 159);
}

// --- The ring ---------------------------------------------------------------------

// Box codes are used up wherever the ring offers them, so the emptied cells
// show which cells the ring reached.
std::set<std::pair<int, int>> ring_cells() {
    // The function fills every cell with box code 194. A cell the ring reaches is used up, so the
    // cells returned, as (column, row) pairs, are exactly the ring.
    for (int r = 0; r < MAP_MAX_ROWS; ++r)
        for (int c = 0; c < MAP_MAX_COLUMNS; ++c) spawn_layer[r][c] = 194;
    spawn_entering_cells();
    std::set<std::pair<int, int>> cells;
    for (int r = 0; r < MAP_MAX_ROWS; ++r)
        for (int c = 0; c < MAP_MAX_COLUMNS; ++c)
            if (spawn_layer[r][c] == 0) cells.insert({c, r});
    return cells;
}

TEST_F(Spawners, TheRingIsTheCellsJustOutsideTheView) {
    // The expected set is columns 9 and 28 over rows 1 to 13, plus rows 1 and 14 over columns 10
    // to 26. Column 27 and the two bottom corners are not in it.
    camera_x = -400;
    camera_y = -80;
    std::set<std::pair<int, int>> expected;
    for (int r = 1; r <= 13; ++r) {
        expected.insert({9, r});
        expected.insert({28, r});
    }
    for (int c = 10; c <= 26; ++c) {
        expected.insert({c, 1});
        expected.insert({c, 14});
    }
    EXPECT_EQ(ring_cells(), expected);
}

TEST_F(Spawners, AtTheMapsTopLeftTheRingStartsInsideTheView) {
    // Here the ring's columns are 0 and 18 over rows 0 to 11, and its rows are 0 and 12 over
    // columns 1 to 16.
    std::set<std::pair<int, int>> expected;
    for (int r = 0; r <= 11; ++r) {
        expected.insert({0, r});
        expected.insert({18, r});
    }
    for (int c = 1; c <= 16; ++c) {
        expected.insert({c, 0});
        expected.insert({c, 12});
    }
    EXPECT_EQ(ring_cells(), expected);
}

TEST_F(Spawners, TheRingNeverLeavesTheMap) {
    // Views past either end of the map, above and below it: the ring's cells
    // there lie outside the map (or outside the layers) and offer nothing.
    for (auto [cx, cy] : {std::pair{-2000.0, 0.0}, std::pair{2000.0, 0.0}, std::pair{0.0, -5000.0},
                          std::pair{0.0, 5000.0}, std::pair{-1e12, 1e12}}) {
        SCOPED_TRACE(testing::Message() << cx << "," << cy);
        camera_x = cx;
        camera_y = cy;
        // Every reached cell must lie below map_columns (40) and map_rows (20), even for camera
        // values as large as 1e12.
        for (const auto& [c, r] : ring_cells()) {
            EXPECT_LT(c, map_columns);
            EXPECT_LT(r, map_rows);
        }
    }
}

TEST_F(Spawners, NoRingDuringOrAfterTheBossFight) {
    spawn_layer[2][0] = 194;
    boss_engaged = 1;
    // Both an engaged boss and a defeated boss stop the ring. The box code stays and no box is
    // made.
    spawn_entering_cells();
    boss_engaged = 0;
    boss_defeated = 1;
    spawn_entering_cells();
    EXPECT_EQ(spawn_layer[2][0], 194);
    EXPECT_EQ(item_boxes[0].state, 0);
}

TEST_F(Spawners, GeneratorsInTheRingStayAndReleaseFromTheirSide) {
    spawn_layer[3][18] = 65;  // the right column
    spawn_layer[4][0] = 65;   // the left column
    stage_frame = 0;          // step 1 of the right side only
    // At frame 0 only the right column is due. It releases at x 40 * 18 + 20 = 740, and the
    // generator code stays in its cell.
    spawn_entering_cells();
    ASSERT_EQ(live(wave_enemies), 1);
    EXPECT_EQ(wave_enemies[0].x, 740);
    EXPECT_EQ(spawn_layer[3][18], 65);
    // Both cells release kind 8. Clearing its cooldown lets the left column's release through.
    wave_cooldown[8] = 0;
    stage_frame = 30;  // the left side, half a step later
    spawn_entering_cells();
    ASSERT_EQ(live(wave_enemies), 2);
    // The left column releases at x 20, which is 40 * 0 + 20.
    EXPECT_EQ(wave_enemies[1].x, 20);
}

// --- The drop-in ------------------------------------------------------------------

TEST_F(Spawners, TwoDropInCellsMakeOneDropOnADueFrame) {
    player_x = 333;
    camera_y = -100;
    spawn_layer[4][0] = 129;  // left column
    spawn_layer[6][0] = 129;
    spawn_layer[5][18] = 129;  // right column
    stage_frame = 600;         // first half of the period: every 100 frames on EASY
    // Three drop-in cells are in the ring, but only one enemy appears. The latch set by the first
    // drop stops the others in the same frame.
    spawn_entering_cells();
    ASSERT_EQ(live(enemy_projectiles), 1);
    EXPECT_EQ(enemy_projectiles[0].kind, 0);
    EXPECT_EQ(enemy_projectiles[0].state, ENEMY_CREATED);
    // The drop takes its x from the machine, 333, and not from either cell.
    EXPECT_EQ(enemy_projectiles[0].x, 333);
    EXPECT_EQ(enemy_projectiles[0].y, 68);
    EXPECT_EQ(enemy_projectiles[0].timer, 1);
    EXPECT_EQ(drop_in_latch, 1);

    // A frame that is not due clears the latch, so the next due frame can drop again.
    stage_frame = 650;  // not due: the latch opens
    spawn_entering_cells();
    EXPECT_EQ(drop_in_latch, 0);
    EXPECT_EQ(live(enemy_projectiles), 1);
}

TEST_F(Spawners, DropInRhythmSideModesAndFullPool) {
    struct Case {
        int frame;
        short mode;
        bool drops;
        short rank = 0;
    };
    // EASY: every 100 frames in the first half of each 600, every 150 in the
    // second. At rank 10, EASY's highest, every 50 * 120 / 70 = 85 and every
    // 75 * 120 / 70 = 128 frames: each point of rank counts whole.
    const Case cases[] = {
        {0, 1, true},    {100, 2, true}, {250, 1, false}, {300, 2, true},  {400, 2, false},
        {450, 1, true},  {200, 3, false}, {200, 4, false}, {200, 0, false},
        {84, 1, false, 10}, {85, 1, true, 10}, {100, 1, false, 10}, {300, 1, false, 10},
        {383, 2, false, 10}, {384, 2, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " mode " << c.mode << " rank " << c.rank);
        rank = c.rank;
        clear_enemy_pools();
        drop_in_latch = 0;
        stage_frame = c.frame;
        spawn_drop_in_enemy(3, 3, c.mode);
        EXPECT_EQ(live(enemy_projectiles), c.drops ? 1 : 0);
    }
    for (EnemyRecord& r : enemy_projectiles) r.state = ENEMY_ACTIVE;
    drop_in_latch = 0;
    stage_frame = 0;
    spawn_drop_in_enemy(3, 3, SPAWN_MODE_LEFT);
    // When the projectile pool is full, nothing drops and the latch stays open.
    EXPECT_EQ(drop_in_latch, 0);
}

// --- Through the world update -----------------------------------------------------

TEST_F(Spawners, TheWorldUpdateScansTheMapOnlyWhenPlayStarts) {
    // The camera is placed so that the ring cannot reach these cells, so only the start-up scan
    // can act on them.
    camera_x = -4000;  // the one-time codes lie far outside the ring
    spawn_layer[2][3] = 3;
    spawn_layer[2][4] = 227;
    // Frame 160 is the frame on which update_world runs the scan. One frame later it does not, and
    // the code 3 written again stays in place.
    stage_frame = 160;
    update_world();
    EXPECT_EQ(live(placed_enemies), 1);
    EXPECT_EQ(live(scenery_objects), 1);
    EXPECT_EQ(spawn_layer[2][3], 0);

    spawn_layer[2][3] = 3;
    stage_frame = 161;
    update_world();
    EXPECT_EQ(live(placed_enemies), 1);
    EXPECT_EQ(spawn_layer[2][3], 3);
}

}  // namespace
