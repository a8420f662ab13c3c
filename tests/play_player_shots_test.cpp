// Player weapons and shots: fire rates by weapon, the fire window, slot
// searches and a full pool, each shot kind's motion and lifetime by level,
// the grenade's blast and the crawler on the terrain.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/angles.h"
#include "common/effect_record.h"
#include "common/map_layers.h"
#include "common/player_shot.h"
#include "common/player_state.h"
#include "play/player.h"
#include "play/player_fire.h"
#include "play/player_shots.h"
#include "shell/input.h"
#include "shell/se_service.h"
#include "se_frames.h"

namespace {

class ShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        build_angle_tables();
        clear_map_layers();
        reset_map_specials();
        map_columns = 30;
        map_rows = 12;
        clear_player_block();
        clear_player_shots();
        clear_effects();
        for (short& c : se_cooldown) c = 0;
        clear_se_requests();
        for (int b = 0; b < BUTTON_COUNT; ++b) button_assign[b] = b;
        for (int& h : button_hold) h = 0;
        for (int w = 0; w < WEAPON_COUNT; ++w) weapon_enabled[w] = 1, weapon_life[w] = 50, weapon_power[w] = 0;
        current_weapon = 0;
        camera_x = camera_y = 0;
        player_x = 300;
        player_y = 200;
        player_turn_frame = 4;
        player_aim = 0;
        fire_window = fire_cooldown = 0;
    }
    void TearDown() override {
        clear_map_layers();
        map_columns = map_rows = 0;
    }

    static int live_shots() {
        int n = 0;
        for (const PlayerShot& s : player_shots) n += s.state != SHOT_FREE;
        return n;
    }
    // A new shot of a kind and level in a slot, as the weapon would fire it.
    static PlayerShot& place(int slot, int kind, int level, short angle, double x, double y) {
        PlayerShot& s = player_shots[slot];
        s = PlayerShot{};
        s.state = SHOT_NEW;
        s.kind = kind;
        s.level = level;
        s.angle = angle;
        s.x = x;
        s.y = y;
        s.anim = kind == 5 ? 0 : 4;
        s.blast_scale = 1.0;
        return s;
    }
};

TEST_F(ShotTest, FireRatesPerWeaponWhileShotIsHeld) {
    struct Case {
        short weapon;
        int shots_per_fire;
        int fires_in_24;
        int sound;
    };
    const Case cases[] = {{0, 1, 6, 1}, {1, 7, 3, 2}, {2, 1, 2, 3}, {3, 1, 8, 4}, {4, 1, 6, 5}};
    for (const Case& c : cases) {
        SetUp();
        current_weapon = c.weapon;
        int fires = 0;
        bool sounded = false;
        for (int f = 0; f < 24; ++f) {
            button_hold[BUTTON_SHOT] = f + 1;
            clear_se_requests();
            update_player_fire();
            const int n = live_shots();
            if (n > 0) {
                ++fires;
                EXPECT_EQ(n, c.shots_per_fire);
            }
            sounded = sounded || se_request[c.sound];
            for (short& cd : se_cooldown) if (cd > 0) --cd;
            clear_player_shots();
        }
        EXPECT_EQ(fires, c.fires_in_24) << "weapon " << c.weapon;
        EXPECT_TRUE(sounded) << "weapon " << c.weapon;
    }
}

// Each weapon's sound (1 + weapon) comes back when its own cooldown has run
// out, apart from the weapon's fire cooldown: 4 frames, the crawler's 8. The
// weapon is made ready in every frame so that only the sound's cooldown
// decides: the crawler is refused in frame 7 and heard again in frame 8.
TEST_F(ShotTest, EachWeaponsSoundWaitsForItsOwnCooldown) {
    struct Case {
        short weapon;
        int sound;
        std::vector<int> heard;
    };
    const std::vector<int> every_fourth{0, 4, 8, 12, 16};
    const Case cases[] = {{0, 1, every_fourth}, {1, 2, every_fourth}, {2, 3, every_fourth},
                          {3, 4, every_fourth}, {4, 5, {0, 8, 16}}};
    for (const Case& c : cases) {
        SetUp();
        current_weapon = c.weapon;
        const auto fire_now = [](int) {
            clear_player_shots();
            fire_window = FIRE_WINDOW_FRAMES;
            fire_cooldown = 0;
            fire_player_weapon();
            EXPECT_GT(live_shots(), 0);
        };
        EXPECT_EQ(frames_requesting(c.sound, 18, fire_now), c.heard) << "weapon " << c.weapon;
    }
}

TEST_F(ShotTest, FiringGoesOnElevenFramesAfterShotIsReleased) {
    current_weapon = 3;  // cooldown 3
    button_hold[BUTTON_SHOT] = 1;
    std::vector<int> fired;
    for (int f = 0; f < 20; ++f) {
        if (f == 1) button_hold[BUTTON_SHOT] = 0;
        update_player_fire();
        if (live_shots()) fired.push_back(f);
        clear_player_shots();
    }
    EXPECT_EQ(fired, (std::vector<int>{0, 3, 6, 9}));
    EXPECT_EQ(fire_window, 0);
}

TEST_F(ShotTest, TurningDoesNotRenewTheWindowAndNoLifeFiresNothing) {
    player_turn_frame = 2;
    button_hold[BUTTON_SHOT] = 5;
    update_player_fire();
    EXPECT_EQ(live_shots(), 0);
    player_turn_frame = 4;
    for (short& l : weapon_life) l = 0;
    update_player_fire();
    EXPECT_EQ(live_shots(), 0);
    EXPECT_EQ(fire_window, 0);
    // A SHOT assignment outside the pad bits reads as not held.
    for (short& l : weapon_life) l = 50;
    button_assign[BUTTON_SHOT] = 40;
    update_player_fire();
    EXPECT_EQ(live_shots(), 0);
}

TEST_F(ShotTest, SpreadFillsTheFirstFreeGroupInFanOrder) {
    current_weapon = 1;
    player_shots[3].state = SHOT_FLYING;  // group 0-6 busy
    fire_window = 12;
    fire_player_weapon();
    // The fan angles keep their sign (aim - 32 is -32, not 992).
    const short expected[] = {0, -32, 32, -64, 64, -96, 96};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(player_shots[7 + i].state, SHOT_NEW);
        EXPECT_EQ(player_shots[7 + i].angle, expected[i]);
        EXPECT_EQ(player_shots[7 + i].kind, 1);
    }
    EXPECT_DOUBLE_EQ(player_shots[7].x, 325.0);  // muzzle 25 along the aim
    EXPECT_DOUBLE_EQ(player_shots[7].y, 198.0);  // 2 above the centre
}

TEST_F(ShotTest, FullSlotsFireNothingButStartTheCooldown) {
    struct Case {
        short weapon;
        std::vector<int> busy;
        int cooldown;
    };
    const Case cases[] = {
        {0, {0, 1, 2, 3, 4, 5}, 4},
        {1, {0, 7, 14, 21}, 11},
        {2, {0, 5, 2, 7}, 12},  // each i or i + 4 taken
        {3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 3},
    };
    for (const Case& c : cases) {
        clear_player_shots();
        for (int b : c.busy) player_shots[b].state = SHOT_FLYING;
        current_weapon = c.weapon;
        fire_window = 12;
        fire_cooldown = 0;
        fire_player_weapon();
        EXPECT_EQ(live_shots(), int(c.busy.size())) << "weapon " << c.weapon;
        EXPECT_EQ(fire_cooldown, c.cooldown);
    }
    // The crawler searches the whole pool.
    for (PlayerShot& s : player_shots) s.state = SHOT_FLYING;
    current_weapon = 4;
    fire_cooldown = 0;
    fire_player_weapon();
    EXPECT_EQ(fire_cooldown, 4);
    player_shots[27].state = SHOT_FREE;
    fire_cooldown = 0;
    fire_player_weapon();
    EXPECT_EQ(player_shots[27].state, SHOT_NEW);
    EXPECT_EQ(player_shots[27].kind, 5);
}

TEST_F(ShotTest, LevelComesFromPowerAndStaysInTheTable) {
    struct Case {
        short power;
        int level;
    };
    for (Case c : {Case{0, 0}, {24, 0}, {25, 1}, {99, 3}, {100, 4}, {124, 4}, {500, 4}, {-30, 0}}) {
        weapon_power[2] = c.power;
        EXPECT_EQ(weapon_level(2), c.level) << c.power;
    }
    EXPECT_EQ(weapon_level(9), 0);
    current_weapon = 9;
    fire_window = 12;
    fire_player_weapon();
    EXPECT_EQ(live_shots(), 0);
}

TEST_F(ShotTest, DirectShotsTakeDamageRadiusAndSpeedByLevel) {
    struct Case {
        int kind, level, damage, radius;
        double speed;
    };
    const Case cases[] = {
        {0, 0, 11, 7, 11}, {0, 2, 13, 7, 15}, {0, 4, 15, 8, 19}, {1, 0, 4, 4, 11},   {1, 3, 7, 5, 14},
        {3, 0, 3, 4, 4},   {3, 4, 7, 8, 8},   {5, 0, 18, 6, 6},  {5, 1, 21, 7, 6.5}, {5, 4, 30, 10, 8},
    };
    for (const Case& c : cases) {
        clear_player_shots();
        place(0, c.kind, c.level, 0, 100, 100);
        for (int f = 0; f < 3; ++f) update_player_shots(false, 0, 0);
        const PlayerShot& s = player_shots[0];
        EXPECT_EQ(s.state, SHOT_FLYING) << c.kind << "/" << c.level;
        EXPECT_EQ(s.damage, c.damage);
        EXPECT_EQ(s.radius, c.radius);
        EXPECT_DOUBLE_EQ(s.speed, c.speed);
        EXPECT_NEAR(s.x, 100 + 3 * c.speed, 1e-9);
    }
}

TEST_F(ShotTest, OffScreenShotsAreFreedOnlyFromTheirEighthFrame) {
    place(0, 0, 0, 0, -200, 100);
    int freed_at = 0;
    for (int f = 1; f <= 20 && !freed_at; ++f) {
        update_player_shots(false, 0, 0);
        if (player_shots[0].state == SHOT_FREE) freed_at = f;
    }
    EXPECT_EQ(freed_at, 8);
    // A crawler outside the view goes at once.
    place(1, 5, 0, 0, -200, 100);
    update_player_shots(false, 0, 0);
    EXPECT_EQ(player_shots[1].state, SHOT_FREE);
}

TEST_F(ShotTest, AShotIntoAWallBurstsOnItsFirstFrameAndBurstsFourFrames) {
    terrain_layer[2][4] = 1;  // block x 160-200, y 80-120
    // The first step crosses the block's middle (x 180).
    place(0, 0, 0, 0, 175, 100);
    update_player_shots(false, 0, 0);
    EXPECT_EQ(player_shots[0].state, SHOT_BURST);
    EXPECT_DOUBLE_EQ(player_shots[0].x, 175.0);  // no move into the wall
    int frames = 0;
    while (player_shots[0].state != SHOT_FREE && frames < 20) {
        update_player_shots(false, 0, 0);
        ++frames;
        if (player_shots[0].state) EXPECT_GE(player_shots[0].anim, 8);
    }
    EXPECT_LE(frames, 12);
    // After an enemy body hit the burst uses frames 12-15.
    place(1, 0, 0, 0, 100, 100).state = SHOT_BURST;
    player_shots[1].hit_body = 1;
    update_player_shots(false, 0, 0);
    EXPECT_GE(player_shots[1].anim, 12);
}

TEST_F(ShotTest, HomingTurnsByAtMostSevenPlusLevelTowardItsTarget) {
    for (int level : {0, 4}) {
        clear_player_shots();
        place(0, 3, level, 0, 100, 100);
        update_player_shots(false, 0, 0);
        EXPECT_EQ(player_shots[0].homing, 1);
        // No target: straight on.
        update_player_shots(false, 0, 0);
        EXPECT_EQ(player_shots[0].angle, 0);
        // A target straight below: the turn is limited.
        PlayerShot& s = player_shots[0];
        s.homing = 2;
        s.target_x = s.x;
        s.target_y = s.y + 200;
        update_player_shots(false, 0, 0);
        EXPECT_EQ(s.angle, 7 + level);
        EXPECT_EQ(s.homing, 1);
        EXPECT_NEAR(s.vy, sin_table[7 + level] * s.speed, 1e-12);
    }
}

TEST_F(ShotTest, HomingTurnKeepsItsSignAndTurnsAHalfTurnTheWayItsDifferenceGoes) {
    struct Case {
        short angle;           // the shot's angle before the turn
        double tx, ty;         // target offset from the shot
        short expected;        // angle after one turn at level 0 (7 units)
    };
    const Case cases[] = {
        {0, -200, 0, 7},       // straight behind: a raw +512 stays +512 and turns the positive way
        {512, 200, 0, 505},    // 0 - 512 = -512 stays -512 and turns the negative way
        {-10, 200, 0, -3},     // the sign is kept (not 1021)
        {-1000, 200, 0, -1007},  // the short way to 0 is -24, clamped to -7; kept negative
        {1020, 200, 0, 0},     // 1020 + 4 is a full turn: taken mod 1024
    };
    for (const Case& c : cases) {
        clear_player_shots();
        PlayerShot& s = place(0, 3, 0, c.angle, 100, 100);
        update_player_shots(false, 0, 0);  // set-up
        s.homing = 2;
        s.target_x = s.x + c.tx;
        s.target_y = s.y + c.ty;
        update_player_shots(false, 0, 0);
        EXPECT_EQ(s.angle, c.expected) << c.angle;
    }
}

TEST_F(ShotTest, ShotAgeStopsAtItsTopSoAnOffScreenShotIsStillFreed) {
    PlayerShot& s = place(0, 0, 0, 0, -500, 100);  // off screen from the start
    update_player_shots(false, 0, 0);
    s.age = 32766;
    s.frame = 1;  // the next frame is even
    s.x = 100;    // on screen: the shot flies on
    update_player_shots(false, 0, 0);
    EXPECT_EQ(s.age, 32767);
    s.frame = 1;
    update_player_shots(false, 0, 0);
    EXPECT_EQ(s.age, 32767);  // held, not wrapped to -32768
    s.x = -500;
    update_player_shots(false, 0, 0);
    EXPECT_EQ(s.state, SHOT_FREE);
}

TEST_F(ShotTest, GrenadeFallsBurstsOnTheFloorAndStartsItsBlast) {
    for (int c = 0; c < 30; ++c) terrain_layer[8][c] = 1;  // floor at y 320
    place(1, 2, 0, 0, 100, 280);
    update_player_shots(false, 0, 0);
    EXPECT_DOUBLE_EQ(player_shots[1].vy, double(0.15f));
    EXPECT_GT(player_shots[1].angle, 0);  // the nose follows the path
    int f = 0;
    while (player_shots[1].state == SHOT_FLYING && f++ < 100) update_player_shots(false, 0, 0);
    // The frame the grenade strikes, its blast starts and acts.
    ASSERT_EQ(player_shots[1].state, SHOT_BURST);
    EXPECT_EQ(player_shots[1].blast_started, 1);
    EXPECT_GE(player_shots[1].anim, 8);
    const PlayerShot& blast = player_shots[5];
    EXPECT_EQ(blast.kind, 4);
    EXPECT_EQ(blast.state, SHOT_FLYING);  // reached later in the same frame
    EXPECT_EQ(blast.additive, 1);
    EXPECT_EQ(blast.damage, 6);
    int grenade_blast_effects = 0;
    for (const EffectRecord& e : effects) grenade_blast_effects += e.state > 0 && e.kind == 4;
    EXPECT_EQ(grenade_blast_effects, 1);
}

TEST_F(ShotTest, BlastGrowsToItsLevelsRadiusAndLivesSixteenFrames) {
    // The scale grows by a whole step while below the cap, so the last step
    // carries it past the cap: 0.2 + 9 x 0.10 (summed in doubles, the eighth
    // sum lies just below 1.0) gives 54, and level 4 ends at 2.4, a reach of 120.
    const short final_radius[] = {54, 68, 81, 95, 120};
    const double final_scale[] = {1.1, 1.37, 1.64, 1.91, 2.4};
    for (int level = 0; level < 5; ++level) {
        clear_player_shots();
        PlayerShot& b = place(4, 4, level, 0, 100, 100);
        b.frame = 4;
        b.blast_scale = 0.2;
        b.additive = 1;
        b.anim = 0;
        int lived = 0;
        short radius = 0;
        while (b.state != SHOT_FREE && lived < 40) {
            update_player_shots(false, 0, 0);
            ++lived;
            radius = std::max(radius, b.radius);
            if (b.state == SHOT_FLYING) b.state = SHOT_BURST;  // a hit: strikes again next frame
        }
        EXPECT_EQ(lived, 16) << level;
        EXPECT_EQ(radius, final_radius[level]) << level;
        EXPECT_NEAR(b.blast_scale, final_scale[level], 1e-9) << level;
        EXPECT_EQ(b.age, 100);
    }
}

// The muzzle sits 2 px above the centre, lowered by the crouch and the
// landing timer, at the weapon's distance along the aim.
TEST_F(ShotTest, MuzzleFollowsTheAimTheCrouchAndTheLanding) {
    struct Case {
        short weapon, aim, crouch, landing;
        double distance;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 25}, {0, 0, 6, 0, 25}, {0, 0, 0, 12, 25}, {0, 0, 6, 12, 25},
        {3, -64, 3, 5, 27}, {4, 512, 9, 0, 29}, {2, 448, 0, 7, 25},
    };
    for (const Case& c : cases) {
        SetUp();
        current_weapon = c.weapon;
        player_aim = c.aim;
        player_crouch = c.crouch;
        player_landing_timer = c.landing;
        fire_window = 12;
        fire_player_weapon();
        const PlayerShot& s = player_shots[0];
        ASSERT_EQ(s.state, SHOT_NEW) << c.weapon;
        EXPECT_EQ(s.x, polar_offset_x(c.aim, 300, c.distance, 0)) << c.weapon;
        EXPECT_EQ(s.y, polar_offset_y(c.aim, 200 - 2 + c.crouch + c.landing, c.distance, 0)) << c.weapon;
        EXPECT_EQ(s.angle, c.aim) << c.weapon;
    }
}

// A crawler that runs into the top 8 px of a block steps up onto it by 8 px;
// with a block above that one it keeps its height.
TEST_F(ShotTest, CrawlerStepsUpEightPixelsOntoABlocksEdge) {
    for (const bool roofed : {false, true}) {
        SetUp();
        terrain_layer[7][5] = 1;  // x 200..240, y 280..320
        if (roofed) terrain_layer[6][5] = 1;
        PlayerShot& s = place(0, 5, 0, 0, 190, 285);
        update_player_shots(false, 0, 0);  // set up and first step: x 196, nothing met
        ASSERT_EQ(s.x, 196.0);
        ASSERT_EQ(s.y, 285.0);
        update_player_shots(false, 0, 0);  // x 202 lies in the block, 5 px below its top
        EXPECT_EQ(s.state, SHOT_FLYING);
        EXPECT_EQ(s.x, 202.0);
        EXPECT_EQ(s.y, roofed ? 285.0 : 277.0);  // no room above: it stays at its height
    }
}

TEST_F(ShotTest, CrawlerRunsAlongTheFloorAndLivesThirtyTwoFrames) {
    for (int c = 0; c < 30; ++c) terrain_layer[8][c] = 1;  // floor top y 320
    PlayerShot& s = place(0, 5, 0, 0, 100, 318);
    int lived = 0;
    while (s.state != SHOT_FREE && lived < 60) {
        update_player_shots(false, 0, 0);
        ++lived;
    }
    EXPECT_EQ(lived, 32);
    EXPECT_EQ(s.anim, 7);
    EXPECT_GT(s.x, 100 + 25 * 6.0);
}

TEST_F(ShotTest, CrawlerBurstsOnASteepSlopeAndInsideABlock) {
    for (int c = 0; c < 30; ++c) terrain_layer[8][c] = 1;  // floor top y 320
    terrain_layer[7][6] = 2;  // a 45-degree rise from x 240: 128 units off the path
    PlayerShot& a = place(0, 5, 0, 0, 200, 318);
    for (int f = 0; f < 20 && a.state != SHOT_BURST; ++f) update_player_shots(false, 0, 0);
    EXPECT_EQ(a.state, SHOT_BURST);
    EXPECT_LT(a.x, 250.0);

    for (int r = 0; r < 12; ++r) terrain_layer[r][10] = 1;  // wall x 400-440, middle 420
    PlayerShot& s = place(1, 5, 0, 0, 360, 200);
    int f = 0;
    while (s.state == SHOT_FLYING || s.state == SHOT_NEW) {
        update_player_shots(false, 0, 0);
        if (++f > 40) break;
    }
    EXPECT_EQ(s.state, SHOT_BURST);
    EXPECT_LT(s.x, 420.0);
    const double y = s.y;
    update_player_shots(false, 0, 0);
    EXPECT_DOUBLE_EQ(s.y, y - 4);  // the burst rises
}

// The warp shifts a shot after its handler: the handler's off-screen test
// still sees where the shot was. A shot just past the right edge is freed
// though the shift would have brought it back into view.
TEST_F(ShotTest, TheWarpShiftComesAfterTheShotsHandler) {
    PlayerShot& s = place(0, 0, 0, 0, 685, 100);
    update_player_shots(false, 0, 0);  // set up
    s.x = 685;
    s.age = 10;
    update_player_shots(true, -100, 0);
    EXPECT_EQ(s.state, SHOT_FREE);
    // One in view moves by its own step, then by the shift.
    PlayerShot& t = place(1, 0, 0, 0, 300, 100);
    update_player_shots(false, 0, 0);
    const double x = t.x;
    update_player_shots(true, -100, 7);
    EXPECT_EQ(t.x, x + t.vx - 100);
    EXPECT_EQ(t.y, 100 + t.vy * 2 + 7);
}

TEST_F(ShotTest, WarpShiftsEverySlotAndOddRecordsAreHarmless) {
    place(0, 0, 0, 0, 100, 100);
    player_shots[1].kind = 77;   // no such kind: only its frame counts
    player_shots[1].state = SHOT_FLYING;
    place(26, 2, 0, 0, 100, 100).state = SHOT_BURST;  // a grenade with no blast slot
    update_player_shots(true, 50, -20);
    EXPECT_DOUBLE_EQ(player_shots[0].x, 100 + 11 + 50);
    EXPECT_DOUBLE_EQ(player_shots[0].y, 80);
    EXPECT_EQ(player_shots[1].frame, 1);
    EXPECT_EQ(player_shots[26].blast_started, 0);
}

}  // namespace
