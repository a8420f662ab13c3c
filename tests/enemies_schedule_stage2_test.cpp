// Stage 2 frame by frame: the legs' swing and their mid-stride sound, the
// core's bounce while the machine falls, and the large enemy's bombs and
// turret requests over its 1600-frame cycle on NORMAL and SUPER HARD.
#include "tests/stage_enemies_util.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "play/scaling.h"
#include "tests/part_request_spy.h"

namespace {

constexpr int BASE = 5, LEG_A = 80, CORE = 81, LEG_B = 82;
constexpr int SE_MECH = 21;

class Stage2Schedules : public StageEnemies {
protected:
    void SetUp() override {
        StageEnemies::SetUp();
        current_stage = 2;
    }
    // One play frame of the placed pool with the screen shake running down
    // as the play frame runs it; the shell's side of the sound requests
    // (play, then count the cooldowns down) is done here.
    static void frame_with_sounds() {
        std::memset(se_request, 0, sizeof se_request);
        for (short& c : se_cooldown)
            if (c > 0) --c;
        frames(1);
        if (shake_active != 0) update_screen_shake();
    }
};

TEST_F(Stage2Schedules, LegsSwingTwoUnitsAFrameAndSoundAtMidStride) {
    // While the base moves each leg swings by 2 a frame between 0 and 192
    // (leg A from 0 upward, leg B from 192 downward); a leg reaching exactly
    // 96 requests sound 21 with cooldown 4.
    EnemyRecord& base = place(BASE, 10, 400, 300);
    player_x = 2000;  // far ahead: the base walks toward it
    frames(1);
    const EnemyRecord& a = placed_enemies[LEG_A];
    const EnemyRecord& b = placed_enemies[LEG_B];
    EXPECT_EQ(a.angle, 2);  // from 0 and 192, one step taken
    EXPECT_EQ(b.angle, 190);
    int sounds = 0, mid_strides = 0;
    for (int f = 0; f < 600; ++f) {
        const short was_a = a.angle, was_b = b.angle;
        camera_x = 320 - base.x;  // the legs swing only while the base is in view
        frame_with_sounds();
        if (base.vx != 0.0) {
            // At an end (0 or 192) the step is cut there and the swing turns.
            for (const auto& [now, was] : {std::pair{a.angle, was_a}, std::pair{b.angle, was_b}}) {
                if (was == 0 || was == 192) {
                    EXPECT_TRUE(now == was || std::abs(now - was) == 2) << "frame " << f;
                } else {
                    EXPECT_EQ(std::abs(now - was), 2) << "frame " << f;
                }
            }
        } else {
            EXPECT_EQ(a.angle, was_a);
            EXPECT_EQ(b.angle, was_b);
        }
        EXPECT_GE(a.angle, 0);
        EXPECT_LE(a.angle, 192);
        const bool mid = (a.angle == 96 && was_a != 96) || (b.angle == 96 && was_b != 96);
        EXPECT_EQ(se_request[SE_MECH] == 1, mid) << "frame " << f << " legs " << a.angle << ", " << b.angle;
        sounds += se_request[SE_MECH];
        mid_strides += mid;
    }
    EXPECT_GE(mid_strides, 4);
    EXPECT_EQ(sounds, mid_strides);
}

TEST_F(Stage2Schedules, CoreBouncesWhileTheMachineFalls) {
    // Dying, the core's bounce is e = -|16 sin(2 (1024 - angle))| (0 at angle
    // 0), kept in anchor_y; it stands at the base's position plus both
    // offsets, moved by -e across and -e/3 down, until the base's frame 999.
    EnemyRecord& base = place(BASE, 10, 400, 300);
    player_x = 100;
    frames(2);
    EnemyRecord& core = placed_enemies[CORE];
    core.state = ENEMY_DESTROYED;  // as the collision pass leaves it
    double deepest = 0;
    int checked = 0;
    for (int f = 0; f < 4000 && base.frame < 999; ++f) {
        frames(1);
        if (base.frame >= 999) break;
        ASSERT_EQ(core.state, ENEMY_DYING);
        const double e = core.angle == 0 ? 0.0 : -std::fabs(16.0 * sin_table[(2 * (1024 - core.angle)) % 1024]);
        EXPECT_DOUBLE_EQ(core.anchor_y, e) << "core angle " << core.angle;
        EXPECT_DOUBLE_EQ(core.x, base.x + core.parent_dx + base.parent_dx - e);
        EXPECT_DOUBLE_EQ(core.y, base.y + core.parent_dy + base.parent_dy - e / 3.0);
        deepest = std::min(deepest, e);
        ++checked;
    }
    EXPECT_EQ(base.frame, 999);
    EXPECT_GT(checked, 100);
    EXPECT_NEAR(deepest, -16.0, 0.5);  // the bounce peaks at angle 896
    EXPECT_EQ(core.angle, 768);
}

TEST_F(Stage2Schedules, LargeEnemyBombsThenFiresItsTurretsOverItsCycle) {
    // c = frame mod 1600. Below 800, every 111 at 0, 37 and 74: a bomb (group
    // 2 kind 0) at (-74, 136), (57, 136), (192, 136). Above 899, every 180 at
    // 0, 45 and 90: turret 0, 1, 2 gets 4 requests, 7 on HARD and above.
    // Each difficulty at rank 0 and at its highest rank.
    struct Case {
        short difficulty, rank;
        short requests;
    };
    for (const Case c : {Case{0, 0, 4}, Case{0, 10, 4}, Case{1, 0, 4}, Case{1, 20, 4}, Case{2, 0, 7}, Case{2, 30, 7},
                         Case{3, 0, 7}, Case{3, 40, 7}}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " rank " << c.rank);
        SetUp();
        difficulty = c.difficulty;
        rank = c.rank;
        player_x = 400;
        player_y = 228;
        EnemyRecord& r = place(BASE, 11, 564, 392);  // appears at (400, 228)
        PartRequestSpy spy;
        const int bomb_phase[3] = {0, 37, 74};
        const double bomb_dx[3] = {-74, 57, 192};
        const int turret_phase[3] = {0, 45, 90};
        std::vector<int> want_turret[3], got_bombs, want_bombs;
        for (int f = 0; f < 1700; ++f) {
            const int cycle = f % 1600;
            for (int i = 0; i < 3; ++i) {
                if (cycle < 800 && f % scale_interval(111) == scale_interval(bomb_phase[i])) want_bombs.push_back(f * 10 + i);
                if (cycle > 899 && f % scale_interval(180) == scale_interval(turret_phase[i])) want_turret[i].push_back(f);
            }
        }
        for (int f = 0; f < 1700; ++f) {
            for (EnemyRecord& p : enemy_projectiles) p.state = ENEMY_FREE;  // count the new ones only
            frames(1);
            ASSERT_EQ(r.frame, f);
            ASSERT_EQ(r.state, ENEMY_ACTIVE);
            spy.stamp(r.frame);
            for (const EnemyRecord& p : enemy_projectiles) {
                if (p.state == ENEMY_FREE) continue;
                EXPECT_EQ(p.kind, 0);
                EXPECT_DOUBLE_EQ(p.y, r.y + 136);
                int which = -1;
                for (int i = 0; i < 3; ++i)
                    if (p.x == r.x + bomb_dx[i]) which = i;
                EXPECT_GE(which, 0) << "bomb at " << p.x - r.x;
                got_bombs.push_back(f * 10 + which);
            }
        }
        EXPECT_EQ(got_bombs, want_bombs);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const auto log = spy.to(BASE, 'a', static_cast<short>(i));
            std::vector<int> raised;
            for (const PartRequest& q : log)
                if (q.value == c.requests) raised.push_back(q.tick);
            EXPECT_EQ(raised, want_turret[i]);
            EXPECT_GE(raised.size(), 2u);
        }
    }
}

TEST_F(Stage2Schedules, TurretAndArmGunOverTheBossCycle) {
    // c = frame mod 1600. Turret (slot 79): up to 1199 it aims (timer 1) and,
    // once c is above 90, at frame mod wide(300) = wide(80), wide(180) or
    // wide(280) its laser gets 40; from 1200 it rests (timer 0). Arm gun
    // (slot 83): up to 1000, once c is above 60, at frame mod P(300) = P(80),
    // P(140) or P(210) its launcher gets 40; from 1001 it holds the base
    // (base work_b 4, timer 1) and in 1201-1279, 1301-1379, 1401-1479 and
    // 1501-1579 at frame mod P(8) = P(0) its launcher gets 1.
    struct Level {
        short difficulty, rank;  // rank 0 and the highest rank of the difficulty
    };
    for (const Level lv : {Level{1, 0}, Level{1, 20}, Level{3, 0}, Level{3, 40}}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << lv.difficulty << " rank " << lv.rank);
        SetUp();
        difficulty = lv.difficulty;
        rank = lv.rank;
        EnemyRecord& base = place(BASE, 10, 400, 300);
        player_x = 300;
        PartRequestSpy spy;
        std::vector<int> want_laser, want_charge, want_barrage;
        const EnemyRecord& turret = placed_enemies[79];
        const EnemyRecord& arm = placed_enemies[83];
        for (int i = 0; i < 1700; ++i) {
            camera_x = 320 - base.x;  // the pieces act while the base is in view
            player_x = base.x - 300;
            frame_with_sounds();
            const int f = base.frame;
            spy.stamp(f);
            const int c = f % 1600;
            EXPECT_EQ(turret.timer, c <= 1199 ? 1 : 0) << "frame " << f;
            EXPECT_EQ(arm.timer, c > 1000 ? 1 : 0) << "frame " << f;
            if (c > 1000) {
                EXPECT_EQ(base.work_b, 4) << "frame " << f;
            }
            const int w = scale_interval_wide(300);
            if (c <= 1199 && c > 90 &&
                (f % w == scale_interval_wide(80) || f % w == scale_interval_wide(180) || f % w == scale_interval_wide(280)))
                want_laser.push_back(f);
            const int p = scale_interval(300);
            if (c <= 1000 && c > 60 && (f % p == scale_interval(80) || f % p == scale_interval(140) || f % p == scale_interval(210)))
                want_charge.push_back(f);
            const bool burst = (c >= 1201 && c <= 1279) || (c >= 1301 && c <= 1379) || (c >= 1401 && c <= 1479) ||
                               (c >= 1501 && c <= 1579);
            if (burst && f % scale_interval(8) == scale_interval(0)) want_barrage.push_back(f);
        }
        std::vector<int> laser, charge, barrage;
        for (const PartRequest& q : spy.to(79, 'b', 0))
            if (q.value == 40) laser.push_back(q.tick);
        for (const PartRequest& q : spy.to(83, 'b', 0)) {
            if (q.value == 40) charge.push_back(q.tick);
            if (q.value == 1) barrage.push_back(q.tick);
        }
        EXPECT_EQ(laser, want_laser);
        EXPECT_EQ(charge, want_charge);
        EXPECT_EQ(barrage, want_barrage);
        EXPECT_GE(want_laser.size(), 5u);
        EXPECT_GE(want_charge.size(), 6u);
        EXPECT_GE(want_barrage.size(), 20u);
    }
}

TEST_F(Stage2Schedules, LargeEnemyHuntsBrakesAndLeavesFrameByFrame) {
    // Hunting: it moves along its heading at its speed (vertical part / 10),
    // turns at most 4 a frame toward (player_x, 228), and its speed rises by
    // 0.005 up to 3 while more than 20 px to the side of the player. With
    // boss_engaged: speed - 0.05 to 0, then heading 896 and + 0.05 up to 2 at
    // full vertical speed; above y -150 it is freed, with no items. Each step
    // that begins acts in the frame the step before it ends.
    EnemyRecord& r = place(BASE, 11, 564, 392);  // appears at (400, 228)
    player_y = 228;
    double speed = 0;
    for (int f = 0; f < 300; ++f) {
        camera_x = 320 - r.x;
        player_x = r.x + 600;
        const short heading = r.phase;
        const double x = r.x, y = r.y, v = r.speed;
        frames(1);
        if (f > 0) {  // frame 0 is the set-up's placement
            EXPECT_NEAR(r.x, x + cos_table[heading] * v, 1e-9) << "frame " << f;
            EXPECT_NEAR(r.y, y + sin_table[heading] * v / 10, 1e-9) << "frame " << f;
        }
        speed = std::min(3.0, speed + 0.005);
        if (f > 0) EXPECT_NEAR(r.speed, speed, 1e-9) << "frame " << f;
        else speed = r.speed;
        EXPECT_LE(std::abs(shortest_angle_turn(heading, r.phase)), 4);
        EXPECT_EQ(r.timer, 0);
    }
    boss_engaged = 1;
    frames(1);  // it hunts, and the braking that begins acts in the same frame
    EXPECT_EQ(r.timer, 1);
    const double hunted = std::min(3.0, speed + 0.005);
    EXPECT_NEAR(r.speed, hunted - 0.05, 1e-9);
    int braking = 0, climbing = 0;
    for (int f = 0; f < 2000 && r.state == ENEMY_ACTIVE; ++f) {
        camera_x = 320 - r.x;
        camera_y = 210 - r.y;
        const int timer = r.timer;
        const double v = r.speed, y = r.y;
        const short heading = r.phase;
        frames(1);
        if (r.state != ENEMY_ACTIVE) {
            EXPECT_LT(y + sin_table[heading] * v, -150);
            break;
        }
        if (timer == 2) {
            ++climbing;
            EXPECT_NEAR(r.y, y + sin_table[896] * v, 1e-9);  // full vertical speed
            EXPECT_NEAR(r.speed, std::min(2.0, v + 0.05), 1e-9);
            EXPECT_EQ(r.phase, 896);
        } else {
            ASSERT_EQ(timer, 1);
            ++braking;
            if (r.timer == 2) {
                // Stopped at 0, it turns to 896 and climbs off in the same frame.
                EXPECT_NEAR(r.speed, 0.05, 1e-9);
                EXPECT_EQ(r.phase, 896);
            } else {
                EXPECT_NEAR(r.speed, v - 0.05, 1e-9);
            }
        }
    }
    EXPECT_EQ(r.state, ENEMY_FREE);
    // 0.05 a frame down to 0, the first step taken in the frame it engaged.
    EXPECT_EQ(braking + 1, static_cast<int>(std::ceil(hunted / 0.05 - 1e-9)));
    EXPECT_GT(climbing, 100);
    for (const ItemRecord& it : items) EXPECT_EQ(it.state, 0);
}

}  // namespace
