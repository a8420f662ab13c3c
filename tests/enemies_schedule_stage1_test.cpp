// Stage 1 schedules frame by frame: the two launcher towers' shell rows and
// wind-up guns, the heavy walker's turret and sweep cannon, and the boss's
// 900-frame attack cycle. SUPER HARD at rank 0 leaves the intervals as
// written, so the expected frames are the plain numbers; at rank 40 they are
// the worked-out shorter ones.
#include "tests/stage_enemies_util.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "play/scaling.h"
#include "tests/part_request_spy.h"
#include "tests/schedule_util.h"

namespace {

using schedule_test::toward_zero;
using schedule_test::probe_walker_band_frame;
using schedule_test::SUPER_HARD_LEVELS;
using schedule_test::SuperHardLevel;

class Stage1Schedules : public StageEnemies {
protected:
    void SetUp() override {
        StageEnemies::SetUp();
        current_stage = 1;
        difficulty = 3;
        rank = 0;
    }
};

TEST_F(Stage1Schedules, TowersShellByRowAndWindUpTheirGunsInOrder) {
    struct Row {
        int phase;
        double speed, dy;
    };
    struct Tower {
        short kind;
        std::vector<Row> rows;     // barrel i kicks for row i
        std::vector<int> windup;   // the gun for phases 80, 200, 320, 440
    };
    const Tower towers[] = {
        {11, {{20, 6, -46}, {130, 5, 48}, {240, 4, 142}}, {0, 1, 2, 3}},
        {13, {{30, 6, -46}, {120, 5, 16}, {210, 4, 78}, {300, 4, 142}}, {0, 2, 1, 3}},
    };
    const int gun_phase[4] = {80, 200, 320, 440};
    for (const SuperHardLevel& lv : SUPER_HARD_LEVELS)
    for (const Tower& t : towers) {
        SCOPED_TRACE(testing::Message() << "kind " << t.kind << " rank " << lv.rank);
        SetUp();
        rank = lv.rank;
        EnemyRecord& r = place(0, t.kind, 320, 360);
        PartRequestSpy spy;
        struct Shot {
            int frame;
            double speed, dx, dy;
            short angle;
            bool operator==(const Shot&) const = default;
        };
        std::vector<Shot> got, want;
        std::vector<std::vector<int>> want_kicks(t.rows.size()), want_guns(4);
        for (int f = 0; f < 1200; ++f) {
            for (std::size_t i = 0; i < t.rows.size(); ++i) {
                if (f % lv.at(480) == lv.at(t.rows[i].phase)) {
                    want.push_back({f, t.rows[i].speed, -88, t.rows[i].dy, 672});
                    want_kicks[i].push_back(f);
                }
            }
            for (int g = 0; g < 4; ++g)
                if (f % lv.at(600) == lv.at(gun_phase[g])) want_guns[t.windup[g]].push_back(f);
        }
        for (int f = 0; f < 1200; ++f) {
            clear_enemy_bullets();
            frames(1);
            ASSERT_EQ(r.frame, f);
            spy.stamp(r.frame);
            for (const BulletRecord& b : enemy_bullets)
                if (b.state != BULLET_FREE && b.kind == 14) got.push_back({f, b.speed, b.x - r.x, b.y - r.y, b.angle});
        }
        EXPECT_EQ(got, want);
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            EXPECT_EQ(request_ticks(spy.to(0, 'a', static_cast<short>(i))), want_kicks[i]) << "barrel " << i;
            for (const PartRequest& q : spy.to(0, 'a', static_cast<short>(i))) EXPECT_EQ(q.value, 1);
        }
        for (int g = 0; g < 4; ++g) {
            const auto log = spy.to(0, 'b', static_cast<short>(g));
            std::vector<int> raised;  // the wind-up gun counts its own shots down
            for (const PartRequest& q : log)
                if (q.value == 3) raised.push_back(q.tick);
            EXPECT_EQ(raised, want_guns[g]) << "gun " << g;
        }
    }
}

TEST_F(Stage1Schedules, HeavyWalkerTurretAndSweepCannonOverItsCycle) {
    // Main behaviour only: while the 520-frame cycle is below 290, every 56 at
    // 28 the turret (parts_b[4]) gets 4 requests, four shots; below 260 and
    // on the ground, every 180 at 100 the sweep cannon (parts_a[1]) gets 1.
    for (const SuperHardLevel& lv : SUPER_HARD_LEVELS) {
        SCOPED_TRACE(testing::Message() << "rank " << lv.rank);
        SetUp();
        rank = lv.rank;
        EnemyRecord& w = place(5, 12, 500, 280);
        player_x = 100;
        tiles_cleared = 1;
        PartRequestSpy spy;
        std::vector<int> want_turret, want_cannon;
        int turret_shots = 0;
        for (int f = 0; f < 1600; ++f) {
            const bool main = w.state == ENEMY_ACTIVE && w.timer == 0 && w.collision_mode == 3;
            clear_enemy_bullets();
            frames(1);
            spy.stamp(w.frame);
            ASSERT_EQ(w.airborne_frames, 0);
            if (main) {
                const int c = w.frame % 520;
                if (c < 290 && w.frame % lv.at(56) == lv.at(28)) want_turret.push_back(w.frame);
                if (c < 260 && w.frame % lv.at(180) == lv.at(100)) want_cannon.push_back(w.frame);
                EXPECT_EQ(w.work_a, c > 290 ? 1 : 0);
            }
            turret_shots += bullets_of_kind(0);
        }
        for (int f = 0; f < 20; ++f) {  // the last burst's tail
            clear_enemy_bullets();
            frames(1);
            turret_shots += bullets_of_kind(0);
        }
        ASSERT_GE(want_turret.size(), 6u);
        ASSERT_GE(want_cannon.size(), 3u);
        const auto turret = spy.to(5, 'b', 4);
        EXPECT_EQ(request_ticks(turret), want_turret);
        for (const PartRequest& q : turret) EXPECT_EQ(q.value, 4);
        EXPECT_EQ(turret_shots, 4 * static_cast<int>(want_turret.size()));
        const auto cannon = spy.to(5, 'a', 1);
        EXPECT_EQ(request_ticks(cannon), want_cannon);
        for (const PartRequest& q : cannon) EXPECT_EQ(q.value, 1);
    }
}

TEST_F(Stage1Schedules, BossAttackCycleByWindow) {
    // Once boss_may_start is 1: 27 charging frames, the coast, then the main
    // behaviour with c = frame mod 900 on the ground:
    //   0..299   keep 260, every 80 at 40 a mortar shell and a barrel kick;
    //   300..599 keep 380, every 60 at 40 wide one bouncing bomb;
    //   600..640 keep unchanged, no attack;
    //   641..899 keep 500, bombs as before and every 120 at 60 a mortar shell;
    //   361..689 every 80 at 40 the turret gets 4 requests.
    // The mortar shell: bullet kind 4 at 640, speed 3.0, from (-130, 0) along
    // the body.
    for (const SuperHardLevel& lv : SUPER_HARD_LEVELS) {
        SCOPED_TRACE(testing::Message() << "rank " << lv.rank);
        SetUp();
        rank = lv.rank;
        EnemyRecord& boss = place(5, 10, 600, 200);
        player_x = 100;
        scroll_lock_x = 0;
        frames(10);
        EXPECT_EQ(boss.frame, 0);  // it waits for the second tower
        EXPECT_EQ(boss.collision_mode, 0);
        boss_may_start = 1;
        PartRequestSpy spy;
        std::vector<int> want_kick, want_bomb, want_turret, got_mortar;
        int last_keep = 200;
        for (int i = 0; i < 2000; ++i) {
            const bool main = boss.timer == 0;
            clear_enemy_bullets();
            frames(1);
            spy.stamp(boss.frame);
            ASSERT_EQ(boss.airborne_frames, 0);
            const int f = boss.frame;
            for (const BulletRecord& b : enemy_bullets) {
                if (b.state == BULLET_FREE || b.kind != 4) continue;
                got_mortar.push_back(f);
                EXPECT_EQ(b.angle, 640);
                EXPECT_DOUBLE_EQ(b.speed, 3.0);
                EXPECT_DOUBLE_EQ(b.x, polar_offset_x(boss.angle, boss.x, -130, 0));
                EXPECT_DOUBLE_EQ(b.y, polar_offset_y(boss.angle, boss.y, -130, 0));
            }
            if (!main) {
                EXPECT_EQ(boss.work_a, 200) << "frame " << f;  // kept from the set-up through the entry
                continue;
            }
            const int c = f % 900;
            const int keep = c <= 299 ? 260 : c <= 599 ? 380 : c <= 640 ? last_keep : 500;
            EXPECT_EQ(boss.work_a, keep) << "frame " << f;
            last_keep = keep;
            if ((c <= 299 && f % lv.at(80) == lv.at(40)) || (c >= 641 && f % lv.at(120) == lv.at(60)))
                want_kick.push_back(f);
            if (((c >= 300 && c <= 599) || c >= 641) && f % lv.wide(60) == lv.wide(40)) want_bomb.push_back(f);
            if (c >= 361 && c <= 689 && f % lv.at(80) == lv.at(40)) want_turret.push_back(f);
        }
        ASSERT_GE(want_kick.size(), 6u);
        ASSERT_GE(want_bomb.size(), 6u);
        ASSERT_GE(want_turret.size(), 4u);
        EXPECT_EQ(got_mortar, want_kick);
        struct Part {
            char list;
            short index, value;
            const std::vector<int>* want;
        };
        const Part parts[] = {{'a', 2, 1, &want_kick}, {'a', 1, 1, &want_bomb}, {'b', 8, 4, &want_turret}};
        for (const Part& p : parts) {
            SCOPED_TRACE(testing::Message() << p.list << p.index);
            std::vector<int> raised;
            for (const PartRequest& q : spy.to(5, p.list, p.index))
                if (q.value == p.value) raised.push_back(q.tick);
            EXPECT_EQ(raised, *p.want);
        }
    }
}


TEST_F(Stage1Schedules, HeavyWalkerKeepsTheLargeWalkersBands) {
    // As the large walker, with the 520-frame cycle: the close half (bands
    // 170..210) above cycle frame 290, else 290..330. Facing either way.
    for (int facing : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "facing " << facing);
        SetUp();
        EnemyRecord& w = place(5, 12, 2000, 280);
        w.facing = facing;
        const double ahead = facing == 0 ? -1 : 1;
        camera_x = -1680;
        player_x = 2000 + 400 * ahead;
        tiles_cleared = 1;
        frames(1);
        while (w.timer != 0) frames(1);  // the charge and the coast
        for (int i = 0; i < 1100 && !HasFatalFailure(); ++i) {
            probe_walker_band_frame(w, 520, 290, ahead, [] { frames(1); });
        }
    }
}

TEST_F(Stage1Schedules, BossWalksIntoTheArenaThenKeepsItsDistance) {
    // Main behaviour: beyond scroll_lock_x + 560 speed + 0.1 up to 0.9; else
    // with the player behind, toward 0 by 0.2; else with d = |player_x - x|
    // and k = work_a (the kept distance of the cycle window): whole d at most
    // k: - 0.1 down to -0.9; d at least k + 40: + 0.1 up to 0.9; between:
    // toward 0 by 0.2.
    EnemyRecord& boss = place(5, 10, 2000, 200);
    camera_x = -1680;
    player_x = 1000;
    scroll_lock_x = 0;
    boss_may_start = 1;
    frames(1);
    while (boss.timer != 0) frames(1);
    int arena = 0, walked_in = 0;
    for (int i = 0; i < 1800; ++i) {
        const int f = boss.frame + 1;
        const int k = boss.work_a;  // this frame's speed uses the kept distance set before
        // -60 is behind it; 0 is level with it, which is not behind.
        const int ds[7] = {k, k + 1, k + 39, k + 40, k - 60, -60, 0};
        const int d = ds[(f / 30) % 7];
        boss.x = std::round(boss.x);
        player_x = boss.x - d;
        // Every 300 frames it stands 1 px beyond the arena's edge for 30
        // frames, then right on it (not beyond) for 30.
        const int c = f % 300;
        scroll_lock_x = static_cast<int>(boss.x) - (c < 30 ? 561 : c < 60 ? 560 : 0);
        const double v = boss.speed;
        double want;
        if (boss.x > scroll_lock_x + 560) {
            want = std::min(v + 0.1, 0.9);
            ++walked_in;
        } else if (d < 0) {
            want = toward_zero(v, 0.2);
        } else if (d <= k) {
            want = std::max(v - 0.1, -0.9);
        } else if (d >= k + 40) {
            want = std::min(v + 0.1, 0.9);
        } else {
            want = toward_zero(v, 0.2);
        }
        arena += d >= 0 && boss.x <= scroll_lock_x + 560;
        frames(1);
        ASSERT_EQ(boss.frame, f);
        ASSERT_EQ(boss.stagger, 0);
        ASSERT_NEAR(boss.speed, want, 1e-9) << "frame " << f << " d " << d << " keep " << k;
    }
    EXPECT_GT(walked_in, 100);
    EXPECT_GT(arena, 1000);
}

}  // namespace
