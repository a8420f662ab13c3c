// The wave enemies that drive on the ground: placement at the view edge,
// the runners' dash, the vehicles' distance keeping and fire, turn codes,
// leaving the view and death.
#include <cmath>
#include <vector>

#include "enemies_waves_util.h"

namespace {

using waves_test::FLOOR_Y;

class GroundWaves : public waves_test::WaveWorld {};

struct Placement {
    short kind;
    double edge;  // distance beyond the view edge
    double body_height;
    int hp;
    short parts_a, parts_b;
};

TEST_F(GroundWaves, SetUpPlacesJustOutsideTheViewOnTheCellsSideOnTheGround) {
    const Placement cases[] = {
        {0, 60, 31, 9, 1, 3}, {1, 40, 36, 31, 1, 3}, {2, 60, 40, 90, 1, 4},
        {4, 80, 31, 9, 1, 3}, {6, 60, 40, 90, 1, 4}, {8, 80, 33, 9, 0, 3},
    };
    camera_x = -400.0;  // the view covers x 400..1040
    player_x = 700.0;
    for (const Placement& c : cases) {
        // A cell level with the machine counts as on its right.
        for (const double cell_x : {1100.0, 380.0, 700.0}) {
            const bool cell_right = cell_x >= player_x;
            SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", cell at " << cell_x);
            clear_enemy_pools();
            EnemyRecord& r = spawn(c.kind, cell_x, 0.0);
            step_waves();
            ASSERT_EQ(r.state, ENEMY_ACTIVE);
            // Its first frame drove it on by vx from where the set-up put it.
            const double placed = cell_right ? 1040.0 + c.edge : 400.0 - c.edge;
            EXPECT_DOUBLE_EQ(r.x - r.vx, placed);
            EXPECT_DOUBLE_EQ(r.y + c.body_height, FLOOR_Y);
            EXPECT_EQ(r.vx < 0.0, cell_right);  // toward the machine
            EXPECT_EQ(r.sprite_frame, cell_right ? 0 : 1);
            EXPECT_EQ(r.hp, c.hp);
            EXPECT_EQ(r.score_value, c.hp);
            EXPECT_EQ(r.part_count_a, c.parts_a);
            EXPECT_EQ(r.part_count_b, c.parts_b);
        }
    }
}

struct DashTimes {
    short difficulty;
    int entry, brake, stand;
};

// A runner drives in at its set-up speed, brakes to a halt and stands before
// it starts to keep close to the machine.
TEST_F(GroundWaves, RunnerDrivesInBrakesAndStandsByDifficulty) {
    for (const DashTimes& c : {DashTimes{1, 10, 22, 34}, DashTimes{0, 11, 22, 37}, DashTimes{3, 8, 22, 28}}) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty);
        clear_enemy_pools();
        difficulty = c.difficulty;
        player_x = 60.0;  // far off and level: after the stand it approaches
        EnemyRecord& r = spawn(0, 900.0, 0.0);
        std::vector<double> speeds;
        for (int i = 0; i < 80; ++i) {
            step_waves();
            speeds.push_back(r.speed);
        }
        int i = 0;
        int entry = 0, brake = 0, stand = 0;
        while (speeds[i] == 4.4) ++entry, ++i;
        while (speeds[i] != 0.0) ++brake, ++i;
        while (speeds[i] == 0.0) ++stand, ++i;
        EXPECT_EQ(entry, c.entry);
        EXPECT_EQ(brake, c.brake);
        EXPECT_EQ(stand, c.stand);
        EXPECT_NEAR(speeds[i], 0.2, 1e-9);  // then it approaches
    }
}

TEST_F(GroundWaves, RunnerChargesAMachineOnAnotherLevelUntilATurnCodePausesIt) {
    player_x = 100.0;
    player_y = FLOOR_Y - 200;  // on a ledge far above
    EnemyRecord& r = spawn(0, 900.0, 0.0);
    step_waves(66);  // entry, brake, stand
    step_waves();
    EXPECT_EQ(r.work_a, 1);
    player_y = FLOOR_Y - 20;  // level again: it keeps charging
    step_waves(30);
    EXPECT_EQ(r.work_a, 1);
    const double charge = 2.4 * 16 / 18;
    EXPECT_GT(r.speed, charge);
    EXPECT_LE(r.speed, charge + 0.2 + 1e-9);
    // A turn code ahead pauses it and ends the charge.
    const int col = static_cast<int>(r.x) / 40 - 1;
    terrain_layer[9][col] = 48;
    for (int i = 0; i < 40 && r.stagger == 0; ++i) step_waves();
    EXPECT_EQ(r.stagger, 63);
    EXPECT_EQ(r.work_a, 0);
}

struct KeeperCase {
    double distance;
    int frame;
    double change;  // of a standing vehicle's speed: back off, brake, approach
};

TEST_F(GroundWaves, VehicleKeepsBetween240And280PxAndBacksOffLate) {
    const KeeperCase cases[] = {
        {200, 100, -0.2}, {240, 100, -0.2}, {250, 100, 0.0}, {279, 100, 0.0}, {280, 100, 0.2}, {400, 100, 0.2},
        {400, 330, -0.2},
    };
    for (const KeeperCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "d " << c.distance << " frame " << c.frame);
        clear_enemy_pools();
        EnemyRecord& r = spawn(1, 900.0, 0.0);
        step_waves();
        r.x = player_x + c.distance;
        r.speed = 0.0;
        r.vx = 0.0;
        r.frame = c.frame;
        wave_enemy_handlers[1](0);
        EXPECT_NEAR(r.speed, c.change, 1e-12);
    }
}

// Fire frame of kind 2 on NORMAL: every 106 at 100 gives frame mod 159 == 150.
TEST_F(GroundWaves, GunVehicleShellsOnlyWhileOnTheGround) {
    for (const bool airborne : {false, true}) {
        SCOPED_TRACE(airborne ? "in the air" : "on the ground");
        clear_enemy_pools();
        clear_enemy_bullets();
        player_x = 200.0;
        EnemyRecord& r = spawn(2, 900.0, 0.0);
        step_waves();
        if (airborne) r.y -= 100.0;
        r.frame = 150;
        wave_enemy_handlers[2](0);
        EXPECT_EQ(live_bullets(), airborne ? 0 : 1);
        EXPECT_EQ(r.parts_a[0].fire_requests, airborne ? 0 : 1);
        if (!airborne) {
            const BulletRecord* b = nullptr;
            for (const BulletRecord& x : enemy_bullets) if (x.state != 0) b = &x;
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->kind, 1);
        }
    }
}

// Kind 6 on NORMAL: every 100 at 80 gives frame mod 150 == 120.
TEST_F(GroundWaves, MissileIsLostWhenTheProjectilePoolIsFullButTheBarrelKicks) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "pool full" : "pool free");
        clear_enemy_pools();
        player_x = 200.0;
        EnemyRecord& r = spawn(6, 900.0, 0.0);
        step_waves();
        if (full) for (EnemyRecord& p : enemy_projectiles) p.state = ENEMY_ACTIVE, p.kind = 0;
        r.frame = 120;
        wave_enemy_handlers[6](0);
        EXPECT_EQ(live(enemy_projectiles, 2), full ? 0 : 1);
        EXPECT_EQ(r.parts_a[0].fire_requests, 1);
        if (!full) {
            EXPECT_EQ(enemy_projectiles[0].angle, 640);  // facing left
            EXPECT_EQ(enemy_projectiles[0].state, ENEMY_CREATED);
        }
    }
}

TEST_F(GroundWaves, VehicleStopsAtATurnCodeAndNeverDrivesPastIt) {
    player_x = 60.0;
    terrain_layer[9][12] = 48;  // stops travel toward -x in column 12
    EnemyRecord& r = spawn(1, 900.0, 0.0);
    bool paused = false;
    for (int i = 0; i < 400; ++i) {
        step_waves();
        paused = paused || r.stagger > 0;
        ASSERT_GE(r.x, 12 * 40.0 - 4.0);
    }
    EXPECT_TRUE(paused);
    EXPECT_EQ(r.state, ENEMY_ACTIVE);
}

// A record that leaves the view is freed without a burst or score, but still
// counts among the live wave enemies of that frame; the bob and smoke of the
// keepers still run then (one draw for the puff's rotation).
TEST_F(GroundWaves, LeavingTheViewFreesWithoutBurstAndStillCountsThatFrame) {
    EnemyRecord& r = spawn(1, 900.0, 0.0);
    step_waves();
    r.x = 2000.0;
    r.seen = 1;
    r.frame = 31;  // counts to 32 in the update: a smoke frame
    clear_effects();
    game_srand(1);
    wave_live_count[1] = 0;
    step_waves();
    EXPECT_EQ(r.state, ENEMY_FREE);
    EXPECT_EQ(wave_live_count[1], 1);
    EXPECT_EQ(live_effects(12), 1);
    EXPECT_EQ(live_effects(), 1);
    EXPECT_EQ(draws_so_far(), 1);
}

struct DeathCase {
    short kind;
    int draws;  // small burst with debris 48, medium 54
};

TEST_F(GroundWaves, DestroyedRecordBurstsByItsSizeAndIsFreed) {
    for (const DeathCase& c : {DeathCase{0, 48}, DeathCase{1, 48}, DeathCase{2, 54}, DeathCase{4, 48},
                               DeathCase{6, 54}, DeathCase{8, 48}}) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind);
        clear_enemy_pools();
        clear_effects();
        EnemyRecord& r = spawn(c.kind, 900.0, 0.0);
        step_waves();
        r.state = ENEMY_DESTROYED;
        game_srand(1);
        wave_enemy_handlers[c.kind](0);
        EXPECT_EQ(r.state, ENEMY_FREE);
        EXPECT_EQ(draws_so_far(), c.draws);
    }
}

TEST_F(GroundWaves, FleeingRunnerOvertakenDrivesOffForwardAndLeaves) {
    player_x = 100.0;
    EnemyRecord& r = spawn(8, 900.0, 0.0);
    step_waves(40);
    player_x = r.x + 200.0;  // the machine has passed it
    const double x0 = r.x;
    int frames = 0;
    while (r.state == ENEMY_ACTIVE && frames < 2000) {
        step_waves();
        ++frames;
    }
    EXPECT_EQ(r.state, ENEMY_FREE);
    EXPECT_LT(r.x, x0 - 200.0);  // it went on forward (left), away from the machine
}

}  // namespace
