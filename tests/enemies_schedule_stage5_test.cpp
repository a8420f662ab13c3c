// Stage 5 against its schedules: the boss's keep distance through its cycle
// and its stillness in the air, the long laser's sequence frame by frame,
// the fortress hatch's opening steps, the drill traps' dust and the falling
// structure's drop.
#include <gtest/gtest.h>

#include <vector>

#include "common/enemy_record_parts.h"
#include "enemies/enemy_common.h"
#include "enemies/stage45_handlers.h"
#include "play/scaling.h"
#include "schedule_util.h"
#include "stage45_test_util.h"

namespace {

using namespace stage45;
using schedule_test::every;
using schedule_test::every_wide;

const double GRAVITY = static_cast<double>(0.15f);

class ScheduleStage5 : public Stage5Arena {};

struct KeepCase {
    int frame;       // a frame of the cycle the boss stands in
    double ahead;    // distance to the machine ahead of it
    double speed;    // its speed one frame later, from 0
};

// The distance it keeps follows the phase of its 900-frame cycle: 260 in the
// first 300 frames, 380 in the next 300, 500 from 641 on. Within the whole
// part of the distance at most K it backs off (-0.1 a frame), up to K + 40 it
// holds, beyond it closes in (+0.1).
TEST_F(ScheduleStage5, BossKeepsTheDistanceOfItsPhase) {
    const KeepCase cases[] = {
        {100, 259, -0.1}, {100, 260, -0.1}, {100, 261, 0.0},   {100, 299, 0.0},   {100, 300, 0.1},
        {400, 300, -0.1}, {400, 379, -0.1}, {400, 380, -0.1},  {400, 380.5, -0.1}, {400, 381, 0.0},
        {400, 419, 0.0},  {400, 419.5, 0.0}, {400, 420, 0.1}, {700, 420, -0.1},  {700, 500, -0.1},
        {700, 501, 0.0},  {700, 539, 0.0},  {700, 540, 0.1},
        {100, 0, -0.1},  // level with it is not behind: too near
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.frame << " distance " << c.ahead);
        SetUp();
        place_boss();
        ASSERT_EQ(boss().seen, 1);
        boss().frame = c.frame - 1;  // counted up before the handler runs
        step_placed();               // on the ground: the phase sets the distance
        ASSERT_EQ(boss().airborne_frames, 0);
        boss().x = 6500.0;
        boss().speed = 0.0;
        boss().vx = 0.0;
        player_x = 6500.0 - c.ahead;
        step_placed();
        EXPECT_NEAR(boss().speed, c.speed, 1e-9);
    }
}

// In the air the boss neither fires nor takes up the distance of the new
// phase; back on the ground it does both.
TEST_F(ScheduleStage5, BossInTheAirNeitherFiresNorChangesItsDistance) {
    const short period = scale_interval(80), at = scale_interval(40);
    int shot_frame = 900;  // a shell frame of the second cycle's first phase
    while (shot_frame % period != at) ++shot_frame;
    ASSERT_LT(shot_frame % 900, 300);
    for (const bool airborne : {false, true}) {
        SCOPED_TRACE(::testing::Message() << (airborne ? "in the air" : "on the ground"));
        SetUp();
        place_boss();
        boss().frame = 1200 - 1;  // frame 1200: the second phase, keep 380
        step_placed();
        ASSERT_EQ(boss().work_a, 380);
        boss().frame = shot_frame - 1;
        if (airborne) boss().y -= 150;
        clear_enemy_bullets();
        step_placed();
        EXPECT_EQ(boss().airborne_frames > 0, airborne);
        EXPECT_EQ(boss().work_a, airborne ? 380 : 260);
        EXPECT_EQ(live_bullets(4), airborne ? 0 : 1);
    }
}

// A request of 160 on the long laser: at 160 the charge sound and the growing
// laser; above 80 sparks on even frames; at 80 the firing sound, a 40-frame
// shake and the glow; from 80 down one beam segment a frame, aimed straight
// left at 48 px a frame whatever way the laser points.
TEST_F(ScheduleStage5, LongLaserChargesEightyFramesThenBeamsLeftEighty) {
    for (const short mount_angle : {0, 256, 896}) {
        SCOPED_TRACE(::testing::Message() << "mounted at " << mount_angle);
        SetUp();
        EnemyRecord& o = stub_owner(0, 6400, 250);
        mount_part(o, PART_LIST_A, 0, 29, 13, 85, mount_angle, 0);
        step_placed();
        EnemyPart& laser = o.parts_a[0];
        laser.fire_requests = 160;
        int sparks = 0, beams = 0;
        for (int v = 160; v >= 1; --v) {
            clear_enemy_bullets();
            clear_se_requests();
            shake_duration = 0;
            const int frame_before = laser.frame;
            step_placed();
            const bool even = (frame_before + 1) % 2 == 0;
            EXPECT_EQ(laser.firing, 1) << "value " << v;
            EXPECT_EQ(live_bullets(16), v == 160 ? 1 : 0) << "value " << v;
            EXPECT_EQ(se_request[35], v == 160 ? 1 : 0) << "value " << v;
            EXPECT_EQ(live_bullets(17), v > 80 && even ? 1 : 0) << "value " << v;
            sparks += live_bullets(17);
            EXPECT_EQ(live_bullets(18), v == 80 ? 1 : 0) << "value " << v;
            EXPECT_EQ(se_request[36], v == 80 ? 1 : 0) << "value " << v;
            EXPECT_EQ(shake_duration, v == 80 ? 40 : 0) << "value " << v;
            ASSERT_EQ(live_bullets(15), v <= 80 ? 1 : 0) << "value " << v;
            for (const BulletRecord& b : enemy_bullets) {
                if (b.state == 0 || b.kind != 15) continue;
                ++beams;
                EXPECT_EQ(b.angle, 512) << "value " << v;
                EXPECT_DOUBLE_EQ(b.speed, 48.0) << "value " << v;
                EXPECT_DOUBLE_EQ(b.attach_distance, 86.0) << "value " << v;
            }
            EXPECT_EQ(laser.fire_requests, v - 1);
        }
        EXPECT_EQ(sparks, 40);
        EXPECT_EQ(beams, 80);
        step_placed();
        EXPECT_EQ(laser.firing, 0);
    }
}

// The fortress hatch opens one step on every frame that is a multiple of 4
// while the fortress asks, up to 7, then counts its open frames; once no
// longer asked it closes a step on those frames.
TEST_F(ScheduleStage5, FortressHatchOpensAndClosesAStepEveryFourthFrame) {
    EnemyRecord& o = stub_owner(0, 6400, 250);
    mount_part(o, PART_LIST_A, 0, 26, 0, -152, 0, 0);
    step_placed();
    EnemyPart& hatch = o.parts_a[0];
    hatch.fire_requests = 1;
    std::vector<int> steps;  // part frames on which the sprite moved
    int open_at = -1;
    for (int i = 0; i < 60; ++i) {
        const short before = hatch.sprite_frame;
        step_placed();
        if (hatch.sprite_frame != before) {
            EXPECT_EQ(hatch.sprite_frame, before + 1);
            steps.push_back(hatch.frame);
        }
        if (open_at < 0 && hatch.sprite_frame == 7) open_at = i;
        if (open_at >= 0) {
            EXPECT_EQ(hatch.base_angle, i - open_at) << "frame " << i;
        }
    }
    ASSERT_EQ(steps.size(), 7u);
    for (size_t k = 0; k < steps.size(); ++k) {
        EXPECT_EQ(steps[k] % 4, 0);
        if (k > 0) {
            EXPECT_EQ(steps[k] - steps[k - 1], 4);
        }
    }
    EXPECT_EQ(hatch.fire_requests, 1);  // it never takes the request
    hatch.fire_requests = 0;
    steps.clear();
    for (int i = 0; i < 40; ++i) {
        const short before = hatch.sprite_frame;
        step_placed();
        EXPECT_EQ(hatch.base_angle, 0);
        if (hatch.sprite_frame != before) {
            EXPECT_EQ(hatch.sprite_frame, before - 1);
            steps.push_back(hatch.frame);
        }
    }
    ASSERT_EQ(steps.size(), 7u);
    for (size_t k = 1; k < steps.size(); ++k) {
        EXPECT_EQ(steps[k] - steps[k - 1], 4);
    }
    EXPECT_EQ(hatch.sprite_frame, 0);
}

// An armed drill puffs dust 20 px from its centre toward its drill (above the
// ceiling drill, below the floor drill) on its frames that are multiples of 9
// while the stage clock lies after the arming moment and up to the strike
// (the strike's own frame included), then strikes. Each case lines a multiple
// of 9 up with one end of that window.
TEST_F(ScheduleStage5, ArmedDrillsPuffDustOnTheirDrillSideUntilTheyStrike) {
    enum Edge { AT_ARMING, AT_STRIKE };
    struct Case {
        short kind;
        double dy;
        Edge nine_at;  // the window's end whose frame is a multiple of 9
    };
    const Case cases[] = {{12, -20.0, AT_ARMING}, {12, -20.0, AT_STRIKE}, {13, 20.0, AT_ARMING}, {13, 20.0, AT_STRIKE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << (c.nine_at == AT_ARMING ? " arming" : " strike"));
        SetUp();
        EnemyRecord& d = place(20, c.kind, 6300, 200);
        step_placed();
        ASSERT_EQ(d.state, ENEMY_ACTIVE);
        const int period = scale_interval(120), arm = scale_interval(10), strike = scale_interval(50);
        stage_frame = 100 * period + arm;  // the arming moment, already armed
        d.work_a = 1;
        // The handler sees the frame counted up by one.
        d.frame = 9 * 40 - 1 - (c.nine_at == AT_STRIKE ? strike - arm : 0);
        clear_effects();
        int expected_dust = 0;
        for (int s = arm; s <= strike + 3; ++s) {
            ASSERT_EQ(stage_frame % period, s);
            step_placed();
            if (d.frame % 9 == 0 && s > arm && s <= strike) ++expected_dust;
            if (s == arm) {
                EXPECT_EQ(d.frame % 9 == 0, c.nine_at == AT_ARMING);
            }
            if (s == strike) {
                EXPECT_EQ(d.frame % 9 == 0, c.nine_at == AT_STRIKE);
            }
        }
        int dust = 0;
        for (const EffectRecord& e : effects) {
            if (e.state == 0 || e.kind != 21) continue;
            ++dust;
            EXPECT_DOUBLE_EQ(e.x, d.x);
            EXPECT_DOUBLE_EQ(e.y, d.y + c.dy);
            EXPECT_TRUE(e.rotation == 0 || e.rotation == 512);
        }
        EXPECT_EQ(dust, expected_dust);
        EXPECT_GT(dust, 0);
        EXPECT_EQ(d.work_a, 0);  // it struck
        EXPECT_EQ(d.parts_a[0].fire_requests, 36);  // 40, less one a frame from the strike's frame on
    }
}

// Kept armed, a drill draws its arming roll where the stage clock mod
// scale_interval(120) is scale_interval(10), one draw for each puff of dust
// (its frames that are multiples of 9, after the arming moment and up to the
// strike), and strikes (40 requests, of which its drill takes one in the same
// frame) where the clock is at scale_interval(50): frame by frame over three
// periods, for both drills, at each difficulty's lowest and highest rank.
TEST_F(ScheduleStage5, DrillsArmAndStrikeOnTheScaledStageClock) {
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS)
    for (const short kind : {12, 13}) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind << " difficulty " << lv.difficulty << " rank " << lv.rank);
        SetUp();
        difficulty = lv.difficulty;
        rank = lv.rank;
        EnemyRecord& d = place(20, kind, 6300, 200);
        step_placed();
        ASSERT_EQ(d.state, ENEMY_ACTIVE);
        const int period = scale_interval(120), arm = scale_interval(10), strike = scale_interval(50);
        stage_frame = 100 * period;
        int strikes = 0, puffs = 0;
        for (int i = 0; i < 3 * period; ++i) {
            const int c = stage_frame % period;
            d.work_a = 1;
            d.parts_a[0].fire_requests = 0;
            clear_effects();
            game_srand(1);
            step_placed();
            const bool puff = c > arm && c <= strike && d.frame % 9 == 0;
            int dust = 0;
            for (const EffectRecord& e : effects) dust += e.state != 0 && e.kind == 21;
            EXPECT_EQ(dust, puff ? 1 : 0) << "clock " << c;
            EXPECT_EQ(draws_since_seed1(), (c == arm) + puff) << "clock " << c;
            EXPECT_EQ(d.work_a, c == strike ? 0 : 1) << "clock " << c;
            EXPECT_EQ(d.parts_a[0].fire_requests, c == strike ? 39 : 0) << "clock " << c;
            strikes += c == strike;
            puffs += puff;
        }
        EXPECT_EQ(strikes, 3);
        EXPECT_GE(puffs, 6);
    }
}

// Once the fortress's tiles are cleared the structure drops from rest with
// gravity 0.15 (y by the speed before the frame's gain), and bursts in the
// frame it passes y 920, shaking the view for 64 frames and freeing the
// scroll on the left.
TEST_F(ScheduleStage5, FallingStructureDropsFromRestAndBurstsPastY920) {
    place_player(6200, 371);
    EnemyRecord& s = place(30, 14, 6300, 100);
    step_placed();
    ASSERT_EQ(s.state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(s.y, 160.0);
    step_placed(5);
    EXPECT_DOUBLE_EQ(s.y, 160.0);  // waits for the tiles
    scroll_lock_left = 1;
    tiles_cleared = 1;
    double y = 160.0, vy = 0.0;
    int frames = 0;
    while (s.state == ENEMY_ACTIVE && frames < 400) {
        step_placed();
        ++frames;
        y += vy;
        vy += GRAVITY;
        if (s.state == ENEMY_ACTIVE) {
            EXPECT_NEAR(s.y, y, 1e-9) << "frame " << frames;
            EXPECT_LE(s.y, 920.0);
            EXPECT_EQ(s.sprite_frame, 1);
        }
    }
    EXPECT_GT(y, 920.0);
    EXPECT_LE(y - (vy - GRAVITY), 920.0);  // the frame before was still above
    EXPECT_EQ(s.state, ENEMY_FREE);
    EXPECT_EQ(shake_duration, 64);
    EXPECT_EQ(scroll_lock_left, 0);
    tiles_cleared = 0;
}

// One whole cycle of the fortress on every difficulty, frame by frame: the
// bouncing fire from its three ports every P = scale_interval(320) frames;
// the wind-up guns asked for 3 shots each at their points of the
// W = scale_interval(480) cycle; the hatch asked open through its window;
// and the chimneys' debris, three to every scale_interval(18) frames, while
// frame mod W lies in its throwing window.
TEST_F(ScheduleStage5, FortressRunsItsWholeCycleOnTheSchedule) {
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS) {
        const short diff = lv.difficulty;
        SCOPED_TRACE(::testing::Message() << "difficulty " << diff << " rank " << lv.rank);
        SetUp();
        difficulty = diff;
        rank = lv.rank;
        place(0, 11, 6300, 400);
        step_placed();
        EnemyRecord& f = placed_enemies[0];
        ASSERT_EQ(f.state, ENEMY_ACTIVE);
        ASSERT_DOUBLE_EQ(f.y, 236.0);
        const int P = scale_interval(320), W = scale_interval(480), H = scale_interval(18);
        const int gun_at[4] = {scale_interval(280), P, scale_interval(360), scale_interval(400)};
        const int debris_at[3] = {scale_interval(3), scale_interval(9), scale_interval(15)};
        int fire = 0, debris = 0, gun_orders = 0;
        for (int i = 0; i < W + 20; ++i) {
            clear_enemy_bullets();
            for (EnemyRecord& d : enemy_projectiles) d.state = ENEMY_FREE;
            short before[4];
            for (int g = 0; g < 4; ++g) before[g] = f.parts_b[g].fire_requests;
            step_placed();
            const int n = f.frame, m = n % P, w = n % W;
            // Bouncing fire.
            int port = -1;
            for (int k = 0; k < 3; ++k)
                if (m == scale_interval(static_cast<short>(90 * k))) port = k;
            ASSERT_EQ(live_bullets(14), port >= 0 ? 1 : 0) << "frame " << n;
            for (const BulletRecord& b : enemy_bullets) {
                if (b.state == 0 || b.kind != 14) continue;
                ++fire;
                EXPECT_EQ(b.angle, 672);
                EXPECT_DOUBLE_EQ(b.speed, 6.0 - port);
                EXPECT_DOUBLE_EQ(b.x, f.x - 88);
                EXPECT_DOUBLE_EQ(b.y, f.y - 46 + 94 * port);
            }
            // The wind-up guns.
            for (int g = 0; g < 4; ++g) {
                const bool ordered = f.parts_b[g].fire_requests == 3 && before[g] != 3;
                EXPECT_EQ(ordered, w == gun_at[g]) << "frame " << n << " gun " << g;
                gun_orders += ordered;
            }
            // The hatch.
            EXPECT_EQ(f.parts_a[3].fire_requests, w >= scale_interval(20) && w <= scale_interval(220) ? 1 : 0)
                << "frame " << n;
            // The debris.
            int chimney = -1;
            if (w >= scale_interval(30) && w <= scale_interval(210))
                for (int k = 0; k < 3; ++k)
                    if (n % H == debris_at[k]) chimney = k;
            ASSERT_EQ(live_records(enemy_projectiles, 6), chimney >= 0 ? 1 : 0) << "frame " << n;
            for (const EnemyRecord& d : enemy_projectiles) {
                if (d.state == ENEMY_FREE) continue;
                ++debris;
                EXPECT_DOUBLE_EQ(d.x, f.x - 30 + 30 * chimney);
                EXPECT_DOUBLE_EQ(d.y, f.y - 160);
                EXPECT_EQ(d.angle, 768);
            }
        }
        EXPECT_GE(fire, 3);
        EXPECT_EQ(gun_orders, 4);
        EXPECT_GT(debris, 0);
    }
}

// The boss's attacks through a whole 900-frame cycle on every difficulty, each
// frame run by its own handler (its parts, which take the requests, do not
// run): c = frame mod 900. Below 300 a shell (bullet kind 4 at 640, speed 3,
// from polar(-130, 0)) with the barrel's kick every 80 at 40; from 300 to 599
// the bomb cannon every 60 at 40 (wide); 600 to 640 nothing new; from 641 the
// bomb cannon as before and a shell every 120 at 60 (wide); and from 361 to
// 689 four shots of the turret every 80 at 40.
TEST_F(ScheduleStage5, BossAttacksFollowTheirPhasesThroughAWholeCycle) {
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS) {
        const short diff = lv.difficulty;
        SCOPED_TRACE(::testing::Message() << "difficulty " << diff << " rank " << lv.rank);
        SetUp();
        difficulty = diff;
        rank = lv.rank;
        place_boss();
        EnemyRecord& b = boss();
        int shells = 0, bombs = 0, volleys = 0;
        for (int f = 900; f < 1800; ++f) {
            const int c = f % 900;
            b.frame = f;
            b.work_b = 0;  // no rise: the attacks alone
            b.x = 6500.0;
            b.parts_a[1].fire_requests = 0;
            b.parts_a[2].fire_requests = 0;
            b.parts_b[0].fire_requests = 0;
            clear_enemy_bullets();
            player_x = 6200.0;
            stage5_boss_update(BOSS);
            ASSERT_EQ(b.airborne_frames, 0) << "frame " << f;
            const bool shell = (c < 300 && every(f, 80, 40)) || (c >= 641 && every_wide(f, 120, 60));
            const bool bomb = ((c >= 300 && c <= 599) || c >= 641) && every_wide(f, 60, 40);
            const bool volley = c >= 361 && c <= 689 && every(f, 80, 40);
            ASSERT_EQ(live_bullets(4), shell ? 1 : 0) << "frame " << f;
            EXPECT_EQ(b.parts_a[2].fire_requests, shell ? 1 : 0) << "frame " << f;
            EXPECT_EQ(b.parts_a[1].fire_requests, bomb ? 1 : 0) << "frame " << f;
            EXPECT_EQ(b.parts_b[0].fire_requests, volley ? 4 : 0) << "frame " << f;
            if (shell) {
                const BulletRecord* s = nullptr;
                for (const BulletRecord& r : enemy_bullets)
                    if (r.state != 0 && r.kind == 4) s = &r;
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(s->angle, 640);
                EXPECT_DOUBLE_EQ(s->speed, 3.0);
                EXPECT_NEAR(s->x, polar_offset_x(b.angle, b.x, -130, 0), 1e-6);
                EXPECT_NEAR(s->y, polar_offset_y(b.angle, b.y, -130, 0), 1e-6);
            }
            shells += shell;
            bombs += bomb;
            volleys += volley;
        }
        EXPECT_GT(shells, 0);
        EXPECT_GT(bombs, 0);
        EXPECT_GT(volleys, 0);
    }
}

}  // namespace
