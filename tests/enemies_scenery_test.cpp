// Scenery objects: the stage-1 craft and its flock, the gears and machines of
// stages 2 and 4, the static pieces of stage 3, the far flyers of stages 5
// and 6, and the parallax placement they share.
#include "enemies/scenery.h"
#include "enemies_waves_util.h"

namespace {

class Scenery : public waves_test::WaveWorld {};

struct Scroll {
    double dx, dy;  // camera change since anchoring
};

TEST_F(Scenery, ParallaxMovesAtAQuarterOfTheTerrainSpeed) {
    current_stage = 4;
    for (const Scroll& c : {Scroll{0, 0}, Scroll{-400, 0}, Scroll{-400, -120}, Scroll{100, 40}}) {
        SCOPED_TRACE(::testing::Message() << "scroll " << c.dx << ", " << c.dy);
        clear_enemy_pools();
        camera_x = -1000.0;
        camera_y = -200.0;
        EnemyRecord& r = place_scenery(0, 1, 1300.0, 400.0);
        step_scenery();
        camera_x += c.dx;
        camera_y += c.dy;
        step_scenery();
        EXPECT_DOUBLE_EQ(r.x, 1300.0 - 0.75 * c.dx);
        EXPECT_DOUBLE_EQ(r.y, 400.0 - 0.75 * c.dy);
    }
}

TEST_F(Scenery, FlockReleaseCreatesOnlyTheBirdsThatFitAndDrawsOnlyForThem) {
    camera_x = -1000.0;
    EnemyRecord& craft = place_scenery(0, 0, 1200.0, 0.0);
    for (int s = 1; s < 70; ++s) place_scenery(s, 5, 0.0, 0.0);  // 70 records in use
    step_scenery();
    ASSERT_EQ(craft.timer, 0);  // waits while in or near the view
    camera_x = -2000.0;          // now 800 px left of the view
    player_x = 2300.0;
    game_srand(1);
    scenery_handlers[0](0);
    EXPECT_EQ(craft.timer, 1);
    EXPECT_EQ(craft.x, 2300.0);
    EXPECT_EQ(craft.y, 430.0);
    EXPECT_EQ(live(scenery_objects, 1), 10);
    EXPECT_EQ(draws_so_far(), 20);  // two per created bird, x first
    game_srand(1);
    const double bird_x = 2300.0 + game_rand() % 480 - 320;
    const double bird_y = 430.0 + game_rand() % 200 - 100;
    EXPECT_EQ(scenery_objects[70].x, bird_x);
    EXPECT_EQ(scenery_objects[70].y, bird_y);

    // The birds set up in the same frame's pass: two draws each, and they fly
    // off right and slightly up.
    game_srand(1);
    for (int s = 70; s < 80; ++s) scenery_handlers[1](s);
    EXPECT_EQ(draws_so_far(), 20);
    const EnemyRecord& bird = scenery_objects[70];
    EXPECT_GT(bird.push_speed, 0.0);
    EXPECT_LT(bird.body_height, 0.0);
    EXPECT_GE(bird.speed, 1.5);
    EXPECT_LE(bird.speed, 2.45);
}

TEST_F(Scenery, CraftWaitsHiddenThenClimbsAwayPuffingAndEndsPastTheMap) {
    player_x = 320.0;
    EnemyRecord& craft = place_scenery(0, 0, 600.0, 0.0);
    step_scenery(10);
    EXPECT_EQ(craft.timer, 0);
    EXPECT_EQ(craft.sprite_frame, 1);  // hidden
    EXPECT_EQ(craft.part_count_b, 3);
    EXPECT_EQ(live(scenery_objects), 1);
    camera_x = -1300.0;  // the craft now lies 700 px left of the view
    player_x = 1600.0;
    step_scenery();
    ASSERT_EQ(craft.timer, 1);
    EXPECT_EQ(craft.sprite_frame, 0);
    const int birds = live(scenery_objects, 1);
    EXPECT_EQ(birds, 72);
    // Frees the birds so that the puffs find room, then counts the puffs.
    for (EnemyRecord& r : scenery_objects) if (r.kind == 1) r.state = ENEMY_FREE;
    craft.seen = 1;
    craft.frame = 63;
    step_scenery();  // frame 64: a puff 86 px left of and 80 px above the craft
    ASSERT_EQ(live(scenery_objects, 2), 1);
    EXPECT_DOUBLE_EQ(scenery_objects[1].x, craft.x - 86);
    EXPECT_DOUBLE_EQ(scenery_objects[1].y, craft.y - 80 - 0.8);  // it rose in its own first frame
    step_scenery(16);
    EXPECT_EQ(live(scenery_objects, 2), 2);
    craft.anchor_x = map_columns * 40 + 400.0;
    step_scenery();
    EXPECT_EQ(craft.state, ENEMY_FREE);
}

TEST_F(Scenery, StageTwoMachineBuildsItsGearsAndAllGoWhenTheBossMusicStarts) {
    current_stage = 2;
    for (const bool on_screen : {true, false}) {
        SCOPED_TRACE(on_screen ? "on screen" : "off screen");
        clear_enemy_pools();
        bgm_request = 0;
        const double x = on_screen ? 200.0 : 3000.0;
        EnemyRecord& machine = place_scenery(0, 4, x, 200.0);
        step_scenery();
        ASSERT_EQ(live(scenery_objects), 5);
        EXPECT_EQ(machine.x, x + 65);
        EXPECT_EQ(machine.y, 210.0);
        EXPECT_EQ(scenery_objects[1].kind, 0);
        EXPECT_EQ(scenery_objects[1].x, x);
        EXPECT_EQ(scenery_objects[4].kind, 3);
        EXPECT_EQ(scenery_objects[4].x, x + 140);
        EXPECT_EQ(scenery_objects[4].y, 285.0);
        step_scenery(2);
        EXPECT_EQ(scenery_objects[2].angle, 1024 - 5 * 3);  // gear kind 1 turns by -5
        bgm_request = 1;
        step_scenery();
        EXPECT_EQ(live(scenery_objects), 0);
    }
}

TEST_F(Scenery, StageFourGearsTurnOnlyWhileTheSecondBackgroundShows) {
    current_stage = 4;
    EnemyRecord& machine = place_scenery(0, 0, 400.0, 200.0);
    step_scenery(3);
    ASSERT_EQ(live(scenery_objects), 4);
    const EnemyRecord& gear = scenery_objects[1];
    EXPECT_EQ(gear.kind, 1);
    EXPECT_EQ(gear.sprite_frame, 1);
    EXPECT_EQ(gear.angle, 0);
    EXPECT_EQ(machine.angle, 0);
    bg_set = 1;
    step_scenery(2);
    EXPECT_EQ(gear.sprite_frame, 0);
    EXPECT_EQ(gear.angle, 1024 - 10);
    EXPECT_EQ(machine.angle, 4);
    bgm_request = 1;  // far gears stay through the boss fight
    step_scenery();
    EXPECT_EQ(live(scenery_objects), 4);
}

TEST_F(Scenery, StageFourDrifterMovesOnlyWithTheSecondBackgroundAndComesRound) {
    current_stage = 4;
    EnemyRecord& r = place_scenery(0, 4, 500.0, 100.0);
    step_scenery(3);
    EXPECT_EQ(r.anchor_x, 500.0);
    EXPECT_EQ(r.sprite_frame, 1);
    bg_set = 1;
    step_scenery();
    EXPECT_DOUBLE_EQ(r.anchor_x, 500.8);
    r.anchor_x = map_columns * 40 + 40.0;
    step_scenery();
    EXPECT_EQ(r.anchor_x, -40.0);
}

TEST_F(Scenery, StageThreePiecesStandAndTheSidePiecesGoOnTheTrigger) {
    current_stage = 3;
    EnemyRecord& middle = place_scenery(0, 0, 500.0, 200.0);
    EnemyRecord& left = place_scenery(1, 1, 500.0, 200.0);
    EnemyRecord& right = place_scenery(2, 2, 500.0, 200.0);
    step_scenery(5);
    EXPECT_EQ(middle.y, 264.0);
    EXPECT_EQ(left.x, 280.0);
    EXPECT_EQ(left.y, 320.0);
    EXPECT_EQ(right.x, 720.0);
    stage_trigger = 1;
    step_scenery();
    EXPECT_EQ(middle.state, ENEMY_ACTIVE);
    EXPECT_EQ(left.state, ENEMY_FREE);
    EXPECT_EQ(right.state, ENEMY_FREE);
}

struct FarFlyer {
    short kind;
    double rise, drift;
};

TEST_F(Scenery, FarFlyersDriftLeftAndComeRoundBeyondTheMapsEnd) {
    for (const short stage : {5, 6}) {
        for (const FarFlyer& c : {FarFlyer{0, 240, 0.3}, FarFlyer{1, 180, 0.6}, FarFlyer{2, 120, 0.9}}) {
            SCOPED_TRACE(::testing::Message() << "stage " << stage << " kind " << c.kind);
            current_stage = stage;
            clear_enemy_pools();
            EnemyRecord& r = place_scenery(0, c.kind, 1000.0, 0.0);
            scenery_handlers[c.kind](0);  // set-up and first frame; the parts have not run yet
            EXPECT_DOUBLE_EQ(r.anchor_y, c.rise);
            EXPECT_DOUBLE_EQ(r.anchor_x, 1000.0 - c.drift);
            EXPECT_EQ(r.margin_x, 720);
            ASSERT_EQ(r.part_count_b, 2);
            EXPECT_EQ(r.parts_b[0].kind, 36);
            EXPECT_EQ(r.parts_b[0].mount_forward, -400.0);
            EXPECT_EQ(r.parts_b[1].mount_forward, 400.0);
            EXPECT_EQ(r.parts_b[1].sprite_frame, c.kind);
            r.anchor_x = -760.0 + c.drift / 2;
            step_scenery();
            EXPECT_EQ(r.anchor_x, map_columns * 40 + 760.0);
            // Once the side parts have run, each pair still shows its own picture.
            EXPECT_EQ(r.parts_b[0].state, ENEMY_ACTIVE);
            EXPECT_EQ(r.parts_b[0].sprite_frame, c.kind);
            EXPECT_EQ(r.parts_b[1].sprite_frame, c.kind);
        }
    }
}

struct Idle {
    short stage, kind;
};

TEST_F(Scenery, KindsWithoutABehaviourInTheStageNeverAct) {
    for (const Idle& c : {Idle{1, 3}, Idle{1, 4}, Idle{3, 3}, Idle{3, 4}, Idle{5, 3}, Idle{6, 4}, Idle{2, 5},
                          Idle{7, 0}}) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage << " kind " << c.kind);
        current_stage = c.stage;
        clear_enemy_pools();
        EnemyRecord& r = place_scenery(0, c.kind, 300.0, 200.0);
        bgm_request = 1;
        stage_trigger = 1;
        step_scenery(3);
        EXPECT_EQ(r.state, ENEMY_CREATED);
        EXPECT_EQ(r.x, 300.0);
        bgm_request = 0;
        stage_trigger = 0;
    }
}

}  // namespace
