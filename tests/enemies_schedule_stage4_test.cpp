// Stage 4 schedules, frame by frame: the twin boss's guns, drones, salvos,
// smoke and charge over a whole 2000-frame cycle, its speed rule while it
// fights, the tank's and the heavy tank's bouncing shots and part requests
// over their cycles, the launcher's rolling bombs and the tower's alarm.
//
// The bodies run here without their parts, so that every request a body
// writes to a part stays there to be read (and cleared) after the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "common/enemy_record_parts.h"
#include "enemies/enemy_common.h"
#include "enemies/handler_tables.h"
#include "play/scaling.h"
#include "schedule_util.h"
#include "stage45_test_util.h"

namespace {

using namespace stage45;
using schedule_test::every;
using schedule_test::every_wide;
using schedule_test::run_bodies_once;
using schedule_test::take_request;

// n frames of the placed bodies, the stage clock advancing.
void step_bodies(int frames = 1) {
    for (int n = 0; n < frames; ++n) {
        run_bodies_once();
        ++stage_frame;
    }
}

// Counts the live effects of a kind and clears the whole pool.
int take_effects(int kind) {
    int n = 0;
    for (EffectRecord& e : effects) {
        if (e.state != 0 && e.kind == kind) ++n;
        e.state = 0;
    }
    return n;
}

int take_records(EnemyPool pool) {
    int n = 0;
    for (EnemyRecord& r : pool)
        if (r.state != ENEMY_FREE) {
            ++n;
            r.state = ENEMY_FREE;
        }
    return n;
}

struct Shot {
    short angle;
    double dx, dy;  // from the firing body
    double speed;
    short step;
    bool operator==(const Shot& o) const {
        return angle == o.angle && std::fabs(dx - o.dx) < 1e-9 && std::fabs(dy - o.dy) < 1e-9 &&
               std::fabs(speed - o.speed) < 1e-9 && step == o.step;
    }
};

std::ostream& operator<<(std::ostream& os, const Shot& s) {
    return os << "{" << s.angle << " (" << s.dx << "," << s.dy << ") v" << s.speed << " step " << s.step << "}";
}

std::vector<Shot> take_bullets(int kind, const EnemyRecord& from) {
    std::vector<Shot> out;
    for (BulletRecord& b : enemy_bullets)
        if (b.state != 0) {
            if (b.kind == kind) out.push_back({b.angle, b.x - from.x, b.y - from.y, b.speed, b.step});
            b.state = 0;
        }
    return out;
}

class Stage4Schedule : public Stage4Arena {
protected:
    void SetUp() override {
        Stage4Arena::SetUp();
        place_player(5900, 1091);
    }
};

// ------------------------------------------------------------------ twin boss

// A whole cycle and a bit, the machine just behind the front so that the
// boss creeps along in view. Each frame: the requests of the front's two
// fixed guns and of the rear's cannon, the drones, the smoke puffs of both
// bodies and the charge countdown.
TEST_F(Stage4Schedule, TwinBossCycleFrameByFrame) {
    for (const short top : {0, 20}) {  // NORMAL at rank 0 and at its highest rank
        SCOPED_TRACE(testing::Message() << "rank " << top);
        SetUp();
        rank = top;
        place(FRONT, 10, 5800, 1100);
        step_bodies();  // set-up of both bodies
        ASSERT_EQ(rear().kind, 11);
        take_effects(24);
        int salvo_frames = 0, gun_frames = 0, drone_total = 0;
        for (int i = 0; i < 2200; ++i) {
            place_player(front().x + 100, 1091);
            step_bodies();
            const int f = front().frame;
            const int rf = rear().frame;
            const int c = f % 2000;
            // The two fixed guns in the first 400 frames, three shots each.
            short a0 = 0, a1 = 0;
            if (c < 400 && every(f, 80, 30)) a0 = 3;
            if (c < 400 && every(f, 80, 70)) a1 = 3;
            EXPECT_EQ(take_request(front().parts_a[0]), a0) << "front a0 at " << f;
            EXPECT_EQ(take_request(front().parts_a[1]), a1) << "front a1 at " << f;
            EXPECT_EQ(take_request(front().parts_a[2]), 0) << "saw at " << f;
            gun_frames += (a0 != 0) + (a1 != 0);
            // The rear cannon's salvo, fast to slow, between 1101 and 1899.
            short salvo = 0;
            if (c >= 1101 && c <= 1899) {
                const short at[5] = {30, 55, 80, 105, 140};
                for (int k = 0; k < 5; ++k)
                    if (every(f, 150, at[k])) salvo = static_cast<short>(5 - k);
            }
            EXPECT_EQ(take_request(rear().parts_a[0]), salvo) << "rear cannon at " << f;
            salvo_frames += salvo != 0;
            // Drones.
            int drones = 0;
            if (c < 400 && every(f, 70, 20)) drones = 1;
            if (c >= 1101 && c <= 1899 && (every(f, 320, 20) || every(f, 320, 110) || every(f, 320, 200))) drones = 1;
            EXPECT_EQ(take_records(wave_enemies), drones) << "drone at " << f;
            drone_total += drones;
            // Smoke: the front every 48 frames, the rear twice between.
            const int puffs = (f % 48 == 0) + (rf % 48 == 32) + (rf % 48 == 16);
            EXPECT_EQ(take_effects(24), puffs) << "puffs at " << f;
            // The charge: 500 set at 600 and counted down in the same frame.
            const int charge = (c >= 600 && c <= 1098) ? 1099 - c : 1;
            EXPECT_EQ(front().work_a, charge) << "charge at " << f;
            // 984 at the start of each frame, turned 8 toward the flat floor by
            // the move.
            EXPECT_EQ(front().angle, 992);
            EXPECT_EQ(rear().angle, 992);
            EXPECT_DOUBLE_EQ(rear().speed, front().speed);
            EXPECT_EQ(boss_gauge_hp[0], front().hp);
            // Nothing else is asked of the parts of either body.
            for (const EnemyPart& p : front().parts_b) ASSERT_EQ(p.fire_requests, 0);
            for (const EnemyPart& p : rear().parts_b) ASSERT_EQ(p.fire_requests, 0);
        }
        // The schedule above was hit, not skipped.
        EXPECT_GE(salvo_frames, 15);
        EXPECT_GE(gun_frames, 8);
        EXPECT_GE(drone_total, 10);
    }
}

// The speed rule of the fight (not the charge): toward 0.6 by 0.2 when the
// machine is behind or within 460 px, else up by 0.1 to at most 4.0; the
// body then drives that far along its facing (toward -x).
TEST_F(Stage4Schedule, TwinBossSpeedWhileFighting) {
    struct Case {
        double d;  // player_x - x, held every frame
        double speed0;
        int frames;
        double speed;
    };
    const Case cases[] = {
        {-1000, 2.0, 1, 2.1}, {-1000, 2.0, 40, 4.0}, {-1000, 3.95, 1, 4.0}, {-460, 2.0, 1, 2.1},
        {-459, 2.0, 1, 1.8},  {-459, 2.0, 12, 0.6}, {-459, 0.0, 1, 0.2},   {-459, 0.5, 1, 0.6},
        {-459, 0.7, 1, 0.6},  {50, 2.0, 1, 1.8},    {50, 0.0, 3, 0.6},     {460, 2.0, 1, 1.8},
    };
    for (const Case& k : cases) {
        SetUp();
        place(FRONT, 10, 5800, 1100);
        place_player(5900, 1091);
        step_bodies(2);
        ASSERT_EQ(front().work_a, 1);
        front().speed = k.speed0;
        for (int i = 0; i < k.frames; ++i) {
            const double x0 = front().x;
            place_player(front().x + k.d, 1091);
            camera_x = -(front().x - 320);  // the boss kept in view
            step_bodies();
            EXPECT_NEAR(x0 - front().x, front().speed, 1e-9) << k.d << " " << k.speed0;
        }
        EXPECT_NEAR(front().speed, k.speed, 1e-9) << "d " << k.d << " from " << k.speed0 << " after " << k.frames;
        EXPECT_DOUBLE_EQ(rear().speed, front().speed);
    }
}

// The twin boss's death, frame by frame: both bodies go down in the same
// frame, blow a smoke puff (kind 23) every 8 frames from their own points
// (the front's 74 px back and 30 down its angle, the rear's 35 forward and
// 17 down), and on frame 60 both turn to wrecks: a 60-frame shake, the end
// of the fight, and the boss-death sound from the front alone.
TEST_F(Stage4Schedule, TwinBossDeathFrameByFrame) {
    place(FRONT, 10, 5800, 1100);
    step_bodies(5);
    ASSERT_EQ(front().work_a, 1);
    bgm_current = 1;
    front().hp = -1;
    front().state = ENEMY_DESTROYED;
    step_bodies();
    ASSERT_EQ(front().state, ENEMY_DYING);
    ASSERT_EQ(rear().state, ENEMY_DYING);
    clear_effects();
    int sounds = 0, front_puffs = 0, rear_puffs = 0;
    for (int i = 0; i < 100; ++i) {
        std::memset(se_request, 0, sizeof se_request);
        std::memset(se_cooldown, 0, sizeof se_cooldown);
        shake_duration = 0;
        step_bodies();
        const int f = front().frame;
        ASSERT_EQ(rear().frame, f);
        const double fx = polar_offset_x(front().angle, front().x, -74, 30);
        const double fy = polar_offset_y(front().angle, front().y, -74, 30);
        const double rx = polar_offset_x(rear().angle, rear().x, 35, 17);
        const double ry = polar_offset_y(rear().angle, rear().y, 35, 17);
        int at_front = 0, at_rear = 0;
        for (EffectRecord& e : effects) {
            if (e.state != 0 && e.kind == 23) {
                at_front += std::fabs(e.x - fx) < 1e-9 && std::fabs(e.y - fy) < 1e-9;
                at_rear += std::fabs(e.x - rx) < 1e-9 && std::fabs(e.y - ry) < 1e-9;
            }
            e.state = 0;
        }
        EXPECT_EQ(at_front, f % 8 == 0 ? 1 : 0) << f;
        EXPECT_EQ(at_rear, f % 8 == 0 ? 1 : 0) << f;
        front_puffs += at_front;
        rear_puffs += at_rear;
        EXPECT_EQ(boss_defeated, f >= 60 ? 1 : 0) << f;
        EXPECT_EQ(shake_duration, f == 60 ? 60 : 0) << f;
        EXPECT_EQ(front().sprite_frame, f >= 60 ? 1 : 0) << f;
        EXPECT_EQ(rear().sprite_frame, f >= 60 ? 1 : 0) << f;
        EXPECT_EQ(se_request[11] != 0, f == 60) << f;
        sounds += se_request[11] != 0;
        if (f == 60) {
            EXPECT_EQ(bgm_request, -1);
            EXPECT_EQ(bgm_current, -1);
        }
        EXPECT_DOUBLE_EQ(rear().x, front().x);
    }
    EXPECT_EQ(sounds, 1);
    EXPECT_GE(front_puffs, 12);
    EXPECT_GE(rear_puffs, 12);
}

// ---------------------------------------------------------------- tanks

// The tank's 1000-frame cycle: bouncing shots (kind 21) up and down from
// the same two points with the held barrels' kicks, and the side guns'
// bursts of three.
TEST_F(Stage4Schedule, TankCycleFrameByFrame) {
    for (const short top : {0, 20})  // NORMAL at rank 0 and at its highest rank
    for (int facing = 0; facing <= 1; ++facing) {
        SCOPED_TRACE(testing::Message() << "facing " << facing << " rank " << top);
        SetUp();
        rank = top;
        flat_map(170, 30, 20);  // floor top at y 800
        place_player(1700, 760);
        EnemyRecord& t = place(20, 12, 2000, 700, facing);
        step_bodies();
        ASSERT_DOUBLE_EQ(t.y, 800 - 78);
        take_effects(12);
        take_bullets(21, t);
        const double v = scale_bullet_speed(4.0);
        int shots = 0;
        for (int i = 0; i < 2100; ++i) {
            place_player(1700, 760);
            camera_x = -(t.x - 320);
            step_bodies();
            const int f = t.frame;
            const int c = f % 1000;
            std::vector<Shot> expected;
            short b8 = 0, b9 = 0, b11 = 0, b12 = 0;
            const bool wide = c > 620 && every_wide(f, 80, 0);
            if ((c >= 261 && c <= 599 && every(f, 150, 85)) || wide) {
                expected.push_back({640, -17, -28, v, 0});
                b8 = 1;
            }
            if ((c >= 261 && c <= 599 && every(f, 150, 10)) || wide) {
                expected.push_back({384, -17, 28, v, 0});
                b9 = 1;
            }
            if (c >= 61 && c <= 559 && every(f, 150, 75)) b11 = 3;
            if (c >= 61 && c <= 559 && every(f, 150, 10)) b12 = 3;
            EXPECT_EQ(take_bullets(21, t), expected) << "facing " << facing << " frame " << f;
            EXPECT_EQ(take_request(t.parts_b[8]), b8) << f;
            EXPECT_EQ(take_request(t.parts_b[9]), b9) << f;
            EXPECT_EQ(take_request(t.parts_b[11]), b11) << f;
            EXPECT_EQ(take_request(t.parts_b[12]), b12) << f;
            EXPECT_EQ(t.work_a, f % 520 <= 140 ? 0 : (f % 520 <= 350 ? 1 : 2)) << f;
            // Smoke from the exhaust every 16 frames.
            EXPECT_EQ(take_effects(12), (f % 32 == 0) + (f % 32 == 16)) << f;
            shots += static_cast<int>(expected.size());
        }
        EXPECT_GE(shots, 10);
    }
}

// The tank stands still, fires nothing and asks nothing of its parts while
// the machine is outside its window.
TEST_F(Stage4Schedule, TankWindow) {
    struct Case {
        double px, py;
        bool acts;
    };
    const Case cases[] = {{1559, 700, false}, {1560, 700, true}, {1700, 479, false},
                          {1700, 480, true},  {1700, 760, true}, {1700, 761, false}};
    for (const Case& k : cases) {
        SetUp();
        flat_map(170, 30, 22);  // floor top at y 880
        place_player(k.px, k.py);
        EnemyRecord& t = place(20, 12, 1900, 700);
        step_bodies();
        const double x0 = t.x;
        int bullets = 0;
        for (int i = 0; i < 1000; ++i) {
            place_player(k.px, k.py);
            camera_x = -(t.x - 320);
            step_bodies();
            bullets += static_cast<int>(take_bullets(21, t).size());
        }
        EXPECT_EQ(bullets > 0, k.acts) << k.px << "," << k.py;
        EXPECT_EQ(t.x != x0, k.acts) << k.px << "," << k.py;
    }
}

// The heavy tank's 800-frame cycle on the lower route: homing missiles from
// its two launchers, the turrets' bursts of four, and bouncing shots that
// carry step 1, faster and more often than the tank's.
TEST_F(Stage4Schedule, HeavyTankCycleFrameByFrame) {
    for (const short top : {0, 20}) {  // NORMAL at rank 0 and at its highest rank
        SCOPED_TRACE(testing::Message() << "rank " << top);
        SetUp();
        rank = top;
        flat_map(170, 30, 20);  // floor top at y 800
        route_choice = 2;
        place_player(3900, 760);
        EnemyRecord& t = place(20, 19, 4300, 600);
        step_bodies();
        ASSERT_DOUBLE_EQ(t.y, 800 - 180);
        take_effects(12);
        take_bullets(21, t);
        const double v = scale_bullet_speed(5.0);
        int shots = 0;
        for (int i = 0; i < 1700; ++i) {
            place_player(3900, 760);
            camera_x = -(t.x - 320);
            step_bodies();
            const int f = t.frame;
            const int c = f % 800;
            std::vector<Shot> expected;
            short a0 = 0, a1 = 0, a2 = 0, a3 = 0, b12 = 0, b13 = 0;
            if (c >= 381 && c <= 719 && every(f, 120, 20)) a2 = 1;
            if (c >= 381 && c <= 719 && every(f, 120, 90)) a3 = 1;
            if (c >= 81 && c <= 339 && every(f, 80, 50)) a1 = 4;
            if (c >= 81 && c <= 339 && every(f, 80, 10)) a0 = 4;
            const bool wide = c > 620 && every_wide(f, 20, 0);
            if ((c >= 261 && c <= 599 && every(f, 60, 40)) || wide) {
                expected.push_back({672, -24, -30, v, 1});
                b12 = 1;
            }
            if ((c >= 261 && c <= 599 && every(f, 60, 10)) || wide) {
                expected.push_back({352, -24, 30, v, 1});
                b13 = 1;
            }
            EXPECT_EQ(take_bullets(21, t), expected) << "frame " << f;
            EXPECT_EQ(take_request(t.parts_a[0]), a0) << f;
            EXPECT_EQ(take_request(t.parts_a[1]), a1) << f;
            EXPECT_EQ(take_request(t.parts_a[2]), a2) << f;
            EXPECT_EQ(take_request(t.parts_a[3]), a3) << f;
            EXPECT_EQ(take_request(t.parts_b[12]), b12) << f;
            EXPECT_EQ(take_request(t.parts_b[13]), b13) << f;
            EXPECT_EQ(t.work_a, f % 520 <= 140 ? 0 : (f % 520 <= 350 ? 1 : 2)) << f;
            EXPECT_EQ(take_effects(12), (f % 32 == 0) + (f % 32 == 16)) << f;
            shots += static_cast<int>(expected.size());
        }
        EXPECT_GE(shots, 25);
    }
}

// The heavy tank's distance band: it backs off within 320, 310, 300 px by
// phase and closes in beyond 40 px more; between, it holds.
TEST_F(Stage4Schedule, HeavyTankKeepDistanceByPhase) {
    struct Case {
        int frame;      // the frame the step runs at
        double d;       // |player_x - x|, player ahead
        int direction;  // -1 backs off (speed falls), 0 holds, +1 closes in
    };
    const Case cases[] = {
        {50, 320, -1},  {50, 321, 0},   {50, 359, 0},   {50, 360, 1},  {200, 310, -1}, {200, 311, 0},
        {200, 350, 1},  {400, 300, -1}, {400, 301, 0},  {400, 339, 0}, {400, 340, 1},
    };
    for (const Case& k : cases) {
        SetUp();
        flat_map(170, 30, 20);
        route_choice = 2;
        place_player(4300 - k.d, 760);
        EnemyRecord& t = place(20, 19, 4300, 600);
        step_bodies();
        t.frame = k.frame - 1;
        t.speed = 0.5;
        place_player(t.x - k.d, 760);
        camera_x = -(t.x - 320);
        step_bodies();
        const double expected = k.direction < 0 ? 0.45 : (k.direction == 0 ? 0.45 : 0.7);
        EXPECT_NEAR(t.speed, expected, 1e-9) << k.frame << " " << k.d;
        if (k.direction == 0) {
            // Holding from a negative speed goes back up toward 0.
            t.speed = -0.5;
            place_player(t.x - k.d, 760);
            step_bodies();
            EXPECT_NEAR(t.speed, -0.45, 1e-9) << "hold " << k.frame << " " << k.d;
        } else if (k.direction < 0) {
            t.speed = -0.5;
            place_player(t.x - k.d, 760);
            step_bodies();
            EXPECT_NEAR(t.speed, -0.55, 1e-9) << "back " << k.frame << " " << k.d;
        }
    }
}

// ------------------------------------------------------ heavy tank turrets

// The heavy tank's two turrets on a still owner (angle 0): each turns 4 units
// a frame toward the machine, kept inside its arc (512..704 for the upper,
// 320..512 for the lower); given requests it holds its angle and fires one
// bullet (kind 0, speed 4 scaled, 30 px out along its angle) on each of its
// frames that is a multiple of 4, one request each.
TEST_F(Stage4Schedule, HeavyTankTurretsTurnInTheirArcsAndFireOnTheBeat) {
    struct Case {
        short kind;
        double dx, dy;  // the machine from the part
        short settles;  // the angle it turns to; -1: the aim itself (inside the arc)
    };
    const Case cases[] = {
        {29, -200, -200, -1}, {29, 0, -300, 704}, {29, -200, 200, 512}, {29, 300, 10, 704},
        {30, -200, 200, -1},  {30, 0, -300, 512}, {30, 300, 0, 320},    {30, -300, 0, 512},
    };
    for (Case k : cases) {
        if (k.settles < 0) {
            k.settles = vector_angle(k.dx, k.dy);
            ASSERT_LE(std::abs(k.settles - (k.kind == 29 ? 640 : 384)), 2);
        }
        SetUp();
        EnemyRecord& o = place(30, 17, 3000, 900);  // a kind without a handler here
        o.state = ENEMY_ACTIVE;
        o.angle = 0;
        set_margins(o, 100, 100);
        mount_part(o, PART_LIST_A, 0, k.kind, 0, 0, 512, 0);
        o.part_count_a = 1;
        place_player(3000 + k.dx, 900 + k.dy);
        EnemyPart& p = o.parts_a[0];
        step_placed();  // set-up
        const short a0 = p.angle;
        step_placed();
        const int first = std::abs(((p.angle - a0) % 1024 + 1536) % 1024 - 512);
        EXPECT_EQ(first, k.settles == a0 ? 0 : 4) << k.kind << " toward " << k.settles;
        step_placed(120);
        EXPECT_EQ(p.angle, k.settles) << "kind " << k.kind << " (" << k.dx << "," << k.dy << ")";
        // Three requests: three shots four frames apart, the angle held.
        for (BulletRecord& b : enemy_bullets) b.state = 0;
        p.fire_requests = 3;
        std::vector<int> frames;
        for (int i = 0; i < 20; ++i) {
            step_placed();
            EXPECT_EQ(p.angle, k.settles);
            for (BulletRecord& b : enemy_bullets)
                if (b.state != 0) {
                    frames.push_back(p.frame);
                    EXPECT_EQ(b.kind, 0);
                    EXPECT_EQ(b.angle, k.settles);
                    EXPECT_DOUBLE_EQ(b.speed, scale_bullet_speed(4.0));
                    EXPECT_NEAR(b.x, polar_offset_x(p.angle, p.x, 30, 0), 1e-9);
                    EXPECT_NEAR(b.y, polar_offset_y(p.angle, p.y, 30, 0), 1e-9);
                    EXPECT_DOUBLE_EQ(p.recoil, 3.5);  // 4, less the frame's 0.5
                    b.state = 0;
                }
        }
        ASSERT_EQ(frames.size(), 3u) << k.kind;
        for (int f : frames) EXPECT_EQ(f % 4, 0);
        EXPECT_EQ(frames[1] - frames[0], 4);
        EXPECT_EQ(frames[2] - frames[1], 4);
        EXPECT_EQ(p.fire_requests, 0);
    }
}

// ---------------------------------------------------------------- launcher

// Three rolling bombs every 240 frames, out of the side it faces, each with
// the barrel's kick; smoke every 32 frames from its chimney.
TEST_F(Stage4Schedule, LauncherCycleFrameByFrame) {
    for (const short top : {0, 20})  // NORMAL at rank 0 and at its highest rank
    for (int facing = 0; facing <= 1; ++facing) {
        SCOPED_TRACE(testing::Message() << "facing " << facing << " rank " << top);
        SetUp();
        rank = top;
        place_player(2000, 1091);
        EnemyRecord& l = place(20, 16, 2100, 1000, facing);
        step_bodies();
        ASSERT_DOUBLE_EQ(l.y, 1120 - 39 - 20);
        take_effects(12);
        int bombs = 0;
        for (int i = 0; i < 800; ++i) {
            step_bodies();
            const int f = l.frame;
            const int m = f % scale_interval(240);
            const bool due = m == scale_interval(40) || m == scale_interval(70) || m == scale_interval(100);
            int got = 0;
            for (EnemyRecord& p : enemy_projectiles)
                if (p.state != ENEMY_FREE) {
                    ++got;
                    EXPECT_EQ(p.kind, 4);
                    EXPECT_EQ(p.angle, facing ? 0 : 512);
                    EXPECT_DOUBLE_EQ(p.x, l.x + (facing ? 58 : -58));
                    EXPECT_DOUBLE_EQ(p.y, l.y - 13);
                    p.state = ENEMY_FREE;
                }
            EXPECT_EQ(got, due ? 1 : 0) << "facing " << facing << " frame " << f;
            EXPECT_EQ(take_request(l.parts_a[0]), due ? 1 : 0) << f;
            EXPECT_EQ(take_effects(12), f % 32 == 0 ? 1 : 0) << f;
            EXPECT_EQ(l.sprite_frame, facing);
            bombs += got;
        }
        EXPECT_GE(bombs, 6);
    }
}

// ---------------------------------------------------------------- hatches

// One opening of each hatch, frame by frame from the frame of its trigger
// (k = 0): the opening counter steps the lid every 4 counts to fully open,
// the open counter fires once (the gun hatch asks its launcher on the count
// from 11 to 12, the missile hatch drops a missile on the count from 3 to
// 4) and closes the lid again every 4 counts (from 24, resp. 8). Hatches of
// the two parities are triggered half a period apart.
TEST_F(Stage4Schedule, HatchOpeningFrameByFrame) {
    struct Case {
        short kind;
        short parity;        // stage_event_count at its set-up, mod 2
        short period, at;    // the trigger: stage_frame mod wide(period) = wide(at)
        int fire_k;          // frame of the request or the missile
        int close_k[3];      // frames the lid steps back to 2, 1 and 0
    };
    const Case cases[] = {{14, 0, 140, 0, 20, {32, 36, 40}}, {14, 1, 140, 70, 20, {32, 36, 40}},
                          {15, 0, 80, 0, 12, {16, 20, 24}}, {15, 1, 80, 30, 12, {16, 20, 24}}};
    for (const short top : {0, 20})  // NORMAL at rank 0 and at its highest rank
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " parity " << c.parity << " rank " << top);
        SetUp();
        rank = top;
        stage_event_count = c.parity;
        place(0, c.kind, 3000, 400);
        place_player(3050, 600);
        step_bodies();
        ASSERT_EQ(placed_enemies[0].timer, c.parity);
        EnemyRecord& h = placed_enemies[0];
        const short p = scale_interval_wide(c.period), q = scale_interval_wide(c.at);
        stage_frame = static_cast<short>(p * 4 + q - 5);  // the trigger on the sixth frame
        step_bodies(5);
        EXPECT_EQ(h.sprite_frame, 0);
        take_request(h.parts_a[0]);
        for (int k = 0; k <= 50; ++k) {
            step_bodies();
            int lid = 0;
            if (k >= 2) lid = 1;
            if (k >= 6) lid = 2;
            if (k >= 10) lid = 3;
            if (k >= c.close_k[0]) lid = 2;
            if (k >= c.close_k[1]) lid = 1;
            if (k >= c.close_k[2]) lid = 0;
            EXPECT_EQ(h.sprite_frame, lid) << "kind " << c.kind << " k " << k;
            int fired = 0;
            if (c.kind == 14) {
                fired = take_request(h.parts_a[0]);
            } else {
                for (EnemyRecord& m : enemy_projectiles)
                    if (m.state != ENEMY_FREE) {
                        ++fired;
                        EXPECT_EQ(m.kind, 3);
                        EXPECT_EQ(m.angle, 256);
                        EXPECT_DOUBLE_EQ(m.x, h.x);
                        EXPECT_DOUBLE_EQ(m.y, h.y + 16);
                        m.state = ENEMY_FREE;
                    }
            }
            EXPECT_EQ(fired, k == c.fire_k ? 1 : 0) << "kind " << c.kind << " k " << k;
        }
    }
}

// ---------------------------------------------------------------- tower

// The tower raises its alarm (read by its batteries) in the last third of
// each 1200-frame cycle, on the upper route only. The cycle is not scaled:
// the same at NORMAL's highest rank.
TEST_F(Stage4Schedule, TowerAlarmOverItsCycle) {
    for (const short top : {0, 20}) {
        SCOPED_TRACE(testing::Message() << "rank " << top);
        SetUp();
        rank = top;
        route_choice = 1;
        place_player(3000, 900);
        EnemyRecord& t = place(20, 18, 3100, 900);
        step_bodies();
        int raised = 0;
        for (int i = 0; i < 2500; ++i) {
            step_bodies();
            EXPECT_EQ(t.work_a, t.frame % 1200 > 800 ? 1 : 0) << t.frame;
            raised += t.work_a;
        }
        EXPECT_GE(raised, 700);
    }
}

}  // namespace
