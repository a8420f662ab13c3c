// Stage 5: the boss (its rise and long laser, its attacks and keep distance,
// the death that settles the risen body first), the fortress chain that
// opens the way, the drill traps, their part kinds, and the generated stage
// fought through to its result.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <vector>

#include "enemies/enemy_common.h"
#include "kit/kit_test.h"
#include "play/scaling.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "stage45_test_util.h"
#include "support/game_sandbox.h"

namespace {

using namespace stage45;
namespace fs = std::filesystem;

class Stage5 : public Stage5Arena {
protected:
    static int count_bullets(int kind) { return live_bullets(kind); }
};

TEST_F(Stage5, BossSetUpStandsOnTheFloorWithItsParts) {
    place_boss();
    EXPECT_EQ(boss().state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(boss().y, 400 - 120);
    EXPECT_EQ(boss().part_count_a, 6);
    EXPECT_EQ(boss().part_count_b, 15);
    EXPECT_EQ(boss().parts_b[0].sprite_frame, 1);  // the turret keeps its mounted frame
    EXPECT_EQ(boss_gauge_max[0], 4500);
    EXPECT_EQ(boss_engaged, 1);
    step_placed(3);
    EXPECT_EQ(boss().parts_b[0].sprite_frame, 1);
}

// The bomb cannon's aim falls from 720 to 640 as the machine moves from 200
// to 400 px away.
TEST_F(Stage5, BombCannonAimFollowsTheDistance) {
    struct Case {
        double distance;
        short aim;
    };
    const Case cases[] = {{100, 720}, {200, 720}, {300, 680}, {399, 641}, {400, 640}, {800, 640}};
    for (const Case& c : cases) {
        SetUp();
        place_boss();
        // The machine behind it: the boss holds still.
        boss().speed = 0;
        player_x = boss().x + c.distance;
        step_placed();
        EXPECT_EQ(boss().speed, 0);
        player_x = boss().x + c.distance;
        step_placed();
        EXPECT_EQ(boss().parts_a[1].param, c.aim) << c.distance;
    }
}

// From frame 800 of its cycle: 29 frames of rising to 236, the laser's 160
// requests at 160 frames left, 80 frames of charge, then a 40-frame shake and
// 80 frames of beam, the mount jumping at 80 frames left; then it sinks back.
TEST_F(Stage5, RiseAndLongLaser) {
    place_boss();
    boss().frame = 799;
    int risen_at = -1, requests_at = -1, first_beam = -1, last_beam = -1;
    std::set<int> beam_frames;
    for (int i = 0; i < 420; ++i) {
        player_x = boss().x - 300;
        const int beams_before = count_bullets(15);
        step_placed();
        if (risen_at < 0 && boss().body_height >= 236) risen_at = i;
        if (requests_at < 0 && boss().parts_a[0].fire_requests == 159) requests_at = i;
        if (count_bullets(15) > beams_before) {
            EXPECT_EQ(count_bullets(15) - beams_before, 1);
            if (first_beam < 0) {
                first_beam = i;
                EXPECT_EQ(shake_duration, 40);
                EXPECT_EQ(boss().parts_a[0].mount_forward, -77);
                EXPECT_EQ(boss().parts_a[3].mount_forward, -33);
            }
            last_beam = i;
        }
        if (i < 280) {
            EXPECT_EQ(boss().work_b, 279 - i);
        }
    }
    EXPECT_EQ(risen_at, 28);
    EXPECT_EQ(requests_at, 119);
    EXPECT_EQ(first_beam, 199);
    EXPECT_EQ(last_beam, 278);
    EXPECT_EQ(count_bullets(15), 80);
    EXPECT_EQ(count_bullets(16), 1);
    EXPECT_EQ(count_bullets(18), 1);
    EXPECT_EQ(count_bullets(17), 40);
    // Back down: legs, mount and laser home again.
    EXPECT_DOUBLE_EQ(boss().body_height, 120);
    EXPECT_DOUBLE_EQ(boss().parts_a[0].mount_forward, 13);
    EXPECT_DOUBLE_EQ(boss().parts_a[0].mount_side, 85);
    EXPECT_DOUBLE_EQ(boss().parts_b[7].mount_side, 111);
    EXPECT_EQ(boss().parts_a[0].fire_requests, 0);
}

// The first phase of the cycle: keep 260 px and a shell every 80 frames with
// the barrel's kick; during the rise it only brakes.
TEST_F(Stage5, FirstPhaseShellsAndKeepDistance) {
    place_boss();
    std::vector<int> shells;
    for (int i = 0; i < 299; ++i) {
        player_x = boss().x - 600;
        const int before = count_bullets(4);
        step_placed();
        if (count_bullets(4) > before) {
            shells.push_back(boss().frame);
            EXPECT_EQ(boss().parts_a[2].fire_requests, 1);
        }
    }
    EXPECT_EQ(boss().work_a, 260);
    ASSERT_FALSE(shells.empty());
    for (int f : shells) EXPECT_EQ(f % scale_interval(80), scale_interval(40));
    EXPECT_GT(boss().speed, 0);  // closing in on a far machine
    EXPECT_LE(boss().speed, 0.9);

    boss().frame = 799;
    boss().speed = 0.9;
    step_placed(3);
    EXPECT_NEAR(boss().speed, 0.3, 1e-9);  // braking by 0.2 a frame while it rises
}

// Destroyed standing, the boss ends at frame 24; destroyed risen, it keeps
// bursting until its body has settled and then ends at once.
TEST_F(Stage5, DeathWaitsForTheBodyToSettle) {
    struct Case {
        double body_height;
        bool late;
    };
    const Case cases[] = {{120, false}, {236, true}};
    for (const Case& c : cases) {
        SetUp();
        bgm_current = -1;
        place_boss();
        boss().body_height = c.body_height;
        boss().state = ENEMY_DESTROYED;
        int end_frame = -1;
        for (int i = 0; i < 200 && end_frame < 0; ++i) {
            std::memset(se_request, 0, sizeof se_request);
            step_placed();
            if (boss_defeated == 1) {
                end_frame = i;
                EXPECT_DOUBLE_EQ(boss().body_height, 120);
                EXPECT_EQ(boss().frame, 999);
                EXPECT_EQ(se_request[11], 1);
                EXPECT_EQ(bgm_request, -1);
                EXPECT_EQ(boss().sprite_frame, 1);
            }
        }
        if (c.late) {
            EXPECT_GT(end_frame, 24);
        } else {
            EXPECT_EQ(end_frame, 24);
        }
        step_placed(50);
        EXPECT_EQ(boss().state, ENEMY_DYING);  // the wreck stays
        EXPECT_EQ(boss().sprite_frame, 1);
    }
}

// The fortress fires bouncing fire at 6, 5 and 4 px a frame on any
// difficulty and releases a runner as it is built.
TEST_F(Stage5, FortressFireDoesNotDependOnDifficulty) {
    for (short diff : {0, 3}) {
        SetUp();
        difficulty = diff;
        place(0, 11, 5020, 360);
        place_player(4800, 371);
        step_placed();
        EXPECT_EQ(live_records(wave_enemies, 11), 1);
        EXPECT_DOUBLE_EQ(placed_enemies[0].y, 196);
        std::vector<double> speeds;
        for (int i = 0; i < scale_interval(320); ++i) {
            step_placed();
            for (BulletRecord& b : enemy_bullets) {
                if (b.state != 0 && b.kind == 14) speeds.push_back(b.speed);
                b.state = 0;
            }
        }
        EXPECT_EQ(speeds, (std::vector<double>{6.0, 5.0, 4.0})) << diff;
        EXPECT_EQ(stage_trigger, 0);
    }
}

// The fortress sinks 16 px every 8 frames while it shakes, bursts 300 px
// down, clears its tiles and opens the way; the structure beyond falls and
// releases the scroll lock below y 920.
TEST_F(Stage5, FortressChainOpensTheWay) {
    for (int row = 1; row <= 9; ++row) terrain_layer[row][126] = terrain_layer[row][127] = 1;
    destructible_rect_a[0] = 125;
    destructible_rect_a[1] = 0;
    destructible_rect_a[2] = 128;
    destructible_rect_a[3] = 9;
    scroll_area_bottom_y = 400;
    scroll_lock_left = 1;
    place(0, 11, 5020, 360);
    place(1, 14, 5460, 80);
    place_player(4900, 371);
    step_placed();
    EnemyRecord& fort = placed_enemies[0];
    EnemyRecord& structure = placed_enemies[1];
    const double y0 = fort.y;
    fort.state = ENEMY_DESTROYED;
    step_placed();
    EXPECT_EQ(shake_duration, 64);
    EXPECT_EQ(fort.work_a, 5020);
    int frames = 1;
    while (fort.state != ENEMY_FREE && frames < 400) {
        EXPECT_GE(fort.x, 5018);
        EXPECT_LE(fort.x, 5022);
        step_placed();
        ++frames;
    }
    EXPECT_EQ(frames, 146);  // 19 sinking steps, then the burst
    EXPECT_EQ(tiles_cleared, 1);
    EXPECT_EQ(scroll_area_bottom_y, -1);
    EXPECT_EQ(stage_trigger, 1);
    EXPECT_EQ(terrain_layer[5][126], -1);
    EXPECT_GE(fort.y - y0, 300);
    // The structure began to fall in the same frame (its slot comes later).
    EXPECT_EQ(structure.work_a, 1);
    EXPECT_EQ(structure.sprite_frame, 1);
    shake_duration = 0;
    int fall = 0;
    while (structure.state != ENEMY_FREE && fall < 400) {
        step_placed();
        ++fall;
    }
    EXPECT_LT(fall, 400);
    EXPECT_EQ(shake_duration, 64);
    EXPECT_EQ(scroll_lock_left, 0);
}

// A drill arms by one draw per period of the stage clock, strikes with 40
// requests at its fixed moment and withdraws; it vanishes once the big
// walker has come, and draws nothing out of view.
TEST_F(Stage5, DrillArmsStrikesAndVanishes) {
    unsigned seed = 1;
    for (; seed < 200; ++seed) {
        game_srand(seed);
        if (game_rand() % 5 == 0) break;
    }
    place(0, 12, 1180, 400);
    place_player(1100, 371);
    const int period = scale_interval(120);
    stage_frame = period * 10 + scale_interval(10) - 1;
    step_placed();  // set-up
    EnemyRecord& d = placed_enemies[0];
    EXPECT_DOUBLE_EQ(d.y, 425);
    game_srand(seed);
    step_placed();
    EXPECT_EQ(d.work_a, 1);
    EXPECT_EQ(se_request[37], 1);
    while (stage_frame % period != scale_interval(50)) step_placed();
    step_placed();
    EXPECT_EQ(d.work_a, 0);
    EXPECT_EQ(se_request[38], 1);
    EXPECT_EQ(d.parts_a[0].fire_requests, 39);
    step_placed(20);
    EXPECT_DOUBLE_EQ(d.parts_a[0].mount_side, -75);  // thrust up out of the floor
    EXPECT_EQ(d.parts_a[0].contact, 1);

    // Out of view: no draw at its arming moment.
    camera_x = -(1180 + 1000);
    stage_frame = period * 20 + scale_interval(10);
    game_srand(1);
    step_placed();
    EXPECT_EQ(draws_since_seed1(), 0);

    // The frame the big walker comes still runs the strike, then the trap goes.
    place_player(1100, 371);
    d.work_a = 1;
    stage_frame = period * 30 + scale_interval(50);
    se_request[38] = 0;
    se_cooldown[38] = 0;
    stage_object_counter = 9999;
    step_placed();
    EXPECT_EQ(se_request[38], 1);
    EXPECT_EQ(d.state, ENEMY_FREE);
}

// The fortress's wind-up gun opens in three steps of 4 frames, then fires at
// the machine every fourth frame while requests last, and folds without.
TEST_F(Stage5, WindupGunOpensThenFiresAtTheMachine) {
    EnemyRecord& o = stub_owner(0, 5000, 200);
    mount_part(o, PART_LIST_B, 0, 22, -56, -99, 0, 0);
    step_placed();
    EnemyPart& gun = o.parts_b[0];
    gun.fire_requests = 2;
    std::vector<int> shots;
    for (int i = 0; i < 40; ++i) {
        const int before = count_bullets(0);
        step_placed();
        if (count_bullets(0) > before) {
            shots.push_back(i);
            EXPECT_EQ(gun.sprite_frame, 3);  // fully open
        }
    }
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[1] - shots[0], 4);
    EXPECT_LE(shots[0], 16);
    for (const BulletRecord& b : enemy_bullets) {
        if (b.state == 0) continue;
        EXPECT_EQ(b.angle, reduce_angle(vector_angle(player_x - gun.x, player_y - (gun.y + 8))));
    }
    step_placed(16);
    EXPECT_EQ(gun.sprite_frame, 0);  // folded again
}

// The fortress's hatch and the boss's guards: the hatch opens while asked
// and counts its open frames; the guards share the owner's bob by their
// fractions.
TEST_F(Stage5, HatchOpensAndGuardsBobByTheirShares) {
    EnemyRecord& o = stub_owner(0, 5000, 200);
    mount_part(o, PART_LIST_A, 0, 26, 0, -152, 0, 0);
    mount_part(o, PART_LIST_A, 1, 32, 0, 0, 0, 0);
    mount_part(o, PART_LIST_A, 2, 33, 0, 0, 0, 0);
    mount_part(o, PART_LIST_A, 3, 34, 0, 0, 0, 0);
    step_placed();
    o.parts_a[0].fire_requests = 1;
    step_placed(40);
    EXPECT_EQ(o.parts_a[0].sprite_frame, 7);
    EXPECT_GT(o.parts_a[0].base_angle, 0);
    EXPECT_EQ(o.parts_a[0].fire_requests, 1);  // it never takes a request
    o.parts_a[0].fire_requests = 0;
    step_placed(40);
    EXPECT_EQ(o.parts_a[0].sprite_frame, 0);
    EXPECT_EQ(o.parts_a[0].base_angle, 0);

    o.bob_offset = -4;
    step_placed();
    EXPECT_EQ(o.parts_a[1].bob_offset, -4);
    EXPECT_EQ(o.parts_a[2].bob_offset, -2);  // two thirds, toward zero
    EXPECT_EQ(o.parts_a[3].bob_offset, -2);
    EXPECT_EQ(o.parts_a[3].contact, 2);
    EXPECT_EQ(o.parts_a[3].hit_radius[2], 34);
}

// The floor's drill thrusts up to -75 and the ceiling's down to +75, one
// request a frame, and both withdraw without.
TEST_F(Stage5, DrillsThrustAndWithdraw) {
    struct Case {
        short kind;
        double rest, thrust;
        short first_side;
    };
    const Case cases[] = {{23, 45, -75, -36}, {24, -40, 75, 36}};
    for (const Case& c : cases) {
        SetUp();
        EnemyRecord& o = stub_owner(0, 1200, 300);
        mount_part(o, PART_LIST_A, 0, c.kind, 0, c.rest, 0, 0);
        step_placed();
        EnemyPart& d = o.parts_a[0];
        EXPECT_EQ(d.hit_side[0], c.first_side);
        d.fire_requests = 40;
        step_placed(20);
        EXPECT_DOUBLE_EQ(d.mount_side, c.thrust);
        EXPECT_EQ(d.fire_requests, 20);
        step_placed(80);
        EXPECT_DOUBLE_EQ(d.mount_side, c.rest);
    }
}

// The generated stage 5: in the arena behind the scroll lock the machine
// shoots the boss down and the stage ends in its result.
TEST(Stage5Generated, TheBossFightEndsInTheStageResult) {
    fixtures::GameSandbox sandbox;
    ASSERT_NO_FATAL_FAILURE(sandbox.enter("velkaris_s5_"));
    ASSERT_NO_FATAL_FAILURE(stage45::start_generated_stage(5));
    int boss = -1, fortress = -1;
    for (int i = 0; i < PLACED_ENEMY_COUNT; ++i) {
        if (placed_enemies[i].state == 0) continue;
        if (placed_enemies[i].kind == 10) boss = i;
        if (placed_enemies[i].kind == 11) fortress = i;
    }
    ASSERT_GE(boss, 0);
    EXPECT_GE(fortress, 0);

    player_x = scroll_lock_x + 100;
    player_y = 371;
    camera_x = -(player_x - 320);
    for (int i = 0; i < 300 && boss_engaged == 0; ++i) ASSERT_TRUE(game_run_frame());
    EXPECT_EQ(boss_engaged, 1);
    placed_enemies[boss].hp = 20;
    ASSERT_NO_FATAL_FAILURE(stage45::shoot_until_play_ends(1500));
    EXPECT_EQ(boss_defeated, 1);
    EXPECT_EQ(game_state, STATE_STAGE_CLEAR);
}

}  // namespace
