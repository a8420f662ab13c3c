// The flying wave enemies: approach, hover and leave, their fire period,
// terrain contact, the bomb runs and the diving flyer's entry.
#include <cmath>
#include <vector>

#include "enemies_waves_util.h"

namespace {

using waves_test::FLOOR_Y;

class Flyers : public waves_test::WaveWorld {};

TEST_F(Flyers, HoveringFlyerApproachesHoversSixtyFramesThenLeaves) {
    player_x = 300.0;
    EnemyRecord& r = spawn(3, 900.0, 0.0);
    int approach = 0, hover = 0;
    double speed_at_hover = -1.0;
    for (int i = 0; i < 400; ++i) {
        const short before = r.timer;
        step_waves();
        if (r.timer == 0) ++approach;
        if (r.timer == 1) {
            if (before == 0) speed_at_hover = r.speed;
            ++hover;
        }
        if (r.timer == 2) break;
    }
    EXPECT_EQ(r.timer, 2);
    EXPECT_LE(speed_at_hover, 0.4);
    EXPECT_GT(speed_at_hover, 0.3);
    EXPECT_EQ(approach, 56);  // 6 - 0.1 per frame down to 0.4
    EXPECT_EQ(hover, 61);     // the frame it slowed down, then 60 hover frames
    EXPECT_EQ(r.work_b, r.phase >= 256 && r.phase <= 767 ? 640 : 896);
    // Leaving, it speeds up again toward its set-up speed.
    const double s = r.speed;
    step_waves(10);
    EXPECT_GT(r.speed, s);
}

struct FirePeriod {
    short difficulty;
    int period;  // scale_interval(80 + 5 x difficulty)
};

TEST_F(Flyers, HoveringFlyerFirePeriodGrowsWithDifficultyBase) {
    for (const FirePeriod& c : {FirePeriod{0, 160}, FirePeriod{1, 127}, FirePeriod{2, 108}, FirePeriod{3, 95}}) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty);
        difficulty = c.difficulty;
        clear_enemy_pools();
        EnemyRecord& r = spawn(3, 900.0, 0.0);
        step_waves();
        for (const int f : {c.period - 1, c.period, c.period + 1, 2 * c.period}) {
            r.parts_b[0].fire_requests = 0;
            r.frame = f;
            r.x = 500.0;
            r.y = 100.0;
            wave_enemy_handlers[3](0);
            EXPECT_EQ(r.parts_b[0].fire_requests, f % c.period == 0 ? 1 : 0) << "frame " << f;
        }
    }
}

TEST_F(Flyers, FlyerTouchingTerrainExplodesAlsoWhenLeavingTheView) {
    for (const bool leaving : {false, true}) {
        SCOPED_TRACE(leaving ? "leaving the view" : "in view");
        clear_enemy_pools();
        EnemyRecord& r = spawn(3, 900.0, 0.0);
        step_waves();
        // Into the floor (in view), or resting inside a block beyond the view.
        r.x = leaving ? 1500.0 : 500.0;
        r.y = leaving ? FLOOR_Y + 20 : FLOOR_Y - 2;
        r.phase = 256;
        r.speed = 6.0;
        game_srand(1);
        wave_enemy_handlers[3](0);
        EXPECT_EQ(r.state, ENEMY_FREE);
        EXPECT_EQ(draws_so_far(), 48);  // the small burst with debris
    }
}

TEST_F(Flyers, FlyerLeavingOpenSkyIsFreedWithoutBurst) {
    EnemyRecord& r = spawn(3, 900.0, 0.0);
    step_waves();
    r.x = 1500.0;
    r.y = 100.0;
    game_srand(1);
    wave_enemy_handlers[3](0);
    EXPECT_EQ(r.state, ENEMY_FREE);
    EXPECT_EQ(draws_so_far(), 0);
}

struct BombRun {
    short kind;
    short stage;
};

// The stage-1 bomber and the fast bomber carry one bomb: it drops over the
// machine once, and a second pass drops nothing.
TEST_F(Flyers, BombersDropExactlyOneBombPerPass) {
    for (const BombRun& c : {BombRun{5, 1}, BombRun{9, 1}, BombRun{9, 3}}) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " stage " << c.stage);
        clear_enemy_pools();
        current_stage = c.stage;
        player_x = 300.0;
        EnemyRecord& r = spawn(c.kind, 900.0, 0.0);
        step_waves();
        int frames = 0;
        while (live(enemy_projectiles) == 0 && r.state == ENEMY_ACTIVE && frames < 1000) {
            step_waves();
            ++frames;
        }
        ASSERT_EQ(live(enemy_projectiles, 5), 1);
        const EnemyRecord& bomb = enemy_projectiles[0];
        EXPECT_NEAR(bomb.x, r.x, 1e-9);
        EXPECT_NEAR(bomb.y, r.y + 32, 1e-9);
        EXPECT_LT(std::fabs(r.x - player_x), 24.0);
        EXPECT_EQ(r.parts_a[0].kind, 11);
        EXPECT_EQ(r.parts_a[0].sprite_frame, 2);  // the bay is empty
        EXPECT_EQ(r.timer, 2);
        // The machine runs under it again: nothing more falls.
        for (int i = 0; i < 200 && r.state == ENEMY_ACTIVE; ++i) {
            player_x = r.x;
            step_waves();
        }
        EXPECT_EQ(live(enemy_projectiles), 1);
    }
}

// A bomb run drops its bomb on the first hovering frame on which the bomber
// lies less than 24 px to either side of the machine.
TEST_F(Flyers, BombRunDropsWithinTwentyFourPixelsEitherSide) {
    struct Case {
        BombRun run;
        double dx;  // machine x - bomber x
        bool drops;
    };
    std::vector<Case> cases;
    for (const BombRun run : {BombRun{5, 1}, BombRun{9, 1}, BombRun{9, 3}})
        for (const double dx : {23.5, 24.0, -23.5, -24.0}) cases.push_back({run, dx, std::fabs(dx) < 24});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.run.kind << " stage " << c.run.stage << ", dx " << c.dx);
        clear_enemy_pools();
        current_stage = c.run.stage;
        player_x = 300.0;
        EnemyRecord& r = spawn(c.run.kind, 900.0, 0.0);
        step_waves();
        for (int f = 0; f < 1000 && r.timer == 0 && r.state == ENEMY_ACTIVE; ++f) {
            player_x = r.x + 200;  // far from its run while it slows down
            step_waves();
        }
        ASSERT_EQ(r.timer, 1);
        ASSERT_EQ(live(enemy_projectiles), 0);
        r.speed = 0.0;  // it stays where it is in this frame
        r.x = 500.0;
        player_x = 500.0 + c.dx;
        step_waves();
        EXPECT_EQ(live(enemy_projectiles, 5), c.drops ? 1 : 0);
        EXPECT_EQ(r.timer, c.drops ? 2 : 1);
    }
}

TEST_F(Flyers, BomberOutsideStageOneCarriesAnArcTurret) {
    current_stage = 2;
    EnemyRecord& r = spawn(5, 900.0, 0.0);
    step_waves();
    EXPECT_EQ(r.parts_a[0].kind, 8);
    EXPECT_EQ(r.parts_a[0].mount_forward, -11.0);
    EXPECT_EQ(r.parts_a[0].mount_side, 26.0);
    r.x = 500.0;
    r.y = 100.0;
    r.frame = 120;  // scale_interval(80) on NORMAL
    wave_enemy_handlers[5](0);
    EXPECT_EQ(r.parts_a[0].fire_requests, 1);
}

TEST_F(Flyers, DivingFlyerEntersFromAboveTheViewAndSkipsTheLowerRoute) {
    EnemyRecord& r = spawn(7, 500.0, 200.0);  // a cell low in the view
    step_waves();
    ASSERT_EQ(r.state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(r.y - r.vy, 60.0 - 40.0);  // 40 px above the view's top
    EXPECT_DOUBLE_EQ(r.x - r.vx, 500.0);
    EXPECT_EQ(r.parts_b[0].kind, 4);

    clear_enemy_pools();
    route_choice = 2;
    EnemyRecord& gone = spawn(7, 500.0, 200.0);
    step_waves();
    EXPECT_EQ(gone.state, ENEMY_FREE);
    EXPECT_EQ(gone.part_count_b, 0);
}

}  // namespace
