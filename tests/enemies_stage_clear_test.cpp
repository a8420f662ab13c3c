// Stages 1, 2 and 3 fought through to the stage result on the generated
// data: the stage starts through the main loop, then the play frame runs
// with scripted buttons. The machine is kept alive (its weapon life is
// restored every frame) and the set pieces' hit points are lowered so that
// a few real shots finish them; the chains of stage flags, the boss fights
// and their death sequences run as in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "common/boss_state.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "kit/kit_test.h"
#include "play/play_frame.h"
#include "play/stage_map.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/music.h"
#include "support/game_sandbox.h"

namespace fs = std::filesystem;

namespace {

class StageClear : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(sandbox_.enter("velkaris_clear_"));
        ASSERT_EQ(game_startup(), 0);
        ASSERT_TRUE(game_run_frame());  // boot
    }
    void TearDown() override {
        sandbox_.leave();
    }

    // The stage loaded through the main loop, then played to its first
    // simulated frames (the start-up scan has placed the map's records).
    void start_stage(int stage) {
        run_mode = RUN_GAME;
        demo_playback = 0;
        current_stage = static_cast<short>(stage);
        difficulty = 1;
        rank = 0;
        for (int b = BUTTON_SHOT; b < BUTTON_COUNT; ++b) button_assign[b] = b;  // one pad bit each
        std::memset(weapon_enabled, 0, sizeof weapon_enabled);
        weapon_enabled[0] = 1;
        weapon_life[0] = 100;
        game_state = STATE_STAGE_START;
        for (int i = 0; i < 400 && game_state != STATE_PLAY; ++i) ASSERT_TRUE(game_run_frame());
        ASSERT_EQ(game_state, STATE_PLAY);
        while (stage_frame <= PLAY_START_FRAME + 1) step(0);
    }

    // One play frame with the given logical buttons held.
    void step(unsigned buttons) {
        for (int b = 0; b < BUTTON_COUNT; ++b) {
            int& hold = button_hold[button_assign[b]];
            hold = (buttons & (1u << b)) != 0 ? hold + 1 : 0;
        }
        weapon_life[0] = 100;
        time_left = 9000;
        play_frame();
    }

    // Steps until the condition holds; false when the cap is reached first.
    bool run_until(const std::function<bool()>& done, int cap, const std::function<unsigned()>& buttons) {
        for (int i = 0; i < cap; ++i) {
            if (done()) return true;
            step(buttons());
        }
        return done();
    }

    static EnemyRecord* find_kind(int kind) {
        for (EnemyRecord& r : placed_enemies) {
            if (r.state != ENEMY_FREE && r.kind == kind) return &r;
        }
        return nullptr;
    }

    // The machine put down at (x, y), its view following at once sideways.
    static void put_player(double x, double y = 200) {
        player_x = x;
        player_y = y;
        player_vx = player_vy = 0;
        camera_x = 320 - x;
    }

    // Walk toward x (to within `near` px), facing right, firing all the while.
    static unsigned approach_and_fire(double x, double near) {
        const unsigned shot = 1u << BUTTON_SHOT;
        if (x - player_x > near) return shot | (1u << BUTTON_RIGHT);
        return shot;
    }

    fixtures::GameSandbox sandbox_;
};

constexpr unsigned SHOT = 1u << BUTTON_SHOT;
constexpr unsigned RIGHT = 1u << BUTTON_RIGHT;
constexpr double COLLAPSE_X = 3480;              // the machine's x that collapses the ground
constexpr double COLLAPSE_FIRST_BURST_X = 3680;  // the collapse's nearest bursts

TEST_F(StageClear, StageOneTowersWalkerAndBoss) {
    start_stage(1);
    EnemyRecord* tower_a = find_kind(11);
    EnemyRecord* walker = find_kind(12);
    EnemyRecord* tower_b = find_kind(13);
    EnemyRecord* boss = find_kind(10);
    ASSERT_NE(tower_a, nullptr);
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(tower_b, nullptr);
    ASSERT_NE(boss, nullptr);

    // The first tower holds the view; its fall opens the scroll area.
    put_player(tower_a->x - 370);
    tower_a->hp = 10;
    ASSERT_TRUE(run_until([&] { return scroll_area_right_index == 1; }, 1200,
                          [&] { return approach_and_fire(tower_a->x, 300); }));
    EXPECT_EQ(tower_a->sprite_frame, 3);  // the ruin
    // The view's limit held the machine short of the collapse line.
    EXPECT_LT(player_x, COLLAPSE_X);
    EXPECT_EQ(tiles_cleared, 0) << "the ground collapsed before the first tower fell";

    // On past the line: the ground collapses where the view shows it, and
    // the heavy walker charges in within the view.
    ASSERT_TRUE(run_until([] { return tiles_cleared == 1; }, 600, [] { return SHOT | RIGHT; }));
    const double view_left = -camera_x;
    EXPECT_GE(COLLAPSE_FIRST_BURST_X, view_left);
    EXPECT_LE(COLLAPSE_FIRST_BURST_X, view_left + 640) << "the collapse lies beyond the view";
    walker->hp = 30000;  // it must live through its stretch
    bool charged_in_view = false;
    for (int i = 0; i < 200 && !charged_in_view; ++i) {
        step(SHOT);
        charged_in_view = walker->timer != 0 && walker->x > -camera_x && walker->x < -camera_x + 640;
    }
    EXPECT_TRUE(charged_in_view) << "the heavy walker charged at x " << walker->x << ", out of the view at "
                                 << -camera_x << " to " << -camera_x + 640;

    // It keeps between the turn codes of its set: one on its left, one on its
    // right, in the row over its feet.
    const int feet_row = static_cast<int>(walker->y + walker->body_height - 2) / 40;
    const int walker_col = static_cast<int>(walker->x) / 40;
    int left_code = -1, right_code = -1;
    for (int c = walker_col; c >= 0 && left_code < 0; --c)
        if (terrain_layer[feet_row][c] == 50) left_code = c;
    for (int c = walker_col; c < map_columns && right_code < 0; ++c)
        if (terrain_layer[feet_row][c] == 51) right_code = c;
    ASSERT_GE(left_code, 0) << "no left turn code for the heavy walker";
    ASSERT_GE(right_code, 0) << "no right turn code for the heavy walker";
    // The machine presses on it: it backs away ahead of the machine, but not
    // out of its stretch, never near the second tower.
    double lowest = walker->x, highest = walker->x;
    for (int i = 0; i < 1500; ++i) {
        step(approach_and_fire(walker->x, 150));
        lowest = std::min(lowest, walker->x);
        highest = std::max(highest, walker->x);
    }
    EXPECT_GE(lowest, 40.0 * left_code - 40) << "the walker left its stretch to the left";
    EXPECT_LE(highest, 40.0 * (right_code + 1) + 40) << "the walker left its stretch to the right";
    // Its stretch belongs to the collapse: the machine meets it within two
    // views past the line, never driven on toward the second tower.
    EXPECT_LE(highest, COLLAPSE_X + 2 * 640) << "the walker backed away far beyond the collapse";
    EXPECT_LT(highest, tower_b->x - 640) << "the walker reached the second tower";
    walker->hp = 10;

    // The boss waits, untouchable, for the second tower.
    EXPECT_EQ(boss->collision_mode, 0);
    EXPECT_EQ(boss->frame, 0);
    EXPECT_EQ(boss_engaged, 0);

    put_player(tower_b->x - 320);
    tower_b->hp = 10;
    ASSERT_TRUE(run_until([&] { return boss_may_start == 1; }, 1200,
                          [&] { return approach_and_fire(tower_b->x, 300); }));
    step(SHOT);
    EXPECT_EQ(boss->collision_mode, 3);
    EXPECT_EQ(boss_engaged, 1);
    EXPECT_EQ(bgm_request, 1);

    // The boss charges, then fights; a few shots finish it.
    ASSERT_TRUE(run_until([&] { return boss->timer == 0; }, 200, [] { return SHOT; }));
    boss->hp = 20;
    ASSERT_TRUE(run_until([&] { return boss_defeated == 1; }, 3000,
                          [&] { return approach_and_fire(boss->x, 420); }));
    EXPECT_EQ(boss->state, ENEMY_DYING);
    EXPECT_EQ(bgm_current, -1);
    ASSERT_TRUE(run_until([] { return game_state != STATE_PLAY; }, 200, [] { return 0u; }));
    EXPECT_EQ(game_state, STATE_STAGE_CLEAR);
}

TEST_F(StageClear, StageTwoBossFallsAfterItsCore) {
    start_stage(2);
    EnemyRecord* base = find_kind(10);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(find_kind(11), nullptr);  // the large enemy
    EnemyRecord& core = placed_enemies[81];
    ASSERT_EQ(core.kind, 14);
    // Before the base was ever in view its pieces already stand on it.
    EXPECT_NEAR(core.x, base->x, 1.0);
    EXPECT_NEAR(placed_enemies[80].y, base->y - 26, 30.0);

    put_player(9250);
    ASSERT_TRUE(run_until([] { return boss_engaged == 1; }, 600, [] { return SHOT; }));
    core.hp = 20;
    // From the platform the machine's shots reach the core.
    ASSERT_TRUE(run_until([&] { return core.state >= ENEMY_DESTROYED; }, 3000, [&] {
        return SHOT | (player_x < 9220 ? (1u << BUTTON_RIGHT) : 0u) | (player_y > 230 && player_x > 9180 ? (1u << BUTTON_JUMP) : 0u);
    }));
    ASSERT_TRUE(run_until([] { return boss_defeated == 1; }, 1200, [] { return 0u; }));
    EXPECT_GE(base->work_a, 40);  // the fall completed before the final frame
    EXPECT_EQ(core.state, ENEMY_DYING);
    EXPECT_EQ(core.sprite_frame, 2);
    EXPECT_EQ(placed_enemies[80].state, ENEMY_FREE);
    EXPECT_EQ(placed_enemies[82].state, ENEMY_FREE);
    ASSERT_TRUE(run_until([] { return game_state != STATE_PLAY; }, 200, [] { return 0u; }));
    EXPECT_EQ(game_state, STATE_STAGE_CLEAR);
}

TEST_F(StageClear, StageThreeVehicleOpensTheWallThenTheBossFalls) {
    start_stage(3);
    EnemyRecord* vehicle = find_kind(12);
    EnemyRecord* structure = find_kind(13);
    EnemyRecord* boss = find_kind(10);
    ASSERT_NE(vehicle, nullptr);
    ASSERT_NE(structure, nullptr);
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(find_kind(11), nullptr);  // the train
    const int wall_col = destructible_rect_a[0] + 1;  // the wall's middle column
    ASSERT_GE(wall_col, 1);
    EXPECT_EQ(terrain_layer[15][wall_col], 1);  // the wall stands

    // Past the scroll lock the second vehicle enters; shot down, its fall
    // starts the first structure's, which clears the wall.
    put_player(scroll_lock_x + 60);
    ASSERT_TRUE(run_until([&] { return vehicle->timer >= 1; }, 300, [] { return SHOT; }));
    EXPECT_EQ(scroll_lock_left, 1);
    EXPECT_EQ(vehicle->collision_mode, 2);
    vehicle->hp = 10;
    ASSERT_TRUE(run_until([] { return tiles_cleared == 1; }, 1500, [] { return SHOT; }));
    EXPECT_EQ(terrain_layer[15][wall_col], -1);
    EXPECT_EQ(middle_layer[15][wall_col], -1);
    EXPECT_EQ(structure->state, ENEMY_FREE);

    put_player((wall_col + 2) * 40 + 60, player_y);  // past the wall, on the same ground
    ASSERT_TRUE(run_until([] { return boss_engaged == 1; }, 600, [&] { return approach_and_fire(boss->x, 400); }));
    step(SHOT);  // the records before the boss's slot see the fight a frame later
    EXPECT_EQ(find_kind(11), nullptr);  // the train left when the fight began
    EXPECT_EQ(find_kind(12), nullptr);  // and so did the wreck
    boss->hp = 20;
    ASSERT_TRUE(run_until([] { return boss_defeated == 1; }, 3000, [&] { return approach_and_fire(boss->x, 400); }));
    EXPECT_GE(boss->y, 1540.0);
    ASSERT_TRUE(run_until([] { return game_state != STATE_PLAY; }, 200, [] { return 0u; }));
    EXPECT_EQ(game_state, STATE_STAGE_CLEAR);
}

// Each generated map holds its boss once on open ground between a left and
// a right turn code of its walker set, leaves the boss's sub-object slots
// free, and (stage 1) the second tower and a scroll lock within the boss's
// reach.
TEST_F(StageClear, GeneratedArenasHoldTheirBosses) {
    for (int stage = 1; stage <= 3; ++stage) {
        SCOPED_TRACE(stage);
        current_stage = static_cast<short>(stage);
        ASSERT_TRUE(load_stage_map(stage));
        int bosses = 0, boss_col = -1, boss_row = -1, placed = 0, second_towers = 0;
        for (int row = 0; row < map_rows; ++row) {
            for (int col = 0; col < map_columns; ++col) {
                const int code = spawn_layer[row][col];
                if (code >= 1 && code <= 23) ++placed;
                if (code == 14) ++second_towers;
                if (code == 11) {
                    ++bosses;
                    boss_col = col;
                    boss_row = row;
                }
            }
        }
        ASSERT_EQ(bosses, 1);
        EXPECT_LE(placed, 78);
        EXPECT_LT(terrain_layer[boss_row][boss_col], 1) << "the boss stands in open air";
        // Walkers probe the row above their feet; the floating boss the row above it.
        const int turn_row = stage == 3 ? boss_row - 1 : boss_row;
        bool left = false, right = false;
        for (int col = 0; col < map_columns; ++col) {
            left = left || (col < boss_col && terrain_layer[turn_row][col] == 52);
            right = right || (col > boss_col && terrain_layer[turn_row][col] == 53);
        }
        EXPECT_TRUE(left);
        EXPECT_TRUE(right);
        if (stage == 1) {
            EXPECT_EQ(second_towers, 1);
            ASSERT_NE(scroll_lock_x, -1);
            EXPECT_LE(40 * boss_col + 20, scroll_lock_x + 560);
        }
        unload_stage();
    }
}

}  // namespace
