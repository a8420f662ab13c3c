// Stage 3 frame by frame: the boss's keep distances, its requests to its
// weapons and its braking while the segment beam fires over a whole 1500-frame
// cycle, its pause at a turn code, the raider's slow-down and speed-up, and
// the train's death. SUPER HARD at rank 0 leaves the intervals as written; at
// rank 40 they are the worked-out shorter ones.
#include "tests/stage_enemies_util.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "play/scaling.h"
#include "tests/part_request_spy.h"
#include "tests/schedule_util.h"

namespace {

using schedule_test::SUPER_HARD_LEVELS;
using schedule_test::SuperHardLevel;
using schedule_test::toward_zero;

constexpr int BOSS = 5;

class Stage3Schedules : public StageEnemies {
protected:
    void SetUp() override {
        StageEnemies::SetUp();
        current_stage = 3;
        difficulty = 3;
        rank = 0;
    }
};

// The keep distance t and the attack phase by the cycle frame c.
struct Window {
    int last_c, phase, keep;
};
constexpr Window windows[] = {{300, 0, 120}, {400, 0, 240}, {700, 1, 240}, {1000, 2, 210}, {1499, 3, 280}};
const Window& window_of(int c) {
    for (const Window& w : windows)
        if (c <= w.last_c) return w;
    return windows[4];
}

TEST_F(Stage3Schedules, BossKeepsItsDistanceFiresByPhaseAndBrakesForTheBeam) {
    // Speed (positive toward -x), d = player_x - x: while its beam fires
    // (work_b 1) toward 0 by 0.2; d <= t: + 0.2 while at most 2.0; d < t + 40:
    // toward 0 by 0.05; else - 0.2 while at least -1.8. Then x -= speed.
    for (const SuperHardLevel& lv : SUPER_HARD_LEVELS) {
        SCOPED_TRACE(testing::Message() << "rank " << lv.rank);
        SetUp();
        rank = lv.rank;
        camera_x = -2680;
        EnemyRecord& boss = place(BOSS, 10, 3000, 320);
        player_x = 2900;
        PartRequestSpy spy;
        frames(1);  // set-up and the first fight frame, frame 0
        spy.stamp(boss.frame);
        ASSERT_EQ(boss.frame, 0);
        std::vector<int> want_cannon, want_launcher, want_beam, want_burst;
        int beam_frames = 0;
        for (int i = 0; i < 1500; ++i) {
            const int f = boss.frame + 1;
            const int c = f % 1500;
            const Window& w = window_of(c);
            // The player stands short of the band, on each of its edges, beyond
            // it, and on the boss's other side.
            const int ds[6] = {w.keep, w.keep + 1, w.keep + 39, w.keep + 40, -50, w.keep - 30};
            const double d = ds[(f / 25) % 6];
            boss.x = std::round(boss.x);  // whole pixels, so that d is exact on the edges
            player_x = boss.x + d;
            const double speed = boss.speed;
            const double x = boss.x;
            const bool beam = boss.work_b == 1;
            double want = speed;
            if (beam) want = toward_zero(speed, 0.2);
            else if (d <= w.keep) want = speed <= 2.0 ? speed + 0.2 : speed;
            else if (d < w.keep + 40) want = toward_zero(speed, 0.05);
            else want = speed >= -1.8 ? speed - 0.2 : speed;
            frames(1);
            spy.stamp(boss.frame);
            ASSERT_EQ(boss.frame, f);
            ASSERT_EQ(boss.stagger, 0);
            EXPECT_EQ(boss.work_a, w.phase) << "frame " << f;
            ASSERT_NEAR(boss.speed, want, 1e-9) << "frame " << f << " d " << d << " beam " << beam;
            EXPECT_NEAR(boss.x, x - boss.speed, 1e-9);
            EXPECT_NEAR(boss.vx, -boss.speed, 1e-9);
            beam_frames += boss.work_b == 1;
            // Requests: cannon 12 while frame mod 700 < 500, every 120 at 20;
            // phase 0 launcher every 120 at 20; phase 1 beam every 170 at 40;
            // phase 2 burst every 130 at 30; phase 3 beam every 260 at 160 and
            // burst every 170 at 100.
            if (f % 700 < 500 && f % lv.at(120) == lv.at(20)) want_cannon.push_back(f);
            if (w.phase == 0 && f % lv.at(120) == lv.at(20)) want_launcher.push_back(f);
            if ((w.phase == 1 && f % lv.at(170) == lv.at(40)) || (w.phase == 3 && f % lv.at(260) == lv.at(160)))
                want_beam.push_back(f);
            if ((w.phase == 2 && f % lv.at(130) == lv.at(30)) || (w.phase == 3 && f % lv.at(170) == lv.at(100)))
                want_burst.push_back(f);
        }
        struct Part {
            char list;
            short index, value;
            const std::vector<int>* want;
        };
        const Part parts[] = {{'a', 0, 12, &want_cannon}, {'a', 5, 1, &want_launcher}, {'a', 4, 100, &want_beam}, {'b', 4, 1, &want_burst}};
        for (const Part& p : parts) {
            SCOPED_TRACE(testing::Message() << p.list << p.index);
            std::vector<int> raised;
            for (const PartRequest& q : spy.to(BOSS, p.list, p.index))
                if (q.value == p.value) raised.push_back(q.tick);
            EXPECT_EQ(raised, *p.want);
            EXPECT_FALSE(p.want->empty());
        }
        // Each beam request of 100 holds the boss for 100 frames (the last one
        // is cut by the end of the watched cycle).
        int want_frames = 0;
        for (int at : want_beam) want_frames += std::min(100, 1500 - at + 1);
        EXPECT_EQ(beam_frames, want_frames);
    }
}

TEST_F(Stage3Schedules, BossPausesSixteenFramesAtATurnCode) {
    // Moving toward -x (vx < 0) it meets code 52 (set 2, -1): stagger 16,
    // counted down from the same frame, with no push. The code's stop holds
    // its speed at 0 while it stands on the code, during the pause and after.
    EnemyRecord& boss = place(BOSS, 10, 400, 320);
    player_x = 420;  // within every keep distance: it moves toward -x
    terrain_layer[7][7] = 52;  // x 280..319, the row of its probe (y - 2)
    frames(1);
    int first = -1;
    std::vector<int> staggers;
    double stopped_x = 0;
    for (int f = 0; f < 200; ++f) {
        player_x = boss.x + 20;
        boss.push_speed = 1.0;
        frames(1);
        if (first < 0 && boss.stagger > 0) {
            first = boss.frame;
            stopped_x = boss.x;
        }
        if (first >= 0 && boss.frame - first < 20) {
            staggers.push_back(boss.stagger);
            EXPECT_EQ(boss.push_speed, 0.0);
            EXPECT_EQ(boss.speed, 0.0);
            EXPECT_EQ(boss.x, stopped_x);
        }
    }
    ASSERT_GE(first, 0);
    EXPECT_LT(stopped_x, 320);
    ASSERT_EQ(staggers.size(), 20u);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(staggers[k], 15 - k) << k;
    for (int k = 16; k < 20; ++k) EXPECT_EQ(staggers[k], 0) << k;  // vx 0: no new pause
}

// ---------------------------------------------------------------- raider

TEST_F(Stage3Schedules, RaiderSlowsNearThePlayerThenSpeedsAway) {
    // Speed 2.4 at set-up. Before it is armed, while d = |player_x - x| (whole
    // pixels) lies in 320..329 the speed falls by 0.1 while at least 1.6; d in
    // 80..89 arms it (work_b 1); armed, + 0.05 while at most 3.2.
    struct Case {
        int facing;
        double player_x;
    };
    for (const Case c : {Case{1, 560}, Case{0, 80}}) {
        SCOPED_TRACE(c.facing);
        SetUp();
        player_x = c.player_x;
        player_y = 200;
        init_enemy(wave_enemies, 0, 10);
        EnemyRecord& r = wave_enemies[0];
        r.x = 320;
        r.y = 200;
        r.facing = c.facing;
        update_enemy_group(wave_enemies, 1, WAVE_ENEMY_COUNT);
        double speed = 2.4, slowest = 2.4, fastest = 0;
        bool armed = false;
        int slowed = 0;
        for (int f = 0; f < 400 && r.state == ENEMY_ACTIVE; ++f) {
            const double d = std::trunc(std::fabs(player_x - r.x));
            const double x = r.x;
            speed = r.speed;
            double want = speed;
            if (armed) {
                if (speed <= 3.2) want = speed + 0.05;
            } else {
                if (d >= 320 && d <= 329 && speed >= 1.6) {
                    want = speed - 0.1;
                    ++slowed;
                }
                if (d >= 80 && d <= 89) armed = true;
            }
            update_enemy_group(wave_enemies, 1, WAVE_ENEMY_COUNT);
            if (r.state != ENEMY_ACTIVE) break;
            ASSERT_NEAR(r.speed, want, 1e-9) << "frame " << f << " d " << d;
            EXPECT_NEAR(r.x, x + (c.facing == 1 ? want : -want), 1e-9);
            EXPECT_EQ(r.work_b == 1, armed);
            EXPECT_EQ(wave_cooldown[10], 2);
            slowest = std::min(slowest, r.speed);
            fastest = std::max(fastest, r.speed);
        }
        EXPECT_GE(slowed, 3);
        EXPECT_LT(slowest, 2.4 - 0.25);
        EXPECT_TRUE(armed);
        EXPECT_NEAR(fastest, 3.25, 1e-6);  // the last step passes 3.2
    }
}

// One frame of the raider at a chosen distance and speed: each edge of its
// bands from both sides, with the machine ahead of it or behind it.
TEST_F(Stage3Schedules, RaiderBandEdgesFromBothSides) {
    struct Case {
        double d;  // machine x - raider x
        double speed;
        int armed;
        double want_speed;
        int want_armed;
    };
    const Case cases[] = {
        {319, 2.0, 0, 2.0, 0},  {320, 2.0, 0, 1.9, 0},  {329, 2.0, 0, 1.9, 0},  {330, 2.0, 0, 2.0, 0},
        {-319, 2.0, 0, 2.0, 0}, {-320, 2.0, 0, 1.9, 0}, {-329, 2.0, 0, 1.9, 0}, {-330, 2.0, 0, 2.0, 0},
        {325, 1.6, 0, 1.5, 0},  {325, 1.59, 0, 1.59, 0},  // slows only while at least 1.6
        {79, 2.0, 0, 2.0, 0},   {80, 2.0, 0, 2.0, 1},   {89, 2.0, 0, 2.0, 1},   {90, 2.0, 0, 2.0, 0},
        {-79, 2.0, 0, 2.0, 0},  {-80, 2.0, 0, 2.0, 1},  {-89, 2.0, 0, 2.0, 1},  {-90, 2.0, 0, 2.0, 0},
        {325, 3.2, 1, 3.25, 1}, {325, 3.21, 1, 3.21, 1},  // armed: speeds up while at most 3.2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "d " << c.d << ", speed " << c.speed << ", armed " << c.armed);
        SetUp();
        player_y = 200;
        init_enemy(wave_enemies, 0, 10);
        EnemyRecord& r = wave_enemies[0];
        r.x = 320;
        r.y = 200;
        r.facing = 1;
        player_x = 900;
        update_enemy_group(wave_enemies, 1, WAVE_ENEMY_COUNT);
        ASSERT_EQ(r.state, ENEMY_ACTIVE);
        r.x = 320;
        r.speed = c.speed;
        r.work_b = c.armed;
        player_x = r.x + c.d;
        update_enemy_group(wave_enemies, 1, WAVE_ENEMY_COUNT);
        EXPECT_NEAR(r.speed, c.want_speed, 1e-9);
        EXPECT_EQ(r.work_b, c.want_armed);
    }
}

// ---------------------------------------------------------------- train death

TEST_F(Stage3Schedules, TrainDiesInTwentyFourFramesAndLeavesItsWreck) {
    // Destroyed: frame 0, shake 64, state 4. Dying: bursts on multiples of 4
    // below 24; at 24 the five big bursts along the body, an item of kind 4 at
    // (x + 118, y) and the wreck frame 1. Then the wreck does nothing until
    // the boss fight removes it.
    EnemyRecord& t = place(5, 11, 300, 300);
    player_x = 200;
    frames(1);
    ASSERT_EQ(t.state, ENEMY_ACTIVE);
    t.state = ENEMY_DESTROYED;  // as the collision pass leaves it
    shake_duration = 0;
    std::vector<int> burst_frames;
    for (int k = 0; k < 60; ++k) {
        clear_effects();
        frames(1);
        if (k == 0) {
            EXPECT_EQ(shake_active, 1);
            EXPECT_EQ(shake_duration, 64);
        }
        ASSERT_EQ(t.state, ENEMY_DYING);
        int live = 0;
        std::vector<const EffectRecord*> centres;  // a large burst's centre is kind 0
        for (const EffectRecord& e : effects) {
            live += e.state != 0;
            if (e.state != 0 && e.kind == 0) centres.push_back(&e);
        }
        if (live > 0) burst_frames.push_back(t.frame);
        // A medium burst with debris makes 12 + 1 + 6 effects, a small one
        // 12 + 1 + 4; a large one and the boss burst 12 + 1 + 9 each, and
        // the boss burst adds five bullets of kind 20.
        if (t.frame < 24 && t.frame % 4 == 0) {
            EXPECT_EQ(live, t.frame % 8 == 4 ? 19 + 17 : 19) << "frame " << t.frame;
        }
        if (t.frame == 24) {
            EXPECT_EQ(live, 5 * 22);
            EXPECT_EQ(bullets_of_kind(20), 5);
            ASSERT_EQ(centres.size(), 5u);
            for (int k = 0; k < 5; ++k) {
                const double along = -280 + 140 * k;
                bool found = false;
                for (const EffectRecord* e : centres)
                    found = found || (std::abs(e->x - polar_offset_x(t.angle, t.x, along, 0)) < 1e-9 &&
                                      std::abs(e->y - polar_offset_y(t.angle, t.y, along, 0)) < 1e-9);
                EXPECT_TRUE(found) << "burst at " << along;
            }
        }
        EXPECT_EQ(t.sprite_frame, t.frame >= 24 ? 1 : 0) << "frame " << t.frame;
        int dropped = 0;
        for (const ItemRecord& it : items) {
            if (it.state == 0) continue;
            ++dropped;
            EXPECT_EQ(it.kind, 4);
            EXPECT_DOUBLE_EQ(it.x, t.x + 118);
            EXPECT_DOUBLE_EQ(it.y, t.y);
        }
        EXPECT_EQ(dropped, t.frame >= 24 ? 1 : 0) << "frame " << t.frame;
    }
    const std::vector<int> want = {0, 4, 8, 12, 16, 20, 24};
    EXPECT_EQ(burst_frames, want);
    bgm_request = 1;  // the boss fight begins: the wreck vanishes
    frames(1);
    EXPECT_EQ(t.state, ENEMY_FREE);
}

// ---------------------------------------------------------------- train run

TEST_F(Stage3Schedules, TrainRollsInBrakesAndCommandsItsGuns) {
    // First active frame: sound 46 and wave_slow_timer 32. Each frame x +=
    // speed (-7.2 at set-up). Timer 0: within 691 px of the player the wheels
    // are mounted (26 in parts_b) and timer 1. Timer 1..999: + 1, and above
    // 24 the speed rises by 0.04 while at most -5.6, else by 0.08; on the
    // frame it crosses -5.6 the sweep guns a0 and a2 get 512 and 0; at 0 or
    // more it stops, timer 1000. Timer 1000: a1 gets 384, timer 1001.
    EnemyRecord& t = place(5, 11, 300, 300);
    player_x = -400;
    PartRequestSpy spy;
    frames(1);
    spy.stamp(0);
    EXPECT_EQ(se_request[46], 1);
    EXPECT_EQ(wave_slow_timer, 32);
    EXPECT_EQ(t.margin_x, 9999);
    EXPECT_DOUBLE_EQ(t.x, 670 - 7.2);
    double speed = -7.2, x = t.x;
    int timer = 0, mounted_at = -1, crossed_at = -1, stopped_at = -1;
    for (int k = 1; k < 400; ++k) {
        std::memset(se_request, 0, sizeof se_request);
        x += speed;
        if (timer == 0) {
            if (std::abs(x - player_x) <= 691) {
                timer = 1;
                mounted_at = k;
            }
        } else if (timer <= 999) {
            ++timer;
            if (timer > 24) {
                if (speed <= -5.6 && speed + 0.04 > -5.6) crossed_at = k;
                speed += speed <= -5.6 ? 0.04 : 0.08;
                if (speed >= 0) {
                    speed = 0;
                    timer = 1000;
                    stopped_at = k;
                }
            }
        } else if (timer == 1000) {
            timer = 1001;
        }
        frames(1);
        spy.stamp(k);
        ASSERT_NEAR(t.x, x, 1e-6) << "frame " << k;
        ASSERT_NEAR(t.speed, speed, 1e-9) << "frame " << k;
        ASSERT_EQ(t.timer, timer) << "frame " << k;
        EXPECT_EQ(t.part_count_b, timer == 0 ? 0 : 26);
        EXPECT_EQ(se_request[46], 0);  // only on the first sighting
    }
    ASSERT_GT(mounted_at, 0);
    EXPECT_GT(crossed_at, mounted_at + 23);
    ASSERT_GT(stopped_at, crossed_at);
    EXPECT_EQ(timer, 1001);
    const std::vector<PartRequest> a0 = spy.to(5, 'a', 0), a1 = spy.to(5, 'a', 1), a2 = spy.to(5, 'a', 2);
    ASSERT_FALSE(a0.empty());
    EXPECT_EQ(a0[0].tick, crossed_at);
    EXPECT_EQ(a0[0].value, 512);
    ASSERT_FALSE(a2.empty());
    EXPECT_EQ(a2[0].tick, crossed_at);
    EXPECT_EQ(a2[0].value, 0);
    ASSERT_FALSE(a1.empty());
    EXPECT_EQ(a1[0].tick, stopped_at + 1);
    EXPECT_EQ(a1[0].value, 384);
}

// ---------------------------------------------------------------- second vehicle

TEST_F(Stage3Schedules, SecondVehicleEntersRunsAndCommandsItsGuns) {
    // It waits untouchable until the scroll lock holds and the player is within
    // 650 px; then it enters at player_x + 650 (mode 2, 30 parts in parts_b)
    // and rolls at -2.6. A turn code of set 1 ahead (code 50, -1) makes it
    // brake by 0.02 a frame to 0. Running, every 200 at 0 the beam turret
    // (b0) gets 150. At the stop a0 gets 512 and a1 0 (timer 2); at timer 22
    // a2 gets 384, at 42 a3 gets 128; the timer rests at 45.
    for (const SuperHardLevel& lv : SUPER_HARD_LEVELS) {
        SCOPED_TRACE(testing::Message() << "rank " << lv.rank);
        SetUp();
        rank = lv.rank;
        EnemyRecord& v = place(5, 12, 600, 300);
        player_x = 300;
        terrain_layer[7][20] = 50;  // x 800..839, the row of its probe (y - 2)
        PartRequestSpy spy;
        frames(5);
        EXPECT_EQ(v.timer, 0);
        EXPECT_EQ(v.collision_mode, 0);
        EXPECT_EQ(v.sprite_frame, 3);
        scroll_lock_left = 1;
        frames(1);
        spy.stamp(v.frame);
        ASSERT_EQ(v.timer, 1);
        EXPECT_EQ(v.collision_mode, 2);
        EXPECT_EQ(v.sprite_frame, 0);
        EXPECT_EQ(v.part_count_b, 30);
        const int entry = v.frame;
        int stopped_at = -1;
        std::vector<int> want_beam;
        for (int k = 0; k < 400; ++k) {
            const double x = v.x, speed = v.speed;
            frames(1);
            const int f = v.frame;
            spy.stamp(f);
            // It moves by the speed it had, then brakes once it has met the code.
            ASSERT_NEAR(v.x, x + speed, 1e-9) << "frame " << f;
            const double want = v.work_a == 1 && speed < 0 ? std::min(0.0, speed + 0.02) : speed;
            ASSERT_NEAR(v.speed, want, 1e-9) << "frame " << f;
            if (v.work_a == 0) {
                EXPECT_EQ(v.speed, -2.6);
            }
            if (stopped_at < 0 && v.speed == 0.0) stopped_at = f;
            if (f % lv.at(200) == lv.at(0)) want_beam.push_back(f);
            // The stop frame sets timer 2 and the count runs on in the same frame.
            if (stopped_at >= 0) {
                EXPECT_EQ(v.timer, std::min(45, 3 + (f - stopped_at))) << "frame " << f;
            }
        }
        ASSERT_GT(stopped_at, entry);
        std::vector<int> beam;
        for (const PartRequest& q : spy.to(5, 'b', 0))
            if (q.value == 150 && q.tick > entry) beam.push_back(q.tick);
        std::erase_if(want_beam, [&](int f) { return f <= entry; });
        EXPECT_EQ(beam, want_beam);
        EXPECT_GE(want_beam.size(), 2u);
        struct Command {
            short index, value;
            int at;
        };
        const Command commands[] = {{0, 512, stopped_at}, {1, 0, stopped_at}, {2, 384, stopped_at + 20}, {3, 128, stopped_at + 40}};
        for (const Command& c : commands) {
            SCOPED_TRACE(c.index);
            const auto log = spy.to(5, 'a', c.index);
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log[0].tick, c.at);
            EXPECT_EQ(log[0].value, c.value);
        }
    }
}

TEST_F(Stage3Schedules, BossWeaponsAnswerTheirRequestsOnTheirFrames) {
    // Heavy cannon (a0), 12 requests: one less on each part frame that is a
    // multiple of 8, a heavy shot (kind 25, 3.4 scaled) when 4 or less before
    // falling: four shots 8 frames apart, the first 64 to 71 frames after the
    // request. Launcher (a5), 1: one missile (group 2 kind 2) at once. Burst
    // cannon (b4), 1: one burst shell (kind 12, speed 2) at once. Segment
    // beam (a4), 100: beam kind 10 on each of the first 70 frames, then kind
    // 11 on 30 more, with sound 19 on the first of those.
    camera_x = -2680;
    EnemyRecord& boss = place(BOSS, 10, 3000, 320);
    PartRequestSpy spy;
    std::vector<int> heavy, missiles, shells, beam10, beam11, sound19;
    for (int i = 0; i < 1600; ++i) {
        player_x = boss.x + 100;
        player_y = 300;
        clear_enemy_bullets();
        for (EnemyRecord& p : enemy_projectiles) p.state = ENEMY_FREE;
        std::memset(se_request, 0, sizeof se_request);
        for (short& c : se_cooldown)
            if (c > 0) --c;
        frames(1);
        const int f = boss.frame;
        spy.stamp(f);
        for (const BulletRecord& b : enemy_bullets) {
            if (b.state == BULLET_FREE) continue;
            if (b.kind == 25) {
                heavy.push_back(f);
                EXPECT_DOUBLE_EQ(b.speed, 3.4 * 16 / 11);
                EXPECT_EQ(boss.parts_a[0].frame % 8, 0) << "frame " << f;
            }
            if (b.kind == 12) {
                shells.push_back(f);
                EXPECT_DOUBLE_EQ(b.speed, 2.0);
            }
            if (b.kind == 10) beam10.push_back(f);
            if (b.kind == 11) beam11.push_back(f);
        }
        missiles.insert(missiles.end(), projectiles_of_kind(2), f);
        if (se_request[19] == 1) sound19.push_back(f);
    }
    auto raised = [&](char list, short index, short value) {
        std::vector<int> out;
        for (const PartRequest& q : spy.to(BOSS, list, index))
            if (q.value == value) out.push_back(q.tick);
        return out;
    };
    EXPECT_EQ(missiles, raised('a', 5, 1));
    EXPECT_EQ(shells, raised('b', 4, 1));
    const auto cannon = raised('a', 0, 12);
    ASSERT_GE(cannon.size(), 4u);
    std::vector<int> want_heavy;
    for (int t : cannon) {
        if (t + 71 > boss.frame) break;  // its shots lie beyond the watched frames
        int first = -1;
        for (int f : heavy)
            if (first < 0 && f >= t + 64 && f <= t + 71) first = f;
        ASSERT_GE(first, 0) << "request at " << t;
        for (int k = 0; k < 4; ++k)
            if (first + 8 * k <= boss.frame) want_heavy.push_back(first + 8 * k);
    }
    EXPECT_EQ(heavy, want_heavy);
    std::vector<int> want10, want11, want19;
    for (int t : raised('a', 4, 100)) {
        for (int k = 0; k < 70; ++k) want10.push_back(t + k);
        for (int k = 70; k < 100; ++k) want11.push_back(t + k);
        want19.push_back(t + 70);
    }
    ASSERT_GE(want19.size(), 3u);
    auto upto = [&](std::vector<int> v) {
        std::erase_if(v, [&](int f) { return f > boss.frame; });
        return v;
    };
    EXPECT_EQ(beam10, upto(want10));
    EXPECT_EQ(beam11, upto(want11));
    EXPECT_EQ(sound19, upto(want19));
}

}  // namespace
