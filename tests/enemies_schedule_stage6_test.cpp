// The stage-6 airship against its schedules: the turret volleys it orders by
// difficulty, and its slow sinking burn once shot down.
#include <vector>

#include "enemies_stage6_util.h"
#include "schedule_util.h"

namespace {

using stage6_test::Stage6;

class ScheduleStage6 : public Stage6 {
protected:
    // An awake airship stopped over the machine (flight phase 1).
    EnemyRecord& stopped_airship() {
        EnemyRecord& s = place(10, 21, 400.0, 240.0);
        stage_event_count = 3;
        player_x = 420.0;
        frame();
        s.timer = 1;
        s.work_a = 0;
        s.speed = 0.0;
        return s;
    }
    // The number of live records in the projectile pool, which is emptied.
    static int take_projectiles() {
        int n = 0;
        for (EnemyRecord& p : enemy_projectiles) {
            n += p.state != ENEMY_FREE;
            p.state = ENEMY_FREE;
        }
        return n;
    }
};

struct Volley {
    short difficulty;
    short shots;
};

// Within the first 600 of every 800 frames the airship orders a volley from
// its left turret where frame mod P (P = scale_interval(90)) is
// scale_interval(0) and from its right turret where it is scale_interval(45):
// 4 shots, 7 on HARD and SUPER HARD. Each turret fires them one every fourth
// frame.
TEST_F(ScheduleStage6, AirshipVolleysHoldSevenShotsOnTheHarderLevels) {
    for (const Volley& c : {Volley{0, 4}, Volley{1, 4}, Volley{2, 7}, Volley{3, 7}}) {
        for (const int turret : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << " turret " << turret);
            SetUp();
            difficulty = c.difficulty;
            EnemyRecord& s = stopped_airship();
            const int period = scale_interval(90);
            const int at = scale_interval(turret == 0 ? 0 : 45);
            int f = scale_interval(800) + 1;  // a frame within the first 600 of a later cycle
            while (f % period != at) ++f;
            ASSERT_LT(f % scale_interval(800), scale_interval(600));
            s.frame = f;
            s.parts_a[0].fire_requests = 0;
            s.parts_a[1].fire_requests = 0;
            stage6_airship_update(10);  // the kind alone: its parts have not run yet
            EXPECT_EQ(s.parts_a[turret].fire_requests, c.shots);
            EXPECT_EQ(s.parts_a[1 - turret].fire_requests, 0);
            // The turret then takes one request a shot, every fourth frame.
            std::vector<int> shots;
            int before = s.parts_a[turret].fire_requests;
            for (int i = 0; i < 40 && before > 0; ++i) {
                placed_frame();
                const int now = s.parts_a[turret].fire_requests;
                if (now < before) shots.push_back(i);
                before = now;
            }
            ASSERT_EQ(static_cast<int>(shots.size()), c.shots);
            for (size_t k = 1; k < shots.size(); ++k) {
                EXPECT_EQ(shots[k] - shots[k - 1], 4);
            }
        }
    }
}

// Outside the first 600 frames of its 800-frame cycle it orders none.
TEST_F(ScheduleStage6, AirshipOrdersNoVolleyLateInItsCycle) {
    EnemyRecord& s = stopped_airship();
    const int period = scale_interval(90);
    int f = scale_interval(800) + scale_interval(600);
    while (f % period != scale_interval(0)) ++f;
    ASSERT_GE(f % scale_interval(800), scale_interval(600));
    s.frame = f;
    s.parts_a[0].fire_requests = 0;
    stage6_airship_update(10);
    EXPECT_EQ(s.parts_a[0].fire_requests, 0);
}

// Frame by frame over two of its 800-frame cycles, at each difficulty's
// lowest and highest rank: a bomb where frame mod scale_interval(450) is
// below scale_interval(330) and frame mod scale_interval(45) is
// scale_interval(22); within the first scale_interval(600) of each
// scale_interval(800) the left turret's volley where frame mod
// scale_interval(90) is scale_interval(0) and the right one's where it is
// scale_interval(45).
TEST_F(ScheduleStage6, AirshipBombsAndVolleysFrameByFrameAtEachRank) {
    using schedule_test::every;
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << lv.difficulty << " rank " << lv.rank);
        SetUp();
        difficulty = lv.difficulty;
        rank = lv.rank;
        EnemyRecord& s = stopped_airship();
        take_projectiles();
        const short volley = lv.difficulty >= 2 ? 7 : 4;
        int bombs = 0, volleys = 0;
        for (int f = 0; f < 2 * scale_interval(800); ++f) {
            s.frame = f;
            s.timer = 1;  // held stopped over the machine
            s.work_a = 0;
            s.x = 400.0;
            s.parts_a[0].fire_requests = 0;
            s.parts_a[1].fire_requests = 0;
            stage6_airship_update(10);
            const bool bomb = f % scale_interval(450) < scale_interval(330) && every(f, 45, 22);
            EXPECT_EQ(take_projectiles(), bomb ? 1 : 0) << "frame " << f;
            const bool window = f % scale_interval(800) < scale_interval(600);
            EXPECT_EQ(s.parts_a[0].fire_requests, window && every(f, 90, 0) ? volley : 0) << "frame " << f;
            EXPECT_EQ(s.parts_a[1].fire_requests, window && every(f, 90, 45) ? volley : 0) << "frame " << f;
            bombs += bomb;
            volleys += window && (every(f, 90, 0) || every(f, 90, 45));
        }
        EXPECT_GE(bombs, 20);
        EXPECT_GE(volleys, 20);
    }
}

// Shot down, it sinks 1 px a frame for 160 frames, dipping its nose one unit
// every fourth frame, then bursts and is gone.
TEST_F(ScheduleStage6, AirshipSinksOnePixelAFrameForItsWholeBurn) {
    EnemyRecord& s = place(10, 21, 300.0, 240.0);
    frame();
    ASSERT_EQ(s.seen, 1);
    s.state = ENEMY_DESTROYED;
    const double y0 = s.y;
    const short angle0 = s.angle;
    for (int f = 0; f < 160; ++f) {
        placed_frame();
        ASSERT_EQ(s.state, ENEMY_DYING) << "frame " << f;
        EXPECT_EQ(s.frame, f);
        EXPECT_DOUBLE_EQ(s.y, y0 + f + 1) << "frame " << f;
        EXPECT_EQ(s.angle, reduce_angle(angle0 - (f / 4 + 1))) << "frame " << f;
    }
    const double y_end = s.y;
    placed_frame();
    EXPECT_EQ(s.state, ENEMY_FREE);
    EXPECT_DOUBLE_EQ(s.y, y_end);  // the burst frame does not sink
}

// ---------------------------------------------------------------- fortress guns

// Every 1600-frame cycle of the walking fortress's two guns, every
// difficulty, each frame run by the gun's own handler (its parts, which take
// the requests, do not run): the upper turret orders a charge of 40 where
// frame mod P (P = scale_interval(300)) is scale_interval(120), (180) or
// (240), for cycle frames above 90 and below 1200, and aims while below
// 1200; the arm gun orders 40 at scale_interval(80), (140) and (210) for
// cycle frames 61 to 1000, and above 1000 holds the fortress still and
// orders single shells every scale_interval(8) frames in four windows.
TEST_F(ScheduleStage6, FortressGunsRunTheirWholeCycleOnTheSchedule) {
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS) {
        const short diff = lv.difficulty;
        SCOPED_TRACE(::testing::Message() << "difficulty " << diff << " rank " << lv.rank);
        SetUp();
        difficulty = diff;
        rank = lv.rank;
        EnemyRecord& a = place(3, 10, 400.0);
        player_x = 100.0;
        frames(2);
        EnemyRecord& turret = placed_enemies[72];
        EnemyRecord& arm = placed_enemies[76];
        ASSERT_EQ(turret.kind, 12);
        ASSERT_EQ(arm.kind, 16);
        const int P = scale_interval(300);
        const int eight = scale_interval(8), zero = scale_interval(0);
        int charges = 0, arm_charges = 0, shells = 0;
        for (int f = 0; f < 64000; ++f) {  // every cycle the frame count reaches: all the phases of P
            const int u = f % 1600;
            a.frame = f;
            a.work_b = 0;
            turret.parts_b[0].fire_requests = 0;
            arm.parts_b[0].fire_requests = 0;
            stage6_turret_part_update(72);
            stage6_arm_gun_update(76);
            ASSERT_EQ(turret.frame, f);
            const int m = f % P;
            const bool charge = u > 90 && u < 1200 &&
                                (m == scale_interval(120) || m == scale_interval(180) || m == scale_interval(240));
            EXPECT_EQ(turret.parts_b[0].fire_requests, charge ? 40 : 0) << "frame " << f;
            EXPECT_EQ(turret.timer, u < 1200 ? 1 : 0) << "frame " << f;
            charges += charge;
            int expected_arm = 0;
            if (u <= 1000) {
                if (u > 60 && (m == scale_interval(80) || m == scale_interval(140) || m == scale_interval(210)))
                    expected_arm = 40;
            } else {
                const int w = u % 100;
                if (u >= 1201 && w >= 1 && w <= 79 && f % eight == zero) expected_arm = 1;
            }
            EXPECT_EQ(arm.parts_b[0].fire_requests, expected_arm) << "frame " << f;
            EXPECT_EQ(a.work_b, u > 1000 ? 4 : 0) << "frame " << f;
            EXPECT_EQ(arm.timer, u > 1000 ? 1 : 0) << "frame " << f;
            arm_charges += expected_arm == 40;
            shells += expected_arm == 1;
        }
        EXPECT_GT(charges, 0);
        EXPECT_GT(arm_charges, 0);
        EXPECT_GT(shells, 0);
    }
}

// The sub-body on the boss walker: above frame 210 it sets its target turret
// to 288 where frame mod 480 is 10 and to 512 where it is 250; above 480,
// where frame mod 330 is 10, it starts its ring launcher with strength 1, and
// 2 on every fourth start. The schedule is unscaled.
TEST_F(ScheduleStage6, SubBodyOrdersItsTurretAndRingLauncherOnItsUnscaledSchedule) {
    for (const short diff : {0, 3}) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << diff);
        SetUp();
        difficulty = diff;
        EnemyRecord& b = boss_in_arena();
        EnemyRecord& sub = placed_enemies[STAGE6_SUB_BODY_SLOT];
        ASSERT_EQ(sub.kind, 17);
        std::vector<int> strengths;
        for (int f = 0; f < 3000; ++f) {
            b.frame = f;
            sub.parts_a[0].fire_requests = 0;
            sub.parts_b[0].fire_requests = 0;
            stage6_sub_body_update(STAGE6_SUB_BODY_SLOT);
            ASSERT_EQ(sub.frame, f);
            int target = 0;
            if (f > 210 && f % 480 == 10) target = 288;
            if (f > 210 && f % 480 == 250) target = 512;
            EXPECT_EQ(sub.parts_a[0].fire_requests, target) << "frame " << f;
            const bool start = f > 480 && f % 330 == 10;
            EXPECT_EQ(sub.parts_b[0].fire_requests != 0, start) << "frame " << f;
            if (start) strengths.push_back(sub.parts_b[0].fire_requests);
        }
        EXPECT_EQ(strengths, (std::vector<int>{1, 1, 1, 2, 1, 1, 1, 2}));  // frames 670, 1000, ... 2980
    }
}

}  // namespace
