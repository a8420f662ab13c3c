// Stage 3: the boss's attack phases and fall, the train, the second vehicle
// and the falling structures with the flags that chain them, and the
// stage-3 part kinds.
#include "tests/stage_enemies_util.h"

#include <algorithm>

#include "common/enemy_record_parts.h"
#include "common/pool.h"
#include "play/scaling.h"
#include "tests/schedule_util.h"

namespace {

class Stage3 : public StageEnemies {
protected:
    void SetUp() override {
        StageEnemies::SetUp();
        current_stage = 3;
    }
};

// A still owner (placed kind 9 has no behaviour) that can be hit.
EnemyRecord& still_owner() {
    EnemyRecord& o = placed_enemies[10];
    init_enemy(placed_enemies, 10, 9);
    o.state = ENEMY_ACTIVE;
    o.x = 300;
    o.y = 200;
    o.seen = 1;
    return o;
}

TEST_F(Stage3, BossAttacksByPhase) {
    EnemyRecord& boss = place(5, 10, 400, 320);
    player_x = 200;
    frames(1);
    EXPECT_EQ(boss_engaged, 1);
    EXPECT_EQ(boss_gauge_max[0], 4200);
    int launcher = 0, beam = 0, burst = 0, cannon = 0, wrong = 0;
    short last_beam = 0, last_cannon = 0;
    for (int i = 0; i < 1500; ++i) {
        frames(1);
        const int c = boss.frame % 1500;
        const int phase = c <= 400 ? 0 : c <= 700 ? 1 : c <= 1000 ? 2 : 3;
        EXPECT_EQ(boss.work_a, phase);
        if (projectiles_of_kind(2) > 0) {
            ++launcher;
            wrong += phase != 0;
        }
        if (bullets_of_kind(12) > 0) {
            ++burst;
            wrong += phase != 2 && phase != 3;
        }
        if (boss.parts_a[4].fire_requests > last_beam) {
            ++beam;
            wrong += phase != 1 && phase != 3;
        }
        if (boss.parts_a[0].fire_requests > last_cannon) {
            ++cannon;
            wrong += boss.frame % 700 >= 500;
        }
        last_beam = boss.parts_a[4].fire_requests;
        last_cannon = boss.parts_a[0].fire_requests;
        clear_pool(enemy_projectiles);
        clear_enemy_bullets();
    }
    EXPECT_GT(launcher, 0);
    EXPECT_GT(beam, 0);
    EXPECT_GT(burst, 0);
    EXPECT_GT(cannon, 0);
    EXPECT_EQ(wrong, 0);
}

TEST_F(Stage3, BossFallsOutOfTheArenaThenEndsTheFight) {
    EnemyRecord& boss = place(5, 10, 400, 320);
    frames(2);
    boss.state = ENEMY_DESTROYED;
    frames(24);
    const double y = boss.y;
    frames(1);  // dying frame 24: the large blast, the fall sound, no move
    EXPECT_EQ(boss.sprite_frame, 1);
    EXPECT_EQ(se_request[45], 1);
    EXPECT_EQ(boss.y, y);
    frames(1);  // 25: falls by its speed, still 0
    EXPECT_EQ(boss.y, y);
    frames(1);
    EXPECT_DOUBLE_EQ(boss.y, y + static_cast<double>(0.075f));
    int n = 0;
    while (boss_defeated == 0 && n < 400) {
        frames(1);
        ++n;
    }
    EXPECT_EQ(boss_defeated, 1);
    EXPECT_GE(boss.y, 1540);
    EXPECT_EQ(boss.frame, 10000);
    EXPECT_EQ(shake_duration, 60);
    EXPECT_EQ(bgm_request, -1);
    EXPECT_EQ(boss.state, ENEMY_DYING);
}

TEST_F(Stage3, TrainMountsItsWheelsNearTheMachineAndBrakes) {
    EnemyRecord& train = place(0, 11, 300, 360);
    player_x = -300;
    frames(1);
    EXPECT_EQ(train.margin_x, 9999);
    EXPECT_EQ(se_request[46], 1);
    EXPECT_EQ(wave_slow_timer, 32);
    EXPECT_EQ(train.part_count_b, 0);
    double before = train.x;
    while (train.part_count_b == 0 && train.x > -2000) {
        before = train.x;
        frames(1);
    }
    EXPECT_LE(std::abs(train.x - player_x), 691);
    EXPECT_GT(std::abs(before - player_x), 691);  // one frame earlier it was too far
    EXPECT_EQ(train.part_count_b, 26);
    EXPECT_EQ(train.parts_b[2].kind, 31);
    EXPECT_EQ(train.parts_b[7].kind, 31);
    // The sweep guns wait with their mounted sweep angles, then get one
    // command each while the train brakes.
    EXPECT_EQ(train.parts_a[0].base_angle, 512);
    EXPECT_EQ(train.parts_a[0].contact_damage, 0);
    int commanded = 0;
    for (int i = 0; i < 400 && train.timer != 1001; ++i) {
        const int was = train.parts_a[0].contact_damage;
        frames(1);
        commanded += was == 0 && train.parts_a[0].contact_damage == 1;
    }
    EXPECT_EQ(commanded, 1);
    EXPECT_EQ(train.timer, 1001);
    EXPECT_EQ(train.speed, 0.0);
    EXPECT_NE(train.parts_a[1].param, 0);  // the slow sweep gun swings
    bgm_request = 1;
    frames(1);
    EXPECT_EQ(train.state, ENEMY_FREE);
}

// The train mounts its wheels once, after its roll of the frame, it lies at
// most 691 px to either side of the machine.
TEST_F(Stage3, TrainMountsItsWheelsWithin691PxEitherSide) {
    struct Case {
        double dx;  // machine x - train x after its roll
        bool wheels;
    };
    for (const Case& c : {Case{691, true}, Case{692, false}, Case{-691, true}, Case{-692, false}}) {
        SCOPED_TRACE(::testing::Message() << "dx " << c.dx);
        SetUp();
        EnemyRecord& train = place(0, 11, 300, 360);
        player_x = -3000;
        frames(1);
        ASSERT_EQ(train.timer, 0);
        train.x = 300;
        train.speed = -8;  // a whole number: the distance is exact
        player_x = 292 + c.dx;
        frames(1);
        EXPECT_EQ(train.timer, c.wheels ? 1 : 0);
        EXPECT_EQ(train.part_count_b, c.wheels ? 26 : 0);
    }
}

// The second vehicle enters once the scroll is locked and it lies at most
// 650 px to either side of the machine.
TEST_F(Stage3, SecondVehicleEntersWithin650PxEitherSide) {
    struct Case {
        double dx;  // machine x - vehicle x
        bool enters;
    };
    for (const Case& c : {Case{650, true}, Case{651, false}, Case{-650, true}, Case{-651, false}}) {
        SCOPED_TRACE(::testing::Message() << "dx " << c.dx);
        SetUp();
        EnemyRecord& v = place(0, 12, 300, 360);
        frames(5);
        scroll_lock_left = 1;
        v.x = 300;
        player_x = 300 + c.dx;
        frames(1);
        EXPECT_EQ(v.timer, c.enters ? 1 : 0);
    }
}

TEST_F(Stage3, SecondVehicleEntersBehindTheScrollLockAndSinks) {
    EnemyRecord& v = place(0, 12, 300, 360);
    frames(5);
    EXPECT_EQ(v.collision_mode, 0);
    EXPECT_EQ(v.sprite_frame, 3);
    EXPECT_EQ(v.parts_a[0].state, ENEMY_CREATED);  // its guns do nothing yet
    EXPECT_EQ(v.parts_a[0].frame, 1);
    scroll_lock_left = 1;
    frames(1);
    EXPECT_EQ(v.collision_mode, 2);
    EXPECT_EQ(v.timer, 1);
    EXPECT_EQ(v.part_count_b, 30);
    EXPECT_EQ(v.parts_b[0].kind, 21);
    EXPECT_DOUBLE_EQ(v.x, player_x + 650 - 2.6);

    // The map has only the last corner of rectangle B (no code 86): as with
    // the terrain's rectangle, a rectangle missing a corner clears nothing.
    destructible_rect_b[2] = 3;
    destructible_rect_b[3] = 2;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) middle_layer[row][col] = 7;
    v.state = ENEMY_DESTROYED;
    frames(41);
    EXPECT_EQ(stage_trigger, 1);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) EXPECT_EQ(middle_layer[row][col], 7) << col << ", " << row;
    const short drops[3] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i].kind, drops[i]);
    const double y = v.y;
    frames(10);
    EXPECT_GT(v.y, y);  // the wreck sinks
    EXPECT_EQ(v.state, ENEMY_DYING);
    tiles_cleared = 1;
    frames(1);
    EXPECT_EQ(v.state, ENEMY_FREE);
}

TEST_F(Stage3, StructuresFallInTurnAndOpenTheWay) {
    EnemyRecord& a = place(0, 13, 300, 200);
    EnemyRecord& b = place(1, 14, 500, 200);
    scroll_lock_left = 1;
    scroll_lock_x = 400;
    frames(10);
    EXPECT_EQ(a.y, 300);
    EXPECT_EQ(b.y, 224);
    EXPECT_EQ(a.work_a, 0);
    stage_trigger = 1;
    int n = 0;
    while (a.state != ENEMY_FREE && n < 300) {
        frames(1);
        ++n;
    }
    EXPECT_EQ(tiles_cleared, 1);
    EXPECT_EQ(shake_duration, 64);
    EXPECT_EQ(b.work_a, 1);  // already falling in the same frame
    camera_y = -400;         // the view follows it down
    n = 0;
    while (b.state != ENEMY_FREE && n < 300) {
        frames(1);
        ++n;
    }
    EXPECT_EQ(b.state, ENEMY_FREE);
    EXPECT_EQ(scroll_lock_left, 0);
    EXPECT_EQ(scroll_lock_x, -1);
}

TEST_F(Stage3, SweepGunsSwingByDifficulty) {
    struct Case {
        short kind;
        int difficulty;
        short command;
        int lo, hi;
    };
    const Case cases[] = {
        {20, 1, 512, 224, 288}, {20, 2, 512, 192, 320}, {28, 1, 384, 64, 448}, {28, 2, 384, 128, 384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " on " << c.difficulty);
        SetUp();
        difficulty = static_cast<short>(c.difficulty);
        EnemyRecord& o = still_owner();
        EnemyPart& p = *mount_part(o, PART_LIST_A, 0, c.kind, 0, 0, 0, 0);
        p.base_angle = c.command;
        frames(1);
        EXPECT_EQ(p.base_angle, c.command);  // the mounted sweep angle stays
        p.fire_requests = c.command;
        frames(200);  // past the first sweep
        int lo = 1024, hi = -1;
        for (int i = 0; i < 1200; ++i) {
            frames(1);
            lo = std::min<int>(lo, p.base_angle);
            hi = std::max<int>(hi, p.base_angle);
            clear_enemy_bullets();
        }
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
    }
}

// While it swings (not while it pauses at either end) the slow sweep gun
// fires a sweep shot (kind 22) on each of its owner's frames that is a
// multiple of wide(20) on HARD and SUPER HARD, of wide(16) on EASY and
// NORMAL: at each difficulty's lowest and highest rank.
TEST_F(Stage3, SlowSweepGunFiresOnItsOwnersWideBeatWhileSwinging) {
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS) {
        SCOPED_TRACE(testing::Message() << "difficulty " << lv.difficulty << " rank " << lv.rank);
        SetUp();
        difficulty = lv.difficulty;
        rank = lv.rank;
        EnemyRecord& o = still_owner();
        EnemyPart& p = *mount_part(o, PART_LIST_A, 0, 28, 0, 0, 0, 0);
        frames(1);
        p.fire_requests = 384;
        const int moving = lv.difficulty >= 2 ? 1 : 2;
        const int beat = scale_interval_wide(lv.difficulty >= 2 ? 20 : 16);
        int shots = 0;
        for (int i = 0; i < 600; ++i) {
            clear_enemy_bullets();
            frames(1);
            // It pauses at each end of its swing (the count back down to
            // its step) without firing.
            const bool swinging = std::abs(p.param) == moving;
            const int due = swinging && o.frame % beat == 0;
            EXPECT_EQ(bullets_of_kind(22), due) << "owner frame " << o.frame;
            shots += due;
        }
        EXPECT_GE(shots, 4);
    }
}

TEST_F(Stage3, WeaponsFireTheirRequests) {
    struct Case {
        const char* what;
        short kind;
        int list;
        short requests;
        int bullet_kind;  // -1: a projectile of group 2, kind 2
        int count;
        int frames;
    };
    const Case cases[] = {
        {"heavy cannon: four heavy shots", 23, PART_LIST_A, 12, 25, 4, 100},
        {"segment beam: five front segments", 25, PART_LIST_A, 35, 10, 5, 40},
        {"segment beam: thirty middle segments", 25, PART_LIST_A, 35, 11, 30, 40},
        {"burst cannon: one shell", 27, PART_LIST_B, 1, 12, 1, 5},
        {"launcher: one missile per request", 32, PART_LIST_A, 2, -1, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        EnemyRecord& o = still_owner();
        o.work_a = 1;
        // The chained weapons hang on the part before them.
        mount_part(o, c.list, 0, 29, 0, 0, 0, 0);
        EnemyPart& p = *mount_part(o, c.list, 1, c.kind, 10, 0, 64, 0);
        frames(1);
        p.fire_requests = c.requests;
        frames(c.frames);
        EXPECT_EQ(c.bullet_kind < 0 ? projectiles_of_kind(2) : bullets_of_kind(c.bullet_kind), c.count);
    }
}

TEST_F(Stage3, SegmentBeamHoldsTheBossWhileItFires) {
    EnemyRecord& o = still_owner();
    o.work_a = 1;
    mount_part(o, PART_LIST_A, 0, 29, 0, 0, 0, 0);
    EnemyPart& p = *mount_part(o, PART_LIST_A, 1, 25, 10, 0, 64, 0);
    frames(1);
    p.fire_requests = 35;
    for (int i = 0; i < 35; ++i) {
        frames(1);
        EXPECT_EQ(o.work_b, 1) << i;
    }
    EXPECT_EQ(se_request[19], 1);
    EXPECT_EQ(bullets_of_kind(18), 1);
    frames(1);
    EXPECT_EQ(o.work_b, 0);
    EXPECT_EQ(p.firing, 0);
}

TEST_F(Stage3, PartsOfAnUntouchableOwnerDoNothing) {
    EnemyRecord& o = still_owner();
    o.collision_mode = 0;
    EnemyPart& turret = *mount_part(o, PART_LIST_B, 0, 21, 0, 0, 0, 0);
    EnemyPart& wheel = *mount_part(o, PART_LIST_B, 1, 30, 0, 0, 0, 2);
    frames(10);
    EXPECT_EQ(turret.state, ENEMY_CREATED);
    EXPECT_EQ(turret.frame, 1);
    EXPECT_EQ(wheel.state, ENEMY_ACTIVE);  // wheels turn whatever the mode
}

}  // namespace
