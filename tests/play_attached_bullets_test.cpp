// Bullets tied to an enemy part: their set-up, how beam segments ride out
// along the part's aim and fly on when it stops, the lasers and charge
// effects at the muzzle, the sweep, and what happens when the part dies or
// the link names no part.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/angles.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "play/attached_bullets.h"
#include "play/enemy_bullets.h"

namespace {

// The linked part is parts_b[PART] of placed_enemies[OWNER]. DISTANCE is the muzzle's offset along
// the part's aim, and BOB is added to y at the muzzle for some kinds.
constexpr int OWNER = 3;
constexpr int PART = 2;
constexpr double PART_X = 300, PART_Y = 200;
constexpr short BOB = 5;
constexpr double DISTANCE = 10;

class AttachedBulletsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The angle tables are built first, because spawning and the polar offsets read sin_table
        // and cos_table.
        build_angle_tables();
        clear_enemy_bullets();
        clear_effects();
        clear_enemy_pools();
        clear_map_layers();
        // A 40x20 map with the camera at 0 keeps the part at (300, 200) on screen. stage_frame 0
        // fixes the flicker phase, and game_srand(1) fixes the sparks' random direction.
        map_columns = 40;
        map_rows = 20;
        camera_x = 0;
        camera_y = 0;
        stage_frame = 0;
        current_stage = 1;
        game_srand(1);
        placed_enemies[OWNER].state = ENEMY_ACTIVE;
        EnemyPart& p = part();
        // The part is active, firing and aimed at angle 0, toward +x.
        p.state = ENEMY_ACTIVE;
        p.firing = 1;
        p.angle = 0;
        p.x = PART_X;
        p.y = PART_Y;
        p.bob_offset = BOB;
    }
    void TearDown() override {
        // The pools and map globals are cleared, so other test files start from empty state.
        clear_enemy_bullets();
        clear_effects();
        clear_enemy_pools();
        clear_map_layers();
        map_columns = map_rows = 0;
        current_stage = 0;
    }

    static EnemyPart& part() { return placed_enemies[OWNER].parts_b[PART]; }
    // Spawns a bullet on the part with the spawner's preset step.
    static short attached(int kind, double speed, short step = 0) {
        // The bullet is spawned at the part's angle and position. step is then overwritten with a
        // preset, which some kinds read as a growth rate or a sweep side, and the bullet is
        // linked. A failed spawn returns its negative slot without linking.
        const short s = spawn_bullet(kind, part().angle, speed, PART_X, PART_Y);
        if (s < 0) return s;
        enemy_bullets[s].step = step;
        link_bullet_to_part(s, placed_enemies, OWNER, placed_enemies[OWNER].parts_b, PART, DISTANCE);
        return s;
    }
    static void frames(int n) {
        // Each call advances every enemy bullet by one frame.
        for (int i = 0; i < n; ++i) update_enemy_bullets(false, 0, 0);
    }
};

TEST_F(AttachedBulletsTest, EachKindSetsUpItsLinkValues) {
    struct Case {
        int kind;
        short radius, damage;
        uint8_t collidable;
    };
    // The values each kind must have after its first update. Every kind is also expected to be
    // additive, rotated, age 99 and tight-culled.
    const Case cases[] = {{8, 4, 17, 0},  {9, 20, 33, 1}, {10, 4, 17, 0}, {11, 10, 33, 1}, {15, 82, 40, 1},
                          {16, 4, 17, 0}, {17, 4, 17, 0}, {18, 4, 17, 0}, {19, 4, 17, 0}, {24, 20, 33, 1}};
    for (const Case& c : cases) {
        clear_enemy_bullets();
        const short s = attached(c.kind, 2.0);
        frames(1);
        const BulletRecord& b = enemy_bullets[s];
        EXPECT_EQ(b.state, BULLET_FLYING) << c.kind;
        EXPECT_EQ(b.radius, c.radius) << c.kind;
        EXPECT_EQ(b.damage, c.damage) << c.kind;
        EXPECT_EQ(b.collidable, c.collidable) << c.kind;
        EXPECT_EQ(b.additive, 1) << c.kind;
        EXPECT_EQ(b.rotated, 1) << c.kind;
        EXPECT_EQ(b.age, 99) << c.kind;      // no muzzle flash
        EXPECT_EQ(b.tight_cull, 1) << c.kind;  // on screen from the start
    }
}

TEST_F(AttachedBulletsTest, BeamSegmentsRideOutAlongTheFiringPart) {
    struct Case {
        int kind;
        int first_out;  // the frame on which the segment leaves the muzzle
        double muzzle_y;
    };
    // A segment waits at the muzzle and then moves out by its speed each frame; kinds 8 and 10
    // leave on frame 3, kinds 9 and 11 on frame 2. For example, kind 8 on frame 5 has step 3, so x
    // = 300 + 10 + 12 = 322. Only kind 9 adds the bob to y.
    const Case cases[] = {{8, 3, PART_Y}, {10, 3, PART_Y}, {9, 2, PART_Y + BOB}, {11, 2, PART_Y}};
    for (const Case& c : cases) {
        clear_enemy_bullets();
        const short s = attached(c.kind, 4.0);
        for (int f = 1; f <= 8; ++f) {
            frames(1);
            const BulletRecord& b = enemy_bullets[s];
            const int out = f >= c.first_out ? f - c.first_out + 1 : 0;
            EXPECT_EQ(b.step, out) << c.kind << " frame " << f;
            EXPECT_NEAR(b.x, PART_X + DISTANCE + 4.0 * out, 1e-9) << c.kind << " frame " << f;
            EXPECT_NEAR(b.y, c.muzzle_y, 1e-9) << c.kind << " frame " << f;
            // The cell is 0 on the first frame and 4 from the second on, while stage_frame stays
            // 0.
            EXPECT_EQ(b.anim, f >= 2 ? 4 : 0) << c.kind << " frame " << f;  // stage_frame 0
        }
        // The part turns: the segment takes the new aim and stays on its line.
        part().angle = 256;
        frames(1);
        const BulletRecord& b = enemy_bullets[s];
        EXPECT_EQ(b.angle, 256) << c.kind;
        const double my = polar_offset_y(256, c.muzzle_y, DISTANCE, 0);
        EXPECT_NEAR(b.x, polar_offset_x(256, PART_X, DISTANCE, 0) + b.step * b.vx, 1e-9) << c.kind;
        EXPECT_NEAR(b.y, my + b.step * 4.0 * sin_table[256], 1e-9) << c.kind;
        part().angle = 0;
    }
}

TEST_F(AttachedBulletsTest, SegmentsFlickerWithTheStageFrame) {
    const short s = attached(9, 4.0);
    std::vector<short> cells;
    for (int f = 0; f < 8; ++f) {
        frames(1);
        cells.push_back(enemy_bullets[s].anim);
        // stage_frame is raised after each update, so the cell follows the stage frame: after the
        // first frame it steps through 4, 5, 6 and back to 4, holding most cells for two frames.
        ++stage_frame;
    }
    EXPECT_EQ(cells, (std::vector<short>{0, 4, 5, 5, 6, 6, 4, 4}));
}

TEST_F(AttachedBulletsTest, ASegmentFliesOnWhenThePartStopsAndBurstsOnTerrain) {
    for (int r = 0; r < 20; ++r) terrain_layer[r][12] = 1;  // wall x 480..520
    const short s = attached(8, 4.0);
    frames(5);
    // With firing off, the segment no longer follows the part: it keeps angle 0 and moves 4 px a
    // frame, 12 px over three frames.
    part().firing = 0;
    part().angle = 512;  // no longer followed
    const double x = enemy_bullets[s].x;
    frames(3);
    EXPECT_EQ(enemy_bullets[s].angle, 0);
    EXPECT_NEAR(enemy_bullets[s].x, x + 12, 1e-9);
    int f = 0;
    while (enemy_bullets[s].state == BULLET_FLYING && f < 100) {
        frames(1);
        ++f;
    }
    // When it reaches the wall, the segment switches to the hit state with cell 8 before x gets
    // past 504. Twelve frames later its slot is free.
    EXPECT_EQ(enemy_bullets[s].state, BULLET_HIT);
    EXPECT_EQ(enemy_bullets[s].anim, 8);
    EXPECT_LT(enemy_bullets[s].x, 500 + 4.0);
    frames(12);
    EXPECT_EQ(enemy_bullets[s].state, BULLET_FREE);
}

TEST_F(AttachedBulletsTest, WhenThePartDiesSegmentsBurstAndTheRestVanish) {
    std::vector<short> bursting, vanishing;
    for (int kind : {8, 9, 10, 11, 24}) bursting.push_back(attached(kind, 2.0));
    for (int kind : {15, 16, 17, 18, 19}) vanishing.push_back(attached(kind, 2.0));
    frames(3);
    for (short s : vanishing) ASSERT_EQ(enemy_bullets[s].state, BULLET_FLYING);
    // When the part is dying, segments and sweeps (8, 9, 10, 11, 24) burst with cell 8, while the
    // long beam, the lasers and the charges (15 to 19) are freed on the spot.
    part().state = ENEMY_DYING;
    frames(1);
    for (short s : bursting) {
        EXPECT_EQ(enemy_bullets[s].state, BULLET_HIT) << enemy_bullets[s].kind;
        EXPECT_EQ(enemy_bullets[s].anim, 8) << enemy_bullets[s].kind;
    }
    for (short s : vanishing) EXPECT_EQ(enemy_bullets[s].state, BULLET_FREE) << s;
    // A gone part (state 0) ends the long beam, lasers and charges too.
    clear_enemy_bullets();
    part().state = ENEMY_ACTIVE;
    for (int kind : {15, 16, 17, 18, 19}) attached(kind, 2.0);
    part().state = ENEMY_FREE;
    frames(1);
    for (const BulletRecord& b : enemy_bullets) EXPECT_EQ(b.state, BULLET_FREE);
}

TEST_F(AttachedBulletsTest, TheLongBeamPointsBackAndEndsOnAHit) {
    const short s = attached(15, 4.0);
    frames(4);
    const BulletRecord& b = enemy_bullets[s];
    // The long beam points opposite the part's aim (0 + 512). After four frames it has been out
    // for three of them: x = 300 - 10 - 3 * 4 = 278.
    EXPECT_EQ(b.angle, 512);
    EXPECT_EQ(b.work, 3);
    EXPECT_EQ(b.step, 3);  // out from frame 2
    EXPECT_NEAR(b.y, polar_offset_y(512, PART_Y + BOB, DISTANCE, 0) + 3 * b.vy, 1e-9);
    EXPECT_NEAR(b.x, PART_X - DISTANCE - 12, 1e-6);
    enemy_bullets[s].state = BULLET_HIT;  // it touched the player
    // A bullet of this kind in the hit state is freed on the next update, with no burst frames.
    frames(1);
    EXPECT_EQ(enemy_bullets[s].state, BULLET_FREE);
}

TEST_F(AttachedBulletsTest, AGrowingLaserOfRate50GrowsEverySecondFrameTo80AndShrinksAway) {
    const short s = attached(16, 0.0, 50);
    std::vector<short> scales;
    for (int f = 1; f <= 6; ++f) {
        frames(1);
        scales.push_back(enemy_bullets[s].scale);
    }
    // At rate 50 the width grows by 2 every second frame (0, 2, 2, 4, 4, 6), stops at 80 and stays
    // at the muzzle with the bob.
    EXPECT_EQ(scales, (std::vector<short>{0, 2, 2, 4, 4, 6}));
    frames(200);
    EXPECT_EQ(enemy_bullets[s].scale, 80);
    EXPECT_NEAR(enemy_bullets[s].x, PART_X + DISTANCE, 1e-9);
    EXPECT_NEAR(enemy_bullets[s].y, PART_Y + BOB, 1e-9);
    // With firing off, the width shrinks by 4 every second frame until the bullet is freed; the
    // bounds allow for which frame the phase starts on.
    part().firing = 0;
    int f = 0;
    while (enemy_bullets[s].state != BULLET_FREE && f < 100) {
        frames(1);
        ++f;
    }
    EXPECT_EQ(enemy_bullets[s].state, BULLET_FREE);
    EXPECT_GE(f, 39);  // 80 / 4 steps, one every second frame
    EXPECT_LE(f, 40);
}

TEST_F(AttachedBulletsTest, GrowthRatesOutsideTheirRangeAreTakenAsTheFullRate) {
    // Each of these out-of-range rates is stored as 100. At that rate the width grows by 2 every
    // frame: 2 after one frame and 12 after six.
    for (short rate : {0, 200, -5, 101}) {
        clear_enemy_bullets();
        const short laser = attached(16, 0.0, rate);
        const short spark = attached(17, 0.0, rate);
        const short glow = attached(18, 0.0, rate);
        frames(1);
        EXPECT_EQ(enemy_bullets[laser].step, 100) << rate;
        EXPECT_EQ(enemy_bullets[laser].scale, 2) << rate;
        EXPECT_EQ(enemy_bullets[spark].step, 100) << rate;
        EXPECT_EQ(enemy_bullets[glow].step, 100) << rate;
        frames(5);
        EXPECT_EQ(enemy_bullets[laser].scale, 12) << rate;
    }
}

TEST_F(AttachedBulletsTest, ChargeSparksFallIntoTheMuzzleAndEndOnTheir25thFrame) {
    // The spawn takes the first game_rand after seeding 1, so drawing that number here and seeding
    // again predicts the direction the spark will use.
    game_srand(1);
    const int direction = game_rand() % 1024;
    game_srand(1);
    const short s = attached(17, 0.0, 100);
    frames(1);
    const BulletRecord& b = enemy_bullets[s];
    EXPECT_EQ(b.work, direction);
    const double mx = PART_X + DISTANCE, my = PART_Y + BOB;
    // The spark starts 90 px from the muzzle (with the bob) in that direction, at scale 10.
    EXPECT_NEAR(std::hypot(b.x - mx, b.y - my), 90, 1e-9);
    EXPECT_NEAR(b.x, mx + cos_table[direction] * 90, 1e-9);
    EXPECT_EQ(b.scale, 10);
    frames(23);
    EXPECT_EQ(b.state, BULLET_FLYING);
    EXPECT_NEAR(std::hypot(b.x - mx, b.y - my), 11.8, 1e-9);  // 90 - (23 * 0.1 + 0.3 * 253)
    EXPECT_EQ(b.anim, 7);
    EXPECT_EQ(b.scale, 100);
    frames(1);
    EXPECT_EQ(b.state, BULLET_FREE);
}

TEST_F(AttachedBulletsTest, TheChargeGlowSwellsThenPlaysItsFourCells) {
    const short s = attached(18, 0.0, 100);
    frames(30);
    EXPECT_EQ(enemy_bullets[s].scale, 400);
    EXPECT_EQ(enemy_bullets[s].anim, 0);
    frames(2);  // frame 32
    EXPECT_EQ(enemy_bullets[s].anim, 1);
    frames(11);  // frame 43
    EXPECT_EQ(enemy_bullets[s].anim, 3);
    EXPECT_EQ(enemy_bullets[s].state, BULLET_FLYING);
    frames(1);
    EXPECT_EQ(enemy_bullets[s].state, BULLET_FREE);
}

// Kind 19 keeps the aim in stage 3 and widens to 80. In the other stages it turns a quarter (+256)
// and widens to 160. Once firing stops it shrinks by 4 a frame: for 160, 39 frames leave 4 and the
// 40th frees the slot.
TEST_F(AttachedBulletsTest, TheChargeLaserCrossesTheAimExceptInStage3) {
    struct Case {
        short stage;
        short angle;
        short widest;
    };
    for (const Case& c : {Case{3, 0, 80}, Case{1, 256, 160}, Case{6, 256, 160}}) {
        clear_enemy_bullets();
        current_stage = c.stage;
        const short s = attached(19, 0.0);
        frames(1);
        EXPECT_EQ(enemy_bullets[s].angle, c.angle) << c.stage;
        EXPECT_EQ(enemy_bullets[s].scale, 2) << c.stage;
        frames(100);
        EXPECT_EQ(enemy_bullets[s].scale, c.widest) << c.stage;
        EXPECT_NEAR(enemy_bullets[s].x, polar_offset_x(c.angle, PART_X, DISTANCE, 0), 1e-9);
        part().firing = 0;
        frames(c.widest / 4 - 1);
        EXPECT_EQ(enemy_bullets[s].scale, 4) << c.stage;
        frames(1);
        EXPECT_EQ(enemy_bullets[s].state, BULLET_FREE) << c.stage;
        part().firing = 1;
    }
}

TEST_F(AttachedBulletsTest, LasersAndChargesPointBackwardInStage5) {
    current_stage = 5;
    part().angle = 100;
    const short laser = attached(16, 0.0);
    const short spark = attached(17, 0.0);
    const short glow = attached(18, 0.0);
    const short charge = attached(19, 0.0);
    frames(1);
    // In stage 5 the lasers, sparks and glows point backward (100 + 512), while the charge laser
    // keeps its usual +256.
    EXPECT_EQ(enemy_bullets[laser].angle, 612);
    EXPECT_EQ(enemy_bullets[spark].angle, 612);
    EXPECT_EQ(enemy_bullets[glow].angle, 612);
    EXPECT_EQ(enemy_bullets[charge].angle, 356);
}

TEST_F(AttachedBulletsTest, ASweepBeamSwingsAcrossThePartsAim) {
    part().angle = 100;
    const short s = attached(24, 3.0);  // step 0: starts 256 clockwise, swings back
    std::vector<int> angles;
    for (int f = 1; f <= 34; ++f) {
        frames(1);
        angles.push_back(enemy_bullets[s].angle);
    }
    // With step 0 the sweep starts at aim + 256 and moves 16 per frame toward aim - 256, which it
    // reaches on frame 33. It then swings back; step counts the frames and the cell stays 0.
    EXPECT_EQ(angles[0], 356);
    EXPECT_EQ(angles[1], 340);
    EXPECT_EQ(angles[31], reduce_angle(100 + 256 - 31 * 16));  // -240
    EXPECT_EQ(angles[32], reduce_angle(100 - 256));            // the far end
    EXPECT_EQ(angles[33], reduce_angle(100 - 240));            // and back
    EXPECT_EQ(enemy_bullets[s].step, 34);
    EXPECT_EQ(enemy_bullets[s].anim, 0);
    // It started at the muzzle (with the bob) and moves along its angle.
    clear_enemy_bullets();
    const short t = attached(24, 3.0, 1);  // step 1: starts 256 the other way
    frames(1);
    const BulletRecord& b = enemy_bullets[t];
    // With step 1 it starts at aim - 256. After one frame it is at the muzzle (with the bob) plus
    // its speed along the sweep angle, and the next frame moves 16 back toward the aim.
    EXPECT_EQ(b.angle, reduce_angle(100 - 256));
    EXPECT_NEAR(b.x, polar_offset_x(100, PART_X, DISTANCE, 0) + cos_table[reduce_angle(100 - 256)] * 3.0, 1e-9);
    EXPECT_NEAR(b.y, polar_offset_y(100, PART_Y + BOB, DISTANCE, 0) + sin_table[reduce_angle(100 - 256)] * 3.0,
                1e-9);
    frames(1);
    EXPECT_EQ(b.angle, reduce_angle(100 - 240));
}

TEST_F(AttachedBulletsTest, ASweepBeamOfAnIdlePartAimsFromItsSpawnAngle) {
    // When the part is not firing, the sweep is measured from its spawn angle (40) instead of the
    // part's angle.
    part().firing = 0;
    const short s = spawn_bullet(24, 40, 3.0, PART_X, PART_Y);
    link_bullet_to_part(s, placed_enemies, OWNER, placed_enemies[OWNER].parts_b, PART, DISTANCE);
    frames(1);
    EXPECT_EQ(enemy_bullets[s].angle, 40 + 256);
}

TEST_F(AttachedBulletsTest, ABeamReachingInFromOffScreenIsNotCulledAtOnce) {
    camera_x = -900;  // the part is 600 px left of the view
    const short s = attached(9, 4.0);
    frames(20);
    // The beam reaching in from off screen keeps tight_cull at 0 and is not removed; once it is on
    // screen the flag becomes 1.
    EXPECT_EQ(enemy_bullets[s].state, BULLET_FLYING);
    EXPECT_EQ(enemy_bullets[s].tight_cull, 0);
    camera_x = -300;  // now it is on screen
    frames(1);
    EXPECT_EQ(enemy_bullets[s].tight_cull, 1);
    // The charges keep the tight cull of the spawn and go once off screen.
    camera_x = -900;
    const short glow = attached(18, 0.0);
    frames(1);
    // A glow spawned off screen keeps the tight cull and is freed on its first update.
    EXPECT_EQ(enemy_bullets[glow].state, BULLET_FREE);
}

TEST_F(AttachedBulletsTest, ALinkThatNamesNoPartActsAsAGonePart) {
    struct Case {
        const char* what;
        short owner_slot;
        short part_index;
        bool free_owner;
        bool link;
    };
    const Case cases[] = {
        {"no link", OWNER, PART, false, false},
        {"owner slot outside the pool", 200, PART, false, true},
        {"negative owner slot", -4, PART, false, true},
        {"part index outside the list", OWNER, 30, false, true},
        {"owner record freed", OWNER, PART, true, true},
    };
    for (const Case& c : cases) {
        clear_enemy_bullets();
        // Freeing the owner record makes an otherwise well-formed link name no part.
        placed_enemies[OWNER].state = c.free_owner ? ENEMY_FREE : ENEMY_ACTIVE;
        const short beam = spawn_bullet(15, 0, 4.0, PART_X, PART_Y);
        const short segment = spawn_bullet(8, 0, 4.0, PART_X, PART_Y);
        const short laser = spawn_bullet(16, 0, 0.0, PART_X, PART_Y);
        if (c.link) {
            for (short s : {beam, segment, laser})
                link_bullet_to_part(s, placed_enemies, c.owner_slot, placed_enemies[OWNER].parts_b, c.part_index,
                                    DISTANCE);
        }
        EXPECT_EQ(bullet_owner_part(enemy_bullets[segment]), nullptr) << c.what;
        frames(3);
        EXPECT_EQ(enemy_bullets[beam].state, BULLET_FREE) << c.what;
        EXPECT_EQ(enemy_bullets[laser].state, BULLET_FREE) << c.what;
        // The segment flies on from where it was spawned.
        EXPECT_EQ(enemy_bullets[segment].state, BULLET_FLYING) << c.what;
        // The segment was never tied to a part, so it flies on at speed 4 from its spawn point:
        // 300 + 3 * 4 = 312.
        EXPECT_NEAR(enemy_bullets[segment].x, PART_X + 12, 1e-9) << c.what;
    }
    placed_enemies[OWNER].state = ENEMY_ACTIVE;
    clear_enemy_bullets();
    // A link to a valid part is found; linking a free or outside slot does nothing.
    const short s = attached(8, 1.0);
    EXPECT_EQ(bullet_owner_part(enemy_bullets[s]), &part());
    // Slot s + 1 was never spawned, so linking it is ignored and its owner_slot stays 0. Slots -1
    // and BULLET_POOL_SIZE lie outside the pool and are ignored as well.
    link_bullet_to_part(s + 1, placed_enemies, OWNER, placed_enemies[OWNER].parts_b, PART, DISTANCE);
    link_bullet_to_part(-1, placed_enemies, OWNER, placed_enemies[OWNER].parts_b, PART, DISTANCE);
    link_bullet_to_part(BULLET_POOL_SIZE, placed_enemies, OWNER, placed_enemies[OWNER].parts_b, PART, DISTANCE);
    EXPECT_EQ(enemy_bullets[s + 1].owner_slot, 0);
}

}  // namespace
