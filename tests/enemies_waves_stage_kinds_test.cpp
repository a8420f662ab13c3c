// Wave kind 10 by stage (raider, drone, carrier, burrower) and the stage-5
// runner (kind 11).
#include <cmath>
#include <vector>

#include "enemies/enemy_common.h"
#include "enemies_waves_util.h"
#include "play/player.h"
#include "play/spawners.h"
#include "play/scaling.h"
#include "schedule_util.h"

namespace {

using waves_test::FLOOR_Y;

class StageWaves : public waves_test::WaveWorld {};

struct Inert {
    short kind;
    short stage;
};

TEST_F(StageWaves, KindsOutsideTheirStagesNeverAct) {
    for (const Inert& c : {Inert{10, 1}, Inert{10, 2}, Inert{10, 7}, Inert{11, 1}, Inert{11, 4}, Inert{11, 6}}) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " stage " << c.stage);
        clear_enemy_pools();
        current_stage = c.stage;
        EnemyRecord& r = spawn(c.kind, 500.0, 200.0);
        game_srand(1);
        step_waves(3);
        EXPECT_EQ(r.state, ENEMY_CREATED);
        EXPECT_EQ(r.x, 500.0);
        EXPECT_EQ(draws_so_far(), 0);
    }
}

TEST_F(StageWaves, RaiderHoldsTheCooldownSwingsAndBurstsWhenTheBossMusicStarts) {
    current_stage = 3;
    player_x = 900.0;
    EnemyRecord& r = spawn(10, 100.0, FLOOR_Y - 40);
    step_waves();
    ASSERT_EQ(r.state, ENEMY_ACTIVE);
    EXPECT_EQ(r.facing, 1);
    EXPECT_DOUBLE_EQ(r.x - r.vx, -270.0);  // beyond the left edge
    EXPECT_EQ(r.y, FLOOR_Y - 40);           // keeps its row
    EXPECT_EQ(r.part_count_b, 2);
    EXPECT_EQ(r.parts_b[0].kind, 29);
    EXPECT_EQ(r.parts_b[1].kind, 22);
    EXPECT_EQ(wave_cooldown[10], 2);

    // No second raider from code 96 while this one drives, even when the
    // live count alone would allow one.
    const int column = 2, row = 9;
    player_x = 900.0;
    bool released = false;
    for (int f = 0; f < 200; ++f) {
        wave_live_count[10] = 0;
        stage_frame = 1000 + f;
        spawn_from_cell(96, column, row, SPAWN_MODE_LEFT);
        released = released || live(wave_enemies) > 1;
        step_waves();
        if (wave_cooldown[10] > 0) --wave_cooldown[10];  // the world update's countdown
    }
    EXPECT_FALSE(released);
    EXPECT_EQ(r.state, ENEMY_ACTIVE);

    // The swing turns by difficulty / 2 + 6 per frame, backward facing right.
    for (const short d : {0, 1, 2, 3}) {
        difficulty = d;
        const int before = r.work_a;
        r.x = 300.0;
        wave_enemy_handlers[10](0);
        EXPECT_EQ((before - r.work_a + 1024) % 1024, d / 2 + 6) << "difficulty " << d;
        EXPECT_EQ(r.parts_b[0].angle, (r.work_a + 256) % 1024);
    }

    bgm_request = 1;
    game_srand(1);
    wave_enemy_handlers[10](0);
    EXPECT_EQ(r.state, ENEMY_FREE);
    EXPECT_GE(draws_so_far(), 54);  // the medium burst with debris (and a puff on smoke frames)
}

TEST_F(StageWaves, DroneSlowsTurnsBackAndDropsShotsOnceUnfolded) {
    current_stage = 4;
    player_x = 100.0;
    EnemyRecord& r = spawn(10, 500.0, 200.0);
    game_srand(1);
    wave_enemy_handlers[10](0);  // set-up and first frame
    EXPECT_EQ(draws_so_far(), 1);
    game_srand(1);
    EXPECT_EQ(r.phase, 704 - game_rand() % 64);
    EXPECT_EQ(r.hp, 9);

    // It slows from 5.4 by 0.1 per frame, then heads 472 (back down-left).
    int frames = 1;
    while (r.timer == 0 && frames < 100) {
        r.frame = frames++;
        r.x = 500.0, r.y = 200.0;
        wave_enemy_handlers[10](0);
    }
    EXPECT_EQ(frames, 55);
    EXPECT_EQ(r.phase, 472);
    // Past the machine's x it speeds up only to 2.
    for (int i = 0; i < 60; ++i) {
        r.frame = frames++;
        r.x = 500.0, r.y = 200.0;
        wave_enemy_handlers[10](0);
    }
    EXPECT_NEAR(r.speed, 2.0, 1e-9);

    // Shots straight down every scale_interval(32) = 48 frames, only once the
    // sprite has gone past frame 3.
    clear_enemy_bullets();
    r.sprite_frame = 2;
    r.frame = 96;
    r.x = 500.0, r.y = 200.0;
    wave_enemy_handlers[10](0);
    EXPECT_EQ(live_bullets(), 0);
    r.sprite_frame = 4;
    wave_enemy_handlers[10](0);
    EXPECT_EQ(live_bullets(), 1);
    EXPECT_EQ(enemy_bullets[0].angle, 256);
}

// Turned back and unfolded, the drone drops a shot straight down on each
// frame that is a multiple of scale_interval(32): frame by frame at each
// difficulty's lowest and highest rank.
TEST_F(StageWaves, DroneDropsItsShotsOnTheScaledBeat) {
    current_stage = 4;
    player_x = 100.0;
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << lv.difficulty << " rank " << lv.rank);
        difficulty = lv.difficulty;
        rank = lv.rank;
        clear_enemy_pools();
        EnemyRecord& r = spawn(10, 500.0, 200.0);
        wave_enemy_handlers[10](0);  // set-up
        r.timer = 1;
        r.speed = 2.0;
        r.sprite_frame = 4;
        int shots = 0;
        for (int f = 1; f <= 3 * scale_interval(32); ++f) {
            clear_enemy_bullets();
            r.frame = f;
            r.x = 500.0, r.y = 200.0;
            wave_enemy_handlers[10](0);
            ASSERT_GT(r.sprite_frame, 3);
            const int due = f % scale_interval(32) == 0;
            EXPECT_EQ(live_bullets(), due) << "frame " << f;
            shots += due;
        }
        EXPECT_EQ(shots, 3);
    }
}

// Turned back, the drone speeds up toward 6 only while, after the frame's
// flight, it lies left of the machine's x - 4; level with that point or
// right of it, only toward 2.
TEST_F(StageWaves, DroneSpeedsUpFullyOnlyLeftOfTheMachine) {
    struct Case {
        double past;  // machine x - 4 - the drone's x after its flight
        double speed;
    };
    for (const Case& c : {Case{0.5, 2.6}, Case{0, 2.0}, Case{-0.5, 2.0}}) {
        SCOPED_TRACE(::testing::Message() << "past " << c.past);
        clear_enemy_pools();
        current_stage = 4;
        EnemyRecord& r = spawn(10, 500.0, 200.0);
        wave_enemy_handlers[10](0);
        r.timer = 1;
        r.phase = 472;
        r.speed = 2.5;
        r.x = 500.0, r.y = 200.0;
        player_x = 500.0 + cos_at(472) * 2.5 + 4 + c.past;
        wave_enemy_handlers[10](0);
        EXPECT_NEAR(r.speed, c.speed, 1e-9);
    }
}

TEST_F(StageWaves, DroneUnfoldsThroughFramesOneToSevenThenLoopsFourToSeven) {
    current_stage = 4;
    EnemyRecord& r = spawn(10, 500.0, 200.0);
    wave_enemy_handlers[10](0);  // frame 0: the first step
    std::vector<int> shown = {r.sprite_frame};
    for (int f = 1; f <= 33; ++f) {
        r.frame = f;
        r.x = 500.0, r.y = 200.0;
        wave_enemy_handlers[10](0);
        if (f % 3 == 0) shown.push_back(r.sprite_frame);
    }
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 4};
    EXPECT_EQ(shown, expected);
}

TEST_F(StageWaves, DroneIsCarriedByTheWarpInAnyState) {
    current_stage = 4;
    warp_active = 1;
    warp_from_x = 1000, warp_from_y = 800, warp_to_x = 200, warp_to_y = 300;
    EnemyRecord& r = spawn(10, 500.0, 200.0);
    r.state = ENEMY_DYING;  // a state the drone has no block for
    wave_enemy_handlers[10](0);
    EXPECT_EQ(r.x, -300.0);
    EXPECT_EQ(r.y, -300.0);
}

struct VolleyPace {
    short difficulty, rank;
    int every;  // scale_interval(4): max(3, 480 / (rank / 10 + interval base))
};

// The carrier brakes to exactly 0, fires four volleys of two shots straight
// up, then drives on after eight intervals.
TEST_F(StageWaves, CarrierFiresFourVolleysOnlyOnceStoppedThenDrivesOn) {
    current_stage = 5;
    // Each difficulty at rank 0 and at its highest rank, 10 x (difficulty + 1).
    const VolleyPace paces[] = {{0, 0, 8}, {0, 10, 7}, {1, 0, 6}, {1, 20, 5},
                                {2, 0, 4}, {2, 30, 4}, {3, 0, 4}, {3, 40, 3}};
    for (const VolleyPace& c : paces) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << " rank " << c.rank);
        difficulty = c.difficulty;
        rank = c.rank;
        clear_enemy_pools();
        clear_enemy_bullets();
        player_x = 500.0;
        EnemyRecord& r = spawn(10, 900.0, 0.0);
        step_waves();
        ASSERT_EQ(r.state, ENEMY_ACTIVE);
        EXPECT_EQ(r.part_count_b, 9);
        EXPECT_DOUBLE_EQ(r.y + 33, FLOOR_Y);
        std::vector<int> volley_frames;
        int stop_frame = -1, first = -1;
        for (int f = 0; f < 400; ++f) {
            const int before = live_bullets();
            step_waves();
            if (r.speed == 0.0 && stop_frame < 0 && r.work_b > 0) stop_frame = f;
            if (live_bullets() > before) {
                EXPECT_EQ(live_bullets() - before, 2);
                EXPECT_EQ(r.speed, 0.0);
                volley_frames.push_back(f);
            }
            if (r.work_b == 0 && !volley_frames.empty()) {
                first = f;
                break;
            }
        }
        ASSERT_EQ(volley_frames.size(), 4u);
        for (size_t i = 1; i < volley_frames.size(); ++i) EXPECT_EQ(volley_frames[i] - volley_frames[i - 1], c.every);
        EXPECT_EQ(first - volley_frames[0], 7 * c.every);  // drives on at 8 intervals
        for (const BulletRecord& b : enemy_bullets) EXPECT_TRUE(b.state == 0 || b.angle == 768);
    }
}

// One frame of the carrier at a chosen distance: it stops to fire with the
// machine within 0..80 px (80..160 in the last 400 frames of its 1200-frame
// cycle), bounds included, on either side; otherwise it drives toward a
// machine ahead of it (at or left of it when facing left, right of it when
// facing right) and backs toward one behind it.
TEST_F(StageWaves, CarrierBandEdgesFromBothSides) {
    struct Case {
        int frame;  // 100: the near band; 900: the far band
        double dx;  // machine x - carrier x
        int facing;
        int stops;
        double speed;  // from 1.0
    };
    const Case cases[] = {
        {100, -80, 0, 1, 1.0},  {100, -81, 0, 0, 1.2}, {100, 80, 0, 1, 1.0},   {100, 81, 0, 0, 0.8},
        {900, -80, 0, 1, 1.0},  {900, -79, 0, 0, 1.2}, {900, -160, 0, 1, 1.0}, {900, -161, 0, 0, 1.2},
        {900, 80, 0, 1, 1.0},   {900, 79, 0, 0, 0.8},  {900, 160, 0, 1, 1.0},  {900, 161, 0, 0, 0.8},
        {900, 0, 0, 0, 1.2},    {900, 0, 1, 0, 0.8},   {900, 1, 1, 0, 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.frame << ", dx " << c.dx << ", facing " << c.facing);
        clear_enemy_pools();
        current_stage = 5;
        player_x = 100.0;
        EnemyRecord& r = spawn(10, 900.0, 0.0);
        step_waves();
        ASSERT_EQ(r.state, ENEMY_ACTIVE);
        r.facing = c.facing;
        r.x = 500.0;
        r.frame = c.frame;
        r.speed = 1.0;
        r.vx = 0.0;
        r.work_b = 0;
        r.stagger = 0;
        player_x = r.x + c.dx;
        wave_enemy_handlers[10](0);
        EXPECT_EQ(r.work_b, c.stops);
        EXPECT_NEAR(r.speed, c.speed, 1e-9);
    }
}

// The carrier keeps to the walker set of the large walkers: a set-1 turn code
// ahead pauses it, one of set 0 does not.
TEST_F(StageWaves, CarrierPausesAtTurnCodesOfItsOwnSet) {
    current_stage = 5;
    for (const int code : {50, 48}) {
        SCOPED_TRACE(::testing::Message() << "code " << code);
        clear_enemy_pools();
        player_x = 100.0;
        EnemyRecord& r = spawn(10, 900.0, 0.0);
        step_waves();
        const int col = static_cast<int>(r.x) / 40 - 2;
        terrain_layer[9][col] = code;
        bool paused = false;
        for (int i = 0; i < 60; ++i) {
            step_waves();
            paused = paused || r.stagger > 0;
        }
        terrain_layer[9][col] = 0;
        EXPECT_EQ(paused, code == 50);
        EXPECT_TRUE(code != 50 || r.x >= col * 40.0 - 4.0);  // never past the code
    }
}

struct BuriedDraws {
    int frame;
    int draws;
};

TEST_F(StageWaves, BurrowerDigsInMovesUnderTheMachineAndErupts) {
    EnemyRecord& r = burrower_over_stage6_ground();
    step_waves();
    EXPECT_EQ(r.hp, 2500);
    EXPECT_EQ(r.contact_damage, 25);
    EXPECT_NEAR(r.vy, -6.0 + 0.15f, 1e-9);  // thrown straight up, then gravity
    int frames = 0;
    while (r.work_a == 0 && frames++ < 400) step_waves();
    ASSERT_EQ(r.work_a, 1);  // it met the floor
    EXPECT_EQ(r.collision_mode, 3);
    while (r.work_a == 1 && frames++ < 800) step_waves();
    ASSERT_EQ(r.work_a, 2);
    EXPECT_EQ(r.collision_mode, 0);  // buried: untouchable
    EXPECT_EQ(r.y, 640.0);
    player_x = 777.0;
    while (r.frame < 120) step_waves();
    EXPECT_EQ(r.x, 777.0);  // under the machine
    while (r.work_a == 2 && frames++ < 1200) step_waves();
    ASSERT_EQ(r.work_a, 3);
    EXPECT_EQ(r.frame, 201);
    EXPECT_EQ(r.collision_mode, 3);
    const double y = r.y;
    step_waves(20);
    EXPECT_LT(r.y, y - 80.0);  // rising ever faster
    EXPECT_EQ(r.state, ENEMY_ACTIVE);

    // Draws while buried: one per frame after 150, two on every fourth frame,
    // and two for each dust pair (every ninth frame after 120).
    for (const BuriedDraws& c : {BuriedDraws{140, 0}, BuriedDraws{144, 2}, BuriedDraws{151, 1},
                                 BuriedDraws{152, 2}, BuriedDraws{153, 3}, BuriedDraws{180, 4}}) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.frame);
        r.work_a = 2;
        r.frame = c.frame;
        game_srand(1);
        wave_enemy_handlers[10](0);
        EXPECT_EQ(draws_so_far(), c.draws);
    }
}

TEST_F(StageWaves, StageFiveRunnerWalksLeftUntouchableAndLeavesPastTheMapEdge) {
    current_stage = 5;
    EnemyRecord& r = spawn(11, 40.0, 360.0);
    r.facing = 1;  // walks left whatever its facing
    game_srand(1);
    step_waves();
    EXPECT_EQ(draws_so_far(), 1);
    EXPECT_EQ(r.collision_mode, 0);
    EXPECT_EQ(r.hit_radius[0], 0);
    EXPECT_DOUBLE_EQ(r.x, 40.0 - 1.6);
    int frames = 1;
    while (r.state == ENEMY_ACTIVE && frames < 100) {
        step_waves();
        ++frames;
    }
    EXPECT_EQ(r.state, ENEMY_FREE);
    EXPECT_LT(r.x, -16.0);
    EXPECT_EQ(frames, 35);  // 35 steps of 1.6 from 40 end a hair below -16
}

}  // namespace
