// Wave enemies against their schedules: the runners' close band and how it
// widens, the speeds they approach and retreat at on every difficulty, and
// the stage-5 carrier's firing band and the spread of its volleys.
#include <vector>

#include "enemies/generic_kinds.h"
#include "enemies_waves_util.h"
#include "play/scaling.h"
#include "schedule_util.h"

namespace {

using waves_test::FLOOR_Y;

class ScheduleWaves : public waves_test::WaveWorld {
protected:
    // A runner of `kind` past its entry, brake and stand, left standing at
    // x 400 facing left (toward a machine on its own level).
    static EnemyRecord& settled_runner(short kind) {
        clear_enemy_pools();
        player_x = 60.0;
        player_y = FLOOR_Y - 20;
        EnemyRecord& r = spawn(kind, 900.0, 0.0);
        step_waves(80);
        r.x = 400.0;
        r.speed = 0.0;
        r.work_a = 0;
        r.work_b = 0;
        r.frame = 100;
        return r;
    }
    // `frames` frames with the machine kept `dx` px from the runner (ahead
    // of it, to its left, when negative).
    static void hold_machine_at(const EnemyRecord& r, double dx, int frames = 40) {
        for (int f = 0; f < frames; ++f) {
            player_x = r.x + dx;
            step_waves();
        }
    }
    // The speed the approach rule settles at: up by 0.2 while at most `top`.
    static double approach_plateau(double start, double top) {
        double s = start;
        while (s <= top) s += 0.2;
        return s;
    }
    // The speed the back-off rule settles at: down by 0.2 while at least -limit.
    static double retreat_plateau(double start, double limit) {
        double s = start;
        while (s >= -limit) s -= 0.2;
        return s;
    }
};

double scaled(double v, short diff) {
    static const double div[] = {21, 18, 14, 11};
    return v * 16.0 / div[diff];
}

struct BandCase {
    short kind;
    double d;       // distance to the machine, ahead of the runner
    short work_b;   // the widened-band countdown before the frame
    double speed;   // expected speed after one frame from 0.1
    short work_b_after;
};

// From a speed of 0.1: backing off gives -0.1, braking 0, approaching 0.3.
// The band is 48 px (96 while the countdown runs, which then falls by one);
// backing off restarts the countdown at 40; 10 px beyond the band it brakes.
TEST_F(ScheduleWaves, RunnersKeepTheirCloseBandAndWidenItAfterBackingOff) {
    const BandCase cases[] = {
        {0, 20, 0, -0.1, 40},  {0, 48, 0, -0.1, 40},  {0, 49, 0, 0.0, 0},   {0, 57, 0, 0.0, 0},
        {0, 58, 0, 0.3, 0},    {0, 96, 0, 0.3, 0},    {0, 96, 5, -0.1, 40}, {0, 97, 5, 0.0, 4},
        {0, 105, 5, 0.0, 4},   {0, 106, 5, 0.3, 4},   {0, 96, 1, -0.1, 40}, {4, 48, 0, -0.1, 40},
        {4, 49, 0, 0.0, 0},    {4, 58, 0, 0.3, 0},    {4, 96, 3, -0.1, 40}, {4, 106, 3, 0.3, 2},
        {8, 48, 0, -0.1, 40},  {8, 49, 0, 0.0, 0},    {8, 58, 0, 0.3, 0},   {8, 96, 7, -0.1, 40},
        {8, 105, 7, 0.0, 6},   {8, 106, 7, 0.3, 6},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " d " << c.d << " work_b " << c.work_b);
        EnemyRecord& r = settled_runner(c.kind);
        ASSERT_EQ(r.state, ENEMY_ACTIVE);
        ASSERT_EQ(r.facing, 0);
        r.work_b = c.work_b;
        r.speed = 0.1;
        player_x = 400.0 - c.d;
        step_waves();
        EXPECT_NEAR(r.speed, c.speed, 1e-9);
        EXPECT_EQ(r.work_b, c.work_b_after);
    }
}

// The fleeing runner flees once the machine has passed it: right of it when
// it faces left, left of it when it faces right. Level with it the machine
// has not passed it, and at 0 px it is inside the band: it backs off.
TEST_F(ScheduleWaves, FleeingRunnerLevelWithTheMachineHasNotBeenPassed) {
    struct Case {
        int facing;
        double dx;  // machine x - runner x
        double speed;  // one frame from 0.1
    };
    const Case cases[] = {{0, 0, -0.1}, {0, 1, 0.3}, {1, 0, -0.1}, {1, -1, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "facing " << c.facing << ", dx " << c.dx);
        EnemyRecord& r = settled_runner(8);
        r.facing = c.facing;
        r.speed = 0.1;
        player_x = r.x + c.dx;
        step_waves();
        EXPECT_NEAR(r.speed, c.speed, 1e-9);
    }
}

// After one back-off the band stays widened for exactly 40 more frames: a
// machine 100 px ahead (inside 96 + 10, beyond 48 + 10) is braked for while
// the countdown runs, and approached once it has run out.
TEST_F(ScheduleWaves, WidenedBandLastsFortyFrames) {
    for (const short kind : {0, 4, 8}) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind);
        EnemyRecord& r = settled_runner(kind);
        player_x = 400.0 - 30;
        step_waves();
        ASSERT_EQ(r.work_b, 40);
        std::vector<int> braked;
        for (int f = 0; f < 60; ++f) {
            r.speed = 0.1;
            player_x = r.x - 100;
            step_waves();
            if (r.speed < 0.2) braked.push_back(f);
        }
        ASSERT_EQ(braked.size(), 40u);
        EXPECT_EQ(braked.front(), 0);
        EXPECT_EQ(braked.back(), 39);
    }
}

struct SpeedCase {
    short kind;
    short difficulty;
    double approach;  // V
    double retreat;   // R
};

// Far from a level machine a runner approaches until its speed passes V;
// too close it backs off until its speed passes -R.
TEST_F(ScheduleWaves, RunnersApproachAndRetreatAtTheirSpeedsOnEveryDifficulty) {
    std::vector<SpeedCase> cases;
    for (short diff = 0; diff < 4; ++diff) {
        cases.push_back({0, diff, scaled(2.4, diff), 3.0});
        cases.push_back({4, diff, scaled(2.8, diff), 3.4});
        cases.push_back({8, diff, scaled(2.6, diff), 2.2});
    }
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " difficulty " << c.difficulty);
        difficulty = c.difficulty;
        EnemyRecord& r = settled_runner(c.kind);
        hold_machine_at(r, -300.0);
        EXPECT_NEAR(r.speed, approach_plateau(0.0, c.approach), 1e-9);
        r.x = 400.0;
        r.speed = 0.0;
        hold_machine_at(r, -20.0);
        EXPECT_NEAR(r.speed, retreat_plateau(0.0, c.retreat), 1e-9);
        // After frame 320 it leaves, backing off at the same limit however far
        // the machine is.
        r.x = 400.0;
        r.speed = 0.0;
        r.work_b = 0;
        r.frame = 330;
        hold_machine_at(r, -300.0);
        EXPECT_NEAR(r.speed, retreat_plateau(0.0, c.retreat), 1e-9);
    }
}

// The charge (machine on another level) of kinds 0 and 4 and the flight of
// kind 8 once passed run at their own speeds.
TEST_F(ScheduleWaves, ChargeAndFlightSpeeds) {
    for (short diff = 0; diff < 4; ++diff) {
        difficulty = diff;
        for (const short kind : {0, 4}) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << " difficulty " << diff);
            EnemyRecord& r = settled_runner(kind);
            for (int f = 0; f < 40; ++f) {
                player_x = r.x - 20;  // close, but 64 px above: it charges
                player_y = r.y - 64;
                step_waves();
            }
            EXPECT_EQ(r.work_a, 1);
            EXPECT_NEAR(r.speed, approach_plateau(0.0, scaled(kind == 0 ? 2.4 : 2.8, diff)), 1e-9);
        }
        SCOPED_TRACE(::testing::Message() << "kind 8 difficulty " << diff);
        EnemyRecord& r = settled_runner(8);
        hold_machine_at(r, 20.0);  // behind it
        EXPECT_NEAR(r.speed, approach_plateau(0.0, scaled(1.8, diff)), 1e-9);
    }
}

// ---------------------------------------------------------------- carrier

struct CarrierBand {
    int frame;  // the record's frame in the step
    double d;
    bool stops;
};

// The carrier stops to fire when the machine is within 80 px, or within 80
// to 160 px while frame mod 1200 lies above 800.
TEST_F(ScheduleWaves, CarrierStopsWithinItsBandWhichMovesOutLateInEachCycle) {
    current_stage = 5;
    const CarrierBand cases[] = {
        {100, 0, true},    {100, 40, true},    {100, 80, true},    {100, 81, false},  {100, 120, false},
        {900, 79, false},  {900, 80, true},    {900, 120, true},   {900, 160, true},  {900, 161, false},
        {800, 40, true},   {800, 120, false},  {801, 40, false},   {801, 120, true},  {1199, 120, true},
        {1200, 120, false}, {1200, 40, true},  {2100, 120, true},  {2100, 40, false},
    };
    for (const CarrierBand& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.frame << " d " << c.d);
        clear_enemy_pools();
        player_x = 500.0;
        EnemyRecord& r = spawn(10, 900.0, 0.0);
        step_waves();
        ASSERT_EQ(r.state, ENEMY_ACTIVE);
        ASSERT_EQ(r.facing, 0);
        r.x = 400.0;
        r.seen = 1;
        r.frame = c.frame - 1;  // counted up before the handler runs
        r.speed = 1.0;
        player_x = 400.0 - c.d;
        step_waves();
        EXPECT_EQ(r.work_b != 0, c.stops);
        if (c.stops) {
            EXPECT_EQ(r.work_a, 1);  // the first stop toggles the spread
        } else {
            EXPECT_NEAR(r.speed, 1.2, 1e-9);  // it drives on toward the machine
        }
    }
}

// Each volley is two shots from y - 18, the first left of the carrier, the
// second right: 76 px out at the first stop, 50 at the next, 76 again after.
TEST_F(ScheduleWaves, CarrierVolleysAlternateTheirSpreadFromStopToStop) {
    current_stage = 5;
    player_x = 500.0;
    EnemyRecord& r = spawn(10, 900.0, 0.0);
    step_waves();
    r.x = 400.0;
    for (const double spread : {76.0, 50.0, 76.0}) {
        SCOPED_TRACE(::testing::Message() << "spread " << spread);
        clear_enemy_bullets();
        r.frame = 100;
        r.speed = 0.0;
        r.work_b = 0;
        r.x = 400.0;
        player_x = 400.0 - 40;
        step_waves();
        ASSERT_NE(r.work_b, 0);
        // Stopped: the volleys come at once; keep the machine in the band.
        int volleys = 0;
        for (int f = 0; f < 80 && r.work_b != 0; ++f) {
            clear_enemy_bullets();
            const double x = r.x, y = r.y;
            step_waves();
            if (live_bullets() == 0) continue;
            ++volleys;
            ASSERT_EQ(live_bullets(), 2);
            EXPECT_DOUBLE_EQ(enemy_bullets[0].x, x - spread);
            EXPECT_DOUBLE_EQ(enemy_bullets[1].x, x + spread);
            EXPECT_DOUBLE_EQ(enemy_bullets[0].y, y - 18);
            EXPECT_DOUBLE_EQ(enemy_bullets[1].y, y - 18);
            EXPECT_EQ(enemy_bullets[0].angle, 768);
            EXPECT_DOUBLE_EQ(enemy_bullets[0].speed, 2.4);
        }
        EXPECT_EQ(volleys, 4);
    }
}

// ---------------------------------------------------------------- keepers

struct KeeperFire {
    short kind;
    short period, at;  // every period at `at`
    double hold;       // a distance inside the holding band (N to N + 40)
};

// The distance keepers fire on the frames where frame mod
// scale_interval(period) is scale_interval(at), on every difficulty and either
// facing: kind 1 one bullet from its forward gun (speed 4 scaled, along its
// facing); kind 2 a shell of bullet kind 1 at 896 facing right or 640 facing
// left, speed 5.8 unscaled, from polar(+-32, -43); kind 6 a missile at
// polar(+-18, -27) heading 896 or 640.
TEST_F(ScheduleWaves, DistanceKeepersFireOnTheirScheduleOnEveryDifficulty) {
    const KeeperFire kinds[] = {{1, 160, 159, 260}, {2, 106, 100, 300}, {6, 100, 80, 300}};
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS) {
        const short diff = lv.difficulty;
        for (const KeeperFire& k : kinds) {
            for (const bool right : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "kind " << k.kind << " difficulty " << diff << " right " << right);
                difficulty = diff;
                rank = lv.rank;
                clear_enemy_pools();
                clear_enemy_bullets();
                const double side = right ? 1.0 : -1.0;
                camera_x = right ? -400.0 : 0.0;  // floor on both sides of the view
                player_x = right ? 1000.0 : 60.0;
                EnemyRecord& r = spawn(k.kind, right ? 300.0 : 900.0, 0.0);
                step_waves(100);  // drives into the view
                ASSERT_EQ(r.state, ENEMY_ACTIVE);
                ASSERT_EQ(r.facing, right ? 1 : 0);
                r.frame = 1;
                const int period = scale_interval(k.period), at = scale_interval(k.at);
                const short heading = right ? 896 : 640;
                int shots = 0;
                while (r.frame <= period + at) {
                    clear_enemy_bullets();
                    for (EnemyRecord& m : enemy_projectiles) m.state = ENEMY_FREE;
                    player_x = r.x - side * k.hold;
                    step_waves();
                    if (r.state != ENEMY_ACTIVE) break;  // backed out of the view late
                    ASSERT_EQ(r.airborne_frames, 0);
                    const bool due = r.frame % period == at;
                    const int fired = k.kind == 6 ? live(enemy_projectiles, PROJECTILE_MISSILE) : live_bullets();
                    ASSERT_EQ(fired, due ? 1 : 0) << "frame " << r.frame;
                    if (!due) continue;
                    ++shots;
                    if (k.kind == 1) {
                        EXPECT_EQ(enemy_bullets[0].angle, reduce_angle(r.angle + (right ? 0 : 512)));
                        EXPECT_NEAR(enemy_bullets[0].speed, scaled(4.0, diff), 1e-9);
                    } else if (k.kind == 2) {
                        const BulletRecord& b = enemy_bullets[0];
                        EXPECT_EQ(b.kind, 1);
                        EXPECT_EQ(b.angle, heading);
                        EXPECT_DOUBLE_EQ(b.speed, 5.8);
                        EXPECT_NEAR(b.x, polar_offset_x(r.angle, r.x, side * 32, -43), 1e-9);
                        EXPECT_NEAR(b.y, polar_offset_y(r.angle, r.y, side * 32, -43), 1e-9);
                    } else {
                        const EnemyRecord& m = enemy_projectiles[0];
                        EXPECT_EQ(m.angle, heading);
                        EXPECT_NEAR(m.x, polar_offset_x(r.angle, r.x, side * 18, -27), 1e-9);
                        EXPECT_NEAR(m.y, polar_offset_y(r.angle, r.y, side * 18, -27), 1e-9);
                    }
                }
                EXPECT_GE(shots, 1);
            }
        }
    }
}

}  // namespace

namespace {

// ---------------------------------------------------------------- flyers

struct FlyerFire {
    short kind;
    short stage;
};

// A whole pass of each armed flyer, every difficulty: its turret asks one shot
// on the frames where frame mod P is 0, P = scale_interval(80 + 5 x
// difficulty) for the hovering flyer and scale_interval(80) for the diving
// flyer and the bomber outside stage 1; the turret fires it at once.
TEST_F(ScheduleWaves, ArmedFlyersFireOnTheirPeriodThroughAWholePass) {
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS) {
        const short diff = lv.difficulty;
        for (const FlyerFire& c : {FlyerFire{3, 1}, FlyerFire{7, 1}, FlyerFire{5, 2}}) {
            SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " difficulty " << diff);
            difficulty = diff;
            rank = lv.rank;
            current_stage = c.stage;
            clear_enemy_pools();
            clear_enemy_bullets();
            player_x = 300.0;
            player_y = 300.0;
            EnemyRecord& r = spawn(c.kind, c.kind == 7 ? 500.0 : 900.0, 100.0);  // the diver enters from above
            const int period = scale_interval(static_cast<short>(c.kind == 3 ? 80 + 5 * diff : 80));
            int shots = 0, frames = 0;
            for (int i = 0; i < 600; ++i) {
                clear_enemy_bullets();
                step_waves();
                if (r.state != ENEMY_ACTIVE) break;
                if (r.seen != 1 || r.frame == 0) continue;  // counting from the first frame in view
                ++frames;
                const bool due = r.frame % period == 0;
                ASSERT_EQ(live_bullets(), due ? 1 : 0) << "frame " << r.frame;
                shots += due;
            }
            EXPECT_EQ(shots, frames / period) << frames << " frames";
            EXPECT_GE(shots, 1);
        }
    }
}

}  // namespace

namespace {

struct PuffPoint {
    short kind;
    double f_right, f_left, s;
};

// Every ground kind puffs smoke (a still effect of kind 12) on the frames where
// frame mod 32 is 0, at polar(angle, f, s) from its position, f by facing.
TEST_F(ScheduleWaves, GroundKindsPuffSmokeEveryThirtyTwoFramesAtTheirExhaust) {
    const PuffPoint kinds[] = {{0, -11, 11, -34}, {1, -32, 32, -43}, {2, -33, 33, -14},
                               {4, -34, 34, 6},   {6, -36, 36, -25}, {8, 15, -15, -20}};
    for (const PuffPoint& k : kinds) {
        for (const bool right : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "kind " << k.kind << " right " << right);
            clear_enemy_pools();
            clear_effects();
            camera_x = right ? -400.0 : 0.0;
            player_x = right ? 1000.0 : 60.0;
            EnemyRecord& r = spawn(k.kind, right ? 300.0 : 900.0, 0.0);
            int puffs = 0;
            for (int i = 0; i < 140; ++i) {
                clear_effects();
                clear_enemy_bullets();
                for (EnemyRecord& m : enemy_projectiles) m.state = ENEMY_FREE;
                player_x = r.x + (right ? 400.0 : -400.0);  // far ahead: it keeps driving in
                step_waves();
                ASSERT_EQ(r.state, ENEMY_ACTIVE);
                const bool due = r.frame % 32 == 0;
                ASSERT_EQ(live_effects(12), due ? 1 : 0) << "frame " << r.frame;
                if (!due) continue;
                ++puffs;
                const double f = right ? k.f_right : k.f_left;
                for (const EffectRecord& e : effects) {
                    if (e.state == 0 || e.kind != 12) continue;
                    EXPECT_NEAR(e.x, polar_offset_x(r.angle, r.x, f, k.s), 1e-9);
                    EXPECT_NEAR(e.y, polar_offset_y(r.angle, r.y, f, k.s), 1e-9);
                    EXPECT_DOUBLE_EQ(e.speed, 0.0);
                }
            }
            EXPECT_GE(puffs, 3);
        }
    }
}

}  // namespace

namespace {

// The stage-6 burrower from the moment it meets the floor, frame by frame:
// digging in it sinks 1 px a frame with a pair of dust puffs at (x -+ 12, 560)
// every ninth frame; buried below 600 it waits at y 640, untouchable; at frame
// 120 it moves under the machine, after 120 it puffs dust again every ninth
// frame, at 150 it rumbles (sound 41), after 150 the ground cracks (effect
// 28 at (x, 560), heading 704..831, speed 2..5) every fourth frame, and after
// 200 it erupts at 4 px a frame, open to shots again.
TEST_F(ScheduleWaves, BurrowerDigsWaitsAndEruptsOnItsTimeline) {
    EnemyRecord& r = burrower_over_stage6_ground();
    for (int i = 0; i < 400 && r.work_a == 0; ++i) step_waves();
    ASSERT_EQ(r.work_a, 1);
    ASSERT_EQ(r.frame, 0);
    player_x = 555.0;
    bool buried = false;
    int dust_pairs = 0, cracks = 0;
    for (int i = 0; i < 400 && r.work_a != 3; ++i) {
        clear_effects();
        clear_se_requests();
        const double x = r.x, y = r.y;
        const short phase = r.work_a;
        step_waves();
        const int f = r.frame;
        SCOPED_TRACE(::testing::Message() << "phase " << phase << " frame " << f);
        if (phase == 1) {
            if (r.work_a == 2) {
                EXPECT_GT(y + 1, 600.0);
                EXPECT_DOUBLE_EQ(r.y, 640.0);
                EXPECT_EQ(r.collision_mode, 0);
                buried = true;
            } else {
                EXPECT_DOUBLE_EQ(r.y, y + 1);
            }
        }
        if (phase == 2 && r.work_a == 2) {
            EXPECT_DOUBLE_EQ(r.x, f >= 120 ? 555.0 : x);
            EXPECT_EQ(r.collision_mode, 0);
        }
        const bool dust = f % 9 == 0 && (phase == 1 || f > 120);
        ASSERT_EQ(live_effects(21), dust ? 2 : 0);
        if (dust) {
            ++dust_pairs;
            std::vector<double> xs;
            for (const EffectRecord& e : effects) {
                if (e.state == 0 || e.kind != 21) continue;
                xs.push_back(e.x);
                EXPECT_DOUBLE_EQ(e.y, 560.0);
                EXPECT_TRUE(e.rotation == 0 || e.rotation == 512);
            }
            EXPECT_EQ(xs, (std::vector<double>{r.x - 12, r.x + 12}));
        }
        EXPECT_EQ(se_request[41], phase == 2 && f == 150 ? 1 : 0);
        const bool crack = phase == 2 && f > 150 && f % 4 == 0;
        ASSERT_EQ(live_effects(28), crack ? 1 : 0);
        for (const EffectRecord& e : effects) {
            if (e.state == 0 || e.kind != 28) continue;
            ++cracks;
            EXPECT_DOUBLE_EQ(e.x, r.x);
            EXPECT_DOUBLE_EQ(e.y, 560.0);
            EXPECT_GE(e.angle, 704);
            EXPECT_LT(e.angle, 832);
            EXPECT_EQ(e.rotation, e.angle);
            EXPECT_GE(e.speed, 2.0);
            EXPECT_LE(e.speed, 5.0);
        }
        if (r.work_a == 3) {
            EXPECT_EQ(f, 201);
            EXPECT_EQ(r.collision_mode, 3);
            EXPECT_EQ(r.angle, 768);
        }
    }
    EXPECT_TRUE(buried);
    ASSERT_EQ(r.work_a, 3);
    EXPECT_GT(dust_pairs, 5);
    EXPECT_EQ(cracks, 13);  // frames 152, 156, ... 200
    // Erupting: y by vy, then vy 0.01 faster upward.
    double y = r.y, vy = r.vy;
    for (int i = 0; i < 30; ++i) {
        step_waves();
        y += vy;
        vy -= 0.01;
        EXPECT_NEAR(r.y, y, 1e-9);
    }
}

}  // namespace
