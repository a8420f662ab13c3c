// Enemy bullets: creation, the pool's frame (age, warp, cull), and the
// free-flying kinds' set-up, motion, terrain hits, splits and bursts, on
// small hand-made terrain layers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "play/enemy_bullets.h"
#include "play/scaling.h"
#include "shell/se_service.h"

namespace {

// As in the effect tests, float gravities are widened to double so that exact comparisons hold;
// the light gravity here, 0.0375f, is twice the effects' light one.
constexpr double G_HEAVY = static_cast<double>(0.15f);
constexpr double G_MEDIUM = static_cast<double>(0.075f);
constexpr double G_LIGHT = static_cast<double>(0.0375f);

class EnemyBulletsTest : public ::testing::Test {
protected:
    void SetUp() override {
        build_angle_tables();
        clear_enemy_bullets();
        clear_effects();
        clear_map_layers();
        clear_boss_state();
        // A 40 × 20 empty map; tests lay terrain with the helpers below.
        map_columns = 40;
        map_rows = 20;
        camera_x = 0;
        camera_y = 0;
        // A fixed difficulty, rank, trigger and stage give every test the same starting
        // conditions; tests that vary them set their own.
        difficulty = 1;
        rank = 0;
        stage_trigger = 0;
        current_stage = 1;
        clear_se_requests();
        for (short& c : se_cooldown) c = 0;
        game_srand(1);
    }
    void TearDown() override {
        clear_enemy_bullets();
        clear_effects();
        clear_map_layers();
        map_columns = map_rows = 0;
        difficulty = 0;
        stage_trigger = 0;
    }

    // A solid floor whose top is at y = 400 (rows 10 and below).
    static void floor_at_400() {
        for (int r = 10; r < 20; ++r)
            for (int c = 0; c < 40; ++c) terrain_layer[r][c] = 1;
    }
    // A solid wall at columns c (x = 40c .. 40c + 40), rows 0-19.
    static void wall_at_column(int c) {
        for (int r = 0; r < 20; ++r) terrain_layer[r][c] = 1;
    }
    static void frames(int n) {
        // Each frame is an ordinary pool frame with no warp.
        for (int i = 0; i < n; ++i) update_enemy_bullets(false, 0, 0);
    }
    static int live_count() {
        int n = 0;
        for (const BulletRecord& b : enemy_bullets) n += b.state != BULLET_FREE;
        return n;
    }
    static std::vector<int> live_of_kind(int kind) {
        std::vector<int> slots;
        for (int i = 0; i < BULLET_POOL_SIZE; ++i)
            if (enemy_bullets[i].state != BULLET_FREE && enemy_bullets[i].kind == kind) slots.push_back(i);
        return slots;
    }
    static int effects_of_kind(int kind) {
        int n = 0;
        for (const EffectRecord& e : effects) n += e.state != 0 && e.kind == kind;
        return n;
    }
};

// Slot 0 is taken, and slot 1 holds leftover fields from an earlier bullet that the spawn must
// reset.
TEST_F(EnemyBulletsTest, SpawnTakesTheFirstFreeSlotAndClearsWhatTheKindsSet) {
    enemy_bullets[0].state = BULLET_FLYING;
    BulletRecord& old = enemy_bullets[1];
    old.vx = 7;
    old.vy = -3;
    old.radius = 20;
    old.additive = 1;
    old.rotated = 1;
    old.owner_slot = 5;
    old.base_angle = 99;
    old.age = 99;
    // Kind 6, angle 300, speed 2.5, at (10, 20).
    EXPECT_EQ(spawn_bullet(6, 300, 2.5, 10, 20), 1);
    const BulletRecord& b = enemy_bullets[1];
    EXPECT_EQ(b.state, BULLET_NEW);
    EXPECT_EQ(b.kind, 6);
    EXPECT_EQ(b.frame, 0);
    EXPECT_EQ(b.angle, 300);
    EXPECT_EQ(b.base_angle, 300);
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.y, 20);
    EXPECT_EQ(b.speed, 2.5);
    EXPECT_EQ(b.collidable, 1);
    // New bullets start on cell 4, the first cell of the flight cycle.
    EXPECT_EQ(b.anim, 4);
    EXPECT_EQ(b.step, 0);
    EXPECT_EQ(b.work, 0);
    EXPECT_EQ(b.owner_slot, -1);
    EXPECT_EQ(b.owner_part, -1);
    EXPECT_TRUE(b.owner_records.empty());
    // Damage is 17 before the kind's own set-up frame changes it; kind 6 later shows 25.
    EXPECT_EQ(b.damage, 17);
    EXPECT_EQ(b.scale, 100);
    EXPECT_EQ(b.spawn_x, 10);
    EXPECT_EQ(b.spawn_y, 20);
    EXPECT_EQ(b.spawn_angle, 300);
    EXPECT_EQ(b.age, 0);
    // Culling starts with the tight area.
    EXPECT_EQ(b.tight_cull, 1);
    EXPECT_EQ(b.vx, 0);
    EXPECT_EQ(b.vy, 0);
    EXPECT_EQ(b.radius, 0);
    EXPECT_EQ(b.additive, 0);
    EXPECT_EQ(b.rotated, 0);
    // Slot 2 is the next free one.
    EXPECT_EQ(spawn_bullet(0, 0, 1, 0, 0), 2);
}

TEST_F(EnemyBulletsTest, SpawnRefusesAFullPoolAndKindsWithoutAHandler) {
    // Each spawn fills the next slot, so slot i holds the bullet at x = i.
    for (int i = 0; i < BULLET_POOL_SIZE; ++i) ASSERT_EQ(spawn_bullet(0, 0, 1, i, 0), i);
    const BulletRecord before = enemy_bullets[127];
    EXPECT_EQ(spawn_bullet(0, 0, 1, 0, 0), -1);
    // The refused spawn writes nothing.
    EXPECT_EQ(enemy_bullets[127].x, before.x);
    clear_enemy_bullets();
    EXPECT_EQ(spawn_bullet(-1, 0, 1, 0, 0), -1);
    EXPECT_EQ(spawn_bullet(BULLET_KIND_COUNT, 0, 1, 0, 0), -1);
    EXPECT_EQ(live_count(), 0);
}

TEST_F(EnemyBulletsTest, ARecordWithAnUnknownKindIsFreedByThePoolFrame) {
    ASSERT_EQ(spawn_bullet(0, 0, 1, 100, 100), 0);
    // The kinds are changed after spawning, so the records exist with kinds that have no handler,
    // and the pool frame frees them.
    enemy_bullets[0].kind = 40;
    ASSERT_EQ(spawn_bullet(0, 0, 1, 100, 100), 1);
    enemy_bullets[1].kind = -3;
    frames(1);
    EXPECT_EQ(live_count(), 0);
}

// Kind 0 ages every second frame and kind 22 every fourth: after frame 9 their ages are 4 and 2.
TEST_F(EnemyBulletsTest, AgeCountsEverySecondFrameAndEveryFourthForTheBigSlowKind) {
    spawn_bullet(0, 0, 0, 300, 200);
    spawn_bullet(22, 0, 0, 300, 200);
    for (int f = 1; f <= 9; ++f) {
        frames(1);
        EXPECT_EQ(enemy_bullets[0].frame, f);
        EXPECT_EQ(enemy_bullets[0].age, f / 2) << f;
        EXPECT_EQ(enemy_bullets[1].age, f / 4) << f;
    }
}

TEST_F(EnemyBulletsTest, TheWarpMovesBulletsBeforeTheirKind) {
    spawn_bullet(0, 0, 2, 300, 200);
    // 307 is 300 + 5 from the warp + 2 from the bullet's own step at angle 0; y moves only by the
    // warp, 200 - 7.
    update_enemy_bullets(true, 5, -7);
    EXPECT_DOUBLE_EQ(enemy_bullets[0].x, 307);
    EXPECT_DOUBLE_EQ(enemy_bullets[0].y, 193);
}

TEST_F(EnemyBulletsTest, CullingWaitsForAgeFourAndUsesTheBulletsArea) {
    // Off-screen after the set-up: a flying bullet placed outside the view.
    spawn_bullet(0, 0, 0, 300, 200);
    spawn_bullet(0, 0, 0, 300, 200);
    // The set-up frame runs on screen, so both bullets are flying before they are moved away.
    frames(1);
    enemy_bullets[0].x = -100;  // outside the tight area
    enemy_bullets[1].x = -700;  // inside the wide area
    enemy_bullets[1].tight_cull = 0;
    // Age is frame / 2, so frame 7 is age 3 and the bullet at -100 still flies; it goes on frame
    // 8.
    frames(6);  // frame 7: age 3
    EXPECT_EQ(enemy_bullets[0].state, BULLET_FLYING);
    frames(1);  // frame 8: age 4
    EXPECT_EQ(enemy_bullets[0].state, BULLET_FREE);
    EXPECT_EQ(enemy_bullets[1].state, BULLET_FLYING);
    // Just past the wide area's left bound.
    enemy_bullets[1].x = -801;
    frames(1);
    EXPECT_EQ(enemy_bullets[1].state, BULLET_FREE);
    // The camera counts: the world point 1000 is on screen at camera -600.
    spawn_bullet(0, 0, 0, 1000, 200);
    // At camera -600 the point x 1000 shows at 400, inside the view, so the bullet survives ten
    // frames.
    camera_x = -600;
    frames(10);
    EXPECT_EQ(enemy_bullets[0].state, BULLET_FLYING);
}

TEST_F(EnemyBulletsTest, FreeFlyingKindsSetUpTheirRadiusDamageAndSound) {
    struct Case {
        int kind;
        short radius, damage;
        int sound;  // -1 none
        uint8_t collidable;
    };
    // For example, kind 3 gets radius 16, damage 25 and sound 16; kind 20 requests no sound and is
    // not collidable.
    const Case cases[] = {
        {0, 4, 17, 0, 1},   {1, 4, 17, 17, 1},  {2, 8, 25, 17, 1},  {3, 16, 25, 16, 1}, {4, 9, 25, 16, 1},
        {5, 8, 25, 17, 1},  {6, 9, 25, 16, 1},  {7, 4, 25, 0, 1},   {12, 8, 25, 16, 1}, {13, 4, 17, 17, 1},
        {14, 4, 17, 16, 1}, {20, 4, 17, -1, 0}, {21, 4, 17, 16, 1}, {22, 6, 25, 16, 1}, {23, 8, 25, 16, 1},
        {25, 8, 17, 0, 1},
    };
    for (const Case& c : cases) {
        clear_enemy_bullets();
        clear_se_requests();
        for (short& cd : se_cooldown) cd = 0;
        // Angle 768, from the middle of the view, so the set-up runs on screen.
        ASSERT_EQ(spawn_bullet(c.kind, 768, 1.0, 300, 200), 0);
        frames(1);
        const BulletRecord& b = enemy_bullets[0];
        EXPECT_EQ(b.state, BULLET_FLYING) << c.kind;
        EXPECT_EQ(b.radius, c.radius) << c.kind;
        EXPECT_EQ(b.damage, c.damage) << c.kind;
        EXPECT_EQ(b.collidable, c.collidable) << c.kind;
        EXPECT_EQ(b.additive, 0) << c.kind;
        EXPECT_EQ(b.rotated, 1) << c.kind;
        // Exactly the kind's own sound is requested, or none for kind 20.
        for (int i = 0; i < SE_COUNT; ++i) EXPECT_EQ(se_request[i], i == c.sound ? 1 : 0) << c.kind << " se " << i;
        if (c.sound >= 0) {
            EXPECT_EQ(se_cooldown[c.sound], 4) << c.kind;
        }
    }
}

TEST_F(EnemyBulletsTest, ABulletSpawnedOffScreenIsFreedOnItsFirstFrameWithoutSound) {
    // Each point lies one pixel beyond the on-screen area used at set-up: past -60 or 480 on three
    // sides, and at 701 on the right.
    const double points[][2] = {{-61, 200}, {701, 200}, {300, -61}, {300, 481}};
    for (int kind : {0, 3, 7, 20, 25}) {
        for (const auto& p : points) {
            clear_enemy_bullets();
            clear_se_requests();
            spawn_bullet(kind, 0, 1, p[0], p[1]);
            frames(1);
            EXPECT_EQ(enemy_bullets[0].state, BULLET_FREE) << kind;
            for (int i = 0; i < SE_COUNT; ++i) EXPECT_EQ(se_request[i], 0) << kind;
        }
    }
    // The view edges themselves are on screen.
    spawn_bullet(0, 0, 0, -60, 480);
    frames(1);
    // (-60, 480) is a corner of that area and still counts as on screen.
    EXPECT_EQ(enemy_bullets[0].state, BULLET_FLYING);
}

TEST_F(EnemyBulletsTest, StraightKindsMoveAndCycleTheirFlightCells) {
    for (int kind : {0, 6, 25}) {
        clear_enemy_bullets();
        // Angle 0, speed 2: x grows by 2 every frame, the set-up frame included.
        spawn_bullet(kind, 0, 2.0, 100, 200);
        std::vector<short> cells;
        for (int f = 1; f <= 15; ++f) {
            frames(1);
            cells.push_back(enemy_bullets[0].anim);
            EXPECT_DOUBLE_EQ(enemy_bullets[0].x, 100 + 2.0 * f) << kind;
            EXPECT_DOUBLE_EQ(enemy_bullets[0].y, 200) << kind;
        }
        // Cell 4 for two frames, then 5, 6 and 7 for three frames each, then back to 4.
        const std::vector<short> expected = {4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 4, 4, 4, 5};
        EXPECT_EQ(cells, expected) << kind;
    }
}

TEST_F(EnemyBulletsTest, ATerrainHitPlaysTheBurstCellsAndFreesTheBullet) {
    wall_at_column(5);  // x 200..240, middle 220
    // With speed 4 the bullet is at 196 + 4f after frame f.
    spawn_bullet(0, 0, 4.0, 196, 100);
    // Frame 5 moves it to 216; the step ahead to 220 crosses the middle.
    frames(4);
    EXPECT_EQ(enemy_bullets[0].state, BULLET_FLYING);
    std::vector<short> cells;
    while (enemy_bullets[0].state != BULLET_FREE && cells.size() < 20) {
        frames(1);
        cells.push_back(enemy_bullets[0].anim);
        // Once hit, the bullet stays out of the flying state for the rest of its burst.
        EXPECT_NE(enemy_bullets[0].state, BULLET_FLYING);
    }
    // Frame 5 raises the cell to 8; frames 6, 9, 12 and 15 step it; 12 frees it.
    const std::vector<short> expected = {8, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12};
    EXPECT_EQ(cells, expected);
    EXPECT_DOUBLE_EQ(enemy_bullets[0].x, 216);  // the burst does not move
}

TEST_F(EnemyBulletsTest, GravityKindsFallTurnAndFlashOnImpact) {
    struct Case {
        int kind;
        double gravity;
        int impact_effect;
    };
    // Kind 1 falls with the heavy gravity and makes effect 4 on impact, kind 5 falls with the
    // light gravity and makes effect 2, and kind 13 falls with the medium gravity and makes effect
    // 4.
    const Case cases[] = {{1, G_HEAVY, 4}, {5, G_LIGHT, 2}, {13, G_MEDIUM, 4}};
    for (const Case& c : cases) {
        clear_enemy_bullets();
        clear_effects();
        clear_map_layers();
        floor_at_400();
        spawn_bullet(c.kind, 0, 2.0, 100, 300);
        double vy = 0, y = 300;
        for (int f = 1; f <= 5; ++f) {
            frames(1);
            // The kind's motion traced: the step uses the old vy, gravity is added after, and the
            // angle follows the new velocity.
            y += vy;
            vy += c.gravity;
            EXPECT_DOUBLE_EQ(enemy_bullets[0].y, y) << c.kind;
            EXPECT_DOUBLE_EQ(enemy_bullets[0].vy, vy) << c.kind;
            EXPECT_EQ(enemy_bullets[0].angle, vector_angle(2.0, vy)) << c.kind;
        }
        // Runs on until the floor at 400 stops it; exactly one impact effect is made, and the
        // bullet never sinks below the floor.
        for (int f = 0; f < 400 && enemy_bullets[0].state == BULLET_FLYING; ++f) frames(1);
        EXPECT_EQ(enemy_bullets[0].state, BULLET_BURSTING) << c.kind;
        EXPECT_EQ(effects_of_kind(c.impact_effect), 1) << c.kind;
        EXPECT_LE(enemy_bullets[0].y, 400) << c.kind;
    }
}

TEST_F(EnemyBulletsTest, ARisingShellSplitsIntoFiveAtTheTopOfItsArc) {
    spawn_bullet(2, 768, 0.3, 300, 300);  // straight up, stalls after 8 frames
    frames(7);
    EXPECT_EQ(enemy_bullets[0].state, BULLET_FLYING);
    frames(1);
    EXPECT_EQ(enemy_bullets[0].state, BULLET_BURSTING);
    EXPECT_EQ(effects_of_kind(2), 1);
    // The split makes five kind-13 bullets fanned from 640 to 896 in steps of 64 around straight
    // up, at speed 2.5 from the shell's last position, plus one kind-2 flash.
    const std::vector<int> fan = live_of_kind(13);
    ASSERT_EQ(fan.size(), 5u);
    const short angles[] = {640, 704, 768, 832, 896};
    for (int i = 0; i < 5; ++i) {
        const BulletRecord& b = enemy_bullets[fan[i]];
        EXPECT_EQ(b.spawn_angle, angles[i]);
        EXPECT_EQ(b.speed, 2.5);
        EXPECT_DOUBLE_EQ(b.spawn_x, enemy_bullets[0].x);
        EXPECT_DOUBLE_EQ(b.spawn_y, enemy_bullets[0].y);
    }
}

TEST_F(EnemyBulletsTest, ABurstShellStepsBackFromTheWallAndThrowsEightBullets) {
    wall_at_column(5);
    spawn_bullet(12, 0, 4.0, 196, 100);
    frames(5);  // at 216 the step ahead crosses the wall's middle
    const BulletRecord& s = enemy_bullets[0];
    EXPECT_EQ(s.state, BULLET_BURSTING);
    // The burst steps back by 1.5 × its speed: 216 - 6 = 210.
    EXPECT_DOUBLE_EQ(s.x, 216 - 1.5 * 4.0);
    EXPECT_EQ(effects_of_kind(2), 1);
    // Eight kind-0 bullets at angles 0, 128, …, 896, their speed passed through
    // scale_bullet_speed.
    const std::vector<int> ring = live_of_kind(0);
    ASSERT_EQ(ring.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const BulletRecord& b = enemy_bullets[ring[i]];
        EXPECT_EQ(b.spawn_angle, i * 128);
        EXPECT_EQ(b.speed, scale_bullet_speed(2.5));
        EXPECT_DOUBLE_EQ(b.spawn_x, s.x);
    }
    // A hit on the player splits it as well, where it is.
    clear_enemy_bullets();
    clear_map_layers();
    spawn_bullet(12, 0, 4.0, 300, 100);
    frames(1);
    // Forcing BULLET_HIT after one frame at x 304 (300 + 4) splits the shell the same way, without
    // moving it.
    enemy_bullets[0].state = BULLET_HIT;
    frames(1);
    EXPECT_EQ(live_of_kind(0).size(), 8u);
    EXPECT_DOUBLE_EQ(enemy_bullets[0].x, 304);
}

TEST_F(EnemyBulletsTest, ABouncingBombBurstsOnlyWhenBlockedTwiceInARow) {
    floor_at_400();
    // On the floor: it bounces, each blocked frame followed by a free one.
    spawn_bullet(3, 0, 0.0, 110, 399.9);
    // Starts 0.1 px above the floor with no speed.
    frames(1);
    // step 1 marks a blocked frame, and the bomb bounces with a negative vy.
    EXPECT_EQ(enemy_bullets[0].step, 1);
    EXPECT_LT(enemy_bullets[0].vy, 0);
    frames(1);
    EXPECT_EQ(enemy_bullets[0].step, 0);
    frames(40);
    EXPECT_EQ(enemy_bullets[0].state, BULLET_FLYING);
    EXPECT_LE(enemy_bullets[0].y, 400);
    // Inside a block every step is blocked: the second one bursts it.
    clear_enemy_bullets();
    // (20, 420) lies inside the floor's blocks, so every step is blocked.
    spawn_bullet(3, 0, 0.0, 20, 420);
    frames(1);
    EXPECT_EQ(enemy_bullets[0].state, BULLET_FLYING);
    frames(1);
    EXPECT_EQ(enemy_bullets[0].state, BULLET_BURSTING);
    // Bursting starts on cell 8, as the terrain-hit burst does.
    EXPECT_EQ(enemy_bullets[0].anim, 8);
}

TEST_F(EnemyBulletsTest, ABouncingBombLeavesATrailEveryThirdFrame) {
    // Speed 1 at angle 0 from (100, 100), in open space, so six frames leave only trail effects.
    spawn_bullet(3, 0, 1.0, 100, 100);
    frames(6);
    EXPECT_EQ(effects_of_kind(16), 2);
    // One draw of the game's generator per trail effect, for its rotation.
    game_srand(1);
    // SetUp seeded 1 and nothing else drew before, so the first two seed-1 values give the two
    // trail rotations.
    const int first = game_rand() % 1024, second = game_rand() % 1024;
    std::vector<int> rotations;
    for (const EffectRecord& e : effects)
        if (e.state != 0 && e.kind == 16) rotations.push_back(e.rotation);
    EXPECT_EQ(rotations, (std::vector<int>{first, second}));
}

TEST_F(EnemyBulletsTest, AFallingFireballLandsAndSplitsIntoTwoRollingApart) {
    floor_at_400();
    for (short d : {0, 1, 2, 3}) {
        clear_enemy_bullets();
        difficulty = d;
        // The landing speed factor: difficulty 0 keeps the speed, and difficulty 3 doubles it (1 +
        // 3/3).
        const double factor = 1 + d / 3.0;
        // Kind 4 at angle 128, down and to the right, 20 px above the floor.
        spawn_bullet(4, 128, 2.0, 300, 380);
        for (int f = 0; f < 60 && enemy_bullets[0].step == 0; ++f) frames(1);
        const BulletRecord& a = enemy_bullets[0];
        ASSERT_EQ(a.step, 1) << d;
        // On landing the first fireball stops falling and rolls at the scaled speed.
        EXPECT_EQ(a.vy, 0);
        EXPECT_DOUBLE_EQ(a.vx, cos_table[128] * 2.0 * factor) << d;
        EXPECT_LT(a.y, 400);
        const std::vector<int> pair = live_of_kind(4);
        ASSERT_EQ(pair.size(), 2u) << d;
        const BulletRecord& b = enemy_bullets[pair[1]];
        EXPECT_EQ(b.step, 1);
        // The partner stores the unscaled speed and the mirrored angle, yet its vx carries the
        // same factor.
        EXPECT_EQ(b.speed, 2.0);
        EXPECT_EQ(b.base_angle, 384);  // 512 - 128
        EXPECT_DOUBLE_EQ(b.vx, cos_table[384] * 2.0 * factor) << d;
        EXPECT_EQ(b.vy, 0);
        const double ay = a.y, by = b.y;
        frames(10);
        EXPECT_EQ(a.y, ay);  // both roll on the floor
        EXPECT_EQ(b.y, by);
        // The two roll in opposite directions (cos of 128 is positive, cos of 384 negative), so
        // after 10 frames they are more than 20 px apart.
        EXPECT_GT(a.x - b.x, 20);
        EXPECT_EQ(live_of_kind(4).size(), 2u);
    }
}

// The split's mirror, 512 - angle, keeps its sign: a fireball thrown up and
// left (640) splits into one at -128, which rolls as 896 does.
TEST_F(EnemyBulletsTest, AFireballThrownUpwardSplitsIntoItsMirrorWithItsSignKept) {
    floor_at_400();
    difficulty = 0;
    // Angle 640 is up and to the left.
    spawn_bullet(4, 640, 2.0, 300, 380);
    for (int f = 0; f < 80 && enemy_bullets[0].step == 0; ++f) frames(1);
    ASSERT_EQ(enemy_bullets[0].step, 1);
    const std::vector<int> pair = live_of_kind(4);
    ASSERT_EQ(pair.size(), 2u);
    const BulletRecord& b = enemy_bullets[pair[1]];
    // 512 - 640 = -128, stored as is; the table read for -128 is the one for 896.
    EXPECT_EQ(b.base_angle, -128);
    EXPECT_EQ(b.spawn_angle, -128);
    EXPECT_DOUBLE_EQ(b.vx, cos_table[896] * 2.0);
    EXPECT_GT(b.vx, 0);  // it rolls back to the right
}

TEST_F(EnemyBulletsTest, AFireballThatCannotSplitKeepsItsSpeed) {
    floor_at_400();
    spawn_bullet(4, 128, 2.0, 300, 380);
    // Fills every other slot, so the split has nowhere to go.
    for (int i = 1; i < BULLET_POOL_SIZE; ++i) spawn_bullet(0, 0, 0, 300, 100);
    // Difficulty 3 would double the landing speed, but with no partner the speed is left as it
    // was.
    difficulty = 3;
    for (int f = 0; f < 60 && enemy_bullets[0].step == 0; ++f) frames(1);
    ASSERT_EQ(enemy_bullets[0].step, 1);
    EXPECT_DOUBLE_EQ(enemy_bullets[0].vx, cos_table[128] * 2.0);
}

TEST_F(EnemyBulletsTest, ARollingFireballBurstsOnAWallUnlessItPassesThrough) {
    wall_at_column(10);  // x 400..440
    for (short work : {0, 1}) {
        clear_enemy_bullets();
        // Kind 4 moving right at 3 px a frame from x 300, toward the wall at 400.
        const short s = spawn_bullet(4, 0, 3.0, 300, 200);
        enemy_bullets[s].step = 1;  // rolling from the start
        // With work 0 it bursts on the wall and is freed within 60 frames; with work 1 it rolls
        // through the wall past x 440.
        enemy_bullets[s].work = work;
        frames(60);
        if (work == 0) {
            EXPECT_EQ(enemy_bullets[s].state, BULLET_FREE);
        } else {
            EXPECT_EQ(enemy_bullets[s].state, BULLET_FLYING);
            EXPECT_GT(enemy_bullets[s].x, 440);
        }
    }
}

TEST_F(EnemyBulletsTest, RollingFireSpinsAndLeavesFlames) {
    spawn_bullet(4, 0, 1.0, 300, 100);
    // Six frames leave two flames of kind 17, one for every three frames.
    frames(6);
    EXPECT_EQ(enemy_bullets[0].angle, -24);  // 0 less two turns of 12, sign kept
    EXPECT_EQ(enemy_bullets[0].anim, 6);
    EXPECT_EQ(effects_of_kind(17), 2);
    // The endless spin stays within one turn, its sign kept: -1020 - 12 is -8.
    enemy_bullets[0].angle = -1020;
    // Three frames bring one more spin step: -1020 - 12 = -1032, kept within a turn as -8.
    frames(3);
    EXPECT_EQ(enemy_bullets[0].angle, -8);
}

TEST_F(EnemyBulletsTest, BouncingFireHalvesItsSpeedOnLandingAndBurstsOnTheTrigger) {
    floor_at_400();
    difficulty = 3;  // no difficulty factor for this kind
    spawn_bullet(14, 128, 4.0, 300, 380);
    for (int f = 0; f < 60 && enemy_bullets[0].step == 0; ++f) frames(1);
    ASSERT_EQ(enemy_bullets[0].step, 1);
    // Landing halves the speed: vx is cos(128) × 4 / 2.
    EXPECT_DOUBLE_EQ(enemy_bullets[0].vx, cos_table[128] * 4.0 / 2);
    const std::vector<int> pair = live_of_kind(14);
    ASSERT_EQ(pair.size(), 2u);
    // The partner's speed is already the halved 2.0, and after one frame its vx is that speed at
    // the mirrored angle, 384.
    EXPECT_EQ(enemy_bullets[pair[1]].speed, 2.0);
    frames(1);
    EXPECT_DOUBLE_EQ(enemy_bullets[pair[1]].vx, cos_table[384] * 2.0);
    // Setting the stage trigger makes both fireballs burst on the next frame.
    stage_trigger = 1;
    frames(1);
    for (int s : pair) EXPECT_GE(enemy_bullets[s].state, BULLET_HIT);
}

TEST_F(EnemyBulletsTest, AcceleratingKindsSpeedUpToTheirSpeed) {
    struct Case {
        int kind;
        double divisor;
        int anim_period;
    };
    // Kind 7 gains 2/40 = 0.05 a frame and reaches 2 after 40 frames; kind 22 gains 2/50 = 0.04,
    // and its cell advances every 24 frames instead of 12.
    for (const Case& c : {Case{7, 40, 12}, Case{22, 50, 24}}) {
        clear_enemy_bullets();
        spawn_bullet(c.kind, 0, 2.0, 0, 200);
        double x = 0, aux = 0;
        const double accel = 2.0 / c.divisor;
        for (int f = 1; f <= 200; ++f) {
            frames(1);
            const BulletRecord& b = enemy_bullets[0];
            x += aux;  // the velocity of a frame is the speed reached before it
            aux = std::min(aux + accel, 2.0);
            // For kind 7, x is 0, 0.05, 0.15 and 0.3 after frames 1 to 4.
            EXPECT_DOUBLE_EQ(b.x, x) << c.kind << " frame " << f;
            // The cell climbs from 4 by one each period and stops at 7.
            const int expected_anim = std::min(4 + f / c.anim_period, 7);
            EXPECT_EQ(b.anim, expected_anim) << c.kind << " frame " << f;
        }
        EXPECT_EQ(enemy_bullets[0].aux, 2.0);
    }
}

TEST_F(EnemyBulletsTest, TheBigSlowKindFlashesOnImpact) {
    wall_at_column(5);
    // Kind 22 heads toward the wall at x 200 and reaches it well within 80 frames, even though it
    // starts from zero speed.
    spawn_bullet(22, 0, 4.0, 190, 100);
    frames(80);
    EXPECT_EQ(effects_of_kind(2), 1);
    EXPECT_EQ(enemy_bullets[0].state, BULLET_FREE);
}

TEST_F(EnemyBulletsTest, FallingSprayIsHarmlessAndEndsTwentyPixelsBelowItsStart) {
    spawn_bullet(20, 0, 1.0, 300, 200);
    frames(1);
    const BulletRecord& b = enemy_bullets[0];
    // Kind 20 cannot hit the player, and aux keeps its starting y, 200.
    EXPECT_EQ(b.collidable, 0);
    EXPECT_EQ(b.aux, 200);
    int f = 1;
    // The set-up frame may already be a puff frame.
    int puffs = b.frame % 4 == 0;
    while (b.state != BULLET_FREE && f < 100) {
        EXPECT_LE(b.y, 220);
        EXPECT_EQ(b.anim, 4);  // no burst
        frames(1);
        puffs += b.frame % 4 == 0;  // the frame that ends it puffs too
        ++f;
    }
    EXPECT_EQ(b.state, BULLET_FREE);
    // It ends only once it is below 220, 20 px under its start.
    EXPECT_GT(b.y, 220);
    EXPECT_EQ(effects_of_kind(2), puffs);
    // On terrain it goes at once, without a burst.
    floor_at_400();
    // At y 398 and falling at 2 px a frame, its first step reaches the floor, and it is freed
    // without a burst.
    spawn_bullet(20, 256, 2.0, 300, 398);
    frames(1);
    EXPECT_EQ(enemy_bullets[0].state, BULLET_FREE);
}

// The frame that ends a falling spray still puffs its trail and draws the
// puff's random rotation, as every trailing kind does.
TEST_F(EnemyBulletsTest, FallingSprayPuffsInTheFrameThatEndsIt) {
    spawn_bullet(20, 256, 1.0, 300, 200);
    frames(1);
    BulletRecord& b = enemy_bullets[0];
    clear_effects();
    b.aux = b.y - 20;  // the next step passes 20 px below its start
    b.frame = 3;       // and the next frame is a puff frame
    // Seed 5's first value is the puff's rotation, and the second must be the next value drawn
    // after the frame.
    game_srand(5);
    const int rotation = game_rand() % 1024;
    const int after = game_rand();
    game_srand(5);
    frames(1);
    EXPECT_EQ(b.state, BULLET_FREE);
    ASSERT_EQ(effects_of_kind(2), 1);
    for (const EffectRecord& e : effects)
        if (e.state > 0 && e.kind == 2) EXPECT_EQ(e.rotation, rotation);
    EXPECT_EQ(game_rand(), after);  // exactly one number drawn
}

// The wall bouncer's trail draws one number on every third frame, none on
// the others.
TEST_F(EnemyBulletsTest, TheWallBouncersTrailDrawsOnEveryThirdFrame) {
    // The camera shift puts (1700, 600) at (200, 200) on screen.
    camera_x = -1500;
    camera_y = -400;
    // Kind 21, angle 640 (up and to the left), speed 4.
    spawn_bullet(21, 640, 4.0, 1700, 600);
    frames(1);
    for (const int frame_before : {3, 4, 5, 6, 7}) {
        enemy_bullets[0].frame = frame_before;
        game_srand(11);
        // One number when the frame after this update is a multiple of 3 and none otherwise: 5 → 6
        // draws one, while 3 → 4, 4 → 5, 6 → 7 and 7 → 8 draw none.
        const int draws = (frame_before + 1) % 3 == 0 ? 1 : 0;
        for (int i = 0; i < draws; ++i) game_rand();
        const int after = game_rand();
        game_srand(11);
        frames(1);
        ASSERT_GT(enemy_bullets[0].state, 0);
        EXPECT_EQ(game_rand(), after) << frame_before;
    }
}

TEST_F(EnemyBulletsTest, TheWallBouncerZigzagsAndBurstsPastTheLeftEnd) {
    camera_x = -1500;
    camera_y = -400;
    // Band 0: 560 .. 720, left end 1600.
    spawn_bullet(21, 640, 4.0, 1700, 600);
    frames(1);
    // The set-up switches this kind to the wide cull area.
    EXPECT_EQ(enemy_bullets[0].tight_cull, 0);
    int bounces_down = 0, bounces_up = 0;
    short last = 640;
    while (enemy_bullets[0].state == BULLET_FLYING) {
        frames(1);
        const BulletRecord& b = enemy_bullets[0];
        // Each change of angle is a bounce: to 384 (down and to the left) off the band's top, and
        // back to 640 off its bottom.
        if (b.angle != last) (b.angle == 384 ? bounces_down : bounces_up) += 1;
        last = b.angle;
        // The bullet stays within one step of the band.
        EXPECT_GT(b.y, 560 - 4.0);
        EXPECT_LT(b.y, 720 + 4.0);
    }
    EXPECT_GE(bounces_down, 1);
    // It bursts on the first frame that takes it past x 1600, so it ends within one step of that
    // line.
    EXPECT_LE(enemy_bullets[0].x, 1600);
    EXPECT_GT(enemy_bullets[0].x, 1600 - 4.0);
    EXPECT_GE(enemy_bullets[0].state, BULLET_HIT);
    // Band 1 ends further right, at 3800: there the same bullet bursts at once.
    clear_enemy_bullets();
    const short s = spawn_bullet(21, 640, 4.0, 1700, 600);
    // step 1 selects band 1.
    enemy_bullets[s].step = 1;
    frames(1);
    EXPECT_GE(enemy_bullets[s].state, BULLET_HIT);
    (void)bounces_up;
}

TEST_F(EnemyBulletsTest, TheSpiralTurnsAndOpensLateInTheFight) {
    // A nonzero second gauge.
    boss_gauge_hp[1] = 100;
    // Kind 23 at angle 10.
    spawn_bullet(23, 10, 2.0, 300, 200);
    frames(3);
    // The angle turns by -2 a frame: 10 → 8 → 6 → 4.
    EXPECT_EQ(enemy_bullets[0].angle, 4);
    EXPECT_EQ(enemy_bullets[0].speed, 2.0);
    frames(1);
    EXPECT_EQ(enemy_bullets[0].angle, 2);
    frames(1);
    EXPECT_EQ(enemy_bullets[0].angle, 0);
    frames(1);
    EXPECT_EQ(enemy_bullets[0].angle, -2);  // the turn keeps its sign
    // -2 reads the table as 1022.
    EXPECT_DOUBLE_EQ(enemy_bullets[0].vx, cos_table[1022] * 2.0);
    // An empty gauge lets the spiral open: its speed grows by 0.01 a frame.
    boss_gauge_hp[1] = 0;
    frames(10);
    EXPECT_NEAR(enemy_bullets[0].speed, 2.0 + 10 * 0.01, 1e-12);

    // With the gauge full it opens only after its 1800th frame.
    struct Case {
        int frame_before;
        bool opens;
    };
    // With the gauge at 100 the speed starts growing only once the frame passes 1800: frame 1800
    // keeps 2.0, and frame 1801 adds 0.01.
    for (const Case c : {Case{1798, false}, Case{1799, false}, Case{1800, true}, Case{4000, true}}) {
        clear_enemy_bullets();
        boss_gauge_hp[1] = 100;
        spawn_bullet(23, 10, 2.0, 300, 200);
        frames(1);
        enemy_bullets[0].frame = c.frame_before;
        // Put back in the middle of the view, so only the frame count decides the check.
        enemy_bullets[0].x = 300;
        enemy_bullets[0].y = 200;
        frames(1);  // the frame counts to frame_before + 1 first
        EXPECT_EQ(enemy_bullets[0].speed, c.opens ? 2.0 + 0.01 : 2.0) << c.frame_before;
    }
}

}  // namespace
