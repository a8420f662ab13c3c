// The player's machine on a small hand-made terrain: walking, turning,
// jumping and landing, crouching and sliding, the weapon change, the camera
// clamp and falling out of the view.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "common/angles.h"
#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/map_layers.h"
#include "common/random.h"
#include "common/player_state.h"
#include "play/player.h"
#include "shell/input.h"
#include "shell/se_service.h"

namespace {

constexpr double kWalk = double(2.4f);
constexpr double kGround = 400.0 - 29.0;  // feet on the floor row

// 30 x 12 cells, row 10 (y 400) is floor, a wall at column 15 rows 8-9.
class PlayerTest : public ::testing::Test {
protected:
    std::set<int> held;

    void SetUp() override {
        build_angle_tables();
        clear_map_layers();
        reset_map_specials();
        map_columns = 30;
        map_rows = 12;
        for (int c = 0; c < 30; ++c) terrain_layer[10][c] = 1;
        terrain_layer[9][15] = terrain_layer[8][15] = 1;
        floor_beyond_y[0] = floor_beyond_y[1] = 400;
        clear_player_block();
        clear_effects();
        clear_item_objects();
        for (short& c : se_cooldown) c = 0;
        clear_se_requests();
        for (int b = 0; b < BUTTON_COUNT; ++b) button_assign[b] = b;
        for (int& h : button_hold) h = 0;
        for (int w = 0; w < WEAPON_COUNT; ++w) weapon_enabled[w] = 0, weapon_life[w] = 0;
        weapon_enabled[0] = 1;
        weapon_life[0] = 100;
        current_weapon = 0;
        current_stage = 1;
        warp_active = 0;
        player_hit = 0, player_hit_frames = 0, player_invulnerable = 0;
        knockback_speed = 0;
        camera_floor = 0;
        camera_x = camera_y = 0;
        player_x = 200;
        player_y = kGround;
        player_lean = 4;
        player_turn_frame = 4;
        player_leg_phase[1] = 128;
        stage_frame = 160;
        update_player();  // the first simulated frame places camera and machine
        stage_frame = 201;
    }
    void TearDown() override {
        clear_map_layers();
        map_columns = map_rows = 0;
    }

    // One frame with the given buttons held (hold counts grow like the input's).
    void frame() {
        for (int b = 0; b < BUTTON_COUNT; ++b) button_hold[b] = held.count(b) ? button_hold[b] + 1 : 0;
        clear_se_requests();
        update_player();
        for (short& c : se_cooldown) if (c > 0) --c;
        ++stage_frame;
    }
    void frames(int n) { for (int i = 0; i < n; ++i) frame(); }

    static int live_effects(int kind) {
        int n = 0;
        for (const EffectRecord& e : effects) n += e.state > 0 && e.kind == kind;
        return n;
    }
    static int live_popups(int kind) {
        int n = 0;
        for (const PopupRecord& p : popups) n += p.state > 0 && p.kind == kind;
        return n;
    }
};

TEST_F(PlayerTest, StandsOnTheFloorAndWalksAtTheWalkSpeed) {
    EXPECT_DOUBLE_EQ(player_y, kGround);
    EXPECT_EQ(player_airborne, 0);
    held = {BUTTON_RIGHT};
    frames(10);
    EXPECT_DOUBLE_EQ(player_x, 200 + 10 * kWalk);
    EXPECT_DOUBLE_EQ(player_y, kGround);
    EXPECT_EQ(player_move_code, 2);
    EXPECT_EQ(player_walk_frames, 10);
    // Legs step by 1 + floor(4 * 2.4) = 10 per frame, forward.
    EXPECT_EQ(player_leg_phase[0], 100);
    EXPECT_EQ(player_leg_phase[1], 228);
}

TEST_F(PlayerTest, AWallStopsTheWalk) {
    held = {BUTTON_RIGHT};
    frames(200);
    EXPECT_LT(player_x, 600.0);
    EXPECT_GT(player_x, 560.0);
    EXPECT_DOUBLE_EQ(player_y, kGround);
}

TEST_F(PlayerTest, TurningTakesEightFramesAndMirrorsTheArm) {
    // On facing right the arm is mirrored, 512 - aim with its sign kept.
    struct Case {
        const char* what;
        std::set<int> buttons;
        short aim_before, aim_after;
    };
    const Case cases[] = {
        {"level", {BUTTON_RIGHT}, 512, 0},
        {"UP held", {BUTTON_RIGHT, BUTTON_UP}, 640, -128},
    };
    for (const Case& c : cases) {
        SetUp();
        player_lean = -4;
        player_turn_frame = 0;
        player_last_dir = -1;
        player_aim = c.aim_before;
        held = c.buttons;
        const int expected[] = {1, 1, 2, 2, 2, 3, 3, 4};
        for (int e : expected) {
            frame();
            EXPECT_EQ(player_turn_frame, e) << c.what;
        }
        EXPECT_EQ(player_aim, c.aim_after) << c.what;
    }
}

TEST_F(PlayerTest, HeldJumpRisesEightyPixelsThenFallsAndLands) {
    held = {BUTTON_JUMP};
    frame();
    EXPECT_TRUE(se_request[SE_JUMP]);
    EXPECT_EQ(player_takeoff_timer, 12);
    frames(19);
    EXPECT_DOUBLE_EQ(player_y, kGround - 80);
    EXPECT_DOUBLE_EQ(player_vy, -4.0);
    frame();
    EXPECT_DOUBLE_EQ(player_vy, -4.0 + double(0.15f));
    bool landed_sound = false;
    for (int i = 0; i < 200 && player_airborne != 0; ++i) {
        frame();
        landed_sound = landed_sound || se_request[SE_LAND];
    }
    EXPECT_TRUE(landed_sound);
    EXPECT_DOUBLE_EQ(player_y, kGround);
    EXPECT_EQ(player_landing_timer, 12);
    EXPECT_GE(live_effects(8), 1);
}

TEST_F(PlayerTest, TappedJumpIsAShortHop) {
    held = {BUTTON_JUMP};
    frame();
    held = {};
    double top = player_y;
    for (int i = 0; i < 100 && player_airborne != 0; ++i) {
        frame();
        top = std::min(top, player_y);
    }
    EXPECT_GT(top, kGround - 80);
    EXPECT_LT(top, kGround - 20);
    EXPECT_DOUBLE_EQ(player_y, kGround);
}

TEST_F(PlayerTest, ReleasedJumpCannotResumeTheRise) {
    held = {BUTTON_JUMP};
    frames(3);
    held = {};
    frame();
    held = {BUTTON_JUMP};
    frame();
    EXPECT_GT(player_vy, -4.0);
}

TEST_F(PlayerTest, CrouchDeepensAndRisesInStepsOfThree) {
    held = {BUTTON_DOWN};
    frame();
    EXPECT_EQ(player_crouch, 6);
    EXPECT_EQ(player_aim, 0);
    frames(2);
    EXPECT_EQ(player_crouch, 11);
    EXPECT_EQ(player_hit_dy[0], 11);
    held = {};
    for (int e : {8, 5, 2, 0}) {
        frame();
        EXPECT_EQ(player_crouch, e);
    }
}

// Walking crouched (DOWN with the direction faced, no slide): the walk speed
// is taken before the crouch of the frame, so the first frame still walks at
// 2.4 and deepens the crouch to 6; from then on 1.6 a frame and the legs step
// by 1 + floor(4 x 1.6) = 7. Released, DOWN takes the crouch from 11 back to
// 0 in four frames that still walk at 1.6, and the fifth walks at 2.4 again.
// The legs' step has the sign of the x move (the walk speed itself has none).
TEST_F(PlayerTest, CrouchedWalkIsSlowerUntilTheCrouchIsGone) {
    const double crouched = double(1.6f);
    struct Case {
        const char* what;
        int dir;  // button and sign of the walk
        int sign;
    };
    const Case cases[] = {{"facing right", BUTTON_RIGHT, 1}, {"facing left", BUTTON_LEFT, -1}};
    struct Step {
        bool down;
        double speed;
        short crouch;
        int leg_step;
    };
    const Step steps[] = {
        {true, kWalk, 6, 10},      {true, crouched, 9, 7},    {true, crouched, 11, 7},
        {true, crouched, 11, 7},   {false, crouched, 8, 7},   {false, crouched, 5, 7},
        {false, crouched, 2, 7},   {false, crouched, 0, 7},   {false, kWalk, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.sign < 0) {
            player_lean = -4;
            player_turn_frame = 0;
            player_aim = 512;
        }
        player_last_dir = c.sign;
        int k = 0;
        for (const Step& st : steps) {
            SCOPED_TRACE(::testing::Message() << "frame " << ++k);
            held = {c.dir};
            if (st.down) held.insert(BUTTON_DOWN);
            const double x0 = player_x;
            const short leg0 = player_leg_phase[0];
            frame();
            EXPECT_NEAR(player_x - x0, c.sign * st.speed, 1e-9);
            EXPECT_DOUBLE_EQ(player_walk_speed, st.speed);
            EXPECT_EQ(player_crouch, st.crouch);
            EXPECT_EQ(player_leg_phase[0], (leg0 + c.sign * st.leg_step + 1024) % 1024);
            EXPECT_EQ(player_aim, c.sign > 0 ? 0 : 512);
            EXPECT_EQ(player_slide, 0);
            EXPECT_DOUBLE_EQ(player_y, kGround);
        }
    }
}

TEST_F(PlayerTest, JumpWhileCrouchedSlidesAndOppositeDirectionStopsIt) {
    held = {BUTTON_DOWN};
    frames(3);
    held = {BUTTON_DOWN, BUTTON_JUMP};
    frame();
    EXPECT_EQ(player_slide, 15);  // +16 facing right, one closer to 0
    // The slide carries the machine from the next frame on: 1.6 + 15 / 3 + 0.1.
    const double x0 = player_x;
    frame();
    EXPECT_NEAR(player_x - x0, double(1.6f) + 5 + 0.1, 1e-9);
    EXPECT_EQ(player_slide, 14);
    EXPECT_EQ(player_airborne, 0);

    // A slide to the left, stopped by RIGHT.
    player_slide = -10;
    held = {BUTTON_DOWN, BUTTON_RIGHT};
    frame();
    EXPECT_EQ(player_slide, 0);
}

TEST_F(PlayerTest, JumpWhileCrouchedAndTurningSpawnsDustButNoSlide) {
    held = {BUTTON_DOWN};
    frames(3);
    player_lean = 1;
    player_turn_frame = 2;
    player_last_dir = 0;
    clear_effects();
    held = {BUTTON_DOWN, BUTTON_JUMP};
    frame();
    EXPECT_EQ(player_slide, 0);
    EXPECT_EQ(live_effects(8), 1);
}

TEST_F(PlayerTest, WeaponChangeByButtonAndBySpentWeapon) {
    struct Case {
        uint8_t enabled[5];
        short life[5];
        short current;
        bool press;
        short expect;
        bool sound;
        int lost_popup;  // popup kind of a lost weapon, -1 none
    };
    const Case cases[] = {
        {{1, 1, 0, 1, 0}, {10, 10, 0, 10, 0}, 0, true, 1, true, -1},
        {{1, 1, 0, 1, 0}, {10, 10, 0, 10, 0}, 1, true, 3, true, -1},
        {{1, 1, 0, 1, 0}, {10, 10, 0, 10, 0}, 3, true, 0, true, -1},
        // Every other weapon spent: the current one stays, silently.
        {{1, 1, 0, 1, 0}, {10, 0, 0, 0, 0}, 0, true, 0, false, -1},
        // The current weapon is spent: the next one is taken and the lost one shown.
        {{1, 1, 0, 1, 0}, {10, 0, 0, 10, 0}, 1, false, 3, true, 16},
        // Spent, and the only weapon with life is not in the run: no endless search.
        {{1, 0, 0, 0, 0}, {0, 10, 0, 0, 0}, 0, false, 0, false, 15},
        // A current weapon outside 0..4 is read safely and replaced, with no
        // pop-up (20 + 2 would name another weapon).
        {{1, 0, 0, 0, 0}, {10, 0, 0, 0, 0}, 7, false, 0, true, -1},
    };
    for (const Case& c : cases) {
        for (int w = 0; w < 5; ++w) weapon_enabled[w] = c.enabled[w], weapon_life[w] = c.life[w];
        current_weapon = c.current;
        clear_item_objects();
        for (short& cd : se_cooldown) cd = 0;
        held = c.press ? std::set<int>{BUTTON_WEAPON_CHANGE} : std::set<int>{};
        button_hold[BUTTON_WEAPON_CHANGE] = 0;
        frame();
        EXPECT_EQ(current_weapon, c.expect) << "from " << c.current;
        EXPECT_EQ(last_selected_weapon, c.expect);
        EXPECT_EQ(bool(se_request[SE_WEAPON_CHANGE]), c.sound) << "from " << c.current;
        int any_popup = 0;
        for (const PopupRecord& p : popups) any_popup += p.state > 0;
        if (c.lost_popup >= 0) EXPECT_EQ(live_popups(c.lost_popup), 1) << "from " << c.current;
        else EXPECT_EQ(any_popup, 0) << "from " << c.current;
    }
}

TEST_F(PlayerTest, HeldWeaponChangeStepsOnlyOnce) {
    weapon_enabled[1] = weapon_enabled[2] = 1;
    weapon_life[1] = weapon_life[2] = 10;
    held = {BUTTON_WEAPON_CHANGE};
    frames(5);
    EXPECT_EQ(current_weapon, 1);
}

TEST_F(PlayerTest, TheMachineKeepsTwentyPixelsFromTheScrollLimits) {
    player_x = 60;
    held = {BUTTON_LEFT};
    frames(40);
    EXPECT_DOUBLE_EQ(scroll_left_limit, 0.0);
    EXPECT_DOUBLE_EQ(player_x, 20.0);
    EXPECT_DOUBLE_EQ(camera_x, 0.0);
}

// Locks on both sides that cross (left limit 360, right limit 240, which a
// broken map can give) hold nothing: the machine walks on freely.
TEST_F(PlayerTest, CrossedScrollLimitsHoldNothing) {
    scroll_lock_x = 400;
    scroll_lock_left = 1;
    scroll_lock_right_x = 200;
    scroll_lock_right = 1;
    player_x = 300;
    held = {BUTTON_LEFT};
    frame();
    EXPECT_DOUBLE_EQ(scroll_left_limit, 360.0);
    EXPECT_DOUBLE_EQ(scroll_right_limit, 240.0);
    EXPECT_DOUBLE_EQ(player_x, 300 - kWalk);
}

TEST_F(PlayerTest, CameraFollowsByEightPixelsAndIsPlacedAtOnceOnTheFirstFrame) {
    EXPECT_DOUBLE_EQ(camera_x, 0.0);  // x 200 is left of the centre
    player_x = 640;
    frame();
    EXPECT_DOUBLE_EQ(camera_x, -8.0);
    stage_frame = 160;
    player_y = 100;  // dropped onto the floor below it
    frame();
    EXPECT_DOUBLE_EQ(camera_x, 320.0 - 640.0);
    EXPECT_DOUBLE_EQ(player_y, kGround);
}

TEST_F(PlayerTest, FeetBelowTheViewDestroyTheMachine) {
    weapon_enabled[2] = 1;
    weapon_life[2] = 50;
    camera_y = 0;
    camera_bottom = 1000;  // keep the view from following
    camera_floor = 1000;
    for (int c = 0; c < 30; ++c) terrain_layer[10][c] = 0;
    for (int i = 0; i < 200 && total_weapon_life() > 0; ++i) frame();
    EXPECT_EQ(total_weapon_life(), 0);
    EXPECT_GT(camera_y + player_y, 449.0);
    const double x = player_x, y = player_y;
    held = {BUTTON_RIGHT, BUTTON_JUMP};
    frames(3);
    EXPECT_DOUBLE_EQ(player_x, x);  // destroyed: neither moves nor turns
    EXPECT_DOUBLE_EQ(player_y, y);
}

// The machine is lost once its feet lie more than 449 px below the view's
// top: a fall that ends exactly at 449 leaves it alive. A camera zone holds
// the view's bottom at 1000, so that far down the view's top is at y 580.
TEST_F(PlayerTest, FeetExactlyAt449BelowTheViewTopStillLive) {
    const double gravity = double(0.15f);
    for (const double drop : {29.0, 29.5}) {
        SCOPED_TRACE(::testing::Message() << "falling " << drop << " px to y " << 1000 + drop);
        SetUp();
        camera_zone_start_x[0] = 0;
        camera_zone_end_x[0] = 2000;
        camera_zone_bottom_y[0] = 1000;
        camera_zone_shift[0] = 5000;
        camera_floor = 1000;
        camera_bottom = 1000;
        player_y = 1000;
        player_airborne = 5;
        double vy = drop - gravity;
        while (vy + gravity < drop) vy = std::nextafter(vy, 100.0);
        while (vy + gravity > drop) vy = std::nextafter(vy, -100.0);
        ASSERT_EQ(vy + gravity, drop);
        player_vy = vy;
        frame();
        ASSERT_DOUBLE_EQ(camera_y, -580.0);
        ASSERT_DOUBLE_EQ(player_y, 1000 + drop);
        EXPECT_EQ(total_weapon_life() > 0, drop == 29.0);
    }
}

TEST_F(PlayerTest, KnockbackCarriesTheMachineAndBlocksWalking) {
    knockback_speed = 3.0;
    knockback_angle = 512;  // pushed left
    held = {BUTTON_RIGHT};
    const double x0 = player_x;
    frame();
    EXPECT_DOUBLE_EQ(knockback_speed, 2.8);
    // Only the push moves the machine: RIGHT adds no walking step.
    EXPECT_DOUBLE_EQ(player_x, x0 + cos_table[512] * 2.8);
}

TEST_F(PlayerTest, AHardKnockbackLastsSixtyFramesAndWalkingWaitsForIt) {
    // Pushed straight up on the floor (the floor holds the machine), while
    // RIGHT is held throughout: x stays until the push has run out.
    knockback_speed = 12.0;
    knockback_angle = 768;
    held = {BUTTON_RIGHT};
    const double x0 = player_x;
    int pushed = 0;
    while (knockback_speed > 0 && pushed < 100) {
        frame();
        if (knockback_speed > 0) ++pushed;
        // (cos of 768 from the running-sum table is a few ulps off 0.)
        if (knockback_speed > 0) EXPECT_NEAR(player_x, x0, 1e-9) << pushed;
    }
    EXPECT_EQ(pushed, 60);
    const double x1 = player_x;
    frame();
    EXPECT_DOUBLE_EQ(player_x, x1 + kWalk);  // walking again
}

// The arm's target by facing, UP / DOWN, ground or air, the direction against
// the facing, turning and knockback, approached by at most 64 a frame.
TEST_F(PlayerTest, AimTargetsByFacingButtonsAndAir) {
    enum Facing { RIGHT, LEFT, TURNING };
    struct Case {
        const char* what;
        Facing facing;
        bool airborne;
        bool knockback;
        std::set<int> buttons;
        short aim_before;
        short aim_after_1, aim_after_2;
    };
    const Case cases[] = {
        {"right, nothing", RIGHT, false, false, {}, 100, 36, 0},
        {"right, UP", RIGHT, false, false, {BUTTON_UP}, 0, -64, -128},
        {"right, UP reached", RIGHT, false, false, {BUTTON_UP}, -128, -128, -128},
        {"right, DOWN in the air", RIGHT, true, false, {BUTTON_DOWN}, 0, 64, 128},
        {"right, DOWN standing crouches", RIGHT, false, false, {BUTTON_DOWN}, 40, 0, 0},
        {"left, nothing", LEFT, false, false, {BUTTON_LEFT}, 600, 536, 512},
        {"left, UP", LEFT, false, false, {BUTTON_LEFT, BUTTON_UP}, 512, 576, 640},
        {"left, DOWN in the air", LEFT, true, false, {BUTTON_LEFT, BUTTON_DOWN}, 512, 448, 384},
        {"left, UP against the facing", LEFT, false, false, {BUTTON_LEFT, BUTTON_RIGHT, BUTTON_UP}, 512, 512, 512},
        {"left, DOWN against in the air", LEFT, true, false, {BUTTON_LEFT, BUTTON_RIGHT, BUTTON_DOWN}, 512, 512, 512},
        // A knockback zeroes LEFT and RIGHT for the aim as for walking.
        {"left, UP against, knocked", LEFT, false, true, {BUTTON_LEFT, BUTTON_RIGHT, BUTTON_UP}, 512, 576, 640},
        {"turning, UP", TURNING, false, false, {BUTTON_UP}, 100, 100, 100},
        {"turning, nothing", TURNING, false, false, {}, 100, 100, 100},
    };
    for (const Case& c : cases) {
        SetUp();
        player_lean = c.facing == RIGHT ? 4 : c.facing == LEFT ? -4 : 0;
        player_last_dir = c.facing == RIGHT ? 1 : c.facing == LEFT ? -1 : 0;
        player_turn_frame = player_lean / 2 + 2;
        player_aim = c.aim_before;
        if (c.airborne) {
            player_y = kGround - 150;
            player_airborne = 5;
            player_vy = 0;
        }
        held = c.buttons;
        for (int i = 0; i < 2; ++i) {
            if (c.knockback) {
                knockback_speed = 0.5;
                knockback_angle = 768;  // straight up: no sideways move
            }
            if (c.airborne) player_vy = 0, player_y = kGround - 150;
            frame();
            EXPECT_EQ(player_aim, i == 0 ? c.aim_after_1 : c.aim_after_2) << c.what << ", frame " << i + 1;
        }
    }
}

TEST_F(PlayerTest, HitTimersRunOut) {
    player_hit = 1;
    player_hit_frames = 0;
    player_invulnerable = 1;
    frames(49);
    EXPECT_EQ(player_invulnerable, 50);
    frame();
    EXPECT_EQ(player_invulnerable, 0);
    frames(11);
    EXPECT_EQ(player_hit, 1);
    frame();
    EXPECT_EQ(player_hit, 0);
}

TEST_F(PlayerTest, CameraZoneFloorEasesTheViewBottom) {
    EXPECT_EQ(camera_floor, 480);  // no zone: the map's bottom
    EXPECT_DOUBLE_EQ(camera_bottom, 480.0);
    camera_zone_start_x[1] = 0;
    camera_zone_end_x[1] = 1000;
    camera_zone_bottom_y[1] = 440;
    frame();
    EXPECT_EQ(camera_floor, 440);
    // The view sat at the map's bottom (camera_y -60, v = 480): min(480, 480) - 8.
    EXPECT_DOUBLE_EQ(camera_bottom, 472.0);
    EXPECT_DOUBLE_EQ(camera_y, -(472.0 - 420));
    frames(4);
    EXPECT_DOUBLE_EQ(camera_bottom, 440.0);  // not above the floor
    camera_zone_bottom_y[1] = 600;
    camera_zone_start_x[0] = 900;  // a zone elsewhere is passed over
    camera_zone_end_x[0] = 1000;
    camera_zone_bottom_y[0] = 100;
    frame();
    EXPECT_EQ(camera_floor, 600);
    EXPECT_DOUBLE_EQ(camera_bottom, 440.0 + 16);  // max(440, v = 440) + 16
}

TEST_F(PlayerTest, ScrollAreaAndLocksSetTheLimits) {
    scroll_area_left_x = 100;
    scroll_area_bottom_y = 1000;
    scroll_area_right_x[0] = 700;
    scroll_area_right_x[1] = 900;
    scroll_area_right_index = 1;
    frame();
    EXPECT_DOUBLE_EQ(scroll_left_limit, 100.0);
    EXPECT_DOUBLE_EQ(scroll_right_limit, 900.0);
    // An index outside the pair reads the first entry instead of past the pair.
    scroll_area_right_index = 5;
    frame();
    EXPECT_DOUBLE_EQ(scroll_right_limit, 700.0);
    scroll_lock_x = 150;  // the machine at 200 is past it: the latch sets
    frame();
    EXPECT_EQ(scroll_lock_left, 1);
    EXPECT_DOUBLE_EQ(scroll_left_limit, 110.0);
    scroll_lock_right_x = 600;  // the machine is left of it: the right latch sets
    frame();
    EXPECT_EQ(scroll_lock_right, 1);
    EXPECT_DOUBLE_EQ(scroll_right_limit, 640.0);
}

// A camera zone applies from its start x to its end x, both included, while
// the machine stands above its bottom y + shift (not at it).
TEST_F(PlayerTest, CameraZoneBoundsFromBothSides) {
    struct Case {
        double x, y;
        bool applies;
    };
    const Case cases[] = {
        {99, 400, false},  {100, 400, true},  {300, 400, true},  {301, 400, false},
        {200, 459, true},  {200, 460, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "machine at (" << c.x << ", " << c.y << ")");
        SetUp();
        camera_zone_start_x[0] = 100;
        camera_zone_end_x[0] = 300;
        camera_zone_bottom_y[0] = 440;
        camera_zone_shift[0] = 20;
        player_x = c.x;
        player_y = c.y;
        player_airborne = 0;
        update_player_camera();
        EXPECT_EQ(camera_floor, c.applies ? 440 : 480);
    }
}

// The scroll latches set with the machine past their x (level with it is
// not past), and the scroll area holds while the machine is above its
// bottom y (not at it).
TEST_F(PlayerTest, ScrollLatchesAndAreaFromBothSides) {
    struct Case {
        const char* what;
        double x, y;
        bool left_latch, right_latch, area;
    };
    const Case cases[] = {
        {"level with both locks", 400, 371, false, false, true},
        {"right of the left lock", 400.5, 371, true, false, true},
        {"left of the right lock", 399.5, 371, false, true, true},
        {"at the area's bottom", 400, 1000, false, false, false},
        {"above the area's bottom", 400, 999, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        scroll_lock_x = 400;
        scroll_lock_right_x = 400;
        scroll_area_left_x = 100;
        scroll_area_bottom_y = 1000;
        scroll_area_right_x[0] = 1100;
        player_x = c.x;
        player_y = c.y;
        update_player_camera();
        EXPECT_EQ(scroll_lock_left, c.left_latch ? 1 : 0);
        EXPECT_EQ(scroll_lock_right, c.right_latch ? 1 : 0);
        EXPECT_DOUBLE_EQ(scroll_left_limit, c.left_latch ? 360.0 : c.area ? 100.0 : 0.0);
        EXPECT_DOUBLE_EQ(scroll_right_limit, c.right_latch ? 440.0 : c.area ? 1100.0 : 1200.0);
    }
}

// The machine's x is held 20 px inside the scroll limits: 20.5 px from a
// limit it stands where it walked to.
TEST_F(PlayerTest, TheScrollClampHoldsOnlyWithinTwentyPixels) {
    struct Case {
        int dir;
        double start, end;
    };
    const double w = kWalk;
    const Case cases[] = {
        {BUTTON_LEFT, 20.5 + w, 20.5},   {BUTTON_LEFT, 19.5 + w, 20},
        {BUTTON_RIGHT, 1179.5 - w, 1179.5}, {BUTTON_RIGHT, 1180.5 - w, 1180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.start);
        SetUp();
        if (c.dir == BUTTON_LEFT) {
            player_lean = -4;
            player_turn_frame = 0;
            player_last_dir = -1;
        }
        terrain_layer[9][15] = terrain_layer[8][15] = 0;  // no wall on the way
        player_x = c.start;
        held = {c.dir};
        frame();
        EXPECT_DOUBLE_EQ(player_x, c.end);
    }
}

// While in the air the machine keeps the camera floor it had, once it has
// one; standing, the zone's bottom takes over.
TEST_F(PlayerTest, AJumpKeepsItsCameraFloor) {
    camera_zone_start_x[0] = 0;
    camera_zone_end_x[0] = 1000;
    camera_zone_bottom_y[0] = 440;
    ASSERT_EQ(camera_floor, 480);
    player_airborne = 3;
    player_y = kGround - 100;
    update_player_camera();
    EXPECT_EQ(camera_floor, 480);
    player_airborne = 0;
    update_player_camera();
    EXPECT_EQ(camera_floor, 440);
}

// Camera y: at the top while the machine is high, at the view bottom while
// it is low, and in between it keeps the machine 210 px down the view.
TEST_F(PlayerTest, CameraYByTheMachinesHeight) {
    struct Case {
        double y;
        double camera_y;
    };
    // camera_bottom stays 480 on this map: the middle band is 210..270.
    const Case cases[] = {{100, 0}, {209.5, 0}, {230, 210 - 230.0}, {260.25, 210 - 260.25}, {300, -60}};
    for (const Case& c : cases) {
        player_y = c.y;
        update_player_camera();
        EXPECT_DOUBLE_EQ(camera_y, c.camera_y) << c.y;
    }
}

// The body tilts toward the ground's slope by 8 units a frame (the short way,
// sign kept), and the rising pose grows only while climbing faster than 2.4.
TEST_F(PlayerTest, TiltStepsAndTheRisingPose) {
    player_tilt_target = 896;  // as a slope falling to the right leaves it
    frame();
    EXPECT_EQ(player_tilt, -8);
    frame();  // flat floor: the target is 0 again
    EXPECT_EQ(player_tilt, 0);

    struct Case {
        double vy;  // before gravity (0.15) is added
        short pose;
        int frame;
        short expected;
    };
    // The speed that gravity takes to exactly -2.4, which is not climbing fast.
    const double gravity = double(0.15f);
    double to_edge = -2.4 - gravity;
    while (to_edge + gravity < -2.4) to_edge = std::nextafter(to_edge, 0.0);
    while (to_edge + gravity > -2.4) to_edge = std::nextafter(to_edge, -10.0);
    ASSERT_EQ(to_edge + gravity, -2.4);
    const Case cases[] = {
        {-2.6, 3, 200, 4},  // -2.45 after gravity: still climbing fast
        {-2.3, 3, 200, 2},  // -2.15: slower, and a frame divisible by 4
        {-2.3, 3, 201, 3},
        {-3.0, 6, 201, 6},  // capped at 6
        {1.0, 0, 200, 0},   // floor 0
        {to_edge, 3, 200, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        player_airborne = 5;
        player_y = kGround - 150;
        player_vy = c.vy;
        player_rise_pose = c.pose;
        stage_frame = c.frame;
        frame();
        EXPECT_EQ(player_rise_pose, c.expected) << c.vy << " " << c.frame;
    }
}

TEST_F(PlayerTest, ExhaustDrawsOneRandomNumberEveryThirtySecondFrame) {
    game_srand(7);
    const int first = game_rand();
    game_srand(7);
    stage_frame = 224;
    clear_effects();
    frame();  // frame 224: facing right, the exhaust puffs behind the machine
    EXPECT_EQ(live_effects(12), 1);
    for (const EffectRecord& e : effects)
        if (e.state > 0 && e.kind == 12) {
            EXPECT_EQ(e.rotation, first % 1024);
            EXPECT_DOUBLE_EQ(e.x, player_x - 22);
        }
    game_srand(7);
    frames(31);  // 225..255 draw nothing
    EXPECT_EQ(game_rand(), first);
}

TEST(PlayerAngles, ShortestTurn) {
    struct Case {
        int from, to, difference, turned;  // turned: by at most 64
    };
    const Case cases[] = {
        {1000, 10, 34, 1034},   // across 0; the sum is not reduced
        {10, 1000, -34, -24},
        {1000, 100, 124, 1064},
        {512, 0, -512, 448},    // a raw -512 stays -512
        {0, 512, 512, 64},      // a raw +512 stays +512
        {-128, 896, 0, -128},   // the same direction, whatever the sign
        {-128, 640, -256, -192},
        {5, 0, -5, 0},
        {0, 1536, 512, 64},     // 1536 is 512 once reduced
        {1536, 0, -512, 1472},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortest_angle_turn(c.from, c.to), c.difference) << c.from << " " << c.to;
        EXPECT_EQ(angle_difference(c.from, c.to), c.difference) << c.from << " " << c.to;
        EXPECT_EQ(turn_angle_toward(c.from, c.to, 64), c.turned) << c.from << " " << c.to;
    }
}

}  // namespace
