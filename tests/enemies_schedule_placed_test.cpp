// The schedules of the common placed enemies, frame by frame over a whole
// cycle: which frames they ask their parts to fire and with how many shots,
// which frames they fire themselves, from where, how fast and how their parts
// aim. SUPER HARD at rank 0 leaves the intervals as written (only a phase of 0
// becomes the floor 3), so the expected frames are the plain numbers; at rank
// 40 they are the worked-out shorter ones.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/enemy_record_parts.h"
#include "common/game_state.h"
#include "play/scaling.h"
#include "common/player_state.h"
#include "enemies/generic_kinds.h"
#include "support/enemy_fixtures.h"
#include "tests/part_request_spy.h"
#include "tests/schedule_util.h"

namespace {

constexpr short BIG_WALKER = 2, SPIN_TURRET = 6, AIRCRAFT = 7, HATCH_GUN = 8, STILL = 9;
constexpr double SUPER_HARD_SPEED = 16.0 / 11.0;  // bullet speed factor
using schedule_test::probe_walker_band_frame;
using schedule_test::SUPER_HARD_LEVELS;
using schedule_test::SuperHardLevel;

class PlacedSchedules : public fixtures::EnemyWorld {
protected:
    void SetUp() override {
        fixtures::EnemyWorld::SetUp();
        difficulty = 3;
        rank = 0;
    }
    static void run(int frames = 1) { step(placed_enemies, 0, frames); }
    static std::vector<BulletRecord> bullets_of_kind(int kind) {
        std::vector<BulletRecord> out;
        for (const BulletRecord& b : enemy_bullets)
            if (b.state != 0 && b.kind == kind) out.push_back(b);
        return out;
    }
};

// ---------------------------------------------------------------- large walker

TEST_F(PlacedSchedules, LargeWalkerCycleByFacing) {
    // Twin gun: while the cycle frame is below 320, every 90 at 45, four
    // volleys. Cannon: cycle frames 241..519, every 70 at 35, bullet kind 2 at
    // 3.6 from (33, -58) along the body (forward -33 facing left), and a kick.
    struct Case {
        int facing;
        double start_x, camera, player_x;
        int first, last;  // frames watched
        short cannon_angle;
        double muzzle_forward;
        short rank;
    };
    // At rank 10 on SUPER HARD the cannon's period is 69 at 34, which puts a
    // shot on the window's first frame, 241.
    const Case cases[] = {{1, 400, 0, 2400, 0, 599, 912, 33, 0},
                          {0, 3400, -3080, 400, 300, 899, 624, -33, 0},
                          {1, 400, 0, 2400, 0, 599, 912, 33, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing << " rank " << c.rank);
        SetUp();
        rank = c.rank;
        make_map(100, 12, 10);
        camera_x = c.camera;
        player_x = c.player_x;  // far ahead: the walker closes in
        player_y = 300;
        EnemyRecord& r = place(placed_enemies, 0, BIG_WALKER, c.start_x, 300, c.facing);
        PartRequestSpy spy;
        std::vector<int> want_twin, want_cannon, got_cannon;
        for (int f = c.first; f <= c.last; ++f) {
            const int cycle = f % 600;
            if (cycle < 320 && f % scale_interval(90) == scale_interval(45)) want_twin.push_back(f);
            if (cycle >= 241 && cycle <= 519 && f % scale_interval(70) == scale_interval(35)) want_cannon.push_back(f);
        }
        ASSERT_GE(want_twin.size(), 4u);
        ASSERT_GE(want_cannon.size(), 4u);
        if (c.rank == 10) {
            ASSERT_EQ(want_cannon[0], 241);
        }
        int twin_bullets = 0;
        for (int f = c.first; f <= c.last; ++f) {
            clear_enemy_bullets();
            run();
            ASSERT_EQ(r.frame, f);
            ASSERT_EQ(r.airborne_frames, 0);
            spy.stamp(r.frame);
            // The body bobs by 2 px in steps of 24.
            const int active = f - c.first + 1;
            EXPECT_EQ(r.bob_phase, active * 24 % 1024) << "frame " << f;
            EXPECT_EQ(r.bob_offset, static_cast<short>(std::trunc(2 * sin_table[active * 24 % 1024])));
            const auto shells = bullets_of_kind(2);
            if (!shells.empty()) {
                got_cannon.push_back(f);
                ASSERT_EQ(shells.size(), 1u);
                EXPECT_EQ(shells[0].angle, c.cannon_angle);
                EXPECT_DOUBLE_EQ(shells[0].speed, 3.6);
                EXPECT_DOUBLE_EQ(shells[0].x, polar_offset_x(r.angle, r.x, c.muzzle_forward, -58));
                EXPECT_DOUBLE_EQ(shells[0].y, polar_offset_y(r.angle, r.y, c.muzzle_forward, -58));
            }
            // Twin volleys: two bullets at (42, -9) and (42, 9) along the gun.
            const auto twins = bullets_of_kind(0);
            if (!twins.empty()) {
                const EnemyPart& gun = r.parts_b[0];
                ASSERT_EQ(twins.size(), 2u) << "frame " << f;
                for (int i = 0; i < 2; ++i) {
                    const double side = i == 0 ? -9 : 9;
                    EXPECT_EQ(twins[i].angle, gun.angle);
                    EXPECT_DOUBLE_EQ(twins[i].speed, 4 * SUPER_HARD_SPEED);
                    EXPECT_NEAR(twins[i].x, polar_offset_x(gun.angle, gun.x, 42, side), 1e-9) << "frame " << f;
                    EXPECT_NEAR(twins[i].y, polar_offset_y(gun.angle, gun.y, 42, side), 1e-9) << "frame " << f;
                }
                twin_bullets += 2;
            }
        }
        const auto twin = spy.to(0, 'b', 0);
        EXPECT_EQ(request_ticks(twin), want_twin);
        for (const PartRequest& q : twin) EXPECT_EQ(q.value, 4) << "frame " << q.tick;
        EXPECT_EQ(twin_bullets, 4 * 2 * static_cast<int>(want_twin.size()));
        EXPECT_EQ(got_cannon, want_cannon);
        const auto kicks = spy.to(0, 'a', 0);
        EXPECT_EQ(request_ticks(kicks), want_cannon);
        for (const PartRequest& q : kicks) EXPECT_EQ(q.value, 1);
    }
}

// ---------------------------------------------------------------- burst turret

TEST_F(PlacedSchedules, BurstTurretAimsInsideItsForwardUpperArc) {
    // Facing left the arc is 512..704, facing right 832..0, relative to a
    // level owner; the turret turns at most 4 a frame and stops at the nearer
    // end. Targets: player straight along an axis or a diagonal.
    struct Case {
        int facing;
        double dx, dy;  // player from the part
        short want;  // -1: the player's own direction, inside the arc
    };
    const Case cases[] = {
        {0, -200, 0, 512},   {0, -200, -200, -1}, {0, 0, -200, 704},  {0, -200, 200, 512},
        {0, 200, -200, 704}, {1, 200, 0, 0},      {1, 200, -200, -1}, {1, 0, -200, 832},
        {1, 200, 200, 0},    {1, -200, -200, 832},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing << " at (" << c.dx << ", " << c.dy << ")");
        SetUp();
        EnemyRecord& o = place(placed_enemies, 0, STILL, 320, 240, c.facing);
        o.state = ENEMY_ACTIVE;
        o.seen = 1;
        EnemyPart& p = *mount_part(o, PART_LIST_B, 0, PART_BURST_TURRET, 0, 0, c.facing == 0 ? 512 : 0, 0);
        player_x = 320 + c.dx;
        player_y = 240 + c.dy;
        short last = p.angle;
        for (int f = 0; f < 200; ++f) {
            run();
            EXPECT_LE(std::abs(shortest_angle_turn(last, p.angle)), 4);
            last = p.angle;
        }
        const short want = c.want >= 0 ? c.want : static_cast<short>(reduce_angle(vector_angle(c.dx, c.dy)));
        EXPECT_EQ(p.angle, want);
        EXPECT_EQ(p.sprite_frame, c.facing);
    }
}

// ---------------------------------------------------------------- transport aircraft

TEST_F(PlacedSchedules, GunshipHaltsAndFiresThreeFansEverySeventyTwoFrames) {
    // Outside stage 1: timer 1 within 400 px; speed -2 rises by 0.05 to 0;
    // after 80 counted frames timer 2 and speed falls by 0.05 to -1, from the
    // very frame the timer becomes 2 (the steps run in order). While the
    // timer is 1 or 2, every 72 frames at 0 the fan gun gets 3 requests, and
    // each request is one fan of three bullets. The request of frame 0 meets
    // the fan gun's own set-up in the same frame, which clears it.
    for (const SuperHardLevel& lv : SUPER_HARD_LEVELS) {
        SCOPED_TRACE(testing::Message() << "rank " << lv.rank);
        SetUp();
        rank = lv.rank;
        current_stage = 3;
        player_x = 400;
        EnemyRecord& r = place(placed_enemies, 0, AIRCRAFT, 600, 100, 0);
        PartRequestSpy spy;
        std::vector<int> fans;
        double speed = -2;
        int timer = 0, counted = 0;
        for (int f = 0; f < 300; ++f) {
            clear_enemy_bullets();
            run();
            ASSERT_EQ(r.frame, f);
            spy.stamp(r.frame);
            // The flight, step by step: halt, then fly on.
            if (timer == 0 && std::abs(r.x - player_x) < 400) timer = 1;
            if (timer == 1) {
                speed = std::min(0.0, speed + 0.05);
                if (++counted > 80) timer = 2;
            }
            if (timer == 2) {
                speed = std::max(-1.0, speed - 0.05);
            }
            EXPECT_EQ(r.timer, timer) << "frame " << f;
            EXPECT_NEAR(r.speed, speed, 1e-9) << "frame " << f;
            const int n = static_cast<int>(bullets_of_kind(0).size());
            if (n > 0) {
                EXPECT_EQ(n, 3) << "frame " << f;
                fans.push_back(f);
            }
        }
        const auto requests = spy.to(0, 'b', 0);
        std::vector<int> want;
        for (int at = lv.at(72); at < 300; at += lv.at(72)) want.push_back(at);
        ASSERT_EQ(want.size(), 4u);
        EXPECT_EQ(request_ticks(requests), want);
        for (const PartRequest& q : requests) EXPECT_EQ(q.value, 3);
        // The fan gun fires one fan per request on its own frames that are
        // multiples of 4. Its count starts at 1 when mounted and goes up in every
        // call, the first in the aircraft's set-up frame: it reads the aircraft's
        // frame + 2. So each request gives fans from its first frame f with
        // f + 2 a multiple of 4 (at 72k: 72k + 2), and 4 and 8 frames later.
        std::vector<int> want_fans;
        for (int at : want) {
            const int first = at + (4 - (at + 2) % 4) % 4;
            for (int k = 0; k < 3; ++k)
                if (first + 4 * k < 300) want_fans.push_back(first + 4 * k);
        }
        EXPECT_EQ(fans, want_fans);
    }
}

// ---------------------------------------------------------------- hatch gun

TEST_F(PlacedSchedules, HatchGunShootsAtSixtySixtyFiveAndSeventyOfItsPeriod) {
    // Open, it counts its firing frames; with P = 160 scaled, it fires when
    // the count mod P is the plain 60, 65 or 70: kind 0, speed 3.2 scaled,
    // angle 512 from (x - 36, y) facing left, 0 from (x + 36, y) facing right.
    for (const SuperHardLevel& lv : SUPER_HARD_LEVELS)
    for (int facing : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "facing " << facing << " rank " << lv.rank);
        SetUp();
        rank = lv.rank;
        EnemyRecord& r = place(placed_enemies, 0, HATCH_GUN, 320, 200, facing);
        player_x = facing == 0 ? 170 : 470;  // 150 px in front
        player_y = 200;
        std::vector<int> shots;
        for (int f = 0; f < 500; ++f) {
            clear_enemy_bullets();
            run();
            const auto b = bullets_of_kind(0);
            if (b.empty()) continue;
            ASSERT_EQ(b.size(), 1u);
            shots.push_back(r.work_b);
            EXPECT_EQ(b[0].angle, facing == 0 ? 512 : 0);
            EXPECT_DOUBLE_EQ(b[0].x, r.x + (facing == 0 ? -36 : 36));
            EXPECT_DOUBLE_EQ(b[0].y, r.y);
            EXPECT_DOUBLE_EQ(b[0].speed, 3.2 * SUPER_HARD_SPEED);
        }
        const int p = lv.at(160);
        const std::vector<int> want = {60, 65, 70, p + 60, p + 65, p + 70, 2 * p + 60, 2 * p + 65, 2 * p + 70};
        EXPECT_EQ(shots, want);
        EXPECT_EQ(r.sprite_frame, facing == 0 ? 7 : 15);
    }
}

// ---------------------------------------------------------------- ground turrets

TEST_F(PlacedSchedules, GroundTurretsOverTwoCycles) {
    // Small turret: every 120 at 60 its burst turret gets 4 requests, four
    // shots (kind 0, 4 scaled, from (39, 0) along the turret) 4 frames apart.
    // Triple cannon: frame mod 200 scaled at the plain 60, 80 and 100, barrels
    // 0, 1 and 2 in turn: a shell (kind 1, 4.8) and a kick request of 1.
    for (const SuperHardLevel& lv : SUPER_HARD_LEVELS)
    for (int facing : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "facing " << facing << " rank " << lv.rank);
        SetUp();
        rank = lv.rank;
        player_x = facing == 0 ? 100 : 600;
        player_y = 200;
        EnemyRecord& turret = place(placed_enemies, 0, 0, 300, 360, facing);
        EnemyRecord& cannon = place(placed_enemies, 1, 1, 400, 360, facing);
        PartRequestSpy spy;
        std::vector<int> shots, shells[3];
        for (int f = 0; f < 400; ++f) {
            clear_enemy_bullets();
            run();
            ASSERT_EQ(turret.frame, f);
            ASSERT_EQ(cannon.frame, f);
            spy.stamp(f);
            const EnemyPart& gun = turret.parts_b[0];
            for (const BulletRecord& b : enemy_bullets) {
                if (b.state == 0) continue;
                if (b.kind == 0) {
                    shots.push_back(f);
                    EXPECT_EQ(b.angle, gun.angle);
                    EXPECT_DOUBLE_EQ(b.speed, 4 * SUPER_HARD_SPEED);
                    EXPECT_NEAR(b.x, polar_offset_x(gun.angle, gun.x, 39, 0), 1e-9);
                    EXPECT_NEAR(b.y, polar_offset_y(gun.angle, gun.y, 39, 0), 1e-9);
                } else if (b.kind == 1) {
                    EXPECT_DOUBLE_EQ(b.speed, 4.8);
                    const int due = f % lv.at(200);
                    const int row = due == 60 ? 0 : due == 80 ? 1 : due == 100 ? 2 : -1;
                    ASSERT_GE(row, 0) << "shell at frame " << f;
                    shells[row].push_back(f);
                }
            }
        }
        const int every = lv.at(120), at = lv.at(60);
        EXPECT_EQ(request_ticks(spy.to(0, 'b', 0)), (std::vector<int>{at, at + every, at + 2 * every}));
        for (const PartRequest& q : spy.to(0, 'b', 0)) EXPECT_EQ(q.value, 4);
        ASSERT_EQ(shots.size(), 12u);
        for (int k = 0; k < 3; ++k) {
            const int burst = at + every * k;
            for (int i = 0; i < 4; ++i) EXPECT_EQ(shots[4 * k + i] - shots[4 * k], 4 * i);
            EXPECT_GE(shots[4 * k], burst);
            EXPECT_LT(shots[4 * k], burst + 4);
        }
        for (int row = 0; row < 3; ++row) {
            const std::vector<int> want = {60 + 20 * row, lv.at(200) + 60 + 20 * row};
            EXPECT_EQ(shells[row], want) << "barrel " << row;
            EXPECT_EQ(request_ticks(spy.to(1, 'a', static_cast<short>(row))), want) << "barrel " << row;
        }
    }
}

TEST_F(PlacedSchedules, LargeWalkerKeepsItsDistanceBandsFrameByFrame) {
    // With the player ahead and d = |player_x - x|: whole d at most near:
    // speed - 0.2 while at least -2.8; d below far: toward 0 by 0.2; else
    // + 0.2 while at most 1.8. The band is 290..330 while the 600-frame cycle
    // frame is up to 320, 170..210 above it. A player behind: toward 0 by 0.2.
    for (int facing : {0, 1}) {
        SCOPED_TRACE(facing);
        SetUp();
        camera_x = -1680;
        EnemyRecord& r = place(placed_enemies, 0, BIG_WALKER, 2000, 300, facing);
        player_x = facing == 0 ? 1600 : 2400;
        run();
        const double ahead = facing == 0 ? -1 : 1;
        for (int i = 0; i < 1200 && !HasFatalFailure(); ++i) {
            probe_walker_band_frame(r, 600, 320, ahead, [] { run(); });
        }
    }
}

// A spin turret starts to spin where the stage clock mod wide(80) equals
// wide(40 * its phase): frame by frame over three periods, for both phases,
// at each difficulty's lowest and highest rank. The spin counter is cleared
// before each frame, so it reads 2 (set, and counted on in the same frame)
// only on a starting frame.
TEST_F(PlacedSchedules, SpinTurretStartsOnTheWideBeatOfItsPhase) {
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS)
    for (const short phase : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "phase " << phase << " difficulty " << lv.difficulty << " rank " << lv.rank);
        SetUp();
        difficulty = lv.difficulty;
        rank = lv.rank;
        EnemyRecord& r = place(placed_enemies, 0, SPIN_TURRET, 340, 200, 0);
        run();  // set-up
        r.timer = phase;
        const int period = scale_interval_wide(80), at = scale_interval_wide(static_cast<short>(40 * phase));
        int starts = 0;
        for (stage_frame = 0; stage_frame < 3 * period; ++stage_frame) {
            r.work_a = 0;
            run();
            const bool due = stage_frame % period == at;
            EXPECT_EQ(r.work_a, due ? 2 : 0) << "stage frame " << stage_frame;
            starts += due;
        }
        EXPECT_EQ(starts, 3);
    }
}

TEST_F(PlacedSchedules, BomberOpensItsBayAndDropsOnItsFrames) {
    // Stage 1, within 400 px: speed -2 rises by 0.05 and holds at -1. With P =
    // wide(72) and r = frame mod P, the bay closes (part frame 0) at r = 0,
    // wide(16) and wide(32) and opens (frame 2) at 4 more, dropping a bomb
    // (group 2 kind 5, angle 512) at (x - 75, y + 80).
    // P worked out: 72 * 120 / 66 on NORMAL, / 118 on SUPER HARD, / 122 on
    // SUPER HARD at rank 40.
    struct Case {
        short difficulty, rank;
        int period;
    };
    for (const Case& c : {Case{1, 0, 130}, Case{3, 0, 73}, Case{3, 40, 70}}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " rank " << c.rank);
        SetUp();
        difficulty = c.difficulty;
        rank = c.rank;
        player_x = 400;
        EnemyRecord& r = place(placed_enemies, 0, AIRCRAFT, 600, 100, 0);
        const int p = scale_interval_wide(72);
        ASSERT_EQ(p, c.period);
        const int closes[3] = {0, scale_interval_wide(16), scale_interval_wide(32)};
        double speed = -2;
        std::vector<int> drops, want;
        for (int f = 0; f < 2 * p + 10; ++f) {
            for (EnemyRecord& b : enemy_projectiles) b.state = 0;
            run();
            ASSERT_EQ(r.frame, f);
            speed = std::min(-1.0, speed + 0.05);
            EXPECT_NEAR(r.speed, speed, 1e-9) << "frame " << f;
            const int m = f % p;
            for (int c : closes) {
                if (m == c) {
                    EXPECT_EQ(r.parts_a[0].sprite_frame, 0) << "frame " << f;
                }
                if (m == c + 4) {
                    EXPECT_EQ(r.parts_a[0].sprite_frame, 2) << "frame " << f;
                    want.push_back(f);
                }
            }
            for (const EnemyRecord& b : enemy_projectiles) {
                if (b.state == 0) continue;
                drops.push_back(f);
                EXPECT_EQ(b.kind, 5);
                EXPECT_EQ(b.angle, 512);
                EXPECT_DOUBLE_EQ(b.x, r.x - 75);
                EXPECT_DOUBLE_EQ(b.y, r.y + 80);
            }
        }
        EXPECT_EQ(drops, want);
        EXPECT_EQ(want.size(), 7u);  // two periods and the first drop of a third
    }
}

}  // namespace
