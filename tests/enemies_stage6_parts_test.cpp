// The stage-6 part kinds on a stand-in owner: the core's laser and its ring
// burst by difficulty, the ring launcher, the hatch and the sliding gun, the
// final form's sweep beam and debris vent, and the target turret.
#include "tests/enemies_stage6_util.h"
#include "tests/schedule_util.h"

namespace {

using namespace stage6_test;

// ---------------------------------------------------------------- parts

class Stage6Parts : public Stage6 {
protected:
    // An owner that acts through its parts only: a placed record whose kind
    // has no stage-6 behaviour of its own... the core's handler would move
    // it, so the owner is a record with an empty handler (kind 3).
    static EnemyRecord& owner(int slot = 10) {
        EnemyRecord& o = place(slot, 3, 300.0, 300.0);
        o.state = ENEMY_ACTIVE;
        return o;
    }
    static EnemyPart& mount(EnemyRecord& o, int list, int index, short kind, double fwd = 0, double side = 0,
                            short angle = 0) {
        return *mount_part(o, list, index, kind, fwd, side, angle, 0);
    }
};

TEST_F(Stage6Parts, CoreLaserRingBurstGrowsWithDifficulty) {
    const int per_level[4] = {16, 24, 32, 32};
    for (short d = 0; d < 4; ++d) {
        SetUp();
        difficulty = d;
        EnemyRecord& o = owner();
        EnemyPart& laser = mount(o, PART_LIST_B, 0, 28, -11, -11, 256);
        frame();
        o.work_b = 280;
        int frames_to_512 = 0;
        while (laser.angle != 512 && frames_to_512 < 300) {
            frame();
            ++frames_to_512;
        }
        EXPECT_EQ(frames_to_512, 128);
        EXPECT_EQ(laser.fire_requests, 199);  // the count runs only once it points left
        int ring = 0, beams = 0, end = 0;
        for (int i = 0; i < 210; ++i) {
            const int r0 = live_bullets(23);
            frame();
            ring += live_bullets(23) - r0;
            beams = std::max(beams, live_bullets(9));
            if (o.work_b == 0 && end == 0) end = i + 1;
        }
        EXPECT_EQ(ring, per_level[d]) << d;
        EXPECT_GT(beams, 0);
        EXPECT_EQ(end, 199);
        // It slides along with its turn; once done it turns back toward 256.
        EXPECT_LT(laser.angle, 512);
        EXPECT_DOUBLE_EQ(laser.mount_side, (laser.angle - 256) / 4 - 11);
    }
}

// Frame by frame, at the difficulty's lowest and highest rank: a volley on
// each frame of the fully-down stretch whose part frame is a multiple of
// scale_interval(48 / n) on HARD and SUPER HARD, of scale_interval(16 / n)
// on EASY and NORMAL.
TEST_F(Stage6Parts, RingLauncherFiresWhileFullyDown) {
    struct Case {
        short difficulty, strength;
        int per_volley;
        int first, last;  // counter range while it fires
    };
    // Strength 1 still fires in the frame its rise begins (241).
    const Case cases[] = {{3, 2, 24, 65, 160}, {2, 2, 24, 65, 160}, {2, 1, 24, 65, 241},
                          {1, 1, 8, 65, 241}, {0, 2, 8, 65, 160}};
    for (const Case& c : cases)
    for (const short top : {0, 1}) {
        SetUp();
        difficulty = c.difficulty;
        rank = static_cast<short>(top * 10 * (c.difficulty + 1));
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << " strength " << c.strength << " rank "
                                          << rank);
        EnemyRecord& o = owner();
        EnemyPart& l = mount(o, PART_LIST_B, 0, 34, 0, -65);
        frame();
        l.fire_requests = c.strength;
        const int period =
            c.difficulty >= 2 ? scale_interval(static_cast<short>(48 / c.strength)) : scale_interval(static_cast<short>(16 / c.strength));
        int volleys = 0, n = 0;
        while (l.fire_requests != 0 && n < 400) {
            const int before = live_bullets(23);
            const int counter_next = l.base_angle + 1;
            const int part_frame_next = l.frame + 1;
            frame();
            ++n;
            const int fired = live_bullets(23) - before;
            const bool due = counter_next >= c.first && counter_next <= c.last && part_frame_next % period == 0;
            EXPECT_EQ(fired, due ? c.per_volley : 0) << "counter " << counter_next;
            volleys += due;
            clear_enemy_bullets();
        }
        EXPECT_GE(volleys, 2);
        EXPECT_DOUBLE_EQ(l.mount_side, -65.0);
        EXPECT_EQ(l.base_angle, 0);
    }
}

TEST_F(Stage6Parts, HatchAndSliderActOnlyWhenFullyOut) {
    EnemyRecord& o = owner();
    EnemyPart& hatch = mount(o, PART_LIST_A, 0, 39, -155, 79);
    EnemyPart& slider = mount(o, PART_LIST_A, 1, 35, -124, -23);
    frame();
    EXPECT_EQ(hatch.angle, 768);
    o.timer = 3;
    hatch.fire_requests = 1;
    slider.fire_requests = 1;
    frame();
    EXPECT_DOUBLE_EQ(hatch.mount_side, 77.0);
    EXPECT_EQ(hatch.fire_requests, 1);  // waits
    EXPECT_EQ(slider.fire_requests, 0);  // lost
    EXPECT_EQ(live_bullets(4), 0);
    int n = 1;
    while (hatch.fire_requests == 1 && n < 100) {
        frame();
        ++n;
    }
    EXPECT_EQ(n, 43);
    EXPECT_DOUBLE_EQ(hatch.mount_side, 79.0);
    int burrowers = 0;
    for (const EnemyRecord& w : wave_enemies) burrowers += w.state != ENEMY_FREE && w.kind == 10;
    EXPECT_LE(burrowers, 1);  // the burrower's own handler may already have freed it
    frames(40);
    EXPECT_DOUBLE_EQ(slider.mount_side, -62.0);
    slider.fire_requests = 1;
    frame();
    EXPECT_EQ(live_bullets(4), 1);
}

TEST_F(Stage6Parts, TwinSweepBeamRunsItsSequenceAndFreesTheRetarget) {
    EnemyRecord& o = owner();
    EnemyPart& beam = mount(o, PART_LIST_A, 0, 40);
    frame();
    o.work_b = 55;
    beam.fire_requests = 200;
    int sweep_frames = 0;
    for (int i = 0; i < 200; ++i) {
        placed_frame();
        int dir[2] = {}, other = 0;
        for (const BulletRecord& b : enemy_bullets) {
            if (b.state == BULLET_FREE || b.kind != 24) continue;
            if (b.step == 0 || b.step == 1) ++dir[b.step];
            else ++other;
        }
        if (dir[0] + dir[1] > 0) {
            EXPECT_EQ(dir[0], 1);
            EXPECT_EQ(dir[1], 1);
            ++sweep_frames;
        }
        EXPECT_EQ(other, 0);
        clear_enemy_bullets();
    }
    EXPECT_NEAR(sweep_frames, 50, 1);  // the even frames among the 99 beam frames
    EXPECT_EQ(beam.fire_requests, 0);
    EXPECT_EQ(o.work_b, 0);
    EXPECT_EQ(beam.firing, 0);
}

TEST_F(Stage6Parts, DebrisVentDrawsNoNumberWhenThePoolIsFull) {
    EnemyRecord& o = owner();
    EnemyPart& vent = mount(o, PART_LIST_A, 0, 41, 0, -38);
    frame();
    vent.fire_requests = 1;
    frames(30);
    EXPECT_EQ(vent.sprite_frame, 3);
    for (int i = 0; i < ENEMY_PROJECTILE_COUNT; ++i) {
        init_enemy(enemy_projectiles, i, 5);
        enemy_projectiles[i].state = ENEMY_DYING;
    }
    game_srand(3);
    const int next = game_rand();
    game_srand(3);
    for (int i = 0; i < 12; ++i) placed_frame();
    EXPECT_EQ(game_rand(), next);
    vent.fire_requests = 0;
    frames(24);
    EXPECT_EQ(vent.sprite_frame, 0);
}

// Asked, the vent opens a frame every 6 up to 3; then it throws one piece
// of debris on each frame whose part frame is a multiple of
// scale_interval(6), at each difficulty's lowest and highest rank.
TEST_F(Stage6Parts, DebrisVentThrowsOnItsScaledBeatOnceOpen) {
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << lv.difficulty << " rank " << lv.rank);
        SetUp();
        difficulty = lv.difficulty;
        rank = lv.rank;
        EnemyRecord& o = owner();
        EnemyPart& vent = mount(o, PART_LIST_A, 0, 41, 0, -38);
        frame();
        vent.fire_requests = 1;
        int opening = 0, thrown = 0;
        for (int i = 0; i < 150; ++i) {
            const int before = vent.sprite_frame;
            placed_frame();  // the debris stays where it was put
            if (vent.frame % 6 == 0 && before < 3) ++opening;
            ASSERT_EQ(vent.sprite_frame, opening) << "part frame " << vent.frame;
            int debris = 0;
            for (EnemyRecord& d : enemy_projectiles) {
                if (d.state == ENEMY_FREE) continue;
                EXPECT_EQ(d.kind, 1);
                ++debris;
                d.state = ENEMY_FREE;
            }
            const bool due = opening == 3 && vent.frame % scale_interval(6) == 0;
            EXPECT_EQ(debris, due ? 1 : 0) << "part frame " << vent.frame;
            thrown += due;
        }
        EXPECT_GE(thrown, 8);
        EXPECT_EQ(vent.fire_requests, 1);  // never lowered
    }
}

// On the slow turn to 288 it fires one bullet on each frame whose part frame
// is a multiple of scale_interval(16), at each difficulty's lowest and
// highest rank; on the fast turn back it never fires.
TEST_F(Stage6Parts, TargetTurretTurnsToItsTargetAndFiresOnlyOnTheSlowTurn) {
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << lv.difficulty << " rank " << lv.rank);
        SetUp();
        difficulty = lv.difficulty;
        rank = lv.rank;
        EnemyRecord& o = owner();
        EnemyPart& t = mount(o, PART_LIST_A, 0, 33, -53, 42, 512);
        frame();
        t.fire_requests = 288;
        int n = 0, shots = 0;
        while (t.fire_requests != 0 && n < 400) {
            frame();
            ++n;
            const int due = t.frame % scale_interval(16) == 0;
            EXPECT_EQ(live_bullets(0), due) << "part frame " << t.frame;
            shots += due;
            clear_enemy_bullets();
        }
        EXPECT_EQ(n, 224);  // one unit a frame
        EXPECT_EQ(t.angle, 288);
        EXPECT_GE(shots, 5);
        t.fire_requests = 512;
        n = 0;
        while (t.fire_requests != 0 && n < 400) {
            frame();
            ++n;
        }
        EXPECT_EQ(n, 75);  // three units a frame
        EXPECT_EQ(live_bullets(0), 0);
        o.state = ENEMY_DYING;
        frames(2);
        EXPECT_EQ(t.state, ENEMY_FREE);
    }
}

}  // namespace
