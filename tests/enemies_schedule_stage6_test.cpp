// The stage-6 airship against its schedules: the turret volleys it orders by
// difficulty, and its slow sinking burn once shot down.
#include <vector>

#include "enemies_stage6_util.h"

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

}  // namespace
