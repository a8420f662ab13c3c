// Stage 2: the boss's sub-objects in their fixed slots, its stepping rule,
// the arm gun's hold, its death from the core to the end of the fight, the
// charge laser and jaw tip, and the large hovering enemy.
#include "tests/stage_enemies_util.h"

#include "common/enemy_record_parts.h"
#include "common/pool.h"
#include "play/scaling.h"

namespace {

constexpr int BASE = 5;

class Stage2 : public StageEnemies {
protected:
    void SetUp() override {
        StageEnemies::SetUp();
        current_stage = 2;
    }
    static EnemyRecord& base_in_view() {
        EnemyRecord& b = place(BASE, 10, 400, 300);
        frames(1);
        return b;
    }
};

// A still owner (placed kind 9 has no behaviour).
EnemyRecord& still_owner() {
    EnemyRecord& o = placed_enemies[10];
    init_enemy(placed_enemies, 10, 9);
    o.state = ENEMY_ACTIVE;
    o.x = 300;
    o.y = 200;
    o.seen = 1;
    return o;
}

TEST_F(Stage2, SubObjectsStandOnTheBaseFromTheStart) {
    // Slot 80 held something else before: the claim leaves nothing of it.
    EnemyRecord& stale = placed_enemies[80];
    init_enemy(placed_enemies, 80, 3);
    stale.margin_x = 999;
    stale.sprite_frame = 7;
    camera_x = -5000;  // the base lies far outside the view
    player_x = 300;    // down and to the left of the guns, inside both arcs
    player_y = 300;
    EnemyRecord& b = place(BASE, 10, 400, 300);
    frames(1);
    EXPECT_EQ(b.y, 287);
    EXPECT_EQ(b.seen, 0);
    EXPECT_EQ(boss_engaged, 0);
    struct Piece {
        int slot, kind, mode;
        double dx, dy;
    };
    const Piece pieces[] = {
        {79, 12, 0, -35, -84}, {80, 13, 4, -48, -26}, {81, 14, 3, 0, -135}, {82, 15, 4, -48, -26}, {83, 16, 0, -35, -84},
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.slot);
        const EnemyRecord& r = placed_enemies[p.slot];
        EXPECT_EQ(r.state, ENEMY_ACTIVE);
        EXPECT_EQ(r.kind, p.kind);
        EXPECT_EQ(r.parent, BASE);
        EXPECT_EQ(r.collision_mode, p.mode);
        EXPECT_DOUBLE_EQ(r.x, b.x + p.dx);
        EXPECT_NEAR(r.y, b.y + p.dy, 1e-6);  // leg A lifts the body by a hair at rest
    }
    // Off screen the guns only take their place: no aiming, no turning.
    for (int slot : {79, 83}) {
        EXPECT_EQ(placed_enemies[slot].angle, 0) << slot;
        EXPECT_EQ(placed_enemies[slot].timer, 0) << slot;
    }
    EXPECT_EQ(stale.margin_x, 0);
    EXPECT_EQ(stale.sprite_frame, 0);
    EXPECT_EQ(b.collision_mode, 0);
    EXPECT_EQ(boss_gauge_max[0], 4200);
}

TEST_F(Stage2, BasePlacedIntoASubObjectSlotFreesItself) {
    place(80, 10, 400, 300);
    frames(2);
    for (int slot = 79; slot <= 83; ++slot) EXPECT_EQ(placed_enemies[slot].state, ENEMY_FREE) << slot;
}

TEST_F(Stage2, BaseStepsOnlyWhileAFootIsDownAndTheGroundShakes) {
    struct Case {
        const char* what;
        short leg_a, leg_b;
        bool stamp;
        int hold;
        double distance;
        double speed;  // after the frame; 2 is the speed it started with
    };
    const Case cases[] = {
        {"far, stamping", 0, 192, true, 0, 600, 1.8},
        {"near, stamping", 0, 192, true, 0, 200, -1.8},
        {"near, no stamp", 0, 192, false, 0, 200, 2.0},
        {"near, hold counter 1", 0, 192, false, 1, 200, -1.8},
        {"legs up", 100, 100, true, 0, 200, 2.0},
        {"held by the arm", 0, 192, true, 3, 600, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        EnemyRecord& b = place(BASE, 10, 400, 300);
        player_x = 400 - c.distance;
        frames(1);
        b.speed = 2.0;
        placed_enemies[80].angle = c.leg_a;
        placed_enemies[82].angle = c.leg_b;
        shake_active = c.stamp ? 1 : 0;
        shake_duration = 16;
        shake_elapsed = 12;  // past the first 8 frames of the stamp
        b.work_b = c.hold;
        frames(1);
        EXPECT_DOUBLE_EQ(b.speed, c.speed);
    }
}

TEST_F(Stage2, ArmGunHoldsTheBaseForItsBarrage) {
    EnemyRecord& b = base_in_view();
    b.frame = 1100;
    frames(1);
    EXPECT_EQ(b.work_b, 4);
    EXPECT_EQ(placed_enemies[83].timer, 1);
    EXPECT_EQ(placed_enemies[79].timer, 1);  // the turret still aims
    b.frame = 1250;
    frames(1);
    EXPECT_EQ(placed_enemies[79].timer, 0);  // and rests from 1200
}

TEST_F(Stage2, CoreDeathRunsTheFallToTheEndOfTheFight) {
    EnemyRecord& b = base_in_view();
    frames(30);
    EnemyRecord& core = placed_enemies[81];
    core.state = ENEMY_DESTROYED;
    frames(2);
    EXPECT_EQ(placed_enemies[79].state, ENEMY_FREE);
    EXPECT_EQ(placed_enemies[83].state, ENEMY_FREE);
    EXPECT_EQ(b.state, ENEMY_DYING);
    EXPECT_EQ(placed_enemies[80].state, ENEMY_DYING);
    EXPECT_EQ(core.sprite_frame, 1);
    int n = 0;
    while (boss_defeated == 0 && n < 1200) {
        frames(1);
        ++n;
    }
    EXPECT_LT(n, 900);  // the fall completed, well before the natural frame 999
    EXPECT_GE(b.work_a, 40);
    EXPECT_EQ(core.angle, 768);
    EXPECT_EQ(se_request[30], 1);
    EXPECT_EQ(se_request[11], 1);
    EXPECT_EQ(bgm_request, -1);
    EXPECT_EQ(placed_enemies[80].state, ENEMY_FREE);
    EXPECT_EQ(placed_enemies[82].state, ENEMY_FREE);
    EXPECT_EQ(core.state, ENEMY_DYING);
    EXPECT_EQ(core.sprite_frame, 2);
    EXPECT_EQ(boss_gauge_hp[0], core.hp);
}

TEST_F(Stage2, ChargeLaserWaitsOutItsOwnersFirstFramesThenCharges) {
    EnemyRecord& o = still_owner();
    o.timer = 1;
    EnemyPart& p = *mount_part(o, PART_LIST_B, 0, 22, 0, 64, 128, 0);
    frames(1);
    EXPECT_EQ(p.angle_offset, 256);
    p.fire_requests = 45;
    frames(1);
    EXPECT_EQ(p.fire_requests, 0);  // the owner's frame is still below 321
    o.frame = 400;
    p.fire_requests = 45;
    frames(5);
    EXPECT_EQ(bullets_of_kind(19), 0);
    frames(1);
    EXPECT_EQ(bullets_of_kind(19), 1);
    EXPECT_EQ(p.firing, 1);
    frames(38);
    EXPECT_EQ(bullets_of_kind(6), 0);
    frames(1);
    EXPECT_EQ(bullets_of_kind(6), 1);
    EXPECT_EQ(p.recoil, 31.5);  // 32, less the world update's 0.5
    frames(1);
    EXPECT_EQ(p.firing, 0);
}

TEST_F(Stage2, JawTipStampsOnlyWhenItSnapsShut) {
    EnemyRecord& o = still_owner();
    mount_part(o, PART_LIST_B, 0, 23, 0, 99, 896, 0);
    EnemyPart& tip = *mount_part(o, PART_LIST_B, 1, 24, 0, 89, 0, 0);
    frames(5);
    EXPECT_EQ(shake_duration, 0);  // closed at rest: no stamp
    EXPECT_EQ(se_request[22], 0);
    o.work_b = 1;
    frames(10);
    EXPECT_EQ(tip.base_angle, 992);
    EXPECT_EQ(o.parts_b[0].base_angle, 256);
    o.work_b = 0;
    frames(3);
    EXPECT_EQ(shake_duration, 0);
    frames(1);
    EXPECT_EQ(tip.base_angle, 0);
    EXPECT_EQ(shake_duration, 16);
    EXPECT_EQ(se_request[22], 1);
}

TEST_F(Stage2, LargeEnemyBombsThenFiresItsTurrets) {
    EnemyRecord& r = place(0, 11, 400, 300);
    player_x = 236;  // right under it
    frames(1);
    EXPECT_EQ(r.x, 236);
    EXPECT_EQ(r.y, 136);
    int bombs_early = 0, bombs_late = 0, turret_early = 0, turret_quiet = 0;
    for (int f = 1; f < 1600; ++f) {
        frames(1);
        const int c = r.frame % 1600;
        const int bombs = projectiles_of_kind(0);
        clear_pool(enemy_projectiles);
        (c < 800 ? bombs_early : bombs_late) += bombs;
        for (int i = 0; i < 3; ++i) {
            if (r.parts_a[i].fire_requests == 4) {
                if (c <= 899) ++turret_early;
                if (c >= 800 && c <= 899) ++turret_quiet;
            }
        }
    }
    EXPECT_EQ(bombs_early % 3, 0);
    EXPECT_GE(bombs_early, 3);
    EXPECT_EQ(bombs_late, 0);
    EXPECT_EQ(turret_early, 0);
    EXPECT_EQ(turret_quiet, 0);
}

TEST_F(Stage2, LargeEnemyLeavesWhenTheBossEngages) {
    EnemyRecord& r = place(0, 11, 400, 300);
    frames(60);
    boss_engaged = 1;
    int n = 0;
    while (r.state != ENEMY_FREE && n < 2000) {
        frames(1);
        ++n;
    }
    EXPECT_EQ(r.state, ENEMY_FREE);
    EXPECT_EQ(r.phase, 896);
    EXPECT_LT(r.y, -150);
    EXPECT_EQ(items[0].state, 0);  // no items when it flies away
}

TEST_F(Stage2, LargeEnemyShotDownSinksThenBursts) {
    EnemyRecord& r = place(0, 11, 400, 300);
    frames(2);
    r.state = ENEMY_DESTROYED;
    frames(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.parts_b[3 + i].fire_requests, 1);
        EXPECT_EQ(r.parts_b[3 + i].sprite_frame, i);
    }
    EXPECT_EQ(shake_duration, 64);
    const double y = r.y;
    frames(159);
    EXPECT_EQ(r.state, ENEMY_DYING);
    EXPECT_DOUBLE_EQ(r.y, y + 159);
    frames(1);
    EXPECT_EQ(r.state, ENEMY_FREE);
    EXPECT_EQ(flash_level, 255);
    const int kinds[3] = {0, 4, 0};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i].kind, kinds[i]) << i;
}

// Hunting, the large enemy speeds up by 0.005 while, after its move of the
// frame, it lies more than 20 px to either side of the machine, and slows by
// 0.005 otherwise.
TEST_F(Stage2, LargeEnemySpeedsUpOnlyMoreThanTwentyPixelsToTheSide) {
    struct Case {
        double dx;  // machine x - its x after the move
        double speed;
    };
    const Case cases[] = {{20.5, 1.005}, {20, 0.995}, {-20.5, 1.005}, {-20, 0.995}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dx " << c.dx);
        SetUp();
        EnemyRecord& r = place(0, 11, 400, 300);
        frames(1);
        ASSERT_EQ(r.timer, 0);
        r.x = 300;
        r.phase = 0;  // level to the right: it moves by its speed exactly
        r.speed = 1.0;
        player_x = 301 + c.dx;
        frames(1);
        EXPECT_NEAR(r.speed, c.speed, 1e-9);
    }
}

}  // namespace
