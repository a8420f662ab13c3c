// The two-legged walking bases, frame by frame: the stage-2 boss's base and
// the last stage's walking fortress, which walks by the same rule on the same
// legs. Where each keeps its distance (400, or 360 in the second half of
// every 200 frames), when it takes a new speed (a foot down on a stamp, or
// the end of the arm gun's hold), the stamp's first frames in which it
// stands, the 16-frame pause at a turn code, and where its pieces stand
// while the front leg lifts the body (core or hull three quarters of the
// lift, turret and arm gun half, the legs all of it).
#include "tests/stage_enemies_util.h"

#include <cmath>

namespace {

constexpr int BASE = 5;
constexpr short BASE_KIND = 10;

// One machine: its stage, the slots of its pieces and its turn-code set
// (code 48 + 2 × set stops a walk to the left, the next code one to the right).
struct Machine {
    const char* name;
    short stage;
    int turret, leg_a, core, leg_b, arm;
    short turn_set;
};
constexpr Machine MACHINES[] = {
    {"stage-2 base", 2, 79, 80, 81, 82, 83, 2},
    {"stage-6 fortress", 6, 72, 73, 74, 75, 76, 1},  // the first fortress's block
};

double table_cos(int angle) { return cos_table[((angle % 1024) + 1024) % 1024]; }

// The lift that the front leg gives the body at leg angle a: 0 at 0 and 192,
// about -27 at 96 (mid-stride).
double lift_at(int a) { return 160.0 * table_cos(96) - 160.0 * std::fabs(table_cos(a - 96)); }

class WalkingBases : public StageEnemies {
protected:
    void SetUp() override {
        StageEnemies::SetUp();
        // A long flat floor, so that a base can walk for a long time.
        map_columns = 320;
        for (int row = 10; row < 12; ++row)
            for (int col = 0; col < map_columns; ++col) terrain_layer[row][col] = 1;
        stage_object_counter = 7;  // the first fortress claims slots 72 to 76
    }

    // The machine's base set up at x and in view, its pieces built.
    EnemyRecord& build(const Machine& m, double x) {
        current_stage = m.stage;
        EnemyRecord& b = place(BASE, BASE_KIND, x, 300);
        camera_x = 320 - x;
        frames(1);
        EXPECT_EQ(b.state, ENEMY_ACTIVE);
        EXPECT_DOUBLE_EQ(b.y, 400 - 113);  // standing on the floor
        EXPECT_DOUBLE_EQ(b.speed, 2.0);     // it sets out at 2 px a frame
        EXPECT_DOUBLE_EQ(b.x, x - 2.0);
        return b;
    }

    // Leg angles as the next frame of the base finds them.
    static void pose(const Machine& m, short leg_a, short leg_b) {
        placed_enemies[m.leg_a].angle = leg_a;
        placed_enemies[m.leg_b].angle = leg_b;
    }
    // A stamp's shake running, or none.
    static void stamp_running(bool on) {
        shake_active = on ? 1 : 0;
        shake_duration = 16;
        shake_elapsed = 12;  // past its first 8 frames: the base may move
    }
};

// With a foot down on a stamp the base takes its target speed: -1.8 (backs
// away) while the machine is at most the limit away on either side, 1.8
// (closes in) beyond. The limit is 400, and 360 while frame mod 200 is above
// 100 (work_a 1).
TEST_F(WalkingBases, DistanceLimitIs400And360InTheSecondHalfOfEvery200Frames) {
    struct Case {
        int frame;
        double ahead;  // machine's distance ahead of the base (negative: behind)
        double speed;
    };
    const Case cases[] = {
        {50, 400, -1.8},   {50, 401, 1.8},    {50, -400, -1.8},  {50, -401, 1.8},   {100, 400, -1.8},
        {100, 380, -1.8},  {101, 380, 1.8},   {101, 360, -1.8},  {101, 361, 1.8},   {101, -360, -1.8},
        {101, -361, 1.8},  {199, 361, 1.8},   {200, 361, -1.8},  {200, 400, -1.8},  {300, 380, -1.8},
        {301, 380, 1.8},   {301, 360, -1.8},  {0, 0, -1.8},
    };
    for (const Machine& m : MACHINES) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << m.name << " frame " << c.frame << " ahead " << c.ahead);
            SetUp();
            EnemyRecord& b = build(m, 2000);
            b.frame = c.frame == 0 ? 65534 : c.frame - 1;  // counts on to c.frame (wrapping at 65535)
            b.speed = 2.0;
            pose(m, 0, 192);
            stamp_running(true);
            player_x = b.x - c.ahead;
            frames(1);
            ASSERT_EQ(b.frame, c.frame);
            EXPECT_EQ(b.work_a, c.frame % 200 > 100 ? 1 : 0);
            EXPECT_DOUBLE_EQ(b.speed, c.speed);
        }
    }
}

// The base changes its speed only while a foot is down (either leg at an
// angle of 8 or less) and a stamp runs, or as the arm gun's hold ends
// (work_b 1). While the hold runs (work_b 2 or more) its target is 0, taken
// only with a foot down on a stamp. The hold counts down by 1 a frame.
TEST_F(WalkingBases, SpeedChangesOnlyWithAFootDownOnAStampOrAsTheHoldEnds) {
    struct Case {
        const char* what;
        short leg_a, leg_b;
        bool stamp;
        int hold;
        double ahead;
        double speed;  // after the frame; 2 is the speed it had
    };
    const Case cases[] = {
        {"front leg just down", 8, 100, true, 0, 200, -1.8},
        {"front leg just up", 9, 100, true, 0, 200, 2.0},
        {"rear leg just down", 100, 8, true, 0, 600, 1.8},
        {"rear leg just up", 100, 9, true, 0, 600, 2.0},
        {"no stamp", 0, 192, false, 0, 200, 2.0},
        {"hold ending, no stamp", 0, 192, false, 1, 200, -1.8},
        {"hold ending, legs up", 100, 100, false, 1, 200, 2.0},
        {"hold ending on a stamp", 0, 192, true, 1, 600, 1.8},
        {"held on a stamp", 0, 192, true, 2, 600, 0.0},
        {"held, no stamp", 0, 192, false, 2, 600, 2.0},
        {"held, legs up", 100, 100, true, 3, 600, 2.0},
    };
    for (const Machine& m : MACHINES) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << m.name << ": " << c.what);
            SetUp();
            EnemyRecord& b = build(m, 2000);
            b.speed = 2.0;
            b.work_b = c.hold;
            pose(m, c.leg_a, c.leg_b);
            stamp_running(c.stamp);
            player_x = b.x - c.ahead;
            frames(1);
            EXPECT_DOUBLE_EQ(b.speed, c.speed);
            EXPECT_EQ(b.work_b, c.hold > 0 ? c.hold - 1 : 0);
        }
    }
}

// The base stands while a stamp runs with more than 8 of its frames left,
// and moves by its speed (toward -x, facing left) otherwise.
TEST_F(WalkingBases, StandsThroughTheFirstFramesOfAStamp) {
    struct Case {
        short active;
        int duration, elapsed;
        bool moves;
    };
    const Case cases[] = {{1, 16, 7, false}, {1, 16, 8, true}, {1, 24, 15, false}, {1, 24, 16, true}, {0, 16, 0, true}};
    for (const Machine& m : MACHINES) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << m.name << " shake " << c.elapsed << " of " << c.duration);
            SetUp();
            EnemyRecord& b = build(m, 2000);
            b.speed = 2.0;
            pose(m, 100, 100);  // no foot down: the speed stays
            shake_active = c.active;
            shake_duration = c.duration;
            shake_elapsed = c.elapsed;
            const double x = b.x;
            frames(1);
            EXPECT_DOUBLE_EQ(b.speed, 2.0);
            EXPECT_DOUBLE_EQ(b.x, c.moves ? x - 2.0 : x);
        }
    }
}

// A turn code met in the direction of the walk stops the base for 16 frames
// (speed 0, push 0), the frame it is met included. Standing on a code (x
// velocity 0) the base takes its target speed at once (0 while the arm gun
// holds it), and 0 when that would carry it toward the code's side; a code
// against the walk counts as none.
TEST_F(WalkingBases, TurnCodesPauseSixteenFramesAndStopAWalkPastThem) {
    struct Case {
        const char* what;
        int code;       // 0: the code that stops a walk to the left, 1: to the right
        double speed;   // before (facing left: positive walks toward -x)
        double ahead;
        int hold;       // the arm gun's hold counter
        int pause;      // frames it stands
        double after;   // its speed once the pause is over
    };
    const Case cases[] = {
        {"walking left onto a left code, machine near", 0, 2.0, 200, 0, 16, -1.8},
        {"walking left onto a left code, machine far", 0, 2.0, 600, 0, 16, 0.0},
        {"walking left over a right code", 1, 2.0, 600, 0, 0, 2.0},
        {"standing on a right code, machine near", 1, 0.0, 200, 0, 0, 0.0},
        {"standing on a right code, machine far", 1, 0.0, 600, 0, 0, 1.8},
        {"standing on a right code, held by the arm gun", 1, 0.0, 600, 30, 0, 0.0},
    };
    for (const Machine& m : MACHINES) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << m.name << ": " << c.what);
            SetUp();
            EnemyRecord& b = build(m, 2000);
            pose(m, 100, 100);  // no foot down: only the codes set the speed
            b.speed = c.speed;
            b.vx = -c.speed;
            b.push_speed = 1.0;
            b.work_b = c.hold;
            terrain_layer[9][static_cast<int>(b.x) / 40] = static_cast<short>(48 + 2 * m.turn_set + c.code);
            for (int k = 0; k <= c.pause; ++k) {
                SCOPED_TRACE(k);
                player_x = b.x - c.ahead;
                camera_x = 320 - b.x;
                const double x = b.x;
                frames(1);
                if (k < c.pause) {
                    EXPECT_EQ(b.stagger, 15 - k);
                    EXPECT_DOUBLE_EQ(b.speed, 0.0);
                    EXPECT_DOUBLE_EQ(b.push_speed, 0.0);
                    EXPECT_DOUBLE_EQ(b.x, x);
                } else {
                    EXPECT_EQ(b.stagger, 0);
                    EXPECT_DOUBLE_EQ(b.speed, c.after);
                }
            }
        }
    }
}

// The front leg lifts the body by 160 cos 96 - 160 |cos(a - 96)| at its
// angle a. Every piece stands at the base plus its own offset plus its share
// of the base's offset: the turret and the arm gun (-35, -84) and half, the
// core or hull (0, -135) and three quarters, the legs (-48, -26) and all of
// it. The base stands still here, so the legs keep their angles.
TEST_F(WalkingBases, PiecesTakeTheirShareOfTheLift) {
    for (const Machine& m : MACHINES) {
        SCOPED_TRACE(m.name);
        SetUp();
        EnemyRecord& b = build(m, 2000);
        b.speed = 0.0;
        frames(1);
        ASSERT_EQ(b.vx, 0.0);
        b.parent_dx = 24.0;  // nothing in the walk writes it; the pieces add their share
        struct Share {
            int slot;
            double dx, dy, share;
        };
        const Share shares[] = {
            {m.turret, -35, -84, 0.5}, {m.leg_a, -48, -26, 1.0}, {m.core, 0, -135, 0.75},
            {m.leg_b, -48, -26, 1.0},  {m.arm, -35, -84, 0.5},
        };
        for (short a : {0, 48, 96, 144, 192}) {
            SCOPED_TRACE(a);
            placed_enemies[m.leg_a].angle = a;
            frames(2);
            ASSERT_EQ(placed_enemies[m.leg_a].angle, a);
            const double lift = lift_at(a);
            EXPECT_NEAR(b.parent_dy, lift, 1e-9);
            for (const Share& s : shares) {
                const EnemyRecord& p = placed_enemies[s.slot];
                EXPECT_NEAR(p.x, b.x + s.dx + s.share * 24.0, 1e-9) << s.slot;
                EXPECT_NEAR(p.y, b.y + s.dy + s.share * lift, 1e-9) << s.slot;
            }
        }
        EXPECT_NEAR(lift_at(96), -27.0, 0.5);
        EXPECT_NEAR(lift_at(0), 0.0, 1e-3);
    }
}

// The walk on its own legs, frame by frame, with the stamps shaking the
// ground as the play frame runs the shake down: the base takes its target
// speed (by the distance limit of the frame) only on the frames that find a
// foot down and a stamp running or the hold ending, holds still while the
// arm gun sweeps (from frame 1001 of every 1600), stands through each
// stamp's first 8 frames and else moves by its speed. Its legs swing while
// it moves, each foot open while its leg swings against the walk. Its pieces
// follow with their shares of the lift, the turret a frame behind (it stands
// before the front leg in the pool and places itself before the leg lifts).
TEST_F(WalkingBases, WalksFrameByFrameOnItsLegs) {
    for (const Machine& m : MACHINES) {
        SCOPED_TRACE(m.name);
        SetUp();
        EnemyRecord& b = build(m, 6000);
        const EnemyRecord& leg_a = placed_enemies[m.leg_a];
        const EnemyRecord& leg_b = placed_enemies[m.leg_b];
        const EnemyRecord* legs[2] = {&leg_a, &leg_b};
        int angle[2] = {2, 190}, step[2] = {2, -2};  // one step of their swing taken
        double speed = b.speed;
        int backs = 0, closes = 0, held = 0, frozen = 0;
        for (int i = 0; i < 1700; ++i) {
            // The machine now at an edge of a limit, now between or beyond.
            const double aheads[7] = {400, 401, 360, 361, 380, 200, 600};
            const double ahead = aheads[(i / 29) % 7];
            player_x = b.x - ahead;
            camera_x = 320 - b.x;
            const int f = b.frame + 1;
            const int limit = f % 200 > 100 ? 360 : 400;
            const bool down = leg_a.angle <= 8 || leg_b.angle <= 8;
            const bool stamp = shake_active > 0;
            const bool stands = stamp && shake_duration - shake_elapsed > 8;
            const int hold = b.work_b;
            const double x = b.x, lift_before = b.parent_dy;
            const short front_angle = leg_a.angle;
            if (hold >= 2) {
                if (down && stamp) speed = 0.0, ++held;
            } else if (down && (stamp || hold == 1)) {
                speed = ahead <= limit ? -1.8 : 1.8;
                ++(speed < 0 ? backs : closes);
            }
            frames(1);
            update_screen_shake();
            ASSERT_EQ(b.frame, f);
            ASSERT_DOUBLE_EQ(b.speed, speed) << "frame " << f;
            ASSERT_DOUBLE_EQ(b.x, stands ? x : x - speed) << "frame " << f;
            frozen += stands && speed != 0.0;
            const int hold_after = f % 1600 > 1000 ? 4 : (hold > 0 ? hold - 1 : 0);
            ASSERT_EQ(b.work_b, hold_after) << "frame " << f;
            // The legs swing 2 a frame between 0 and 192 while the base
            // moves; a leg swinging against the walk opens its foot.
            for (int k = 0; k < 2; ++k) {
                bool against = false;
                if (b.vx != 0.0) {
                    angle[k] += step[k];
                    if (angle[k] >= 193) angle[k] = 192, step[k] = -step[k];
                    if (angle[k] < 0) angle[k] = 0, step[k] = -step[k];
                    against = (b.vx > 0.0 && step[k] < 0) || (b.vx < 0.0 && step[k] > 0);
                }
                ASSERT_EQ(legs[k]->angle, angle[k]) << "leg " << k << " frame " << f;
                ASSERT_EQ(legs[k]->work_b, against ? 1 : 0) << "leg " << k << " frame " << f;
            }
            // The pieces on the lifted body.
            const double lift = lift_at(front_angle);
            ASSERT_NEAR(b.parent_dy, lift, 1e-9) << "frame " << f;
            const EnemyRecord& turret = placed_enemies[m.turret];
            EXPECT_NEAR(turret.y, b.y - 84 + 0.5 * lift_before, 1e-9) << "frame " << f;
            EXPECT_NEAR(placed_enemies[m.core].y, b.y - 135 + 0.75 * lift, 1e-9) << "frame " << f;
            EXPECT_NEAR(placed_enemies[m.arm].y, b.y - 84 + 0.5 * lift, 1e-9) << "frame " << f;
            EXPECT_NEAR(leg_a.y, b.y - 26 + lift, 1e-9) << "frame " << f;  // lifted, then placed
            EXPECT_NEAR(leg_b.y, b.y - 26 + lift, 1e-9) << "frame " << f;
        }
        EXPECT_GE(backs, 5);
        EXPECT_GE(closes, 5);
        EXPECT_GE(held, 1);
        EXPECT_GE(frozen, 20);
    }
}

}  // namespace
