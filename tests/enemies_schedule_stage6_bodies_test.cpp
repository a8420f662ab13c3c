// Stage 6 schedules, frame by frame: the walking fortress's upper turret and
// arm gun over their 1600-frame cycle, the boss sub-body's turret and ring
// launcher, the risen core's slider shots, drones and laser holds over its
// 3200-frame cycle, and the final form's phases, speeds and bullet rings.
//
// The bodies run here without their parts, so that every request a body
// writes to a part stays there to be read (and cleared) after the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "enemies/handler_tables.h"
#include "enemies_stage6_util.h"
#include "schedule_util.h"

namespace {

using namespace stage6_test;
using schedule_test::every;
using schedule_test::run_bodies_once;
using schedule_test::take_request;

// n frames of the placed bodies, the sound cooldowns running down.
void step_bodies(int frames = 1) {
    for (int n = 0; n < frames; ++n) {
        run_bodies_once();
        for (auto& c : se_cooldown)
            if (c > 0) --c;
    }
}

class Stage6Schedule : public Stage6 {};

// ------------------------------------------------------------ walking fortress

// The first fortress's turret (slot 72) and arm gun (slot 76) through a whole
// 1600-frame cycle and into the next: the turret's charge-laser requests
// while it aims, the arm gun's shell requests while it aims, its bursts
// while it sweeps (holding the fortress), and the two flashes every frame.
TEST_F(Stage6Schedule, FortressTurretAndArmGunCycle) {
    EnemyRecord& a = place(3, 10, 400.0);
    camera_x = -100.0;
    player_x = 100.0;
    step_bodies();  // set-up: the sub-objects in 72 to 76
    EnemyRecord& turret = placed_enemies[72];
    EnemyRecord& arm = placed_enemies[76];
    ASSERT_EQ(turret.kind, 12);
    ASSERT_EQ(arm.kind, 16);
    int turret_requests = 0, aim_requests = 0, bursts = 0;
    for (int i = 0; i < 3300; ++i) {
        player_x = a.x - 300;
        camera_x = -(a.x - 320);
        step_bodies();
        const int f = a.frame;
        ASSERT_EQ(turret.frame, f);
        ASSERT_EQ(arm.frame, f);
        const int m = f % 1600;
        // Upper turret.
        short want = 0;
        if (m < 1200 && m > 90) {
            const int q = f % scale_interval(300);
            if (q == scale_interval(120) || q == scale_interval(180) || q == scale_interval(240)) want = 40;
        }
        EXPECT_EQ(take_request(turret.parts_b[0]), want) << "turret at " << f;
        EXPECT_EQ(turret.timer, m < 1200 ? 1 : 0) << f;
        turret_requests += want != 0;
        // Arm gun.
        short shell = 0;
        if (m <= 1000) {
            const int q = f % scale_interval(300);
            if (m > 60 && (q == scale_interval(80) || q == scale_interval(140) || q == scale_interval(210))) shell = 40;
            aim_requests += shell != 0;
        } else {
            const bool burst = (m >= 1201 && m <= 1279) || (m >= 1301 && m <= 1379) || (m >= 1401 && m <= 1479) ||
                               (m >= 1501 && m <= 1579);
            if (burst && every(f, 8, 0)) shell = 1;
            bursts += shell != 0;
            EXPECT_EQ(a.work_b, 4) << "hold at " << f;
        }
        EXPECT_EQ(take_request(arm.parts_b[0]), shell) << "arm gun at " << f;
        EXPECT_EQ(arm.timer, m > 1000 ? 1 : 0) << f;
        EXPECT_EQ(take_request(arm.parts_b[1]), 1);
        EXPECT_EQ(take_request(arm.parts_b[2]), 1);
        EXPECT_DOUBLE_EQ(arm.parts_b[1].x, a.x - 180);
        EXPECT_DOUBLE_EQ(arm.parts_b[1].y, a.y - 200);
        EXPECT_DOUBLE_EQ(arm.parts_b[2].x, a.x - 120);
        EXPECT_DOUBLE_EQ(arm.parts_b[2].y, a.y - 140);
    }
    EXPECT_GE(turret_requests, 10);
    EXPECT_GE(aim_requests, 10);
    EXPECT_GE(bursts, 20);
}

// ------------------------------------------------------------ boss sub-body

// The sub-body's own clock, not scaled: the target turret's slow turn to 288
// (firing) every 480 frames at 10 and its return to 512 at 250, from frame
// 211; the ring launcher every 330 at 10 from frame 481, strength 2 on every
// fourth launch; its flash every frame.
TEST_F(Stage6Schedule, SubBodyCycle) {
    difficulty = 0;  // unscaled whatever the level
    EnemyRecord& b = boss_in_arena();
    EnemyRecord& sub = placed_enemies[79];
    ASSERT_EQ(sub.kind, 17);
    sub.parts_a[0].fire_requests = 0;
    sub.parts_b[0].fire_requests = 0;
    std::vector<int> launches, expected_launches;
    int launch_count = 0;
    for (int i = 0; i < 2700; ++i) {
        step_bodies();
        const int f = b.frame;
        ASSERT_EQ(sub.frame, f);
        short turret = 0;
        if (f > 210 && f % 480 == 10) turret = 288;
        if (f > 210 && f % 480 == 250) turret = 512;
        EXPECT_EQ(take_request(sub.parts_a[0]), turret) << "turret at " << f;
        short ring = 0;
        if (f > 480 && f % 330 == 10) ring = (launch_count++ % 4 == 3) ? 2 : 1;
        EXPECT_EQ(take_request(sub.parts_b[0]), ring) << "launcher at " << f;
        EXPECT_EQ(sub.work_b, launch_count) << f;
        EXPECT_EQ(take_request(sub.parts_b[1]), 1) << f;
        EXPECT_DOUBLE_EQ(sub.parts_b[1].x, b.x - 150);
        EXPECT_DOUBLE_EQ(sub.parts_b[1].y, b.y - 160);
        EXPECT_EQ(boss_gauge_hp[0], sub.hp);
        // Body B stands until the core has risen.
        EXPECT_EQ(b.timer, 0);
    }
    EXPECT_GE(launch_count, 5);
}

// The boss walker's stride, frame by frame, once the core has set it walking
// (timer 1): the walker picks its speed (back off at 1.5 within 360 px, or
// 400 px on the second half of every 200 frames; close in at 1.5 beyond)
// only while the leg of slot 81 stands more than 56 px out, holds (speed 0)
// at that moment while a hold runs, and steps by its speed toward -x; each
// leg swings 1.5 px a frame between -60 and 60 (the mech sound as it passes
// 0), lifts to 98 while it swings with the walker and stamps back to 106
// with a 24-frame shake and the quake sound when it swings back. No screen
// shake runs here, so the walker is never frozen by one.
TEST_F(Stage6Schedule, BossWalkerStrideFrameByFrame) {
    EnemyRecord& b = boss_in_arena();
    EnemyRecord* legs[2] = {&placed_enemies[80], &placed_enemies[81]};
    ASSERT_DOUBLE_EQ(legs[0]->parent_dx, 60);
    ASSERT_DOUBLE_EQ(legs[1]->parent_dx, -60);
    b.timer = 1;
    double speed = b.speed, x = b.x;
    double dx[2] = {60, -60}, dy[2] = {106, 106}, step[2] = {-1.5, 1.5};
    int hold = 0, stamps = 0, mech = 0, picks[3] = {};
    for (int i = 0; i < 900; ++i) {
        if (i == 400) b.work_b = hold = 60;  // a laser hold, as the core writes it
        // The machine at a distance that changes now and then, inside, between
        // and beyond the two bands.
        const double gaps[5] = {350, 360, 380, 395, 410};
        player_x = b.x - gaps[(i / 37) % 5];
        camera_x = -(b.x - 320);
        shake_active = shake_elapsed = shake_duration = 0;
        std::memset(se_request, 0, sizeof se_request);
        std::memset(se_cooldown, 0, sizeof se_cooldown);
        const double reach = std::fabs(legs[1]->parent_dx);
        const int next = b.frame + 1;
        step_bodies();
        ASSERT_EQ(b.frame, next);
        // The walker.
        const int band = next % 200 > 100 ? 400 : 360;
        if (hold > 0) {
            if (reach > 56) speed = 0, ++picks[0];
            --hold;
        } else if (reach > 56) {
            speed = std::fabs(player_x - x) <= band ? -1.5 : 1.5;
            ++picks[speed < 0 ? 1 : 2];
        }
        x -= speed;
        ASSERT_DOUBLE_EQ(b.speed, speed) << i;
        ASSERT_DOUBLE_EQ(b.x, x) << i;
        ASSERT_EQ(b.work_b, hold) << i;
        EXPECT_EQ(b.work_a, next % 200 > 100 ? 1 : 0);
        // The legs.
        const double vx = b.vx;
        bool stamped = false, passed = false;
        for (int k = 0; k < 2; ++k) {
            bool lifting = false;
            if (vx != 0) {
                dx[k] += step[k];
                if (dx[k] > 60) dx[k] = 60, step[k] = -step[k];
                if (dx[k] < -60) dx[k] = -60, step[k] = -step[k];
                if (dx[k] == 0) passed = true;
                lifting = (step[k] > 0) == (vx > 0);
            }
            if (lifting && dy[k] > 98) dy[k] -= 1;
            if (!lifting && dy[k] < 106) dy[k] = 106, stamped = true;
            ASSERT_DOUBLE_EQ(legs[k]->parent_dx, dx[k]) << "leg " << k << " at " << i;
            ASSERT_DOUBLE_EQ(legs[k]->parent_dy, dy[k]) << "leg " << k << " at " << i;
            ASSERT_EQ(legs[k]->work_b, lifting ? 1 : 0) << "leg " << k << " at " << i;
        }
        EXPECT_EQ(se_request[33] != 0, passed) << i;
        EXPECT_EQ(se_request[34] != 0, stamped) << i;
        EXPECT_EQ(shake_duration, stamped ? 24 : 0) << i;
        stamps += stamped;
        mech += passed;
    }
    EXPECT_GE(stamps, 5);
    EXPECT_GE(mech, 5);
    EXPECT_GE(picks[0], 1);
    EXPECT_GE(picks[1], 10);
    EXPECT_GE(picks[2], 10);
}

// The boss walker's choice of speed at the edges of its band. At the end of
// a stride (the leg of slot 81 more than 56 px out) it backs off at 1.5 while
// the machine is at most D away on either side and closes in at 1.5 beyond,
// D being 360, or 400 while frame mod 200 is above 100; while a hold runs it
// stops there instead. Between strides it keeps its speed, except on a turn
// code under it, where it takes the speed it would choose (0 while held),
// and 0 when that would carry it toward the code's side.
TEST_F(Stage6Schedule, BossWalkerBandEdges) {
    constexpr int NONE = 0, RIGHT_CODE = 53;  // walker set 2 turns right on 53
    struct Case {
        int frame;
        double ahead;  // the machine's distance ahead of the walker (negative: behind)
        double reach;  // the stride of slot 81
        int hold;
        int code;
        double speed;  // after the frame; 0.7 is the speed it had
    };
    const Case cases[] = {
        {50, 360, 60, 0, NONE, -1.5},        {50, 361, 60, 0, NONE, 1.5},        {50, -360, 60, 0, NONE, -1.5},
        {50, -361, 60, 0, NONE, 1.5},        {100, 361, 60, 0, NONE, 1.5},       {101, 361, 60, 0, NONE, -1.5},
        {101, 400, 60, 0, NONE, -1.5},       {101, 401, 60, 0, NONE, 1.5},       {101, -400, -60, 0, NONE, -1.5},
        {101, -401, -60, 0, NONE, 1.5},      {199, 400, 60, 0, NONE, -1.5},      {200, 400, 60, 0, NONE, 1.5},
        {300, 380, 60, 0, NONE, 1.5},        {301, 380, 60, 0, NONE, -1.5},      {50, 200, 57, 0, NONE, -1.5},
        {50, 200, 56, 0, NONE, 0.7},         {50, 200, 60, 1, NONE, 0.0},        {50, 200, 56, 1, NONE, 0.7},
        {50, 600, 0, 0, RIGHT_CODE, 1.5},    {50, 200, 0, 0, RIGHT_CODE, 0.0},   {50, 600, 0, 30, RIGHT_CODE, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " ahead " << c.ahead << " reach " << c.reach
                                        << " hold " << c.hold << " code " << c.code);
        SetUp();
        EnemyRecord& b = boss_in_arena();
        b.timer = 1;  // the core has set it walking
        b.frame = c.frame - 1;
        b.speed = 0.7;
        b.vx = 0.0;  // standing: a code under it counts but starts no pause
        b.work_b = c.hold;
        placed_enemies[81].parent_dx = c.reach;
        terrain_layer[13][static_cast<int>(b.x) / 40] = static_cast<short>(c.code);
        player_x = b.x - c.ahead;
        step_bodies();
        ASSERT_EQ(b.frame, c.frame);
        EXPECT_EQ(b.work_a, c.frame % 200 > 100 ? 1 : 0);
        EXPECT_EQ(b.stagger, 0);
        EXPECT_DOUBLE_EQ(b.speed, c.speed);
    }
}

// ------------------------------------------------------------------- core

// The sub-body gone, the core rises and fights: over a whole 3200-frame
// cycle the slider's shots and the drone hatch's drones by the core's clock,
// held while a laser hold (280, for the core and the walker, at 800 and
// 1700 of every 1800) runs; the core sways with the stride of slot 81. At
// each difficulty's lowest and highest rank.
TEST_F(Stage6Schedule, CoreCycle) {
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << lv.difficulty << " rank " << lv.rank);
        SetUp();
        difficulty = lv.difficulty;
        rank = lv.rank;
        EnemyRecord& b = boss_in_arena();
        EnemyRecord& core = placed_enemies[82];
        placed_enemies[79].state = ENEMY_FREE;
        step_bodies();
        ASSERT_EQ(core.timer, 1);
        ASSERT_EQ(se_request[43], 1);
        int rise = 0;
        while (core.timer == 1 && rise < 300) {
            step_bodies();
            ++rise;
        }
        ASSERT_EQ(core.timer, 2);
        ASSERT_EQ(b.timer, 1);
        ASSERT_EQ(core.frame, 0);
        core.parts_a[0].fire_requests = 0;
        core.parts_a[3].fire_requests = 0;
        int held = 0, shots = 0, drones = 0, hold = 0;
        for (int i = 0; i < 3400; ++i) {
            // The machine keeps its place in front of the walker, and the view
            // on it.
            player_x = b.x - 380;
            camera_x = -(b.x - 320);
            step_bodies();
            const int f = core.frame;
            ASSERT_EQ(f, b.frame);
            EXPECT_EQ(core.timer, f > 10 ? 3 : 2) << f;
            EXPECT_NEAR(core.parent_dy, std::fabs(placed_enemies[81].parent_dx) / 10 - 100, 1e-9) << f;
            const bool starts = f % 1800 == 800 || f % 1800 == 1700;
            if (starts) {
                hold = 280;
                EXPECT_EQ(b.work_b, 280) << f;
            }
            short slider = 0, hatch = 0;
            if (hold == 0) {
                const int d = f % 3200;
                if (d < 600 && every(f, 60, 30)) slider = 1;
                if (d >= 600 && d <= 1199 && every(f, 80, 40)) hatch = 1;
                if (d >= 1401 && d <= 3099 && every(f, 90, 45)) slider = 1;
                if (d >= 1401 && d <= 3099 && every(f, 120, 60)) hatch = 1;
            } else {
                ++held;
            }
            if (hold > 0) --hold;
            EXPECT_EQ(core.work_b, hold) << f;
            EXPECT_EQ(take_request(core.parts_a[0]), slider) << "slider at " << f;
            EXPECT_EQ(take_request(core.parts_a[3]), hatch) << "hatch at " << f;
            shots += slider;
            drones += hatch;
            EXPECT_EQ(boss_gauge_hp[1], core.hp);
        }
        EXPECT_EQ(held, 3 * 280);  // 800, 1700 and 2600
        EXPECT_GE(shots, lv.difficulty == 0 ? 10 : 15);  // EASY's intervals are twice as long
        EXPECT_GE(drones, 6);
    }
}

// The rising core's parts, frame by frame with the parts running: from the
// frame the core has risen (timer 2) the opening cover steps its lid on its
// frames that are multiples of 4 up to 7, the slider 138 slides one unit on
// its even frames down to -138, the drone hatch two units a frame down to -6
// and the bursting cover bursts at once; the slider 62 waits for timer 3 and
// then slides one unit a frame down to -62.
TEST_F(Stage6Schedule, CorePartsOpenOnceRisen) {
    boss_in_arena();
    EnemyRecord& core = placed_enemies[82];
    placed_enemies[79].state = ENEMY_FREE;
    int guard = 0;
    while (!(core.timer == 1 && core.parent_dy <= -100) && guard++ < 300) frame();
    ASSERT_EQ(core.timer, 1);
    EnemyPart& cover = core.parts_b[0];
    EnemyPart& slider138 = core.parts_b[1];
    EnemyPart& burst = core.parts_a[2];
    EnemyPart& slider62 = core.parts_a[0];
    EnemyPart& hatch = core.parts_a[3];
    ASSERT_EQ(cover.sprite_frame, 0);
    ASSERT_DOUBLE_EQ(slider138.mount_side, -122);
    ASSERT_DOUBLE_EQ(slider62.mount_side, -23);
    ASSERT_DOUBLE_EQ(hatch.mount_side, 79);
    ASSERT_NE(burst.state, ENEMY_FREE);
    int cover_sf = 0;
    double s138 = -122, s62 = -23, sh = 79;
    for (int i = 0; i < 90; ++i) {
        frame();
        if (i == 0) {
            ASSERT_EQ(core.timer, 2);
            EXPECT_TRUE(burst.state == ENEMY_FREE || burst.state == 4);
        }
        if (cover.frame % 4 == 0 && cover_sf < 7) ++cover_sf;
        EXPECT_EQ(cover.sprite_frame, cover_sf) << i;
        EXPECT_EQ(cover.base_angle, cover_sf == 7 ? 1 : 0) << i;
        if (slider138.frame % 2 == 0 && s138 > -138) s138 -= 1;
        EXPECT_DOUBLE_EQ(slider138.mount_side, s138) << i;
        sh = std::max(-6.0, sh - 2);
        EXPECT_DOUBLE_EQ(hatch.mount_side, sh) << i;
        if (core.timer > 2) s62 = std::max(-62.0, s62 - 1);
        EXPECT_DOUBLE_EQ(slider62.mount_side, s62) << i;
        if (i >= 1) {
            EXPECT_EQ(burst.state, ENEMY_FREE) << i;
        }
    }
    EXPECT_EQ(cover_sf, 7);
    EXPECT_DOUBLE_EQ(s138, -138);
    EXPECT_DOUBLE_EQ(s62, -62);
}

// ------------------------------------------------------------- final form

// The final form's re-targeting, frame by frame: it turns to a new target
// only when its countdown has run out (or when it dives below y 400), and
// every turn restarts the countdown at 40 to 79 with the ufo sound; between
// turns the countdown falls by 1 a frame and the heading stays.
TEST_F(Stage6Schedule, FinalFormRetargetsOnItsCountdownWithTheUfoSound) {
    difficulty = 3;
    boss_gauge_max[2] = 1500;
    player_x = 300.0;
    player_y = 520.0;
    EnemyRecord& f = place(83, 22, 300.0, 300.0);
    step_bodies();
    int guard = 0;
    while (f.timer == 0 && guard++ < 200) step_bodies();
    ASSERT_EQ(f.timer, 1);
    int turns = 0;
    for (int i = 0; i < 2000; ++i) {
        std::memset(se_request, 0, sizeof se_request);
        std::memset(se_cooldown, 0, sizeof se_cooldown);
        const short heading = f.phase;
        const short countdown = f.work_b;
        const bool phase7_hold = f.timer == 7 && f.parts_a[0].fire_requests == 200;
        if (phase7_hold) f.parts_a[0].fire_requests = 0;  // no beam part runs here
        step_bodies();
        const bool dive = heading < 512 && f.y >= 400;
        const bool turned = countdown == 0 || dive;
        EXPECT_EQ(se_request[47] != 0, turned) << i;
        if (turned) {
            EXPECT_GE(f.work_b, 40) << i;
            EXPECT_LE(f.work_b, 79) << i;
            ++turns;
        } else {
            EXPECT_EQ(f.work_b, countdown - 1) << i;
            EXPECT_EQ(f.phase, heading) << i;
        }
    }
    EXPECT_GE(turns, 25);
}


// The falls, frame by frame: the shot-down core sinks back into the walker
// (its height grows by its fall speed, which grows by 0.075 a frame) until
// its height reaches 8, where it lands at frame 999 with a 60-frame shake;
// the shot-down final form drops the same way until y 560, then ends the
// fight on the next frame.
TEST_F(Stage6Schedule, CoreAndFinalFormFallUnderGravity) {
    const double g = static_cast<double>(0.075f);
    {
        difficulty = 2;
        EnemyRecord& b = boss_in_arena();
        EnemyRecord& core = placed_enemies[82];
        placed_enemies[79].state = ENEMY_FREE;
        frames(150);
        ASSERT_EQ(core.timer, 3);
        core.state = ENEMY_DESTROYED;
        frame();
        ASSERT_EQ(core.state, ENEMY_DYING);
        double dy = core.parent_dy, vy = core.vy;
        ASSERT_LT(dy, -80);
        int n = 0;
        while (n < 400) {
            frame();
            ++n;
            dy += vy;
            vy += g;
            if (dy >= 8) break;
            ASSERT_NEAR(core.parent_dy, dy, 1e-9) << n;
            ASSERT_NEAR(core.vy, vy, 1e-9) << n;
            ASSERT_LT(core.frame, 999);
            EXPECT_NEAR(core.y, b.y + core.parent_dy + b.parent_dy, 1e-9);
        }
        EXPECT_EQ(core.frame, 999) << n;
        EXPECT_DOUBLE_EQ(core.parent_dy, 8.0);
        EXPECT_EQ(shake_duration, 60);
        EXPECT_EQ(b.state, ENEMY_DYING);
        EXPECT_EQ(placed_enemies[83].kind, 22);  // the final form, already under way
    }
    {
        SetUp();
        difficulty = 2;
        boss_gauge_max[2] = 1500;
        bgm_current = 1;
        EnemyRecord& f = place(83, 22, 300.0, 200.0);
        frames(5);
        f.state = ENEMY_DESTROYED;
        std::memset(se_request, 0, sizeof se_request);
        frame();
        EXPECT_EQ(f.state, ENEMY_DYING);
        EXPECT_EQ(f.sprite_frame, 1);
        EXPECT_EQ(se_request[48], 1);
        EXPECT_EQ(bgm_request, -1);
        EXPECT_EQ(bgm_current, -1);
        double y = f.y, vy = f.vy;
        int n = 0;
        while (n < 400) {
            frame();
            ++n;
            y += vy;
            vy += g;
            ASSERT_NEAR(f.y, y, 1e-9) << n;
            ASSERT_EQ(boss_defeated, 0);
            if (y >= 560) break;
        }
        EXPECT_EQ(f.frame, 9998);
        frame();
        EXPECT_EQ(f.frame, 9999);
        EXPECT_EQ(boss_defeated, 1);
        EXPECT_EQ(shake_duration, 60);
    }
}


// From its entry through a whole round of phases 1 to 7 and into the next:
// how long each phase lasts, the debris vent's request (set through phases 3
// and 4, cleared in 5), the two bullet rings of phases 2 and 5 with their
// turns, and the sweep beam's request once the form has slowed to a stop in
// phase 7. On HARD and SUPER HARD, each at its lowest and highest rank.
TEST_F(Stage6Schedule, FinalFormPhases) {
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS) {
        if (lv.difficulty < 2) continue;  // the final form flies on HARD and SUPER HARD only
        SCOPED_TRACE(::testing::Message() << "difficulty " << lv.difficulty << " rank " << lv.rank);
        SetUp();
        difficulty = lv.difficulty;
        rank = lv.rank;
        boss_gauge_max[2] = 1500;
        player_x = 300.0;
        player_y = 520.0;
        camera_x = 0.0;
        EnemyRecord& f = place(83, 22, 300.0, 300.0);
        step_bodies();
        ASSERT_EQ(f.state, 2);
        ASSERT_EQ(f.ground_tilt, 256);
        ASSERT_EQ(f.contact_damage, 256);
        int guard = 0;
        while (f.timer == 0 && guard++ < 200) step_bodies();
        ASSERT_EQ(f.timer, 1);
        const int ends_after[8] = {0, 160, 200, 200, 80, 200, 120, 0};
        int length[9] = {};
        short fast = 256, slow = 256;
        const double v_fast = scale_bullet_speed(4.8), v_slow = scale_bullet_speed(2.4);
        int rings = 0;
        bool beam_asked = false;
        int round = 1;
        for (int i = 0; i < 6000 && round < 3; ++i) {
            const int phase = f.timer;
            const double speed_before = f.speed;
            player_x = 300.0;
            player_y = 520.0;
            step_bodies();
            const int fr = f.frame;
            // Speed rule of the phase that ran.
            double speed = speed_before;
            if (phase == 1 || phase == 2 || phase == 4 || phase == 6) speed = std::min(8.0, speed_before + 0.1);
            if (phase == 7) speed = std::max(0.0, speed_before - 0.05);
            EXPECT_NEAR(f.speed, speed, 1e-9) << phase;
            // Debris vent.
            const short vent = f.parts_a[1].fire_requests;
            if (phase != 7) {
                EXPECT_EQ(vent, (phase == 3 || phase == 4) ? 1 : 0) << "vent in phase " << phase;
            }
            // Rings.
            std::vector<std::pair<short, double>> got, want;
            for (BulletRecord& bl : enemy_bullets)
                if (bl.state != BULLET_FREE) {
                    EXPECT_EQ(bl.kind, 0);
                    EXPECT_DOUBLE_EQ(bl.x, f.x);
                    EXPECT_DOUBLE_EQ(bl.y, f.y);
                    got.push_back({bl.angle, bl.speed});
                    bl.state = BULLET_FREE;
                }
            if (phase == 2 || phase == 5) {
                const int q = fr % scale_interval(16);
                if (q == 0) {
                    for (int k = 0; k < 4; ++k) want.push_back({static_cast<short>((fast + 256 * k) % 1024), v_fast});
                    fast = static_cast<short>(((fast + (phase == 2 ? 64 : -64)) % 1024 + 1024) % 1024);
                }
                if (q == scale_interval(8)) {
                    for (int k = 0; k < 4; ++k) want.push_back({static_cast<short>((slow + 256 * k) % 1024), v_slow});
                    slow = static_cast<short>(((slow + (phase == 2 ? -32 : 32)) % 1024 + 1024) % 1024);
                }
            }
            rings += !want.empty();
            EXPECT_EQ(got, want) << "phase " << phase << " frame " << fr;
            EXPECT_EQ(f.ground_tilt, fast);
            EXPECT_EQ(f.contact_damage, slow);
            // The sweep beam: asked once the form stands still.
            if (phase == 7 && f.parts_a[0].fire_requests == 200) {
                EXPECT_DOUBLE_EQ(f.speed, 0.0);
                beam_asked = true;
                // The beam's sequence ends at once (no part runs here): the
                // next frame closes the phase and the round starts again.
                f.parts_a[0].fire_requests = 0;
            }
            if (f.timer == phase && round == 2) ++length[phase];
            if (f.timer != phase && phase == 7) ++round;
        }
        // In the second round: a phase ends on the frame after its count first
        // exceeds the limit, limit + 2 frames counting the frame it began.
        for (int t = 1; t <= 6; ++t) EXPECT_EQ(length[t] + 1, ends_after[t] + 2) << "phase " << t;
        EXPECT_TRUE(beam_asked);
        EXPECT_EQ(f.timer, 1);
        EXPECT_GE(rings, 20);
    }
}

}  // namespace
