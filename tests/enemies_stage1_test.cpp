// Stage 1: the launcher towers' schedules and death timelines, the boss's
// wait, charge, elevation and death, the heavy walker's wait, and the
// stage-1 part kinds' firing.
#include "tests/stage_enemies_util.h"

#include <algorithm>
#include <vector>

#include "common/enemy_record_parts.h"
#include "play/scaling.h"
#include "tests/schedule_util.h"

namespace {

class Stage1 : public StageEnemies {
protected:
    void SetUp() override {
        StageEnemies::SetUp();
        current_stage = 1;
    }
};

TEST_F(Stage1, TowerDeathTimelines) {
    struct Case {
        int kind;
        int final_after;  // frames from the destruction frame to the final one
        double sink;
        double rise;
        bool second;
    };
    for (const Case& c : {Case{11, 145, 114, 115, false}, Case{13, 113, 45, 45, true}}) {
        SCOPED_TRACE(c.kind);
        SetUp();
        EnemyRecord& r = place(0, c.kind, 320, 360);
        frames(1);
        const double y0 = r.y;
        EXPECT_EQ(y0, 196);
        r.state = ENEMY_DESTROYED;
        frames(1);
        EXPECT_EQ(r.state, ENEMY_DYING);
        EXPECT_EQ(shake_duration, 64);
        EXPECT_EQ(r.work_a, 320);
        EXPECT_EQ(popups[0].state != 0, c.second);
        int after = 0;
        double y_sunk = r.y;
        for (int i = 1; i <= 200 && r.sprite_frame != 3; ++i) {
            y_sunk = r.y;
            frames(1);
            after = i;
        }
        EXPECT_EQ(after, c.final_after);
        EXPECT_DOUBLE_EQ(y_sunk - y0, c.sink);
        EXPECT_DOUBLE_EQ(r.y, y0 + c.sink - c.rise);
        EXPECT_EQ(stage_trigger, 1);
        EXPECT_EQ(scroll_area_right_index, c.second ? 0 : 1);
        EXPECT_EQ(boss_may_start, c.second ? 1 : 0);
        EXPECT_EQ(r.state, ENEMY_DYING);  // the ruin stays
    }
}

TEST_F(Stage1, SecondTowerShellsAndWindUpOrder) {
    EnemyRecord& r = place(0, 13, 320, 360);
    frames(1);
    const double y_offsets[4] = {-46, 16, 78, 142};
    const double speeds[4] = {6, 5, 4, 4};
    const short phases[4] = {30, 120, 210, 300};
    const int shell_period = scale_interval(480);
    const int gun_period = scale_interval(600);
    std::vector<int> gun_start(4, -1);
    int shells = 0;
    for (int f = 1; f < std::max(shell_period, gun_period); ++f) {
        const int before = bullets_of_kind(14);
        frames(1);
        for (int g = 0; g < 4; ++g)
            if (gun_start[g] < 0 && r.parts_b[g].fire_requests > 0) gun_start[g] = r.frame;
        if (bullets_of_kind(14) == before) continue;
        if (r.frame < shell_period) ++shells;
        // The shell of the row whose phase this is, and its barrel's kick.
        int row = -1;
        for (int i = 0; i < 4; ++i)
            if (r.frame % shell_period == scale_interval(phases[i])) row = i;
        ASSERT_GE(row, 0) << "shell at frame " << r.frame;
        const BulletRecord* shell = nullptr;
        for (const BulletRecord& b : enemy_bullets)
            if (b.state != BULLET_FREE && b.kind == 14 && b.y == r.y + y_offsets[row]) shell = &b;
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->angle, 672);
        EXPECT_DOUBLE_EQ(shell->speed, speeds[row]);
        EXPECT_DOUBLE_EQ(shell->x, r.x - 88);
        EXPECT_GT(r.parts_a[row].recoil, 0.0);  // its barrel kicks back
    }
    EXPECT_EQ(shells, 4);  // one per barrel in a period
    // First, third, second, fourth gun.
    EXPECT_LT(gun_start[0], gun_start[2]);
    EXPECT_LT(gun_start[2], gun_start[1]);
    EXPECT_LT(gun_start[1], gun_start[3]);
}

TEST_F(Stage1, TowerDrawCounts) {
    EnemyRecord& r = place(0, 13, 320, 360);
    frames(1);
    game_srand(1);
    r.state = ENEMY_DESTROYED;
    frames(1);
    // Small blast with debris (2 + 48), three medium blasts (3 x 54), tremor (1).
    EXPECT_EQ(draws_since_seed(), 213);
    game_srand(1);
    frames(1);
    EXPECT_EQ(draws_since_seed(), 1);  // only the tremor
}

TEST_F(Stage1, BossWaitsThenCharges) {
    EnemyRecord& boss = place(5, 10, 500, 300);
    frames(10);
    EXPECT_EQ(boss.y, 280);  // stands on the floor
    EXPECT_EQ(boss.frame, 0);
    EXPECT_EQ(boss.collision_mode, 0);
    EXPECT_EQ(boss_engaged, 0);
    EXPECT_EQ(boss_gauge_max[0], 4500);
    EXPECT_EQ(boss_gauge_hp[0], 0);  // no gauge while it waits

    boss_may_start = 1;
    const double x0 = boss.x;
    frames(27);
    EXPECT_EQ(boss.collision_mode, 3);
    EXPECT_EQ(boss_engaged, 1);
    EXPECT_EQ(bgm_request, 1);
    EXPECT_EQ(boss.contact_push, 8000);
    EXPECT_NEAR(x0 - boss.x, 27 * 5.2, 1e-6);
    EXPECT_EQ(boss.timer, 1);
    int coast = 0;
    while (boss.timer != 0 && coast < 100) {
        frames(1);
        ++coast;
    }
    EXPECT_EQ(coast, 53);  // 5.2 less 52 steps of 0.1 stays just above 0
    EXPECT_EQ(boss.contact_push, 0);
    EXPECT_EQ(boss_gauge_hp[0], 4500);
}

TEST_F(Stage1, BossBombCannonElevation) {
    struct Case {
        double distance;
        short param;
    };
    for (const Case& c : {Case{100, 720}, Case{301, 680}, Case{500, 640}}) {
        SCOPED_TRACE(c.distance);
        SetUp();
        EnemyRecord& boss = place(5, 10, 700, 300);
        boss_may_start = 1;
        frames(1);
        boss.timer = 0;
        boss.speed = 0;
        player_x = boss.x - c.distance;
        frames(1);
        EXPECT_EQ(boss.parts_a[1].param, c.param);
    }
}

TEST_F(Stage1, BossDeathEndsTheFight) {
    EnemyRecord& boss = place(5, 10, 500, 300);
    boss_may_start = 1;
    frames(2);
    boss.state = ENEMY_DESTROYED;
    frames(24);  // dying frames 0 to 23
    EXPECT_EQ(boss_defeated, 0);
    frames(1);
    EXPECT_EQ(boss_defeated, 1);
    EXPECT_EQ(bgm_request, -1);
    EXPECT_EQ(bgm_current, -1);
    EXPECT_EQ(se_request[11], 1);
    EXPECT_EQ(shake_duration, 60);
    EXPECT_EQ(boss.sprite_frame, 1);
    EXPECT_EQ(boss.state, ENEMY_DYING);
}

TEST_F(Stage1, WalkerWaitsForTheCollapse) {
    EnemyRecord& w = place(5, 12, 500, 280);
    frames(20);
    const double x0 = w.x;
    EXPECT_EQ(w.frame, 0);
    EXPECT_EQ(w.collision_mode, 0);
    EXPECT_EQ(w.sprite_frame, 2);
    tiles_cleared = 1;
    frames(11);
    EXPECT_EQ(w.collision_mode, 3);
    EXPECT_EQ(w.sprite_frame, 0);
    EXPECT_NEAR(x0 - w.x, 55.0, 1e-6);
    EXPECT_EQ(w.contact_push, 6000);
    EXPECT_EQ(w.timer, 1);
    // No fire during the charge.
    EXPECT_EQ(w.parts_b[4].fire_requests, 0);
}

TEST_F(Stage1, OnlyTheBossHoldsOffAPushWhileCharging) {
    // A hit's push moves the heavy walker even while it charges in and
    // coasts; the boss's charge cannot be pushed.
    struct Case {
        short kind;
        bool pushed;
    };
    for (const Case c : {Case{10, false}, Case{12, true}}) {
        SetUp();
        EnemyRecord& r = place(5, c.kind, 500, 280);
        boss_may_start = 1;
        tiles_cleared = 1;
        frames(2);
        ASSERT_GE(r.timer, 2);  // still charging
        r.push_speed = 4.0;
        frames(1);
        EXPECT_EQ(r.push_speed > 0.0, c.pushed) << "kind " << c.kind << " charging";
        r.timer = 1;
        r.push_speed = 4.0;
        frames(1);
        EXPECT_EQ(r.push_speed > 0.0, c.pushed) << "kind " << c.kind << " coasting";
    }
}

// A still owner (placed kind 9 has no behaviour) carrying one part.
EnemyPart& mount_on_still_owner(short kind, short angle, int variant) {
    EnemyRecord& o = placed_enemies[10];
    init_enemy(placed_enemies, 10, 9);
    o.state = ENEMY_ACTIVE;
    o.x = 300;
    o.y = 300;
    o.seen = 1;
    return *mount_part(o, PART_LIST_B, 0, kind, 0, 0, angle, variant);
}

TEST_F(Stage1, PartsFireTheirRequests) {
    struct Case {
        short kind;
        short angle;
        int variant;
        short requests;
        int bullet_kind;
        int bullets;
        int frames;
    };
    const Case cases[] = {
        {20, 512, 1, 4, 0, 4, 20},  // turret: four shots four frames apart
        {22, 0, 0, 3, 0, 3, 40},    // wind-up gun: opens, then three shots
        {25, 640, 0, 2, 3, 2, 12},  // bomb cannon: one bomb per request
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        EnemyPart& p = mount_on_still_owner(c.kind, c.angle, c.variant);
        frames(1);
        EXPECT_EQ(p.sprite_frame, c.kind == 20 ? 1 : 0);  // the turret keeps its variant
        p.fire_requests = c.requests;
        const short held = p.angle;
        frames(c.frames);
        EXPECT_EQ(bullets_of_kind(c.bullet_kind), c.bullets);
        EXPECT_EQ(p.fire_requests, 0);
        if (c.kind == 20) EXPECT_EQ(p.angle, held);
    }
}

// From its rest it sweeps up 2 a frame until past 768, firing a slow shell
// on each part frame that is a multiple of scale_interval(10): at each
// difficulty's lowest and highest rank.
TEST_F(Stage1, SweepCannonSweepsUpFromItsRest) {
    for (const schedule_test::RankLevel& lv : schedule_test::RANK_LEVELS) {
        SCOPED_TRACE(testing::Message() << "difficulty " << lv.difficulty << " rank " << lv.rank);
        SetUp();
        difficulty = lv.difficulty;
        rank = lv.rank;
        EnemyPart& p = mount_on_still_owner(24, 640, 0);
        frames(40);
        EXPECT_EQ(p.angle, 576);  // the rest angle
        p.fire_requests = 1;
        int n = 0, shells = 0;
        while (p.fire_requests > 0 && n < 200) {
            const int before = bullets_of_kind(5);
            frames(1);
            ++n;
            const int due = p.frame % scale_interval(10) == 0;
            EXPECT_EQ(bullets_of_kind(5) - before, due) << "part frame " << p.frame;
            shells += due;
        }
        EXPECT_EQ(n, 97);  // 576 to past 768 at 2 a frame
        EXPECT_GT(p.angle, 768);
        EXPECT_GE(shells, 3);
    }
}

TEST_F(Stage1, PartsEndWithTheirOwner) {
    // Shield plate, sweep cannon and wind-up gun go when the owner dies;
    // the turret stays through state 3.
    struct Case {
        short kind;
        int owner_state;
        bool freed;
    };
    for (const Case& c : {Case{23, ENEMY_DESTROYED, true}, Case{22, ENEMY_DESTROYED, true},
                          Case{20, ENEMY_DESTROYED, false}, Case{20, ENEMY_DYING, true}, Case{24, ENEMY_DYING, true}}) {
        SCOPED_TRACE(c.kind);
        SetUp();
        EnemyPart& p = mount_on_still_owner(c.kind, 0, 0);
        frames(1);
        placed_enemies[10].state = c.owner_state;
        frames(2);
        EXPECT_EQ(p.state == ENEMY_FREE, c.freed);
    }
}

}  // namespace
