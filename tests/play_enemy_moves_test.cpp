// Walkers under gravity: walking along the facing, falling, landing and
// meeting ceilings, turning toward the ground tilt, pushes, and the stage
// walker that may never move right.
#include <gtest/gtest.h>

#include "common/angles.h"
#include "common/enemy_record.h"
#include "common/map_layers.h"
#include "play/enemy_moves.h"

namespace {

// Exact equality checks on vy below compare against the float 0.15 widened to double, so they pass
// only if each frame's gravity step is that widened value.
constexpr double GRAVITY = static_cast<double>(0.15f);

class EnemyMoves : public ::testing::Test {
protected:
    void SetUp() override {
        build_angle_tables();
        clear_enemy_pools();
        clear_map_layers();
        reset_map_specials();
        map_columns = 20;
        map_rows = 10;
        // Tile rows are 40 units tall here: row 5's top is y = 200 and, in the ceiling test, row
        // 2's bottom is y = 120.
        for (int c = 0; c < 20; ++c) terrain_layer[5][c] = 1;  // ground top at y = 200
        floor_beyond_y[0] = floor_beyond_y[1] = 200;
    }
    void TearDown() override {
        clear_enemy_pools();
        clear_map_layers();
        reset_map_specials();
        map_columns = map_rows = 0;
    }
    // A walker of body height 20 in slot 2 of the pool.
    static EnemyRecord& walker(EnemyPool pool, double x, double y, int facing) {
        // Each call re-initialises slot 2, so a reference taken from an earlier call still names
        // the new walker.
        init_enemy(pool, 2, 0);
        EnemyRecord& r = pool[2];
        r.x = x;
        r.y = y;
        r.facing = facing;
        // With this height the walker stands at y = 180 on ground at 200 and is held at y = 140
        // under a ceiling at 120, so the body reaches 20 above and 20 below y.
        r.body_height = 20;
        r.vy = 0;
        r.airborne_frames = 0;
        return r;
    }
};

TEST_F(EnemyMoves, WalksAlongItsFacingOnTheGround) {
    for (int facing : {0, 1}) {
        SCOPED_TRACE(facing);
        EnemyRecord& r = walker(wave_enemies, 400, 180, facing);
        move_enemy_with_gravity(wave_enemies, 2, 2.4);
        // Facing 0 steps toward smaller x and facing 1 toward larger x, by the speed argument each
        // frame.
        EXPECT_DOUBLE_EQ(r.x, facing == 0 ? 397.6 : 402.4);
        EXPECT_EQ(r.y, 180);
        EXPECT_EQ(r.vx, facing == 0 ? -2.4 : 2.4);
        EXPECT_EQ(r.ground_vx, r.vx);
        EXPECT_EQ(r.vy, 0.0);
        EXPECT_EQ(r.airborne_frames, 0);
    }
}

// Trace: frame 1 moves by the old vy of 0 and then adds gravity, so y stays 50 and vy is 0.15;
// frame 2 moves by 0.15. Landing snaps y to 180, where the feet meet the ground top at 200, and
// zeroes vy and the airborne count.
TEST_F(EnemyMoves, FallsUnderGravityAndLands) {
    EnemyRecord& r = walker(placed_enemies, 400, 50, 0);
    move_enemy_with_gravity(placed_enemies, 2, 0.0);
    EXPECT_EQ(r.y, 50);
    EXPECT_EQ(r.vy, GRAVITY);
    EXPECT_EQ(r.airborne_frames, 1);
    move_enemy_with_gravity(placed_enemies, 2, 0.0);
    EXPECT_EQ(r.y, 50 + GRAVITY);
    EXPECT_EQ(r.vy, GRAVITY + GRAVITY);
    EXPECT_EQ(r.airborne_frames, 2);
    // The loop is bounded so a walker that never lands fails the checks instead of hanging.
    for (int i = 0; i < 200 && r.airborne_frames != 0; ++i) move_enemy_with_gravity(placed_enemies, 2, 0.0);
    EXPECT_EQ(r.airborne_frames, 0);
    EXPECT_EQ(r.y, 180);
    EXPECT_EQ(r.vy, 0.0);
}

TEST_F(EnemyMoves, ACeilingStopsTheRise) {
    for (int c = 0; c < 20; ++c) terrain_layer[2][c] = 1;  // bottom at y = 120
    EnemyRecord& r = walker(placed_enemies, 400, 145, 0);
    r.vy = -10;
    r.airborne_frames = 3;
    // From y = 145 a rise of 10 would put the head at 115, past the ceiling bottom at 120; the
    // walker is held at 140 with vy zeroed, and it still counts as airborne.
    move_enemy_with_gravity(placed_enemies, 2, 0.0);
    EXPECT_EQ(r.y, 140);
    EXPECT_EQ(r.vy, 0.0);
    EXPECT_EQ(r.airborne_frames, 4);
}

TEST_F(EnemyMoves, TurnsTowardTheGroundTiltByAtMostEightTheShortWay) {
    struct Case {
        short angle, tilt, expected;
    };
    // Angles run 0..1023 per turn: 1020 to 4 crosses 0 upward, 0 to 1000 crosses it downward to
    // 1016, 10 to 13 is within 8 and lands exactly, and 512 to 0 is a half turn either way, which
    // turns downward.
    const Case cases[] = {{1020, 4, 4}, {100, 0, 92}, {0, 1000, 1016}, {10, 13, 13}, {512, 0, 504}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " toward " << c.tilt);
        EnemyRecord& r = walker(wave_enemies, 400, 180, 0);
        r.angle = c.angle;
        r.ground_tilt = c.tilt;
        move_enemy_with_gravity(wave_enemies, 2, 0.0);
        EXPECT_EQ(r.angle, c.expected);
        EXPECT_EQ(r.ground_tilt, 0);  // flat ground reports no tilt
    }
}

TEST_F(EnemyMoves, APushCarriesTheWalker) {
    EnemyRecord& r = walker(wave_enemies, 400, 180, 0);
    r.push_speed = 2.0;
    r.push_angle = 0;
    // Walking at 1.0 with facing 0 gives -1 and the push of 2.0 at angle 0 gives +2, so x ends at
    // 401.
    move_enemy_with_gravity(wave_enemies, 2, 1.0);
    EXPECT_DOUBLE_EQ(r.x, 401.0);
    // A push angle past a turn reads as its remainder.
    EnemyRecord& s = walker(wave_enemies, 400, 180, 0);
    s.push_speed = 2.0;
    s.push_angle = 1024 + 512;
    move_enemy_with_gravity(wave_enemies, 2, 0.0);
    // 1536 reads as 512, a push of 2 toward smaller x; the step comes through the angle tables, so
    // it is compared with a tolerance.
    EXPECT_NEAR(s.x, 398.0, 1e-9);
}

TEST_F(EnemyMoves, StageWalkerNeverMovesRight) {
    EnemyRecord& r = walker(placed_enemies, 400, 180, 1);
    // Facing 1 at speed 2.4 would step right, so the step is dropped and x stays at 400.
    move_stage_enemy_with_gravity(2, 2.4);
    EXPECT_EQ(r.x, 400);
    EXPECT_EQ(r.y, 180);

    // r still names slot 2, so re-calling walker resets the record r already refers to.
    walker(placed_enemies, 400, 180, 0);
    r.push_speed = 3.0;  // pushed right harder than it walks left
    // A walk of -1 plus a push of +3 nets +2 to the right, so the whole move is dropped rather
    // than trimmed.
    move_stage_enemy_with_gravity(2, 1.0);
    EXPECT_EQ(r.x, 400);

    walker(placed_enemies, 400, 100, 0);
    r.push_speed = 0;
    r.vy = 1.0;
    r.airborne_frames = 1;
    move_stage_enemy_with_gravity(2, -2.0);  // a right step in the air: cancelled, gravity still builds
    EXPECT_EQ(r.x, 400);
    // y also stays at 100 although vy was 1.0, so the dropped step includes its vertical part.
    EXPECT_EQ(r.y, 100);
    EXPECT_EQ(r.vy, 1.0 + GRAVITY);

    walker(placed_enemies, 400, 180, 0);
    move_stage_enemy_with_gravity(2, 2.4);
    // A left step still goes through: 400 - 2.4.
    EXPECT_DOUBLE_EQ(r.x, 397.6);
}

TEST_F(EnemyMoves, SlotsOutsideThePoolAreIgnored) {
    move_enemy_with_gravity(wave_enemies, -1, 1.0);
    move_enemy_with_gravity(wave_enemies, WAVE_ENEMY_COUNT, 1.0);
    move_stage_enemy_with_gravity(-1, 1.0);
    move_stage_enemy_with_gravity(PLACED_ENEMY_COUNT, 1.0);
    // SetUp cleared the pool, so every x in it should still read 0 after the out-of-range calls.
    for (const EnemyRecord& r : wave_enemies) EXPECT_EQ(r.x, 0.0);
}

}  // namespace
