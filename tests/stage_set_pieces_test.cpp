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
// burst must lie in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/boss_state.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "kit/kit_test.h"
#include "play/play_frame.h"
#include "play/terrain.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "support/game_sandbox.h"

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

}  // namespace
