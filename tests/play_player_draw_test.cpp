// Drawing of the machine and its shots: sprite choice, layering by facing,
// positions with camera and shake, blinking, blending of the blast.
#include <gtest/gtest.h>

#include <vector>

#include "common/angles.h"
#include "common/player_shot.h"
#include "common/player_state.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "play/player_draw.h"
#include "shell/resources.h"

namespace {

// Radians per angle unit as the drawing code is expected to apply it; radians are compared with
// exact equality, so the test's product must match the drawer's own multiplication bit for bit.
constexpr double kRad = 0.006135;

// Each sprite table is filled with distinct handles (body 1000+i, gun 2000+i, legs 3000, shots
// 4000+i), so a recorded handle shows which table and index the drawer chose.
class PlayerDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        build_angle_tables();
        clear_player_block();
        clear_player_shots();
        for (int i = 0; i < 35; ++i) player_body_sprites[i] = 1000 + i;
        for (int i = 0; i < 25; ++i) player_gun_sprites[i] = 2000 + i;
        player_leg_image = 3000;
        for (int i = 0; i < 6 * 5 * 16; ++i) shot_sprites[i] = 4000 + i;
        for (int w = 0; w < WEAPON_COUNT; ++w) weapon_life[w] = 0;
        // draw_player draws nothing while weapon 0 has no life, so this positive value is what
        // enables drawing.
        weapon_life[0] = 10;
        current_weapon = 2;
        player_invulnerable = 0;
        // A fractional camera with a fractional player x checks truncation: 300.75 - 100.5 =
        // 200.25 gives screen x 200.
        camera_x = -100.5;
        camera_y = 0;
        player_x = 300.75;
        player_y = 200;
        // Starting from no blending lets the shot test see that the additive blast's mode does not
        // carry over to the next call.
        kit_set_blend_mode(KIT_BLEND_NONE, 0);
    }
    // Zeroing the handles keeps these made-up values from reaching any other test that shares the
    // tables.
    void TearDown() override {
        for (KitHandle& h : player_body_sprites) h = 0;
        for (KitHandle& h : player_gun_sprites) h = 0;
        player_leg_image = 0;
        for (KitHandle& h : shot_sprites) h = 0;
    }
    // Recording stays on only while the lambda runs, and the calls are copied out before it is
    // turned off.
    template <typename F>
    static std::vector<KitDrawCall> record(F draw) {
        kit_test_record_draws(1);
        draw();
        std::vector<KitDrawCall> calls = kit_test_draw_calls();
        kit_test_record_draws(0);
        return calls;
    }
    static std::vector<KitHandle> handles(const std::vector<KitDrawCall>& calls) {
        std::vector<KitHandle> h;
        for (const KitDrawCall& c : calls) h.push_back(c.handle);
        return h;
    }
};

// Body handles are 1000 + sheet * 5 + turn frame and gun handles 2000 + weapon * 5 + turn frame:
// weapon 2 at turn 0 gives 2010.
TEST_F(PlayerDrawTest, FacingLeftTheGunIsBehindAndFacingRightOverTheBody) {
    player_turn_frame = 0;
    player_aim = 512;
    auto calls = record([] { draw_player(0, 0); });
    EXPECT_EQ(handles(calls), (std::vector<KitHandle>{2010, 1000, 1005, 1030, 3000, 3000}));
    EXPECT_EQ(calls[0].radians, 512 * kRad);
    EXPECT_EQ(calls[0].x, 200);  // trunc(300.75 - 100.5)
    // The gun sits 2 px above player_y, at 200 - 2.
    EXPECT_EQ(calls[0].y, 198);

    player_turn_frame = 4;
    player_aim = 0;
    // The shake offsets are added after the camera: 200 + 2 = 202 and 200 - 1 = 199.
    calls = record([] { draw_player(2, -1); });
    EXPECT_EQ(handles(calls), (std::vector<KitHandle>{1004, 1009, 1034, 3000, 3000, 2014}));
    EXPECT_EQ(calls[0].x, 202);
    EXPECT_EQ(calls[0].y, 199);
}

TEST_F(PlayerDrawTest, TurningDrawsNoLegsAndALevelGun) {
    player_turn_frame = 2;
    player_aim = 300;
    const auto calls = record([] { draw_player(0, 0); });
    EXPECT_EQ(handles(calls), (std::vector<KitHandle>{1002, 1007, 1032, 2012}));
    // While turning, the gun is drawn level at 0 radians whatever the aim.
    EXPECT_EQ(calls[3].radians, 0.0);
}

TEST_F(PlayerDrawTest, CrouchLandingAndTakeOffMoveTheSheetsAndOffsets) {
    player_turn_frame = 4;
    player_crouch = 11;
    player_landing_timer = 0;
    player_takeoff_timer = 12;
    player_rise_pose = 3;
    player_leg_phase[0] = 100;
    player_leg_phase[1] = 228;
    const auto calls = record([] { draw_player(0, 0); });
    ASSERT_EQ(calls.size(), 6u);
    // 3 * 11 / 2 is 16.5, and integer division keeps 16.
    EXPECT_EQ(calls[0].y, 200 + 16);          // hips: 3 * 11 / 2
    EXPECT_EQ(calls[1].handle, 1000 + 5 * 5 + 4);  // sheet 5 at the deepest crouch
    EXPECT_EQ(calls[1].y, 211);
    // 2 * 12 / 3 = 8, added to 20, gives 28 below player_y.
    EXPECT_EQ(calls[2].y, 228);               // upper part: 20 + 2 * 12 / 3
    EXPECT_EQ(calls[3].x, int(300.75 - 16 - 100.5));
    EXPECT_EQ(calls[3].y, 228 + 4 + 3);       // side 4, lowered by the rise pose
    EXPECT_EQ(calls[3].radians, 100 * kRad);
    EXPECT_EQ(calls[4].radians, 228 * kRad);
}

TEST_F(PlayerDrawTest, NothingWhenDestroyedOrOnOddInvulnerableFrames) {
    player_turn_frame = 4;
    // Odd invulnerable counts hide the machine, even ones show it, so it blinks every other frame.
    player_invulnerable = 3;
    EXPECT_TRUE(record([] { draw_player(0, 0); }).empty());
    player_invulnerable = 4;
    EXPECT_FALSE(record([] { draw_player(0, 0); }).empty());
    weapon_life[0] = 0;
    EXPECT_TRUE(record([] { draw_player(0, 0); }).empty());
    // A turn frame or weapon outside the sheets draws no foreign sprite.
    weapon_life[0] = 10;
    // Turn frame 9 lies past the five frames of each sheet, so nothing is drawn.
    player_turn_frame = 9;
    EXPECT_TRUE(record([] { draw_player(0, 0); }).empty());
    player_turn_frame = 4;
    // Weapon 5 has no gun row, so only the gun is left out: five calls instead of six.
    current_weapon = 5;
    EXPECT_EQ(record([] { draw_player(0, 0); }).size(), 5u);
}

TEST_F(PlayerDrawTest, ShotsWithMuzzleFlashAndAdditiveBlast) {
    PlayerShot& a = player_shots[0];
    a.state = SHOT_FLYING, a.kind = 1, a.level = 2, a.frame = 3, a.anim = 5, a.age = 1;
    a.x = 400.5, a.y = 100.9, a.angle = 32, a.blast_scale = 1.0;
    a.spawn_x = 325, a.spawn_y = 198, a.spawn_angle = 32;
    PlayerShot& b = player_shots[5];
    b.state = SHOT_FLYING, b.kind = 4, b.level = 1, b.frame = 6, b.anim = 1, b.age = 100;
    b.additive = 1, b.blast_scale = 0.5, b.x = 200, b.y = 300;
    PlayerShot& fresh = player_shots[6];  // not yet counted: only its flash
    fresh.state = SHOT_NEW, fresh.kind = 0, fresh.level = 0, fresh.frame = 0, fresh.anim = 4, fresh.age = 0;
    // Kind 6 is past the six shot rows, so this shot is skipped.
    player_shots[7].state = SHOT_FLYING, player_shots[7].kind = 6;  // no such row
    const auto calls = record([] { draw_player_shots(1, 1); });
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].handle, 4000 + (1 * 5 + 2) * 16 + 5);
    EXPECT_EQ(calls[0].x, 301);  // trunc(1 + 400.5 - 100.5)
    EXPECT_EQ(calls[0].y, 101);
    EXPECT_EQ(calls[1].handle, 4000 + (1 * 5 + 2) * 16 + 1);  // the muzzle flash
    // The flash is drawn at the spawn point with the shake: 1 + 325 - 100.5 = 225.5, truncated to
    // 225.
    EXPECT_EQ(calls[1].x, 225);
    EXPECT_EQ(calls[2].handle, 4000 + (4 * 5 + 1) * 16 + 1);
    // The additive shot is drawn with full strength 255 and its blast_scale of 0.5.
    EXPECT_EQ(calls[2].blend_mode, KIT_BLEND_ADD);
    EXPECT_EQ(calls[2].blend_param, 255);
    EXPECT_EQ(calls[2].scale, 0.5);
    EXPECT_EQ(calls[3].handle, 4000);
    EXPECT_EQ(calls[3].blend_mode, KIT_BLEND_NONE);
}

}  // namespace
