#include <gtest/gtest.h>

#include <vector>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/player_shot.h"
#include "common/player_state.h"
#include "common/random.h"
#include "play/collisions.h"
#include "play/play_screen.h"
#include "play/player.h"
#include "play/view_margins.h"
#include "shell/se_service.h"
#include "se_frames.h"

namespace {

int effects_of_kind(int kind) {
    int n = 0;
    for (const EffectRecord& e : effects)
        if (e.state != 0 && e.kind == kind) ++n;
    return n;
}

class CollisionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        build_angle_tables();
        clear_enemy_pools();
        clear_player_shots();
        clear_enemy_bullets();
        clear_effects();
        clear_item_objects();
        clear_se_requests();
        for (short& c : se_cooldown) c = 0;
        camera_x = camera_y = 0;
        player_x = -1000;  // far from everything unless a test moves it
        player_y = -1000;
        player_vx = player_vy = 0;
        player_airborne = 0;
        player_hit_radius[0] = 15;
        player_hit_radius[1] = 10;
        player_hit_dx[0] = player_hit_dx[1] = 0;
        player_hit_dy[0] = 0;
        player_hit_dy[1] = 16;
        player_hit = 0;
        player_hit_frames = 5;
        player_invulnerable = 0;
        knockback_speed = 0;
        knockback_angle = 0;
        for (int w = 0; w < WEAPON_COUNT; ++w) {
            weapon_enabled[w] = w < 3;
            weapon_life[w] = w < 3 ? 100 : 0;
            weapon_life_max[w] = w < 3 ? 100 : 0;
            weapon_power[w] = 30;
            weapon_hit_timer[w] = 0;
        }
        current_weapon = 1;
        difficulty = 1;
        rank = 50;
        score = 0;
        time_left = 1000;
        boss_defeated = 0;
        boss_engaged = 0;
        stage_frame = 1;
    }

    EnemyRecord& enemy(int slot = 0) {
        EnemyRecord& e = placed_enemies[slot];
        e.state = ENEMY_ACTIVE;
        e.x = 300;
        e.y = 200;
        e.hp = 10;
        e.score_value = 100;
        e.collision_mode = 3;
        e.facing_sign = 1;
        e.contact_push = -1;
        set_record_hit_circle(e, 0, 20, 0, 0);
        return e;
    }

    PlayerShot& shot(int slot = 0, double x = 300, double y = 200) {
        PlayerShot& s = player_shots[slot];
        s.state = SHOT_FLYING;
        s.frame = 1;
        s.x = x;
        s.y = y;
        s.radius = 4;
        s.damage = 6;
        s.speed = 8;
        s.angle = 0;
        s.level = 2;
        return s;
    }
};

TEST_F(CollisionsTest, ShotHitsEnemyCircle) {
    EnemyRecord& e = enemy();
    PlayerShot& s = shot();
    update_collisions();
    EXPECT_EQ(s.state, SHOT_BURST);
    EXPECT_EQ(s.hit_body, 1);
    EXPECT_EQ(e.hp, 4);
    EXPECT_EQ(e.hit_flash, HIT_FLASH_START);
    EXPECT_EQ(e.state, ENEMY_ACTIVE);
    EXPECT_EQ(effects_of_kind(19), 1);  // impact of power level 2
    EXPECT_EQ(se_request[8], 1);
    EXPECT_EQ(score, 0);
}

TEST_F(CollisionsTest, EnemyDiesOnlyBelowZeroAndScoresByDifficulty) {
    EnemyRecord& e = enemy();
    e.hp = 6;
    shot();
    update_collisions();
    EXPECT_EQ(e.hp, 0);  // exactly 0: still alive
    EXPECT_EQ(e.state, ENEMY_ACTIVE);
    shot();
    update_collisions();
    EXPECT_EQ(e.state, ENEMY_DESTROYED);
    EXPECT_EQ(score, 200);  // NORMAL: twice the value
}

TEST_F(CollisionsTest, ScoreIsCapped) {
    difficulty = 3;
    score = SCORE_CAP - 10;
    add_kill_score(100);
    EXPECT_EQ(score, SCORE_CAP);
    score = 0;
    add_kill_score(2000000000);  // no overflow
    EXPECT_EQ(score, SCORE_CAP);
    difficulty = 9;  // out of range: taken as SUPER HARD
    score = 0;
    add_kill_score(10);
    EXPECT_EQ(score, 40);
}

TEST_F(CollisionsTest, CollisionModesAgainstShots) {
    struct Case {
        short mode;
        int shot_state;
        int hp;
        short homing;
    };
    const Case cases[] = {
        {0, SHOT_FLYING, 10, 1}, {1, SHOT_FLYING, 10, 1}, {2, SHOT_BURST, 4, 2},
        {3, SHOT_BURST, 4, 2},   {4, SHOT_BURST, 10, 1},  {5, SHOT_BURST, 4, 2},
        {6, SHOT_BURST, 10, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        EnemyRecord& e = enemy();
        e.collision_mode = c.mode;
        PlayerShot& s = shot();
        s.homing = 1;
        update_collisions();
        EXPECT_EQ(s.state, c.shot_state) << "mode " << c.mode;
        EXPECT_EQ(e.hp, c.hp) << "mode " << c.mode;
        EXPECT_EQ(s.homing, c.homing) << "mode " << c.mode;
    }
}

TEST_F(CollisionsTest, FastShotPassingThroughStillHits) {
    // Radii 4 + 5: a 40 px step from x 280 to 320 crosses the enemy at 300.
    EXPECT_EQ(swept_circle_hit(320, 200, 300, 200, 4, 5, 40, 0), 1);
    EXPECT_EQ(swept_circle_hit(320, 230, 300, 200, 4, 5, 40, 0), 0);
    // Zero reach never hits and does not loop.
    EXPECT_EQ(swept_circle_hit(300, 200, 300, 200, 0, 0, 40, 0), 0);
}

TEST_F(CollisionsTest, BulletHitsCurrentWeaponOnce) {
    player_x = 100;
    player_y = 100;
    for (int i = 0; i < 2; ++i) {
        BulletRecord& b = enemy_bullets[i];
        b.state = BULLET_FLYING;
        b.frame = 3;
        b.collidable = 1;
        b.x = 100;
        b.y = 100;
        b.radius = 4;
        b.damage = 17;
    }
    update_collisions();
    EXPECT_EQ(enemy_bullets[0].state, BULLET_HIT);
    EXPECT_EQ(enemy_bullets[1].state, BULLET_FLYING);  // one hit per frame
    EXPECT_EQ(weapon_life[1], 83);
    EXPECT_EQ(weapon_power[1], 13);
    EXPECT_EQ(weapon_hit_timer[1], 47);
    EXPECT_EQ(player_hit, 1);
    EXPECT_EQ(player_hit_frames, 0);
    EXPECT_EQ(player_invulnerable, 1);
    EXPECT_EQ(effects_of_kind(1), 1);
    EXPECT_EQ(se_request[10], 1);
    EXPECT_EQ(rank, 50);  // 94% of the life left: no fall
    // Invulnerable now: the second bullet passes.
    update_collisions();
    EXPECT_EQ(enemy_bullets[1].state, BULLET_FLYING);
    EXPECT_EQ(weapon_life[1], 83);
}

TEST_F(CollisionsTest, DamagePlayerRefusesWhileHitAndLowersRank) {
    player_invulnerable = 3;
    EXPECT_EQ(damage_player(10), 0);
    player_invulnerable = 0;
    player_hit = 1;
    EXPECT_EQ(damage_player(10), 0);
    EXPECT_EQ(weapon_life[1], 100);
    player_hit = 0;
    weapon_life[0] = weapon_life[2] = 0;
    EXPECT_EQ(damage_player(200), 1);  // life and power stop at 0, no blink
    EXPECT_EQ(weapon_life[1], 0);
    EXPECT_EQ(weapon_power[1], 0);
    EXPECT_EQ(weapon_hit_timer[1], 0);
    EXPECT_EQ(rank, 46);  // 0% left on NORMAL: -4
    // No weapon with a maximum, a weapon out of range: no crash, no fall.
    player_hit = player_invulnerable = 0;
    for (short& m : weapon_life_max) m = 0;
    current_weapon = 7;
    EXPECT_EQ(damage_player(5), 1);
    EXPECT_EQ(rank, 46);
}

TEST_F(CollisionsTest, ContactPushesStandingMachineSideways) {
    EnemyRecord& e = enemy();
    e.x = 100;
    e.y = 130;  // right below the machine
    player_x = 100;
    player_y = 100;
    player_vx = 3;
    player_vy = 3;
    update_collisions();
    EXPECT_EQ(knockback_speed, 4);
    EXPECT_EQ(knockback_angle, 512);  // never down into the ground
    EXPECT_EQ(player_vx, 0);
    EXPECT_EQ(player_vy, 0);
    EXPECT_EQ(e.push_speed, 4.0);
}

TEST_F(CollisionsTest, CodedPushAndHurtingContact) {
    EnemyRecord& e = enemy();
    e.x = e.y = 100;
    player_x = player_y = 100;
    e.contact_push = 8000 + 0;  // strongest push, enemy pushed right
    player_vy = 2;
    update_collisions();
    EXPECT_EQ(knockback_speed, 12);
    EXPECT_EQ(knockback_angle, 512);
    EXPECT_EQ(player_vy, 2);  // only vx cleared
    e.contact_hurts = 1;
    e.contact_damage = 20;
    e.hp = 40;
    update_collisions();
    EXPECT_EQ(weapon_life[1], 80);
    EXPECT_EQ(e.hp, 0);
    EXPECT_EQ(e.state, ENEMY_DESTROYED);
    EXPECT_EQ(score, 0);  // contact kills score nothing
}

// A hurting enemy loses 50 on every frame of contact, whatever its own hp
// and whatever the contact costs the machine; it dies only at 0.
TEST_F(CollisionsTest, HurtingContactCostsTheEnemyFiftyAndTheMachineItsContactDamage) {
    struct Case {
        short hp;
        short hp_after;
        short state_after;
    };
    const Case cases[] = {{120, 70, ENEMY_ACTIVE}, {51, 1, ENEMY_ACTIVE}, {50, 0, ENEMY_DESTROYED}};
    // An enemy that hurts on contact, on the machine, with hp.
    auto hurting = [this](short hp) -> EnemyRecord& {
        SetUp();
        EnemyRecord& e = enemy();
        e.x = e.y = 100;
        player_x = player_y = 100;
        e.contact_hurts = 1;
        e.contact_damage = 20;
        e.hp = hp;
        return e;
    };
    for (const Case& c : cases) {
        EnemyRecord& e = hurting(c.hp);
        update_collisions();
        EXPECT_EQ(e.hp, c.hp_after) << c.hp;
        EXPECT_EQ(e.state, c.state_after) << c.hp;
        EXPECT_EQ(weapon_life[1], 80) << c.hp;  // the current weapon pays the contact damage
        EXPECT_EQ(weapon_power[1], 10) << c.hp;
        EXPECT_EQ(player_hit, 1) << c.hp;
    }
    // While the machine is hit it takes nothing more, but the enemy still pays.
    EnemyRecord& e = hurting(120);
    std::vector<short> hp;
    for (int f = 0; f < 3; ++f) {
        update_collisions();
        hp.push_back(e.hp);
    }
    EXPECT_EQ(hp, (std::vector<short>{70, 20, 0}));
    EXPECT_EQ(e.state, ENEMY_DESTROYED);
    EXPECT_EQ(weapon_life[1], 80);
    EXPECT_EQ(score, 0);
}

// The hit sound (8) has a cooldown of 6 frames: with a hit in every frame it
// is requested in frames 0, 6 and 12, and refused in the five between. A shot
// into an enemy and a shot into an item box share it.
TEST_F(CollisionsTest, HitSoundComesBackOnTheSixthFrame) {
    const auto on_enemy = [this](int) {
        enemy().hp = 1000;
        shot();
        update_collisions();
    };
    const auto on_box = [this](int) {
        ItemBox& box = item_boxes[0];
        box.state = 2;
        box.x = box.y = 200;
        box.hp = 1000;
        box.radius = 16;
        box.margin_x = box.margin_y = 80;
        shot(0, 205, 200);
        update_collisions();
    };
    const std::vector<int> expected{0, 6, 12};
    EXPECT_EQ(frames_requesting(8, 14, on_enemy), expected);
    SetUp();
    EXPECT_EQ(frames_requesting(8, 14, on_box), expected);
}

// The knockback of a contact by the direction of the enemy or its push code,
// with the machine standing and the enemy grounded, then both in the air.
TEST_F(CollisionsTest, KnockbackByDirectionAndCodeStandingAndAirborne) {
    struct Case {
        const char* what;
        double dx, dy;  // enemy from the machine
        short code;     // contact_push (-1: by direction)
        short knock[2];  // standing, airborne
        double speed;
        bool vy_cleared;
        short push[2];   // the enemy's push: grounded, airborne
    };
    const Case cases[] = {
        {"right", 50, 0, -1, {512, 512}, 4, true, {0, 0}},
        {"left", -50, 0, -1, {0, 0}, 4, true, {512, 512}},
        {"below", 0, 100, -1, {512, 543}, 4, true, {0, 0}},
        {"above", 0, -100, -1, {512, 512}, 4, true, {0, 993}},
        {"below left", -30, 30, -1, {0, 1009}, 4, true, {512, 512}},
        {"above right", 30, -30, -1, {512, 512}, 4, true, {0, 1009}},
        {"code 4000", 0, 0, 4000, {512, 512}, 4, false, {0, 0}},
        {"code 6000", 0, 0, 6000, {512, 512}, 8, false, {0, 0}},
        {"code 8000", 0, 0, 8000, {512, 512}, 12, false, {0, 0}},
        // 768 + 512 is folded unreduced: 1280 folds to 32, right and a
        // little down (reduced first it would be 256, straight down).
        {"code 2768", 0, 0, 2768, {32, 32}, 4, true, {512, 768}},
    };
    for (const Case& c : cases) {
        for (int air = 0; air < 2; ++air) {
            SetUp();
            player_x = 300;
            player_y = 200;
            player_airborne = air ? 5 : 0;
            player_vx = player_vy = 3;
            EnemyRecord& e = enemy();
            set_record_hit_circle(e, 0, 100, 0, 0);
            e.x = player_x + c.dx;
            e.y = player_y + c.dy;
            e.contact_push = c.code;
            e.airborne_frames = air ? 5 : 0;
            update_collisions();
            EXPECT_EQ(knockback_angle, c.knock[air]) << c.what << " air " << air;
            EXPECT_EQ(knockback_speed, c.speed) << c.what;
            EXPECT_EQ(player_vx, 0) << c.what;
            EXPECT_EQ(player_vy, c.vy_cleared ? 0 : 3) << c.what;
            EXPECT_EQ(e.push_angle, c.push[air]) << c.what << " air " << air;
            EXPECT_EQ(e.push_speed, 4.0) << c.what;
        }
    }
}

// The swept test: samples every R pixels back along the step, n = step / R
// in doubles (so 2.5 samples take 3), strict distances, the end point last,
// and the direction along the game's own pi (3.1415926535898): the last row
// lies on a sample's edge and hits only with that pi.
TEST_F(CollisionsTest, SweptHitSamplesAlongTheStep) {
    struct Case {
        double x1, y1, x2, y2;
        short r1, r2;
        double step;
        short angle;
        short hit;
    };
    const Case cases[] = {
        {125, 100, 117.5, 108, 5, 5, 25, 0, 1},  // the third of 2.5 samples
        {0, 0, 9.9, 0, 5, 5, 10, 0, 1},          // step <= R: the end point only
        {0, 0, 10, 0, 5, 5, 1, 0, 0},            // distance = R does not hit
        {0, 130, 0, 105, 7, 4, 30, 256, 1},      // a sample hits, the end point misses
        {100, 100, 106, 80, 4, 6, 12, 256, 1},   // the game's pi
    };
    for (const Case& c : cases)
        EXPECT_EQ(swept_circle_hit(c.x1, c.y1, c.x2, c.y2, c.r1, c.r2, c.step, c.angle), c.hit)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
}

// The numbers a hit draws: one impact rotation for a damaging hit or a box,
// none for the modes that only stop shots.
TEST_F(CollisionsTest, HitsDrawOneNumberExceptForShieldModes) {
    struct Case {
        short mode;
        int draws;
    };
    for (const Case c : {Case{2, 1}, Case{3, 1}, Case{4, 0}, Case{5, 1}, Case{6, 0}}) {
        SetUp();
        EnemyRecord& e = enemy();
        e.collision_mode = c.mode;
        e.hp = 100;
        shot();
        game_srand(4);
        for (int i = 0; i < c.draws; ++i) game_rand();
        const int after = game_rand();
        game_srand(4);
        update_collisions();
        EXPECT_EQ(player_shots[0].state, SHOT_BURST) << c.mode;
        EXPECT_EQ(game_rand(), after) << c.mode;
    }
    SetUp();
    ItemBox& box = item_boxes[0];
    box.state = 2;
    box.x = 300;
    box.y = 200;
    box.radius = 19;
    box.hp = 31;
    box.margin_x = box.margin_y = 80;
    shot();
    game_srand(4);
    game_rand();
    const int after = game_rand();
    game_srand(4);
    update_collisions();
    EXPECT_EQ(game_rand(), after);
}

TEST_F(CollisionsTest, FoldPushAngle) {
    EXPECT_EQ(fold_push_angle(80), 10);
    EXPECT_EQ(fold_push_angle(256), 256);
    EXPECT_EQ(fold_push_angle(432), 502);
    EXPECT_EQ(fold_push_angle(592), 522);
    EXPECT_EQ(fold_push_angle(944), 1014);
}

TEST_F(CollisionsTest, ShotsOpenItemBoxes) {
    ItemBox& box = item_boxes[0];
    box.state = 2;
    box.x = 200;
    box.y = 200;
    box.hp = 5;
    box.radius = 16;
    box.margin_x = box.margin_y = 80;
    PlayerShot& a = shot(0, 205, 200);
    PlayerShot& b = shot(1, 205, 200);
    update_collisions();
    EXPECT_EQ(a.state, SHOT_BURST);
    EXPECT_EQ(b.state, SHOT_FLYING);  // one shot per box per frame
    EXPECT_EQ(box.hp, -1);
    EXPECT_EQ(box.state, 3);
    EXPECT_EQ(effects_of_kind(19), 1);
}

TEST_F(CollisionsTest, TimeUpDrainsCurrentWeapon) {
    time_left = 0;
    stage_frame = 20;
    update_collisions();
    EXPECT_EQ(weapon_life[1], 99);
    stage_frame = 21;
    update_collisions();
    EXPECT_EQ(weapon_life[1], 99);
    boss_defeated = 1;
    stage_frame = 30;
    update_collisions();
    EXPECT_EQ(weapon_life[1], 99);
}

// The drain has no floor: a bullet that empties the weapon in a drain frame
// leaves -1, and the sum of the lives counts it.
TEST_F(CollisionsTest, TimeUpDrainGoesBelowZero) {
    time_left = 0;
    stage_frame = 20;
    weapon_life[1] = 10;
    player_x = 100;
    player_y = 100;
    BulletRecord& b = enemy_bullets[0];
    b.state = BULLET_FLYING;
    b.frame = 3;
    b.collidable = 1;
    b.x = 100;
    b.y = 100;
    b.radius = 4;
    b.damage = 17;
    update_collisions();
    EXPECT_EQ(weapon_life[1], -1);
    EXPECT_EQ(total_weapon_life(), 100 + 100 - 1);
    // Drained on after the machine is gone as well.
    for (short& l : weapon_life) l = 0;
    stage_frame = 30;
    update_collisions();
    EXPECT_EQ(weapon_life[1], -1);
}

}  // namespace

namespace {

TEST_F(CollisionsTest, PartsStopShotsAndTouchTheMachine) {
    EnemyRecord& e = enemy();
    set_record_hit_circle(e, 0, 0, 0, 0);  // only the part can be hit
    e.part_count_a = 2;
    e.margin_x = e.margin_y = 50;
    EnemyPart& shield = e.parts_a[0];
    shield.state = ENEMY_ACTIVE;
    shield.contact = 2;
    shield.x = 300;
    shield.y = 200;
    shield.circle_sign = 1;
    set_part_hit_circle(shield, 0, 12, 0, 0);
    EnemyPart& spike = e.parts_a[1];
    spike.state = ENEMY_ACTIVE;
    spike.contact = 1;
    spike.contact_damage = 25;
    spike.x = 400;
    spike.y = 200;
    spike.circle_sign = 1;
    set_part_hit_circle(spike, 0, 10, 0, 0);
    PlayerShot& s = shot();
    s.homing = 1;
    player_x = 400;
    player_y = 200;
    update_collisions();
    EXPECT_EQ(s.state, SHOT_BURST);  // burst on the shield part
    EXPECT_EQ(s.hit_body, 0);
    EXPECT_EQ(e.hp, 10);
    EXPECT_EQ(weapon_life[1], 75);  // the spike hurt the machine
    // A part count beyond the list is held to the list's size.
    e.part_count_a = 999;
    player_hit = player_invulnerable = 0;
    update_collisions();
    EXPECT_EQ(weapon_life[1], 50);
}

// The margin test shared by collisions and items: the view widened by the
// margins, bounds included, in screen coordinates after the camera.
TEST(ViewMarginsTest, PointInViewBoundsIncluded) {
    struct Case {
        double camera_x, camera_y, x, y, margin_x, margin_y;
        bool inside;
    };
    const Case cases[] = {
        {0, 0, 320, 210, 0, 0, true},            // middle of the view
        {0, 0, 0, 0, 0, 0, true},                // top-left corner
        {0, 0, 640, 420, 0, 0, true},            // bottom-right corner
        {0, 0, -0.001, 210, 0, 0, false},        // just left
        {0, 0, 640.001, 210, 0, 0, false},       // just right
        {0, 0, 320, -0.001, 0, 0, false},        // just above
        {0, 0, 320, 420.001, 0, 0, false},       // just below
        {0, 0, -80, -30, 80, 30, true},          // on the widened top-left corner
        {0, 0, 720, 450, 80, 30, true},          // on the widened bottom-right corner
        {0, 0, -80.5, 210, 80, 30, false},       // beyond the side margin
        {0, 0, 320, 450.5, 80, 30, false},       // beyond the bottom margin
        {-1000, 0, 1000, 210, 0, 0, true},       // camera scrolled right
        {-1000, 0, 320, 210, 0, 0, false},       // left behind by the camera
        {-1000, -200, 1720, 620, 80, 0, true},   // both axes, right edge of the margin
        {-1000, -200, 1720.5, 620, 80, 0, false},
        {0, 0, 320, 210, -10, 0, true},          // a negative margin narrows the view
        {0, 0, 5, 210, -10, 0, false},
    };
    for (const Case& c : cases) {
        camera_x = c.camera_x;
        camera_y = c.camera_y;
        EXPECT_EQ(point_in_view(c.x, c.y, c.margin_x, c.margin_y), c.inside)
            << "camera (" << c.camera_x << ", " << c.camera_y << ") point (" << c.x << ", " << c.y
            << ") margins (" << c.margin_x << ", " << c.margin_y << ")";
    }
    camera_x = camera_y = 0;
}

}  // namespace
