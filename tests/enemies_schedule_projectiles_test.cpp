// Heavy projectiles frame by frame: the dropped bomb's free fall, the falling
// bomb's drop and opening, the shell's arc and the limit on its nose turn,
// and the missile's hang before it starts to move.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/angles.h"
#include "common/player_state.h"
#include "enemies/generic_kinds.h"
#include "support/enemy_fixtures.h"

namespace {

// The two gravities, single-precision constants.
const double GRAVITY = static_cast<double>(0.15f);
const double LIGHT_GRAVITY = static_cast<double>(0.075f);

class ScheduleProjectiles : public fixtures::ProjectileWorld {
protected:
    void SetUp() override {
        fixtures::ProjectileWorld::SetUp();
        make_map(100, 40, 99);  // open sky, the map bottom at y 1600
    }
};

// A bomb let go by an aircraft starts at rest and falls with the lighter
// gravity: y moves by the speed of the frame before, then the speed grows.
TEST_F(ScheduleProjectiles, DroppedBombFallsFromRestAtTheLightGravity) {
    EnemyRecord& r = launch(PROJECTILE_DROPPED_BOMB, 300.0, 100.0, 0);
    double y = 100.0, vy = 0.0;
    for (int f = 0; f < 120; ++f) {
        run();
        y += vy;
        vy += LIGHT_GRAVITY;
        ASSERT_EQ(r.state, ENEMY_ACTIVE) << "frame " << f;
        EXPECT_DOUBLE_EQ(r.x, 300.0) << "frame " << f;
        EXPECT_NEAR(r.y, y, 1e-9) << "frame " << f;
        EXPECT_NEAR(r.vy, vy, 1e-9) << "frame " << f;
    }
    // 120 frames from rest: 0.075 × (0 + 1 + ... + 119).
    EXPECT_NEAR(r.y - 100.0, LIGHT_GRAVITY * 119 * 120 / 2, 1e-9);
}

// The falling bomb: speed from 1.2 grows by 0.15 and y by the new speed;
// from frame 16 its sprite opens a frame at a time and it sways once past 7.
TEST_F(ScheduleProjectiles, FallingBombDropsThenOpensFromFrameSixteen) {
    EnemyRecord& r = launch(PROJECTILE_BOMB, 300.0, 100.0, 0);
    double y = 100.0, speed = 1.2;
    int opened_at = -1;
    for (int f = 0; f < 40 && opened_at < 0; ++f) {
        const short sprite_before = r.sprite_frame;
        run();
        speed += GRAVITY;
        y += speed;
        EXPECT_NEAR(r.y, y, 1e-9) << "frame " << r.frame;
        EXPECT_DOUBLE_EQ(r.x, 300.0);
        if (r.frame < 16) {
            EXPECT_EQ(r.sprite_frame, 0) << "frame " << r.frame;
        } else {
            EXPECT_EQ(r.sprite_frame, sprite_before + 1) << "frame " << r.frame;
        }
        if (r.timer == 1) opened_at = r.frame;
    }
    EXPECT_EQ(opened_at, 23);  // frames 16..23 take it from 0 past 7
}

// The shell keeps its 6 px per frame sideways, falls by the vertical speed it
// had before the frame's gravity, and turns its nose at most 16 units a frame
// toward its path: pointed the wrong way it swings back 16 a frame.
TEST_F(ScheduleProjectiles, ShellArcsAndTurnsItsNoseSixteenUnitsAFrame) {
    EnemyRecord& r = launch(PROJECTILE_SHELL, 100.0, 100.0, 0);
    run();
    ASSERT_EQ(r.state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(r.x, 106.0);
    EXPECT_DOUBLE_EQ(r.y, 100.0);  // no vertical speed yet
    r.angle = 512;                 // the nose turned back
    double x = 106.0, y = 100.0, vy = GRAVITY;
    for (int f = 1; f <= 24; ++f) {
        run();
        x += 6.0;
        y += vy;
        vy += GRAVITY;
        EXPECT_NEAR(r.x, x, 1e-9) << "frame " << f;
        EXPECT_NEAR(r.y, y, 1e-9) << "frame " << f;
        EXPECT_EQ(r.angle, 512 - 16 * f) << "frame " << f;
    }
    // The path points down by less than the nose's remaining turn now: the
    // nose settles onto it and then follows it.
    run(20);
    const double path = std::atan2(r.vy, r.vx) * 512.0 / 3.14159265358979;
    EXPECT_NEAR(r.angle, path, 2.0);
}

// The missile hangs still while its sprite is below 4: the sprite steps on
// the frames that are multiples of 3, counting the launch frame 0, so it
// hangs for its first 10 frames and moves from frame 10 on.
TEST_F(ScheduleProjectiles, MissileHangsUntilItsSpriteReachesFour) {
    player_x = 600.0;
    player_y = 100.0;
    EnemyRecord& r = launch(PROJECTILE_MISSILE, 300.0, 300.0, 768);
    std::vector<int> sprites;
    int first_move = -1;
    for (int call = 0; call < 20; ++call) {
        const double x = r.x, y = r.y;
        run();
        sprites.push_back(r.sprite_frame);
        if (first_move < 0 && (r.x != x || r.y != y)) first_move = r.frame;
    }
    EXPECT_EQ(first_move, 10);
    const std::vector<int> expected = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7};
    EXPECT_EQ(sprites, expected);
    run(3);
    EXPECT_EQ(r.sprite_frame, 4);  // past 7 it loops through 4 to 7
}

}  // namespace
