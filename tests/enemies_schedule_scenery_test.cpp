// Scenery frame by frame while the view scrolls: the stage-1 propeller craft
// climbing away after it lets its flock go, and the far flyers of stages 5
// and 6 drifting left at their own depths.
#include "enemies_waves_util.h"

namespace {

class ScheduleScenery : public waves_test::WaveWorld {};

// Once released, the craft is placed each frame by the 3/4 parallax from its
// anchor as it stood before the frame, and the anchor then climbs 0.8 right
// and 0.4 up.
TEST_F(ScheduleScenery, PropellerCraftClimbsAwayAtItsOwnPaceBehindTheParallax) {
    player_x = 320.0;
    EnemyRecord& craft = place_scenery(0, 0, 600.0, 100.0);
    step_scenery(3);
    camera_x = -1300.0;  // the craft now lies 700 px left of the view
    player_x = 1600.0;
    step_scenery();
    ASSERT_EQ(craft.timer, 1);
    for (EnemyRecord& r : scenery_objects)
        if (r.kind == 1) r.state = ENEMY_FREE;  // the flock plays no part here
    const double scroll_x = craft.vx, scroll_y = craft.vy;
    EXPECT_DOUBLE_EQ(scroll_x, 1300.0);  // the scroll taken at the release
    double ax = craft.anchor_x, ay = craft.anchor_y;
    for (int f = 1; f <= 60; ++f) {
        camera_x -= 5.0;  // the view scrolls right and a little down
        camera_y -= 1.0;
        step_scenery();
        for (EnemyRecord& r : scenery_objects)
            if (r.kind == 2) r.state = ENEMY_FREE;  // nor do the puffs
        EXPECT_NEAR(craft.x, ax + 0.75 * (-camera_x - scroll_x), 1e-9) << "frame " << f;
        EXPECT_NEAR(craft.y, ay + 0.75 * (-camera_y - scroll_y), 1e-9) << "frame " << f;
        ax += 0.8;
        ay -= 0.4;
        EXPECT_NEAR(craft.anchor_x, ax, 1e-9) << "frame " << f;
        EXPECT_NEAR(craft.anchor_y, ay, 1e-9) << "frame " << f;
    }
}

struct FarFlyer {
    short kind;
    double drift;   // px per frame, leftward
    double factor;  // of the scroll
    double rise;    // added to the anchor's y at set-up
};

// Each far flyer moves its anchor left by its drift and is placed by its own
// parallax factor: the nearer pair (12/16) follows the terrain most.
TEST_F(ScheduleScenery, FarFlyersDriftAndFollowTheScrollByTheirDepths) {
    const FarFlyer cases[] = {
        {0, 0.3, 14.0 / 16, 240}, {1, 0.6, 13.0 / 16, 180}, {2, 0.9, 12.0 / 16, 120}};
    for (const short stage : {5, 6}) {
        for (const FarFlyer& c : cases) {
            SCOPED_TRACE(::testing::Message() << "stage " << stage << " kind " << c.kind);
            current_stage = stage;
            clear_enemy_pools();
            camera_x = -500.0;
            camera_y = -100.0;
            EnemyRecord& r = place_scenery(0, c.kind, 1000.0, 50.0);
            step_scenery();
            ASSERT_EQ(r.state, ENEMY_ACTIVE);
            double ax = 1000.0 - c.drift;
            EXPECT_NEAR(r.anchor_x, ax, 1e-9);
            EXPECT_DOUBLE_EQ(r.anchor_y, 50.0 + c.rise);
            EXPECT_NEAR(r.x, ax, 1e-9);  // no scroll yet
            for (int f = 1; f <= 40; ++f) {
                camera_x -= 8.0;
                camera_y += 2.0;
                step_scenery();
                ax -= c.drift;
                EXPECT_NEAR(r.anchor_x, ax, 1e-9) << "frame " << f;
                EXPECT_NEAR(r.x, ax + c.factor * (-camera_x - 500.0), 1e-9) << "frame " << f;
                EXPECT_NEAR(r.y, 50.0 + c.rise + c.factor * (-camera_y - 100.0), 1e-9) << "frame " << f;
            }
        }
    }
}

}  // namespace
