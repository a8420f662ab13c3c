// The heavy projectiles: how each kind ends (terrain, map bottom, shot down),
// and the paths that make each kind what it is.
#include <cmath>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "common/effect_record.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/generic_kinds.h"
#include "shell/se_service.h"
#include "support/enemy_fixtures.h"

namespace {

class Projectiles : public fixtures::ProjectileWorld {
protected:
    // Runs until the slot is free (or the limit); the frames it took.
    static int run_until_free(const EnemyRecord& r, int limit = 2000) {
        int f = 0;
        while (r.state != ENEMY_FREE && f < limit) {
            run();
            ++f;
        }
        return f;
    }
};

enum class End { Terrain, Bottom, Shot };

TEST_F(Projectiles, EveryKindBurstsOnTerrainOrShotAndVanishesBelowTheMap) {
    struct Case {
        short kind;
        short angle;
        short timer;
    };
    // Each launched at (320, 300) heading down toward a floor at y 400 (or
    // toward the bottom of a map without one); the machine lies below.
    const Case cases[] = {
        {PROJECTILE_BOMB, 0, 1},  // the drop-in bomb: swaying, so testing terrain
        {PROJECTILE_SHELL, 256, 0},       {PROJECTILE_MISSILE, 256, 0}, {PROJECTILE_HATCH_MISSILE, 0, 0},
        {PROJECTILE_DROPPED_BOMB, 512, 0}, {PROJECTILE_DEBRIS, 256, 0},
    };
    for (const Case& c : cases) {
        for (End end : {End::Terrain, End::Bottom, End::Shot}) {
            SetUp();
            if (end == End::Bottom) make_map(100, 12, 99);
            player_x = 320;
            player_y = end == End::Bottom ? 2000 : 390;
            EnemyRecord& r = launch(c.kind, 320, 300, c.angle, c.timer);
            if (end == End::Shot) {
                run();
                r.state = ENEMY_DESTROYED;
            }
            const int frames = run_until_free(r);
            EXPECT_LT(frames, 2000) << "kind " << c.kind;
            int bursts = 0;  // effects other than the missile's trail smoke
            for (const EffectRecord& e : effects) bursts += e.state != 0 && e.kind != 26;
            EXPECT_EQ(bursts > 0, end != End::Bottom) << "kind " << c.kind << " end " << static_cast<int>(end);
            if (end == End::Terrain) EXPECT_LE(r.y, 440) << "kind " << c.kind;
        }
    }
}

TEST_F(Projectiles, DropInBombSwaysAtFullWidthFromItsFirstFrame) {
    EnemyRecord& r = launch(PROJECTILE_BOMB, 320, 100, 0, 1);
    run();
    EXPECT_EQ(r.work_b, 30);
    EXPECT_EQ(r.sprite_frame, 9);  // open, and stepping from frame 0
    EXPECT_EQ(r.x, r.anchor_x + 30 * cos_table[r.phase]);
    EXPECT_EQ(std::abs(r.phase), 8);
    EXPECT_EQ(r.y, 101.2);
}

TEST_F(Projectiles, FallingBombPassesThroughTerrainUntilItOpens) {
    make_map(100, 24, 20);
    for (int c = 0; c < 100; ++c) solid(c, 10);  // a slab at y 400..440 over a floor at y 800
    EnemyRecord& r = launch(PROJECTILE_BOMB, 320, 380, 0);
    run(15);
    EXPECT_GT(r.y, 400);  // inside the slab, still falling
    EXPECT_LT(r.y, 440);
    EXPECT_EQ(r.state, ENEMY_ACTIVE);
    EXPECT_EQ(r.timer, 0);
    run_until_free(r);
    EXPECT_GT(live_effects(), 0);  // once open it meets the floor below and bursts
    EXPECT_GT(r.y, 780);
}

TEST_F(Projectiles, MissileHomesForItsFirst240FramesOnly) {
    make_map(100, 12, 99);
    player_x = 320;
    player_y = 200;
    EnemyRecord& r = launch(PROJECTILE_MISSILE, 320, 300, 768);
    run(240);
    EXPECT_EQ(r.work_a, 5);  // still turning
    run(6);
    EXPECT_EQ(r.work_a, 0);
    const short heading = r.angle;
    const double speed = r.speed;
    player_x = -5000;  // no longer followed
    run(40);
    EXPECT_EQ(r.angle, heading);
    EXPECT_NEAR(r.speed, speed + 0.02 * 10, 1e-9);
}

TEST_F(Projectiles, HatchMissileBelowThePlayerKeepsFalling) {
    make_map(100, 30, 99);
    player_x = 600;
    player_y = 100;
    EnemyRecord& r = launch(PROJECTILE_HATCH_MISSILE, 320, 200, 0);
    run(50);
    EXPECT_EQ(r.phase, 256);
    EXPECT_EQ(r.speed, 4);
    EXPECT_EQ(r.work_b, 0);
}

TEST_F(Projectiles, HatchMissileAboveThePlayerStopsAndDashesLevel) {
    make_map(100, 30, 99);
    player_x = 600;
    player_y = 400;
    EnemyRecord& r = launch(PROJECTILE_HATCH_MISSILE, 320, 200, 0);
    while (r.work_b != 2 && r.frame < 300) run();
    ASSERT_EQ(r.work_b, 2);
    EXPECT_EQ(r.phase, 0);  // toward the player on the right
    const double y = r.y;
    run(200);
    EXPECT_EQ(r.speed, 4.5);
    EXPECT_NEAR(r.y, y, 1e-6);
}

// Three edges of the hatch missile, each tried from both sides: it is set
// never to turn when the machine is above it (the machine's y below its own);
// it starts to brake once it is no more than 24 px above the machine; braked
// to a halt, it heads right only when it lies left of the machine.
TEST_F(Projectiles, HatchMissileEdgesFromBothSides) {
    enum class Edge { NeverTurns, Brakes, HeadsRight };
    struct Case {
        Edge edge;
        double offset;  // missile y - machine y; machine y - missile y; missile x - machine x
        int want;       // work_a after the set-up; work_b after the frame; the heading
    };
    const Case cases[] = {
        {Edge::NeverTurns, 1, 1}, {Edge::NeverTurns, 0, 0}, {Edge::NeverTurns, -1, 0},
        {Edge::Brakes, 24, 1},    {Edge::Brakes, 25, 0},    {Edge::Brakes, 23, 1},
        {Edge::HeadsRight, -1, 0}, {Edge::HeadsRight, 0, 512}, {Edge::HeadsRight, 1, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "edge " << static_cast<int>(c.edge) << ", offset " << c.offset);
        SetUp();
        make_map(100, 30, 99);
        player_x = 600;
        player_y = c.edge == Edge::NeverTurns ? 200 - c.offset : 900;
        EnemyRecord& r = launch(PROJECTILE_HATCH_MISSILE, 320, 200, 0);
        run();
        if (c.edge == Edge::NeverTurns) {
            EXPECT_EQ(r.work_a, c.want);
            continue;
        }
        run(12);
        ASSERT_GT(r.sprite_frame, 3);
        ASSERT_EQ(r.work_a, 0);
        if (c.edge == Edge::Brakes) {
            player_y = r.y + c.offset;
            run();
            EXPECT_EQ(r.work_b, c.want);
            continue;
        }
        r.work_a = 1;
        r.work_b = 1;
        r.speed = 0.1;  // halts in this frame
        player_x = r.x - c.offset;
        run();
        EXPECT_EQ(r.work_b, 2);
        EXPECT_EQ(r.phase, c.want);
    }
}

TEST_F(Projectiles, RollingBombBurstsOnceStuckAfterFrame60) {
    for (int column = 9; column >= 0; --column) solid(10, column);  // a wall from x 400
    EnemyRecord& r = launch(PROJECTILE_ROLLING_BOMB, 320, 386, 0);
    run();
    EXPECT_EQ(r.facing, 1);
    EXPECT_EQ(r.frame, 1);  // keeps its creation frame
    int frames = 1;
    double last_x = r.x;
    int stuck_from = -1;
    while (r.state == ENEMY_ACTIVE && frames < 300) {
        run();
        ++frames;
        if (stuck_from < 0 && std::fabs(r.x - last_x) < 0.1) stuck_from = r.frame;
        last_x = r.x;
    }
    EXPECT_EQ(r.state, ENEMY_FREE);
    EXPECT_LT(stuck_from, 60);  // it stopped at the wall well before
    EXPECT_EQ(r.frame, 61);     // and burst in the first frame after 60
    EXPECT_GT(live_effects(), 0);
}

TEST_F(Projectiles, RollingBombRollsDownASlopeFasterWithoutBursting) {
    for (int c = 4; c <= 8; ++c) {
        solid(c, 8);
        solid(c, 9);
    }
    solid(9, 8, 3);  // a slope down to the floor, two cells long
    solid(9, 9);
    solid(10, 9, 3);
    EnemyRecord& r = launch(PROJECTILE_ROLLING_BOMB, 260, 300, 0);
    double fastest = 0;
    for (int f = 0; f < 100 && r.state != ENEMY_FREE; ++f) {
        run();
        fastest = std::max(fastest, r.speed);
    }
    EXPECT_EQ(r.state, ENEMY_ACTIVE);
    EXPECT_GT(r.x, 460);  // down the slope and on along the floor
    EXPECT_GT(fastest, 2.0);  // the slope sped it up
    EXPECT_EQ(live_effects(), 0);
}

TEST_F(Projectiles, DebrisLeavingTheTopComesDownFurtherLeft) {
    make_map(100, 12, 99);
    EnemyRecord& r = launch(PROJECTILE_DEBRIS, 2000, 20, 768);
    run();
    // One draw when it turns, the first since the sequence was restarted.
    while (r.angle == 768) run();
    game_srand(1);
    const int expected_shift = 64 + game_rand() % 640;
    EXPECT_EQ(r.angle, 256);
    EXPECT_NEAR(r.x, 2000 - expected_shift, 1e-6);
    EXPECT_LE(r.y, 0);
}

TEST_F(Projectiles, LaunchSoundsAndTheDroppedBombsLongerCooldown) {
    struct Case {
        short kind;
        int sound;
        short cooldown;
    };
    const Case cases[] = {{PROJECTILE_SHELL, 17, 4},        {PROJECTILE_MISSILE, 18, 4}, {PROJECTILE_ROLLING_BOMB, 16, 4},
                          {PROJECTILE_DROPPED_BOMB, 20, 8}, {PROJECTILE_DEBRIS, 18, 4}};
    for (const Case& c : cases) {
        SetUp();
        launch(c.kind, 320, 100, 0);
        run();
        EXPECT_EQ(se_request[c.sound], 1) << "kind " << c.kind;
        EXPECT_EQ(se_cooldown[c.sound], c.cooldown) << "kind " << c.kind;
    }
}

}  // namespace
