// The set pieces of the generated stages 3, 4 and 5, played through the main
// loop: the stage-3 chain from the second vehicle's death to the second
// structure's burst on the floor beyond the wall, which releases the scroll
// lock;
// the stage-4 tunnel, where the warp shifts the world while the boss chases
// the machine to the left, and nothing jumps on the screen;
// the stage-4 way, where the wave enemies stand on the ground the view shows
// and the flyers come out of open air;
// the stage-5 scroll area that holds the view in front of the fortress until
// its death, and the structure that then falls and bursts on the floor. Each
// burst must lie in view. Then what the maps of stages 3, 5 and 6 must hold
// for their pieces to work: the stage-3 train comes to rest on the low
// ground, the stage-5 drills rest inside terrain, the stage-5 large walker
// waits for its camera zone, the stage-6 airship sleeps along the way, and
// every large walker stands between its turn codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "common/boss_state.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "kit/kit_test.h"
#include "play/play_frame.h"
#include "play/stage_map.h"
#include "play/stage_start.h"
#include "play/terrain.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "support/game_sandbox.h"
#include "support/large_flyers.h"

namespace {

constexpr unsigned PAD_LEFT = 1u << 1;
constexpr unsigned PAD_RIGHT = 1u << 2;
constexpr unsigned PAD_SHOT = 1u << 4;
constexpr unsigned WALK_AND_FIRE = PAD_RIGHT | PAD_SHOT;

class StageSetPieces : public ::testing::Test {
protected:
    fixtures::GameSandbox sandbox_;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(sandbox_.enter("velkaris_set_pieces_"));
        ASSERT_EQ(game_startup(), 0);
        ASSERT_TRUE(game_run_frame());  // boot
    }
    void TearDown() override { sandbox_.leave(); }

    // The stage on NORMAL up to its first controlled frame.
    void start(int stage) {
        run_mode = RUN_GAME;
        demo_playback = 0;
        current_stage = static_cast<short>(stage);
        difficulty = 1;
        rank = 0;
        for (int b = 0; b < 4; ++b) button_assign[b] = (int[]){1, 3, 2, 0}[b];
        button_assign[4] = 4;
        button_assign[5] = 5;
        button_assign[6] = 6;
        for (int w = 0; w < WEAPON_COUNT; ++w) {
            weapon_enabled[w] = w == 0;
            weapon_life[w] = 100;
        }
        kit_test_set_joypad(1, 0);
        game_state = STATE_STAGE_START;
        while (game_state != STATE_PLAY || stage_frame <= PLAY_START_FRAME) ASSERT_TRUE(game_run_frame());
        ASSERT_EQ(current_stage, stage);
    }

    // One frame with the machine kept alive; false once play has ended. A
    // frame that leaves no life at all (the machine fell out of the view) is
    // counted.
    bool frame() {
        for (int w = 0; w < WEAPON_COUNT; ++w) weapon_life[w] = 100;
        const bool ok = game_run_frame() && game_state == STATE_PLAY;
        int life = 0;
        for (int w = 0; w < WEAPON_COUNT; ++w) life += weapon_enabled[w] ? weapon_life[w] : 0;
        if (life <= 0) ++lifeless_frames;
        return ok;
    }
    int lifeless_frames = 0;

    // The machine put down at x on the ground whose top is at floor_y, the
    // view on it.
    static void put_machine(double x, int floor_y) {
        player_x = x;
        player_y = floor_y - 29;
        camera_x = -(player_x - 320);
    }

    static int slot_of_kind(int kind) {
        for (int i = 0; i < PLACED_ENEMY_COUNT; ++i) {
            if (placed_enemies[i].state != ENEMY_FREE && placed_enemies[i].kind == kind) return i;
        }
        return -1;
    }

    // Frames with RIGHT and SHOT held until the record in `slot` is freed; its last
    // position on the screen is kept. False when it is not freed in time.
    bool walk_until_freed(int slot, int limit, double* last_screen_y) {
        kit_test_set_joypad(1, WALK_AND_FIRE);
        for (int i = 0; i < limit; ++i) {
            const EnemyRecord& r = placed_enemies[slot];
            *last_screen_y = r.y + camera_y;
            if (!frame()) break;
            if (r.state == ENEMY_FREE) {
                kit_test_set_joypad(1, 0);
                return true;
            }
        }
        kit_test_set_joypad(1, 0);
        return false;
    }
};

constexpr int TILE = 40;

// True when the world point lies in a solid terrain cell (codes 1 to 15:
// blocks and slopes).
bool solid_at(double x, double y) {
    const int col = static_cast<int>(x) / TILE, row = static_cast<int>(y) / TILE;
    if (x < 0 || y < 0 || col >= map_columns || row >= map_rows) return false;
    const int code = terrain_layer[row][col];
    return code >= 1 && code <= 15;
}

TEST_F(StageSetPieces, Stage3SecondStructureBurstsOnTheFloorInViewAndReleasesTheScrollLock) {
    ASSERT_NO_FATAL_FAILURE(start(3));
    ASSERT_GE(map_rows, 15);
    ASSERT_GE(scroll_lock_x, 0);
    const int vehicle = slot_of_kind(12), structure_a = slot_of_kind(13), structure_b = slot_of_kind(14);
    ASSERT_GE(vehicle, 0);
    ASSERT_GE(structure_a, 0);
    ASSERT_GE(structure_b, 0);
    // The wall stands in the cells of rectangle A until the first structure falls.
    const int wall_col = destructible_rect_a[0], wall_row = destructible_rect_a[3];
    ASSERT_GE(wall_col, 0);
    EXPECT_EQ(terrain_layer[wall_row][wall_col], 1);
    const int floor_y = (wall_row + 1) * 40;  // the wall stands on the floor
    EXPECT_EQ(floor_y, 880);

    // From the high ground's end the machine walks off the edge and lands on
    // the low ground, the view following it down.
    put_machine(scroll_lock_x - 400, 400);
    kit_test_set_joypad(1, WALK_AND_FIRE);
    for (int i = 0; i < 400 && player_x < scroll_lock_x + 60; ++i) ASSERT_TRUE(frame());
    kit_test_set_joypad(1, 0);
    EXPECT_EQ(player_y, floor_y - 29);
    EXPECT_EQ(lifeless_frames, 0) << "the machine fell out of the view";

    // Past the scroll lock the second vehicle enters; destroyed, it starts the chain.
    for (int i = 0; i < 120 && placed_enemies[vehicle].timer == 0; ++i) ASSERT_TRUE(frame());
    ASSERT_GE(placed_enemies[vehicle].timer, 1) << "the second vehicle never entered";
    EXPECT_EQ(scroll_lock_left, 1);
    placed_enemies[vehicle].state = ENEMY_DESTROYED;

    // Walking on: the first structure smashes the wall, the second falls
    // beyond it and bursts on the floor.
    double burst_screen_y = -1;
    ASSERT_TRUE(walk_until_freed(structure_b, 3000, &burst_screen_y)) << "the second structure never burst";
    EXPECT_EQ(tiles_cleared, 1);
    EXPECT_EQ(terrain_layer[wall_row][wall_col], -1);
    EXPECT_EQ(scroll_lock_left, 0);
    EXPECT_EQ(scroll_lock_x, -1);
    EXPECT_GE(burst_screen_y, 0);
    EXPECT_LE(burst_screen_y, 420) << "the burst lies below the view";

    // The lock stays open: the left scroll limit follows the map again.
    ASSERT_TRUE(frame());
    EXPECT_EQ(scroll_left_limit, 0);
}

TEST_F(StageSetPieces, Stage4TunnelWarpKeepsTheChaseGoingAndNothingJumpsOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(start(4));
    ASSERT_GE(warp_from_x, 0);
    ASSERT_GE(warp_to_x, 0);
    const int shift = warp_to_x - warp_from_x;
    ASSERT_GE(shift, 160);
    EXPECT_EQ(warp_to_y, warp_from_y);
    // The way starts well above the warp area.
    EXPECT_LT(player_y, warp_from_y);
    EXPECT_EQ(warp_active, 0);
    const int boss = slot_of_kind(10);
    ASSERT_GE(boss, 0);

    // Into the tunnel past the wake-up line: the boss wakes and drives left.
    const int tunnel_floor = floor_beyond_y[1];
    put_machine(5420, tunnel_floor);
    for (int i = 0; i < 60 && boss_engaged == 0; ++i) ASSERT_TRUE(frame());
    ASSERT_EQ(boss_engaged, 1);

    // The machine flees left, firing back. Each time it passes the warp's
    // first end the world shifts right; on the screen the machine and the
    // boss go on where they were.
    kit_test_set_joypad(1, PAD_LEFT | PAD_SHOT);
    int warps = 0;
    double lowest_x = player_x;
    for (int i = 0; i < 1800 && warps < 3; ++i) {
        const double px = player_x, pyy = player_y, screen_px = player_x + camera_x;
        const double screen_bx = placed_enemies[boss].x + camera_x;
        ASSERT_TRUE(frame());
        ASSERT_EQ(placed_enemies[boss].state, ENEMY_ACTIVE);
        lowest_x = std::min(lowest_x, player_x);
        EXPECT_GE(player_y, warp_from_y) << "the machine stays in the tunnel";
        if (player_x - px > shift / 2) {
            ++warps;
            EXPECT_NEAR(player_x - px, shift, 16);
            EXPECT_NEAR(player_y, pyy, 16);
            EXPECT_NEAR(player_x + camera_x, screen_px, 16) << "the machine jumped on the screen";
            EXPECT_NEAR(placed_enemies[boss].x + camera_x, screen_bx, 16) << "the boss jumped on the screen";
        }
        // The view never reaches the tunnel's left wall or, after a shift,
        // anything else that would show the jump.
        EXPECT_GE(-camera_x, warp_from_x - 640);
    }
    kit_test_set_joypad(1, 0);
    EXPECT_EQ(warps, 3);
    EXPECT_GE(lowest_x, warp_from_x - 16) << "the machine never gets far past the warp's first end";
}

// True when the point lies in the ground: below the top surface of a solid
// or shaped cell.
bool in_ground(double x, double y) {
    const int col = static_cast<int>(x) / 40, row = static_cast<int>(y) / 40;
    if (x < 0 || y < 0 || !map_cell_inside(col, row)) return false;
    const int code = terrain_layer[row][col];
    if (code < 1 || code > 15) return false;
    double top_left = -1, top_right = -1, bottom_left = -1, bottom_right = -1;
    tile_shape(static_cast<short>(code), top_left, top_right, bottom_left, bottom_right);
    const double top = row * 40 + top_left + (x - col * 40) * (top_right - top_left) / 40;
    return y >= top;
}

// The top of the ground the way's view shows in the column of x.
int way_ground_y(double x) {
    const int col = static_cast<int>(x) / 40;
    for (int row = 0; row < map_rows; ++row) {
        const int code = terrain_layer[row][col];
        if (code >= 1 && code <= 15) return row * 40;
    }
    return map_rows * 40;
}

bool is_flyer(int kind) { return kind == 3 || kind == 5 || kind == 7 || kind == 9 || kind == 10; }

TEST_F(StageSetPieces, Stage4EnemiesStandOnTheGroundTheViewShowsAndFlyersComeOutOfOpenAir) {
    ASSERT_NO_FATAL_FAILURE(start(4));
    // The placed kinds that stand on the ground (turrets, cannons, the large
    // walker, hatches, the launcher, the tanks) stand on level ground: a
    // ramp would leave one drawn level, half inside the slope.
    for (const EnemyRecord& r : placed_enemies) {
        const int kind = r.kind;
        if (r.state == ENEMY_FREE || !(kind <= 2 || kind == 8 || kind == 12 || kind == 16 || kind == 19)) continue;
        const int col = static_cast<int>(r.x) / 40;
        int row = std::max(0, static_cast<int>(r.y) / 40);
        while (row < map_rows && (terrain_layer[row][col] <= 0 || terrain_layer[row][col] >= 16)) ++row;
        ASSERT_LT(row, map_rows);
        EXPECT_EQ(terrain_layer[row][col], 1) << "placed kind " << kind << " at x " << r.x << " stands on a slope";
    }
    // The large walker and the tanks keep between turn codes of their set
    // (a left one and a right one in the row over their feet), with the
    // ground level between them: none drives off the plateau.
    for (const EnemyRecord& r : placed_enemies) {
        if (r.state == ENEMY_FREE || !(r.kind == 2 || r.kind == 12 || r.kind == 19)) continue;
        const int col = static_cast<int>(r.x) / 40;
        const int feet_row = static_cast<int>(r.y + r.body_height - 2) / 40;
        int left = -1, right = -1;
        for (int c = col; c >= 0 && c > col - 20 && left < 0; --c)
            if (terrain_layer[feet_row][c] == 50) left = c;
        for (int c = col; c < map_columns && c < col + 20 && right < 0; ++c)
            if (terrain_layer[feet_row][c] == 51) right = c;
        EXPECT_GE(left, 0) << "no left turn code for placed kind " << r.kind << " at x " << r.x;
        EXPECT_GE(right, 0) << "no right turn code for placed kind " << r.kind << " at x " << r.x;
        for (int c = std::max(left, 0); c <= right; ++c)
            EXPECT_EQ(terrain_layer[feet_row + 1][c], 1) << "the ground under placed kind " << r.kind << " ends at column " << c;
    }
    // The machine walks the way from the start over the plateau to the
    // fork, firing; where something holds it up it is set on a little.
    int ground_seen = 0, divers_seen = 0, fast_bombers_seen = 0;
    bool known[WAVE_ENEMY_COUNT] = {};
    double last_x = player_x;
    int stuck = 0;
    kit_test_set_joypad(1, WALK_AND_FIRE);
    for (int i = 0; i < 6000 && player_x < 4600; ++i) {
        ASSERT_TRUE(frame());
        for (int slot = 0; slot < WAVE_ENEMY_COUNT; ++slot) {
            const EnemyRecord& r = wave_enemies[slot];
            if (r.state == ENEMY_FREE) {
                known[slot] = false;
                continue;
            }
            if (known[slot] || r.state == ENEMY_CREATED) continue;
            known[slot] = true;
            if (is_flyer(r.kind)) {
                EXPECT_NE(r.state, ENEMY_DESTROYED) << "a flyer of kind " << r.kind << " died at birth at (" << r.x
                                                    << ", " << r.y << ")";
                EXPECT_FALSE(in_ground(r.x, r.y)) << "a flyer of kind " << r.kind << " released in the ground at ("
                                                  << r.x << ", " << r.y << ")";
                if (r.state != ENEMY_DESTROYED) {
                    divers_seen += r.kind == 7;
                    fast_bombers_seen += r.kind == 9;
                }
            } else {
                ++ground_seen;
                const double feet = r.y + r.body_height;
                EXPECT_FALSE(in_ground(r.x, feet - 10))
                    << "a ground enemy of kind " << r.kind << " stands with its feet in the ground at (" << r.x << ", "
                    << feet << "), the ground's top at " << way_ground_y(r.x);
            }
        }
        if (player_x > last_x + 1) {
            last_x = player_x;
            stuck = 0;
        } else if (++stuck > 60) {
            put_machine(player_x + 120, way_ground_y(player_x + 120));
            stuck = 0;
        }
    }
    kit_test_set_joypad(1, 0);
    EXPECT_GE(player_x, 4600);
    EXPECT_GE(ground_seen, 10);
    EXPECT_GE(divers_seen, 1) << "no diving flyer came down over the plateau";
    EXPECT_GE(fast_bombers_seen, 1) << "no fast bomber lived past its birth";
}

TEST_F(StageSetPieces, Stage5ScrollAreaHoldsTheViewUntilTheFortressFallsThenTheStructureBurstsInView) {
    ASSERT_NO_FATAL_FAILURE(start(5));
    ASSERT_GE(scroll_area_bottom_y, 0);
    ASSERT_GT(scroll_area_right_x[0], scroll_area_left_x + 640);
    const int area_right = scroll_area_right_x[0];
    const int fortress = slot_of_kind(11), structure = slot_of_kind(14);
    ASSERT_GE(fortress, 0);
    ASSERT_GE(structure, 0);
    const int floor_y = (destructible_rect_a[3] + 1) * 40;  // the rectangle ends just above the floor

    // Walking at the wall, the view stops at the area's right edge.
    put_machine(placed_enemies[fortress].x - 400, floor_y);
    kit_test_set_joypad(1, WALK_AND_FIRE);
    double view_right = 0, machine_right = 0;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(frame());
        EXPECT_LT(player_y, scroll_area_bottom_y);
        view_right = std::max(view_right, 640 - camera_x);
        machine_right = std::max(machine_right, player_x);
    }
    kit_test_set_joypad(1, 0);
    EXPECT_EQ(scroll_right_limit, area_right);
    EXPECT_LE(view_right, area_right);
    EXPECT_GE(view_right, area_right - 8) << "the view reached the area's edge";
    EXPECT_LT(machine_right, placed_enemies[fortress].x + 40);
    EXPECT_EQ(placed_enemies[structure].work_a, 0) << "the structure waits for the fortress";

    // The fortress's death lifts the area and clears the wall; the structure
    // falls and bursts on the floor in view.
    placed_enemies[fortress].state = ENEMY_DESTROYED;
    double burst_screen_y = -1;
    ASSERT_TRUE(walk_until_freed(structure, 600, &burst_screen_y)) << "the structure never burst";
    EXPECT_EQ(scroll_area_bottom_y, -1);
    EXPECT_EQ(tiles_cleared, 1);
    EXPECT_GE(burst_screen_y, 0);
    EXPECT_LE(burst_screen_y, 420) << "the burst lies below the view";

    // With the area gone the view goes on past its old edge.
    kit_test_set_joypad(1, WALK_AND_FIRE);
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(frame());
    kit_test_set_joypad(1, 0);
    EXPECT_GT(640 - camera_x, area_right + 40);
}

// The fortress, destroyed, sinks about 300 px into the ground before it
// bursts: wherever its body (its hit box) has gone below the floor's top,
// the front layer draws the ground over it, down to the map's foot.
TEST_F(StageSetPieces, Stage5FortressSinksBehindTheGround) {
    ASSERT_NO_FATAL_FAILURE(start(5));
    const int fortress = slot_of_kind(11);
    ASSERT_GE(fortress, 0);
    const int floor_y = (destructible_rect_a[3] + 1) * TILE;
    const EnemyRecord& r = placed_enemies[fortress];
    put_machine(r.x - 300, floor_y);
    for (int i = 0; i < 30 && r.state != ENEMY_ACTIVE; ++i) ASSERT_TRUE(frame());
    ASSERT_EQ(r.state, ENEMY_ACTIVE);
    EXPECT_NEAR(r.y + r.box_dy + r.box_half_h, floor_y, 2) << "the fortress stands on the floor";

    placed_enemies[fortress].state = ENEMY_DESTROYED;
    double deepest = 0;
    int uncovered = 0;
    for (int i = 0; i < 400 && r.state != ENEMY_FREE; ++i) {
        ASSERT_TRUE(frame());
        if (r.state != ENEMY_DYING) continue;
        const double bottom = r.y + r.box_dy + r.box_half_h;
        deepest = std::max(deepest, bottom - floor_y);
        const int left = static_cast<int>(r.x + r.box_dx - r.box_half_w) / TILE;
        const int right = static_cast<int>(r.x + r.box_dx + r.box_half_w - 1) / TILE;
        const int last_row = std::min<int>(map_rows - 1, static_cast<int>(bottom - 1) / TILE);
        for (int row = floor_y / TILE; row <= last_row; ++row) {
            for (int col = left; col <= right; ++col) {
                if (front_layer[row][col] >= 0) continue;
                if (uncovered++ == 0)
                    ADD_FAILURE() << "the sinking fortress, " << bottom - floor_y << " px deep, shows over the ground at column "
                                  << col << ", row " << row;
            }
        }
    }
    EXPECT_EQ(r.state, ENEMY_FREE) << "the fortress never burst";
    EXPECT_GE(deepest, 290);
    EXPECT_EQ(uncovered, 0) << "cells of the ground not drawn over the sinking fortress";
}

// True when the cell holds terrain: a block, a slope or a platform.
bool terrain_cell(int col, int row) {
    if (!map_cell_inside(col, row)) return false;
    const int code = terrain_layer[row][col];
    return (code >= 1 && code <= 15) || (code >= 33 && code <= 47);
}

// Each large flyer a stage places (the stage-2 large hovering enemy, every
// transport aircraft, the stage-6 airship, woken) is met by the machine
// standing on the ground a dozen columns before it: on every frame its body
// shows in the view, most of the body's height lies inside the view, and
// the body flies clear of the terrain.
TEST_F(StageSetPieces, LargeFlyersFlyInViewWhereTheMachineMeetsThem) {
    kit_test_set_null_drawing(1);  // many frames, none of them looked at
    int met = 0;
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        ASSERT_NO_FATAL_FAILURE(start(stage));
        std::vector<int> slots;
        for (int i = 0; i < PLACED_ENEMY_COUNT; ++i)
            if (placed_enemies[i].state != ENEMY_FREE && fixtures::large_flyer(stage, placed_enemies[i].kind)) slots.push_back(i);
        for (const int slot : slots) {
            const EnemyRecord& r = placed_enemies[slot];
            const fixtures::LargeFlyer& flyer = *fixtures::large_flyer(stage, r.kind);
            int w = 0, h = 0;
            ASSERT_TRUE(fixtures::flyer_body_size("dat", flyer, &w, &h));
            SCOPED_TRACE(testing::Message() << flyer.name << " placed at x " << r.x);
            const double stand_x = r.x - 12 * TILE;
            put_machine(stand_x, way_ground_y(stand_x));
            if (stage == 6) stage_event_count = 3;  // the fortresses have fallen
            int shown = 0, in_terrain = 0;
            double least = 1;
            for (int i = 0; i < 400 && r.state != ENEMY_FREE; ++i) {
                player_x = stand_x;  // held in place
                ASSERT_TRUE(frame());
                if (r.state != ENEMY_ACTIVE) continue;
                const double share = fixtures::height_in_view(r, w, h, camera_x, camera_y);
                if (share < 0) continue;
                ++shown;
                least = std::min(least, share);
                const int left = static_cast<int>(r.x - w / 2.0) / TILE, right = static_cast<int>(r.x + w / 2.0) / TILE;
                const int top = static_cast<int>(r.y + r.bob_offset - h / 2.0) / TILE;
                const int bottom = static_cast<int>(r.y + r.bob_offset + h / 2.0) / TILE;
                for (int row = std::max(0, top); row <= bottom; ++row)
                    for (int col = std::max(0, left); col <= right; ++col)
                        if (terrain_cell(col, row)) ++in_terrain;
            }
            EXPECT_GT(shown, 0) << "it never came into view";
            EXPECT_GE(least, fixtures::MOST_OF_ITS_HEIGHT) << "only " << static_cast<int>(least * 100)
                                                           << "% of its body's height showed in view";
            EXPECT_EQ(in_terrain, 0) << "its body flew through the terrain";
            met += shown > 0;
        }
    }
    kit_test_set_null_drawing(0);
    EXPECT_GE(met, 3);
}

TEST_F(StageSetPieces, Stage3TrainComesToRestOnTheLowGroundWithItsGunsInTheOpen) {
    ASSERT_NO_FATAL_FAILURE(start(3));
    const int train = slot_of_kind(11);
    ASSERT_GE(train, 0);
    // The high ground's floor row is the one the machine starts on; the drop
    // is its first open column.
    const int high_row = static_cast<int>(player_y + 29) / TILE;
    int drop_col = 0;
    while (drop_col < map_columns && terrain_layer[high_row][drop_col] == 1) ++drop_col;
    ASSERT_LT(drop_col, map_columns);
    const double drop_x = drop_col * TILE;

    // The machine walks off the edge and on until the train, rolling in,
    // comes within reach; it then stands while the train brakes.
    const EnemyRecord& r = placed_enemies[train];
    put_machine(drop_x - 200, high_row * TILE);
    kit_test_set_joypad(1, PAD_RIGHT);
    for (int i = 0; i < 600 && r.timer == 0; ++i) ASSERT_TRUE(frame());
    kit_test_set_joypad(1, 0);
    for (int i = 0; i < 600 && r.state == ENEMY_ACTIVE && r.timer < 1000; ++i) ASSERT_TRUE(frame());
    ASSERT_EQ(r.state, ENEMY_ACTIVE);
    ASSERT_GE(r.timer, 1000) << "the train never stopped";

    // Its front end (where the front smoke rises, 344 px ahead of its middle)
    // hangs in the open past the drop, and its three guns are clear of the
    // terrain, so their shots fly.
    EXPECT_GE(r.x - 344, drop_x) << "the train stops in the cliff at x " << r.x;
    EXPECT_FALSE(solid_at(r.x - 344, r.y)) << "the front lies in the terrain";
    ASSERT_EQ(r.part_count_a, 3);
    for (int i = 0; i < 3; ++i) {
        const EnemyPart& gun = r.parts_a[i];
        EXPECT_FALSE(solid_at(gun.x, gun.y)) << "gun " << i << " rests in the terrain at (" << gun.x << ", " << gun.y << ")";
    }
    EXPECT_TRUE(solid_at(r.x, r.y + 80)) << "the train rests on ground";
}

// A drill rests withdrawn inside the terrain it strikes out of, and strikes
// into open air: the floor drill (code 13) sits 25 px into its cell and
// withdraws 45 px below that, striking up to 75 px above; the drill from
// above (code 14) sits 10 px into its cell, withdraws 40 px above that and
// strikes 75 px below.
TEST_F(StageSetPieces, Stage5DrillsRestInsideTheTerrainTheyStrikeOutOf) {
    current_stage = 5;
    ASSERT_TRUE(load_stage_map(5));
    struct Drill {
        int code, body_dy, rest_dy, strike_dy;
    };
    for (const Drill& d : {Drill{13, 25, 45, -75}, Drill{14, 10, -40, 75}}) {
        int count = 0;
        for (int row = 0; row < map_rows; ++row) {
            for (int col = 0; col < map_columns; ++col) {
                if (spawn_layer[row][col] != d.code) continue;
                ++count;
                const double x = col * TILE + 20, y = row * TILE + d.body_dy;
                SCOPED_TRACE(testing::Message() << "drill code " << d.code << " at column " << col << ", row " << row);
                EXPECT_TRUE(solid_at(x, y + d.rest_dy)) << "the withdrawn drill stands in the open";
                EXPECT_GE(front_layer[static_cast<int>(y + d.rest_dy) / TILE][col], 0) << "the withdrawn drill shows through the ground";
                EXPECT_FALSE(solid_at(x, y + d.strike_dy)) << "the drill strikes into the terrain";
                // A drill from above does not stand on what it hangs under.
                if (d.code == 14) {
                    EXPECT_TRUE(solid_at(x, y - TILE + 1)) << "the drill pokes out above its ledge";
                }
            }
        }
        EXPECT_GE(count, 2) << "code " << d.code;
    }
}

TEST_F(StageSetPieces, Stage5LargeWalkerWaitsForItsCameraZoneThenClearsTheDrills) {
    ASSERT_NO_FATAL_FAILURE(start(5));
    ASSERT_GE(camera_zone_start_x[0], 0) << "stage 5 has no camera zone 0";
    const int zone_x = camera_zone_start_x[0];
    const int floor_y = (destructible_rect_a[3] + 1) * TILE;

    // Short of the zone the walker waits, with the drills still in place.
    put_machine(zone_x - 420, floor_y);
    int walker = -1;
    for (int i = 0; i < 120; ++i) {
        ASSERT_TRUE(frame());
        if (walker < 0) walker = slot_of_kind(2);
    }
    ASSERT_GE(walker, 0) << "no large walker comes near the zone";
    const double waiting_x = placed_enemies[walker].x;
    EXPECT_GT(waiting_x, zone_x - 420) << "the walker stands behind the machine";
    EXPECT_EQ(placed_enemies[walker].speed, 0);
    EXPECT_NE(stage_object_counter, 9999) << "the drills went before the walker woke";

    // Into the zone: the view's floor rises, the walker wakes and the drills go.
    kit_test_set_joypad(1, WALK_AND_FIRE);
    for (int i = 0; i < 900 && player_x < zone_x + 40; ++i) ASSERT_TRUE(frame());
    kit_test_set_joypad(1, 0);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(frame());
    EXPECT_EQ(camera_floor, camera_zone_bottom_y[0]) << "at (" << player_x << ", " << player_y << "), zone " << camera_zone_start_x[0] << " to " << camera_zone_end_x[0] << " above " << camera_zone_bottom_y[0] << " + " << camera_zone_shift[0];
    EXPECT_EQ(stage_object_counter, 9999) << "the walker never woke";
}

TEST_F(StageSetPieces, Stage6AirshipSleepsAlongTheWayUntilTheFortressesFall) {
    ASSERT_NO_FATAL_FAILURE(start(6));
    const int fortress = slot_of_kind(10);
    ASSERT_GE(fortress, 0);
    const double way_end = placed_enemies[fortress].x - 700;
    // The machine taken along the whole way, a few frames at each step.
    for (double x = player_x; x < way_end; x += 200) {
        int top = 0;
        while (top < map_rows && !solid_at(x, top * TILE + 1)) ++top;
        put_machine(x, top * TILE);
        for (int i = 0; i < 8; ++i) ASSERT_TRUE(frame());
        ASSERT_EQ(stage_event_count, 0) << "an event counted at x " << x << " before any fortress fell";
    }
}

// Every large walker (code 3 facing left, code 6 facing right) on stages 3, 5
// and 6 stands on open ground between a left turn code (50) and a right one
// (51) of its set, in the rows its feet may touch, with no drop between; and
// the right-facing one is placed somewhere.
TEST_F(StageSetPieces, LargeWalkersStandBetweenTheirTurnCodes) {
    int right_facing = 0;
    for (int stage : {3, 5, 6}) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        current_stage = static_cast<short>(stage);
        ASSERT_TRUE(load_stage_map(stage));
        for (int row = 0; row < map_rows; ++row) {
            for (int col = 0; col < map_columns; ++col) {
                const int code = spawn_layer[row][col];
                if (code != 3 && code != 6) continue;
                if (code == 6) ++right_facing;
                SCOPED_TRACE(testing::Message() << "walker at column " << col);
                // The ground under a column near the walker: the first
                // solid cell with an open one above, from just above the
                // walker down.
                auto ground = [&](int c) {
                    for (int r = std::max(1, row - 2); r < map_rows; ++r) {
                        if (solid_at(c * TILE + 20, r * TILE + 1) && !solid_at(c * TILE + 20, (r - 1) * TILE + 1))
                            return r;
                    }
                    return static_cast<int>(map_rows);
                };
                // The turn code its feet meet in that column, if any.
                auto turn_in = [&](int c) {
                    const int feet = ground(c) - 1;
                    for (int r = feet - 1; r <= feet + 1; ++r) {
                        if (r >= 0 && r < map_rows && (terrain_layer[r][c] == 50 || terrain_layer[r][c] == 51))
                            return terrain_layer[r][c];
                    }
                    return 0;
                };
                int left = col, right = col;
                while (left > 0 && turn_in(left) == 0) --left;
                while (right < map_columns - 1 && turn_in(right) == 0) ++right;
                EXPECT_EQ(turn_in(left), 50) << "no left turn code";
                EXPECT_EQ(turn_in(right), 51) << "no right turn code";
                EXPECT_LE(right - left, 40) << "the turn codes lie far apart";
                // The ground between holds: no step of more than a row.
                for (int c = left + 1; c <= right; ++c) {
                    EXPECT_LT(ground(c), map_rows) << "no ground at column " << c;
                    EXPECT_LE(std::abs(ground(c) - ground(c - 1)), 1) << "a drop at column " << c;
                }
            }
        }
    }
    EXPECT_GE(right_facing, 1) << "no right-facing large walker (code 6) on the map";
}

// The stage-3 raider drives along its generator's row just above the floor,
// through whatever stands there: its cells lie in the open over the floor,
// not inside a hill.
TEST_F(StageSetPieces, Stage3RaiderGeneratorsLieInTheOpenOverTheFloor) {
    current_stage = 3;
    ASSERT_TRUE(load_stage_map(3));
    int cells = 0;
    for (int row = 0; row + 1 < map_rows; ++row) {
        for (int col = 0; col < map_columns; ++col) {
            if (spawn_layer[row][col] != 96) continue;
            ++cells;
            SCOPED_TRACE(testing::Message() << "raider cell at column " << col << ", row " << row);
            EXPECT_FALSE(solid_at(col * TILE + 20, row * TILE + 20)) << "inside the terrain";
            EXPECT_EQ(terrain_layer[row + 1][col], 1) << "not over the floor";
        }
    }
    EXPECT_GE(cells, 2);
}

// A stage-3 raider drives along the row above the floor and swings its
// weight on a 248-px arm round a full circle, straight through the ground.
// Met where its generators release it, with the machine standing still, the
// arm and the weight never show over the ground: every point of them that
// lies in the ground's cells inside the view has ground drawn in front.
TEST_F(StageSetPieces, Stage3RaidersSwingTheirWeightBehindTheGround) {
    ASSERT_NO_FATAL_FAILURE(start(3));
    std::vector<std::pair<int, int>> cells;
    for (int row = 0; row < map_rows; ++row)
        for (int col = 0; col < map_columns; ++col)
            if (spawn_layer[row][col] == 96 && (cells.empty() || col > cells.back().first + 20)) cells.push_back({col, row});
    ASSERT_GE(cells.size(), 2u) << "the raiders' generators";
    int raiders = 0, in_ground = 0, shown = 0;
    for (const auto& [col, row] : cells) {
        SCOPED_TRACE(testing::Message() << "raider released at column " << col);
        // The machine stands past the generators, which release a raider once
        // the machine has passed them and the view's left edge meets them.
        int slot = -1;
        for (int i = 0; i < 900 && slot < 0; ++i) {
            put_machine((col + 9) * TILE, (row + 1) * TILE);
            ASSERT_TRUE(frame());
            for (int w = 0; w < WAVE_ENEMY_COUNT; ++w)
                if (wave_enemies[w].state == ENEMY_ACTIVE && wave_enemies[w].kind == 10) slot = w;
        }
        ASSERT_GE(slot, 0) << "no raider came";
        ++raiders;
        const EnemyRecord& r = wave_enemies[slot];
        for (int i = 0; i < 1200 && r.state == ENEMY_ACTIVE && r.kind == 10; ++i) {
            ASSERT_TRUE(frame());
            const double px = r.x, py = r.y + 17, wx = r.parts_b[1].x, wy = r.parts_b[1].y;
            for (int k = 0; k <= 32; ++k) {
                const double x = px + (wx - px) * k / 32, y = py + (wy - py) * k / 32;
                if (!solid_at(x, y) || y + camera_y >= 480 || x + camera_x < 0 || x + camera_x >= 640) continue;
                ++in_ground;
                if (front_layer[static_cast<int>(y) / TILE][static_cast<int>(x) / TILE] < 0 && shown++ == 0)
                    ADD_FAILURE() << "the raider's arm shows over the ground at (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_EQ(raiders, static_cast<int>(cells.size()));
    EXPECT_GT(in_ground, 0) << "the weight never swung into the ground";
    EXPECT_EQ(shown, 0) << "points of the arm over the ground without ground drawn in front";
}

// The right-facing large walker of stage 6 turns to the machine once it has
// been passed, follows it and stops at its right turn code, never leaving
// the stretch between its turn codes.
TEST_F(StageSetPieces, Stage6RightFacingWalkerFollowsTheMachineBetweenItsTurnCodes) {
    current_stage = 6;
    ASSERT_TRUE(load_stage_map(6));
    int walker_col = -1, walker_row = -1;
    for (int row = 0; row < map_rows && walker_col < 0; ++row)
        for (int col = 0; col < map_columns; ++col)
            if (spawn_layer[row][col] == 6) {
                walker_col = col;
                walker_row = row;
                break;
            }
    ASSERT_GE(walker_col, 0) << "no right-facing walker on stage 6";
    int left = walker_col, right = walker_col;
    while (left > 0 && terrain_layer[walker_row][left] != 50) --left;
    while (right < map_columns - 1 && terrain_layer[walker_row][right] != 51) ++right;

    ASSERT_NO_FATAL_FAILURE(start(6));
    // The machine has passed it and stands well in front of it.
    const double stand_x = walker_col * TILE + 20 + 400;
    put_machine(stand_x, (walker_row + 1) * TILE);
    int walker = -1;
    double lowest = 1e9, highest = -1e9, first_x = 0;
    for (int i = 0; i < 900; ++i) {
        // Once it has been seen, the machine waits beyond its right turn code.
        if (i == 100) put_machine((right + 1) * TILE + 800, (walker_row + 1) * TILE);
        player_x = i < 100 ? stand_x : (right + 1) * TILE + 800;  // held in place
        ASSERT_TRUE(frame());
        if (walker < 0) {
            for (int k = 0; k < PLACED_ENEMY_COUNT; ++k)
                if (placed_enemies[k].state != ENEMY_FREE && placed_enemies[k].kind == 2 && placed_enemies[k].facing == 1)
                    walker = k;
            if (walker >= 0) first_x = placed_enemies[walker].x;
        }
        if (walker < 0) continue;
        placed_enemies[walker].hp = 1800;  // kept alive through the machine's shots at others
        lowest = std::min(lowest, placed_enemies[walker].x);
        highest = std::max(highest, placed_enemies[walker].x);
    }
    ASSERT_GE(walker, 0) << "the walker never came into play";
    EXPECT_GT(highest, first_x + 40) << "the walker never followed the machine";
    EXPECT_GE(lowest, left * TILE);
    EXPECT_GE(highest, (right - 3) * TILE) << "the walker stopped short of its turn code";
    EXPECT_LE(highest, (right + 1) * TILE) << "the walker walked past its right turn code";
}

}  // namespace
