// Stage 4: the twin boss (waiting, its 2000-frame cycle, its charge, the
// linked death that ends the stage), its part kinds, the tanks' distance
// rule, the two routes, the hatches, the launcher and the tower's batteries,
// and the generated stage fought through to its result.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "enemies/enemy_common.h"
#include "kit/kit_test.h"
#include "play/scaling.h"
#include "play/terrain.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "stage45_test_util.h"
#include "support/game_sandbox.h"

namespace {

using namespace stage45;
namespace fs = std::filesystem;

constexpr double BOSS_X = 5800;

class Stage4 : public Stage4Arena {
protected:
    // The front placed on the floor and set up (with its rear) in one frame.
    void place_boss() {
        place(FRONT, 10, BOSS_X, 1100);
        step_placed();
    }
};

TEST_F(Stage4, TheBossWaitsForTheMachineOnTheArenaFloor) {
    struct Case {
        double px, py;
        bool wakes;
    };
    const Case cases[] = {{5400, 1100, false}, {5401, 1040, false}, {5401, 1041, true}, {6500, 1091, true}};
    for (const Case& c : cases) {
        SetUp();
        place_player(c.px, c.py);
        camera_x = -(BOSS_X - 400);  // the front in view in every case
        place_boss();
        const double x0 = front().x;
        step_placed(120);
        EXPECT_EQ(boss_engaged, c.wakes ? 1 : 0) << c.px << "," << c.py;
        EXPECT_EQ(bgm_request, c.wakes ? 1 : 0);
        EXPECT_EQ(front().work_a, c.wakes ? 1 : 0);
        EXPECT_EQ(camera_lead_x, c.wakes ? 160 : 0);
        EXPECT_EQ(camera_lead_y, c.wakes ? -80 : 0);
        if (!c.wakes) {
            EXPECT_EQ(front().x, x0);
            EXPECT_EQ(live_records(wave_enemies, 10), 0);
            EXPECT_EQ(live_bullets(0), 0);
        }
        EXPECT_EQ(rear().kind, 11);
        if (!c.wakes) {
            EXPECT_EQ(front().angle, 984);
            EXPECT_EQ(rear().x, front().x);
        }
        EXPECT_EQ(boss_gauge_max[0], 4500);
        EXPECT_EQ(boss_gauge_hp[0], front().hp);
    }
}

// A whole cycle of 2000 frames: the guns and drones of its first 400 frames,
// the charge from 600 to 1099, and from 1101 the drones every 320 and the
// rear cannon's salvos of five shells from fast to slow.
TEST_F(Stage4, TheCycleOfGunsDronesChargeAndSalvos) {
    place_boss();
    std::vector<int> drone_frames, expected_drones;
    std::vector<double> shell_speeds, expected_shells;
    int charge_start = -1, charge_end = -1;
    const int p150 = scale_interval(150);
    for (int i = 0; i < 2000; ++i) {
        // The machine stays just behind the front so that it creeps along.
        place_player(front().x + 100, 1091);
        step_placed();
        const int f = front().frame;
        const int c = f % 2000;
        if (live_records(wave_enemies, 10) > 0) drone_frames.push_back(f);
        for (EnemyRecord& w : wave_enemies) w.state = ENEMY_FREE;
        for (BulletRecord& b : enemy_bullets) {
            if (b.state != 0 && b.kind == 5) shell_speeds.push_back(b.speed);
            b.state = 0;
        }
        if (c < 400 && every(f, 70, 20)) expected_drones.push_back(f);
        if (c >= 1101 && c <= 1899 && (every(f, 320, 20) || every(f, 320, 110) || every(f, 320, 200)))
            expected_drones.push_back(f);
        if (c >= 1101 && c <= 1899) {
            const short at[5] = {30, 55, 80, 105, 140};
            for (int k = 0; k < 5; ++k)
                if (f % p150 == scale_interval(at[k])) expected_shells.push_back(3.4 + 0.8 * (4 - k));
        }
        if (c == 600) charge_start = front().work_a;
        if (c == 1098) charge_end = front().work_a;
    }
    EXPECT_EQ(drone_frames, expected_drones);
    ASSERT_GE(expected_shells.size(), 5u);
    EXPECT_EQ(shell_speeds, expected_shells);
    // A whole salvo runs from fast to slow.
    size_t first = 0;
    while (first < shell_speeds.size() && shell_speeds[first] < 6.5) ++first;
    ASSERT_LE(first + 5, shell_speeds.size());
    const double salvo[5] = {6.6, 5.8, 5.0, 4.2, 3.4};
    for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(shell_speeds[first + k], salvo[k]);
    EXPECT_EQ(charge_start, 499);  // set to 500 and counted down in the same frame
    EXPECT_EQ(charge_end, 1);
}

TEST_F(Stage4, TheChargeSpeedByDifficultyAndDistance) {
    struct Case {
        short difficulty;
        double distance;
        double speed;
    };
    const Case cases[] = {{0, 200, 2.6}, {3, 200, 2.9}, {1, 200, 2.7}, {0, 900, 4.0}, {3, 900, 4.0}};
    for (const Case& c : cases) {
        SetUp();
        difficulty = c.difficulty;
        place_boss();
        front().work_a = 300;
        front().speed = 3.0;
        for (int i = 0; i < 40; ++i) {
            place_player(front().x - c.distance, 1091);
            step_placed();
        }
        EXPECT_DOUBLE_EQ(front().speed, c.speed) << c.difficulty << " " << c.distance;
        EXPECT_DOUBLE_EQ(rear().speed, c.speed);
    }
}

// The front falls, the rear falls with it in the same frame, and 60 frames
// on both burst together: the end of the fight, the boss-death sound once,
// and the stage result 161 frames after.
TEST_F(Stage4, TheLinkedDeathEndsTheStage) {
    game_state = STATE_PLAY;
    weapon_enabled[0] = 1;
    weapon_life[0] = 100;
    time_left = 9000;
    stage_end_counter = 0;
    stage_frame = PLAY_START_FRAME + 1;
    bgm_current = -1;
    place(FRONT, 10, BOSS_X, 1100);
    for (int i = 0; i < 10; ++i) play_frame();
    ASSERT_EQ(front().state, ENEMY_ACTIVE);
    ASSERT_EQ(rear().state, ENEMY_ACTIVE);
    front().hp = -1;
    front().state = ENEMY_DESTROYED;
    play_frame();
    EXPECT_EQ(front().state, ENEMY_DYING);
    EXPECT_EQ(rear().state, ENEMY_DYING);
    EXPECT_EQ(front().frame, rear().frame);
    int defeat_frame = -1, sounds = 0;
    for (int i = 1; i <= 400 && game_state == STATE_PLAY; ++i) {
        weapon_life[0] = 100;
        std::memset(se_request, 0, sizeof se_request);
        play_frame();
        sounds += se_request[11];
        if (boss_defeated == 1 && defeat_frame < 0) {
            defeat_frame = i;
            EXPECT_EQ(front().frame, 60);
            EXPECT_EQ(bgm_request, -1);
            EXPECT_EQ(bgm_current, -1);
            EXPECT_EQ(front().sprite_frame, 1);
            EXPECT_EQ(rear().sprite_frame, 1);
            EXPECT_EQ(shake_duration, 60);
        }
        if (game_state != STATE_PLAY) {
            EXPECT_EQ(game_state, STATE_STAGE_CLEAR);
            EXPECT_EQ(i - defeat_frame, STAGE_END_DELAY);
        }
    }
    EXPECT_EQ(defeat_frame, 60);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(game_state, STATE_STAGE_CLEAR);
    // The wrecks stay.
    EXPECT_EQ(front().state, ENEMY_DYING);
    EXPECT_EQ(rear().state, ENEMY_DYING);
}

// A rear with no front (placed by its code alone), and a front that sits in
// the rear's own slot: neither reads outside the pool nor overwrites itself.
TEST_F(Stage4, ARearWithoutAFrontGoesAndAFrontInSlot83FightsAlone) {
    place(0, 11, BOSS_X, 1100);
    step_placed(5);
    EXPECT_EQ(placed_enemies[0].state, ENEMY_FREE);

    SetUp();
    place(REAR, 10, BOSS_X, 1100);
    step_placed(60);
    EXPECT_EQ(rear().state, ENEMY_ACTIVE);
    EXPECT_EQ(rear().kind, 10);
    EXPECT_EQ(rear().work_a, 1);
    EXPECT_EQ(live_records(placed_enemies, 11), 0);

    // Two fronts: the later one's rear takes slot 83, the earlier fights on
    // without one, through a whole cycle of salvos.
    SetUp();
    place(0, 10, BOSS_X, 1100);
    place(1, 10, BOSS_X + 200, 1100);
    step_placed();
    EXPECT_EQ(rear().parent, 1);
    for (int i = 0; i < 2000; ++i) {
        place_player(placed_enemies[0].x + 100, 1091);
        step_placed();
    }
    EXPECT_EQ(placed_enemies[0].state, ENEMY_ACTIVE);
    EXPECT_EQ(placed_enemies[1].state, ENEMY_ACTIVE);
    EXPECT_EQ(rear().state, ENEMY_ACTIVE);
}

// The rear is built in slot 83 whatever that slot held: nothing of the old
// record (circles, box, margins, parts) survives.
TEST_F(Stage4, TheRearStartsCleanOverAStaleRecord) {
    std::memset(static_cast<void*>(&placed_enemies[REAR]), 0x5A, sizeof(EnemyRecord));
    placed_enemies[REAR].state = ENEMY_ACTIVE;
    placed_enemies[REAR].kind = 2;
    place_boss();
    step_placed();
    EXPECT_EQ(rear().kind, 11);
    EXPECT_EQ(rear().state, ENEMY_ACTIVE);
    EXPECT_EQ(rear().collision_mode, 4);
    for (int i = 0; i < RECORD_HIT_CIRCLES; ++i) EXPECT_EQ(rear().hit_radius[i], 0);
    EXPECT_LE(rear().box_half_w, 0);
    EXPECT_EQ(rear().part_count_a, 1);
    EXPECT_EQ(rear().part_count_b, 6);
    EXPECT_EQ(rear().parent, FRONT);
    EXPECT_EQ(rear().hit_flash, 0);
}

TEST_F(Stage4, TheWarpCarriesBothBodies) {
    place_player(5000, 1091);  // still waiting
    camera_x = -(BOSS_X - 400);
    place_boss();
    const double x0 = front().x, y0 = front().y;
    warp_from_x = 1000;
    warp_from_y = 800;
    warp_to_x = 1400;
    warp_to_y = 760;
    warp_active = 1;
    step_placed();
    EXPECT_DOUBLE_EQ(front().x, x0 + 400);
    EXPECT_DOUBLE_EQ(front().y, y0 - 40);
    // The rear copies the shifted front, then takes the shift once more.
    EXPECT_DOUBLE_EQ(rear().x, x0 + 800);
    warp_active = 0;
    step_placed();
    EXPECT_DOUBLE_EQ(front().x, x0 + 400);
}

TEST_F(Stage4, SpeedCannonPicksTheShellSpeedByRequests) {
    for (short n = 1; n <= 5; ++n) {
        SetUp();
        EnemyRecord& o = stub_owner(0, 5500, 1000, 984);
        mount_part(o, PART_LIST_A, 0, 20, 34, 28, 640, 0);
        step_placed();
        o.parts_a[0].fire_requests = n;
        step_placed();
        ASSERT_EQ(live_bullets(5), 1) << n;
        for (const BulletRecord& b : enemy_bullets)
            if (b.state != 0) { EXPECT_DOUBLE_EQ(b.speed, 3.4 + 0.8 * (n - 1)); }
        EXPECT_EQ(o.parts_a[0].fire_requests, 0);
        step_placed(8);
        EXPECT_EQ(live_bullets(5), 1);  // one shell, whatever the count
    }
}

TEST_F(Stage4, FixedGunFiresOneShotEveryEightFrames) {
    EnemyRecord& o = stub_owner(0, 5500, 1000, 984);
    mount_part(o, PART_LIST_A, 0, 22, -146, -54, 512, 0);
    step_placed();
    o.parts_a[0].fire_requests = 3;
    std::vector<int> shot_frames;
    for (int i = 0; i < 40; ++i) {
        const int before = live_bullets(0);
        step_placed();
        if (live_bullets(0) > before) shot_frames.push_back(o.parts_a[0].frame);
    }
    ASSERT_EQ(shot_frames.size(), 3u);
    for (int f : shot_frames) EXPECT_EQ(f % 8, 0);
    EXPECT_EQ(shot_frames[1] - shot_frames[0], 8);
    for (const BulletRecord& b : enemy_bullets)
        if (b.state != 0) { EXPECT_DOUBLE_EQ(b.speed, scale_bullet_speed(8.0)); }
    // Its owner's death leaves one flash and the gun is gone.
    o.state = ENEMY_DYING;
    const int effects_before = [] {
        int n = 0;
        for (const EffectRecord& e : effects) n += e.state != 0 && e.kind == 2;
        return n;
    }();
    step_placed();
    int flashes = 0;
    for (const EffectRecord& e : effects) flashes += e.state != 0 && e.kind == 2;
    EXPECT_EQ(flashes - effects_before, 1);
    EXPECT_EQ(o.parts_a[0].state, ENEMY_FREE);
}

TEST_F(Stage4, SawSpinsUpDuringTheChargeAndDownAfter) {
    EnemyRecord& o = stub_owner(0, 5500, 1000, 984);
    mount_part(o, PART_LIST_A, 0, 23, -216, 56, 512, 0);
    step_placed(20);
    EnemyPart& saw = o.parts_a[0];
    EXPECT_EQ(saw.base_angle, 6);
    EXPECT_EQ(saw.contact_damage, 12);
    EXPECT_EQ(saw.hit_radius[0], 61);
    o.work_a = 400;
    step_placed(25);
    EXPECT_EQ(saw.base_angle, 31);
    step_placed();
    EXPECT_EQ(saw.base_angle, 32);  // 26 frames from 6 to 32
    EXPECT_EQ(saw.contact_damage, 25);
    int saw_sounds = 0;
    for (int i = 0; i < 8; ++i) {
        se_cooldown[39] = 0;
        se_request[39] = 0;
        step_placed();
        saw_sounds += se_request[39];
        EXPECT_GE(saw.angle, 0);
        EXPECT_LT(saw.angle, 1024);
    }
    EXPECT_EQ(saw_sounds, 2);  // on frames divisible by 4
    o.work_a = 1;
    step_placed(26);
    EXPECT_EQ(saw.base_angle, 6);
    EXPECT_EQ(saw.contact_damage, 12);
}

// With the tower in the last third of its cycle a battery fires six volleys
// 12 frames apart in its phase 3 and then goes on through its phases; on the
// lower route it never fires.
TEST_F(Stage4, TowerBatteryRepeatsItsVolleysAndKeepsCycling) {
    struct Case {
        short route;
        int tower_work_a;
    };
    const Case cases[] = {{1, 1}, {1, 0}, {2, 1}};
    for (const Case& c : cases) {
        SetUp();
        route_choice = c.route;
        EnemyRecord& o = stub_owner(0, 5500, 1000);
        o.work_a = c.tower_work_a;
        mount_part(o, PART_LIST_B, 0, 28, 0, 0, 0, 0);
        std::vector<int> volleys;
        for (int i = 0; i < 900; ++i) {
            const int before = live_bullets(0);
            step_placed();
            if (live_bullets(0) > before) {
                EXPECT_EQ(live_bullets(0) - before, 4);
                volleys.push_back(o.parts_b[0].frame);
            }
            for (BulletRecord& b : enemy_bullets) b.state = 0;
        }
        if (c.route == 2) {
            EXPECT_TRUE(volleys.empty());
            continue;
        }
        ASSERT_GE(volleys.size(), c.tower_work_a == 1 ? 12u : 2u);
        if (c.tower_work_a == 1) {
            for (int k = 1; k < 6; ++k) EXPECT_EQ(volleys[k] - volleys[k - 1], 12);
            EXPECT_GT(volleys[6] - volleys[5], 12);  // the cycle went on to its next phase 3
        } else {
            EXPECT_GT(volleys[1] - volleys[0], 12);
        }
    }
}

// A battery's cooldown by difficulty, 95, 90, 85, 80 from EASY to SUPER
// HARD, set with half of it on entering phase 3 (from the frame's own count
// down: C - 1 after that frame). With the tower quiet (no repeats) the
// volley comes when the cooldown has fallen to the half, C - C / 2 - 1
// frames after the entry; the next phase waits for the cooldown to run out
// and a frame that is a multiple of 4, so from one volley to the next are
// two such waits (phases 3 and 0, C rounded up to a multiple of 4) and four
// plain steps of 4 (phases 4, 5, 1, 2).
TEST_F(Stage4, TowerBatteryCooldownByDifficulty) {
    struct Case {
        short difficulty;
        short cooldown, half;
        int to_volley, cycle;
    };
    const Case cases[] = {{0, 95, 47, 47, 2 * 96 + 16}, {1, 90, 45, 44, 2 * 92 + 16},
                          {2, 85, 42, 42, 2 * 88 + 16}, {3, 80, 40, 39, 2 * 80 + 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
        SetUp();
        difficulty = c.difficulty;
        route_choice = 1;
        EnemyRecord& o = stub_owner(0, 5500, 1000);
        o.work_a = 0;
        mount_part(o, PART_LIST_B, 0, 28, 0, 0, 0, 0);
        const EnemyPart& b = o.parts_b[0];
        std::vector<int> entries, volleys;
        for (int i = 0; i < 700; ++i) {
            const int phase = b.sprite_frame;
            const int before = live_bullets(0);
            step_placed();
            if (phase != 3 && b.sprite_frame == 3) {
                entries.push_back(b.frame);
                EXPECT_EQ(b.base_angle, c.cooldown - 1);
                EXPECT_EQ(b.param, c.half);
            }
            if (live_bullets(0) > before) volleys.push_back(b.frame);
            for (BulletRecord& x : enemy_bullets) x.state = 0;
        }
        ASSERT_GE(entries.size(), 2u);
        ASSERT_GE(volleys.size(), 2u);
        EXPECT_EQ(volleys[0] - entries[0], c.to_volley);
        EXPECT_EQ(volleys[1] - volleys[0], c.cycle);
        EXPECT_EQ(entries[1] - entries[0], c.cycle);
    }
}

// The tanks' keep-distance rule: one frame from a speed of -0.5.
TEST_F(Stage4, TankKeepsItsDistance) {
    struct Case {
        double dx;   // machine relative to the tank
        int frame;   // the tank's frame in that update
        double speed;
        int facing = 0;
    };
    const Case cases[] = {
        {300, 100, -0.45},   // behind: hold
        {-200, 100, -0.55},  // inside 280: back off
        {-300, 100, -0.45},  // within 280..320: hold
        {-500, 100, -0.3},   // beyond: close in
        {-200, 400, -0.55},  // phase 2 keeps 200 px: 200 itself is too near
        {-220, 400, -0.45},  // and 220 is within 200..240: hold
        {-500, 700, -0.45},  // past 621 of the 1000-frame cycle: ease off
        {0, 100, -0.55},     // level with it is not behind: back off
        {0, 100, -0.55, 1},  // the same facing right
        {-300, 100, -0.45, 1},  // behind one facing right: hold
        {200, 100, -0.55, 1},   // ahead of it, inside 280: back off
    };
    for (const Case& c : cases) {
        SetUp();
        flat_map(120, 30, 19);
        place(0, 12, 2500, 700, c.facing);
        place_player(2500, 700);
        step_placed();
        EnemyRecord& t = placed_enemies[0];
        ASSERT_EQ(t.state, ENEMY_ACTIVE);
        t.speed = -0.5;
        t.vx = 0;
        t.frame = c.frame - 1;
        player_x = t.x + c.dx;
        step_placed();
        EXPECT_NEAR(t.speed, c.speed, 1e-9) << c.dx << " at " << c.frame << " facing " << c.facing;
    }
}

// The tank acts only while the machine is at x 1560 or beyond and between
// y 480 and 760; the heavy tank (on the lower route) from x 3760, between
// y 400 and 880; every bound included. Acting, its distance rule moves its
// speed off -0.5.
TEST_F(Stage4, TanksActOnlyWithTheMachineInTheirStretch) {
    struct Case {
        short kind;
        double px, py;
        bool acts;
    };
    const Case cases[] = {
        {12, 1560, 700, true},  {12, 1559, 700, false}, {12, 2000, 480, true},  {12, 2000, 479, false},
        {12, 2000, 760, true},  {12, 2000, 761, false}, {19, 3760, 700, true},  {19, 3759, 700, false},
        {19, 4000, 400, true},  {19, 4000, 399, false}, {19, 4000, 880, true},  {19, 4000, 881, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", machine at (" << c.px << ", " << c.py << ")");
        SetUp();
        flat_map(120, 30, 22);
        route_choice = 2;
        place(0, c.kind, c.px + 300, 700);
        place_player(c.px, c.py);
        step_placed();
        EnemyRecord& t = placed_enemies[0];
        ASSERT_EQ(t.state, ENEMY_ACTIVE);
        t.seen = 1;
        t.speed = -0.5;
        t.vx = 0;
        t.frame = 99;
        step_placed();
        EXPECT_EQ(t.speed != -0.5, c.acts);
    }
}

// A turn code met in the direction of the motion pauses the tank 16 frames
// and leaves it standing there; one met against the motion is ignored.
TEST_F(Stage4, TankStopsAtATurnCodeAhead) {
    struct Case {
        int code;
        bool stops;
    };
    const Case cases[] = {{50, true}, {51, false}};
    for (const Case& c : cases) {
        SetUp();
        flat_map(120, 30, 19);
        place(0, 12, 2500, 700);
        place_player(1900, 700);  // far ahead: it wants to close in
        step_placed();
        EnemyRecord& t = placed_enemies[0];
        t.speed = 1.0;
        step_placed();
        ASSERT_LT(t.vx, 0);
        const int column = terrain_cell(t.x);
        terrain_layer[terrain_cell(t.y + t.body_height - 2)][column] = c.code;
        step_placed();
        EXPECT_EQ(t.stagger, c.stops ? 15 : 0) << c.code;
        step_placed(24);
        if (c.stops) {
            EXPECT_EQ(t.speed, 0.0);
            EXPECT_EQ(terrain_cell(t.x), column);
        } else {
            EXPECT_GT(t.speed, 1.0);
            EXPECT_LT(terrain_cell(t.x), column);
        }
    }
}

// The bursts of a timed death: r1 is drawn for the height before r2 for the
// side, and the burst's own numbers follow.
TEST_F(Stage4, DeathBurstsDrawTheirOffsetsInOrder) {
    flat_map(120, 30, 19);
    place(0, 12, 2500, 700);
    place_player(2300, 700);
    step_placed();
    EnemyRecord& t = placed_enemies[0];
    t.state = ENEMY_DESTROYED;
    clear_effects();
    game_srand(1);
    const int r1 = game_rand();
    const int r2 = game_rand();
    game_srand(1);
    step_placed();
    const double cx = t.x + (r2 % 235 - 117), cy = t.y + (r1 % 200 - 100);
    bool centre = false;
    for (const EffectRecord& e : effects)
        if (e.state != 0 && e.kind == 1 && e.x == cx && e.y == cy) centre = true;
    EXPECT_TRUE(centre);
    // The wreck after 60 frames.
    step_placed(60);
    EXPECT_EQ(t.state, ENEMY_DYING);
    EXPECT_EQ(t.sprite_frame, 1);
    EXPECT_EQ(shake_duration, 30);
}

TEST_F(Stage4, RoutePiecesWaitFreeOrAct) {
    struct Case {
        short kind;
        short route;
        uint8_t engaged;
        bool freed;
        bool acts;
    };
    const Case cases[] = {
        {18, 0, 0, false, false}, {18, 1, 0, false, true}, {18, 2, 0, true, false}, {18, 1, 1, false, false},
        {19, 0, 0, false, false}, {19, 1, 0, true, false}, {19, 2, 0, false, true}, {19, 2, 1, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        flat_map(120, 30, 22);
        place(0, c.kind, 4000, 600);
        place_player(3900, 800);
        step_placed();
        EnemyRecord& r = placed_enemies[0];
        r.frame = 820;  // the tower's last third; the heavy tank's wide bursts
        route_choice = c.route;
        boss_engaged = c.engaged;
        step_placed(3);
        EXPECT_EQ(r.state == ENEMY_FREE, c.freed) << c.kind << " route " << c.route;
        if (c.freed) continue;
        if (c.kind == 18) {
            EXPECT_EQ(r.work_a == 1, c.acts) << "route " << c.route;
        } else {
            EXPECT_EQ(r.speed != 2.0, c.acts) << "route " << c.route;
        }
    }
    // The heavy tank's zigzag shots start on their second leg.
    SetUp();
    flat_map(120, 30, 22);
    place(0, 19, 4000, 600);
    place_player(3900, 800);
    step_placed();
    route_choice = 2;
    const int p = scale_interval_wide(20);
    placed_enemies[0].frame = 640 - 640 % p + p + scale_interval_wide(0) - 1;
    step_placed();
    ASSERT_EQ(live_bullets(21), 2);
    for (const BulletRecord& b : enemy_bullets)
        if (b.state != 0) { EXPECT_EQ(b.step, 1); }
}

// The tower's death: 120 frames of bursts along its height, its batteries
// gone with it, then the wreck frame and a shake.
TEST_F(Stage4, TowerFallsAfterItsBursts) {
    flat_map(120, 30, 22);
    route_choice = 1;
    place(0, 18, 4000, 600);
    place_player(3800, 800);
    step_placed();
    EnemyRecord& t = placed_enemies[0];
    ASSERT_EQ(t.part_count_b, 5);
    t.state = ENEMY_DESTROYED;
    step_placed();
    step_placed();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.parts_b[i].state, ENEMY_FREE);
    while (t.frame < 120) {
        EXPECT_EQ(t.sprite_frame, 0);
        step_placed();
    }
    EXPECT_EQ(t.sprite_frame, 1);
    EXPECT_EQ(shake_duration, 32);
    step_placed(30);
    EXPECT_EQ(t.state, ENEMY_DYING);  // the wreck stays
}

TEST_F(Stage4, TrapHatchOpensOverTheMachineAndStopsShots) {
    struct Case {
        double dx, dy;
        bool opens;
    };
    const Case cases[] = {{0, 40, true},     {0, 39, false},     {200, 100, true},
                          {201, 100, false}, {-200, 100, true}, {-201, 100, false}};
    for (const Case& c : cases) {
        SetUp();
        place(0, 13, 3000, 400);
        step_placed();
        EnemyRecord& h = placed_enemies[0];
        place_player(h.x, h.y + 100);
        player_x = h.x + c.dx;
        player_y = h.y + c.dy;
        step_placed(20);
        EXPECT_EQ(h.work_a == 2, c.opens) << c.dx << "," << c.dy;
        EXPECT_EQ(h.sprite_frame, c.opens ? 7 : 0);
        EXPECT_EQ(h.collision_mode, c.opens ? 6 : 0);
    }
}

// Two gun hatches created one after the other open half a period apart, each
// firing one missile a period; a destroyed one stays as a wreck.
TEST_F(Stage4, GunHatchesOpenInTurn) {
    place(0, 14, 3000, 400);
    place(1, 14, 3100, 400);
    place_player(3050, 600);
    step_placed();
    EXPECT_EQ(placed_enemies[0].timer, 0);
    EXPECT_EQ(placed_enemies[1].timer, 1);
    EXPECT_EQ(stage_event_count, 2);
    const int period = scale_interval_wide(140);
    std::vector<int> fired[2];
    for (int i = 0; i < 2 * period + 40; ++i) {
        step_placed();
        for (int k = 0; k < 2; ++k)
            if (placed_enemies[k].parts_a[0].recoil > 0 && placed_enemies[k].parts_a[0].recoil == 15.5)
                fired[k].push_back(stage_frame);
    }
    ASSERT_GE(fired[0].size(), 2u);
    ASSERT_GE(fired[1].size(), 2u);
    EXPECT_EQ(fired[0][1] - fired[0][0], period);
    EXPECT_EQ(((fired[1][0] - fired[0][0]) % period + period) % period,
              ((scale_interval_wide(70) - scale_interval_wide(0)) % period + period) % period);
    placed_enemies[0].state = ENEMY_DESTROYED;
    step_placed();
    EXPECT_EQ(placed_enemies[0].state, ENEMY_DYING);
    EXPECT_EQ(placed_enemies[0].sprite_frame, 4);
}

TEST_F(Stage4, MissileHatchDropsOneMissileEachOpening) {
    place(0, 15, 3000, 400);
    place_player(3000, 600);
    step_placed();
    EXPECT_EQ(placed_enemies[0].collision_mode, 6);
    const int period = scale_interval_wide(80);
    int missiles = 0;
    for (int i = 0; i < 2 * period; ++i) {
        step_placed();
        for (EnemyRecord& p : enemy_projectiles) {
            if (p.state == 0) continue;
            ++missiles;
            EXPECT_EQ(p.kind, 3);
            EXPECT_EQ(p.angle, 256);
            EXPECT_DOUBLE_EQ(p.y, placed_enemies[0].y + 16);
            p.state = 0;
        }
    }
    EXPECT_EQ(missiles, 2);
}

// With every projectile slot busy the launcher creates nothing and draws
// nothing, but its barrel still kicks.
TEST_F(Stage4, LauncherKicksItsBarrelEvenWithAFullPool) {
    place(0, 16, 3000, 1000, 0);
    place_player(2800, 1091);
    step_placed();
    EnemyRecord& l = placed_enemies[0];
    for (int i = 0; i < ENEMY_PROJECTILE_COUNT; ++i) init_enemy(enemy_projectiles, i, 0);
    const int p = scale_interval(240);
    int f = scale_interval(40);
    while (f % 32 == 0) f += p;
    l.frame = f - 1;
    game_srand(1);
    step_placed();
    EXPECT_GT(l.parts_a[0].recoil, 0);
    EXPECT_EQ(draws_since_seed1(), 0);
    // With room, a bomb rolls out in the facing's direction.
    for (EnemyRecord& r : enemy_projectiles) r.state = 0;
    l.frame = scale_interval(70) - 1;
    step_placed();
    ASSERT_EQ(live_records(enemy_projectiles, 4), 1);
    EXPECT_EQ(enemy_projectiles[0].angle, 512);
    EXPECT_DOUBLE_EQ(enemy_projectiles[0].x, l.x - 58);
}

// The generated stage 4: from the tunnel's floor the machine shoots the boss
// down and the stage ends in its result.
TEST(Stage4Generated, TheBossFightEndsInTheStageResult) {
    fixtures::GameSandbox sandbox;
    ASSERT_NO_FATAL_FAILURE(sandbox.enter("velkaris_s4_"));
    ASSERT_NO_FATAL_FAILURE(stage45::start_generated_stage(4));
    int boss = -1;
    for (int i = 0; i < PLACED_ENEMY_COUNT; ++i)
        if (placed_enemies[i].state == ENEMY_ACTIVE && placed_enemies[i].kind == 10) boss = i;
    ASSERT_GE(boss, 0);
    EXPECT_EQ(placed_enemies[Stage4Arena::REAR].kind, 11);

    // To the tunnel's floor (the floor beyond the map's right end), a little
    // short of the boss, and shoot.
    player_x = placed_enemies[boss].x - 330;
    player_y = floor_beyond_y[1] - 29;
    camera_x = -(player_x - 320);
    camera_y = -(player_y - 300);
    for (int i = 0; i < 300 && boss_engaged == 0; ++i) ASSERT_TRUE(game_run_frame());
    EXPECT_EQ(boss_engaged, 1);
    placed_enemies[boss].hp = 20;
    ASSERT_NO_FATAL_FAILURE(stage45::shoot_until_play_ends(1500));
    EXPECT_EQ(boss_defeated, 1);
    EXPECT_EQ(game_state, STATE_STAGE_CLEAR);
}

}  // namespace
