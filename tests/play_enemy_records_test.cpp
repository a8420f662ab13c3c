/*
 * Checks the enemy record pools and the helpers built on them: group-to-pool lookup, slot
 * allocation and freeing, the defaults init_enemy writes, frame counter wrap, the view test,
 * parent links, hit circles and their centres, mounting parts and attaching them to an owner
 * record or to another part, wheel spin, arc clamping, and the per-frame follower, wheel and bob
 * updates. The pools, camera position and angle tables are globals shared by every test, so the
 * fixture clears and resets them first. Angles use 1024 steps per turn, with 0 pointing toward
 * larger x and 256 toward larger y. The attach and part updates copy the owner's state into the
 * part, and the attach calls free the part when its owner slot is out of range or free.
 */
#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "common/enemy_record.h"
#include "common/enemy_record_parts.h"
#include "common/player_state.h"

namespace {

class EnemyRecords : public ::testing::Test {
protected:
    void SetUp() override {
        // Angle tables must exist before any test that turns, places or bobs by angle, and
        // clearing the pools makes slot numbers start from 0 in every test.
        build_angle_tables();
        clear_enemy_pools();
        camera_x = 0.0;
        camera_y = 0.0;
    }
};

// Group numbers 0 to 3 map to the four pools with 84, 32, 32 and 80 slots; any other group gives
// an empty span.
TEST_F(EnemyRecords, PoolsHaveTheirSizesAndGroups) {
    EXPECT_EQ(enemy_pool_of_group(0).data(), placed_enemies);
    EXPECT_EQ(enemy_pool_of_group(0).size(), 84u);
    EXPECT_EQ(enemy_pool_of_group(1).data(), wave_enemies);
    EXPECT_EQ(enemy_pool_of_group(1).size(), 32u);
    EXPECT_EQ(enemy_pool_of_group(2).data(), enemy_projectiles);
    EXPECT_EQ(enemy_pool_of_group(2).size(), 32u);
    EXPECT_EQ(enemy_pool_of_group(3).data(), scenery_objects);
    EXPECT_EQ(enemy_pool_of_group(3).size(), 80u);
    EXPECT_TRUE(enemy_pool_of_group(4).empty());
    EXPECT_TRUE(enemy_pool_of_group(-1).empty());
}

TEST_F(EnemyRecords, CreationTakesTheFirstFreeSlotUntilThePoolIsFull) {
    // On an empty pool each creation takes the next slot in order, 0 to 31.
    for (int i = 0; i < WAVE_ENEMY_COUNT; ++i) ASSERT_EQ(create_enemy(wave_enemies, 3), i);
    wave_enemies[5].x = 123.0;
    // The full pool reports -1, and slot 5 keeps its kind 3 and the x written just before.
    EXPECT_EQ(create_enemy(wave_enemies, 7), -1);
    EXPECT_EQ(find_free_enemy_slot(wave_enemies), -1);
    EXPECT_EQ(wave_enemies[5].kind, 3);  // a full pool changes nothing
    EXPECT_EQ(wave_enemies[5].x, 123.0);

    free_enemy(wave_enemies, 9);
    free_enemy(wave_enemies, 5);
    EXPECT_EQ(wave_enemies[9].state, ENEMY_FREE);
    // Slot 9 was freed first, yet slot 5 comes back first, so the search goes by slot order rather
    // than freeing order.
    EXPECT_EQ(create_enemy(wave_enemies, 7), 5);  // the lowest free slot first
    EXPECT_EQ(create_enemy(wave_enemies, 7), 9);
    EXPECT_EQ(create_enemy(wave_enemies, 7), -1);

    free_enemy(wave_enemies, -1);  // outside the pool: ignored
    free_enemy(wave_enemies, WAVE_ENEMY_COUNT);
    EXPECT_EQ(find_free_enemy_slot(wave_enemies), -1);
}

// Every field gets a non-default value first so the checks can tell which ones init_enemy
// rewrites.
TEST_F(EnemyRecords, InitSetsTheCreationDefaultsAndLeavesTheRest) {
    EnemyRecord& r = placed_enemies[4];
    r.state = 4;
    r.frame = 999;
    r.facing = 1;
    r.angle = 77;
    r.x = 10.0;
    r.y = 20.0;
    r.hp = 55;
    r.hit_radius[2] = 9;
    r.margin_x = 33;
    r.parent = 3;
    r.parent_dx = 4.0;
    r.hit_flash = 128;
    r.seen = 1;
    r.on_screen_only = 1;
    r.part_count_a = 3;
    r.parts_a[0].kind = 7;
    r.work_a = 6;
    r.push_speed = 2.0;
    r.collision_mode = 0;
    r.contact_damage = 3;
    r.bob_phase = 100;
    r.child_base = 80;

    // The defaults put -1 in contact_push and parent, 3 in collision_mode and 20 in
    // contact_damage, and return counts, flags and phases to 0.
    init_enemy(placed_enemies, 4, 12);
    EXPECT_EQ(r.kind, 12);
    EXPECT_EQ(r.state, ENEMY_CREATED);
    EXPECT_EQ(r.frame, 1);
    EXPECT_EQ(r.facing, 0);
    EXPECT_EQ(r.facing_sign, 1);
    EXPECT_EQ(r.angle, 0);
    EXPECT_EQ(r.contact_push, -1);
    EXPECT_EQ(r.parent, -1);
    EXPECT_EQ(r.parent_dx, 0.0);
    EXPECT_EQ(r.collision_mode, 3);
    EXPECT_EQ(r.contact_damage, 20);
    EXPECT_EQ(r.hit_flash, 0);
    EXPECT_EQ(r.seen, 0);
    EXPECT_EQ(r.on_screen_only, 0);
    EXPECT_EQ(r.part_count_a, 0);
    EXPECT_EQ(r.push_speed, 0.0);
    EXPECT_EQ(r.bob_phase, 0);
    EXPECT_EQ(r.child_base, 0);
    // Left for the caller and the kind's set-up.
    EXPECT_EQ(r.x, 10.0);
    EXPECT_EQ(r.y, 20.0);
    EXPECT_EQ(r.hp, 55);
    EXPECT_EQ(r.hit_radius[2], 9);
    EXPECT_EQ(r.margin_x, 33);
    EXPECT_EQ(r.parts_a[0].kind, 7);
    EXPECT_EQ(r.work_a, 6);

    // An out-of-range slot changes nothing; slot 0 was never touched, so it is still the first
    // free slot.
    init_enemy(placed_enemies, PLACED_ENEMY_COUNT, 1);  // outside the pool: ignored
    init_enemy(placed_enemies, -1, 1);
    EXPECT_EQ(find_free_enemy_slot(placed_enemies), 0);
}

TEST_F(EnemyRecords, FrameCountersWrapAfter65534) {
    // The counter cycles through 0..65534, so next_frame(n) is (n + 1) mod 65535: 70000 gives 4466
    // and INT_MAX gives 32768, the expectation being widened to long long so INT_MAX + 1 does not
    // overflow.
    EXPECT_EQ(next_frame(0), 1);
    EXPECT_EQ(next_frame(65533), 65534);
    EXPECT_EQ(next_frame(65534), 0);
    EXPECT_EQ(next_frame(70000), (70000 + 1) % 65535);
    EXPECT_EQ(next_frame(INT_MAX), static_cast<int>((static_cast<long long>(INT_MAX) + 1) % 65535));
}

TEST_F(EnemyRecords, VisibilityIncludesTheMarginBounds) {
    EnemyRecord r{};
    r.margin_x = 40;
    r.margin_y = 30;
    // Horizontally the record is in view while x + camera_x lies within -margin_x..640 + margin_x,
    // ends included: with camera_x -1000 and margin 40 that is x from 960 to 1680.
    camera_x = -1000.0;
    camera_y = 0.0;
    r.y = 100.0;
    struct Case { double x; bool inside; };
    for (Case c : {Case{960.0, true}, Case{959.9, false}, Case{1680.0, true}, Case{1680.1, false}}) {
        r.x = c.x;
        EXPECT_EQ(enemy_in_view(r), c.inside) << c.x;
    }
    r.x = 1200.0;
    // Vertically y = -30 sits exactly on the margin bound and is in view, while 450.5 is past the
    // other bound and is out.
    r.y = -30.0;
    EXPECT_TRUE(enemy_in_view(r));
    r.y = 450.5;
    EXPECT_FALSE(enemy_in_view(r));
}

TEST_F(EnemyRecords, ParentLinksOnlyNameLiveRecordsOfTheSamePool) {
    init_enemy(placed_enemies, 2, 0);
    init_enemy(placed_enemies, 6, 0);
    // Linking stores the parent slot and both offsets on the child and reports success.
    EXPECT_TRUE(set_enemy_parent(placed_enemies, 6, 2, 5.0, -7.0));
    EXPECT_EQ(placed_enemies[6].parent, 2);
    EXPECT_EQ(placed_enemies[6].parent_dy, -7.0);
    EXPECT_EQ(enemy_parent(placed_enemies, 6), &placed_enemies[2]);

    // enemy_parent returns a record only when its slot is in range for this pool, is not the child
    // itself and is not free.
    free_enemy(placed_enemies, 2);
    EXPECT_EQ(enemy_parent(placed_enemies, 6), nullptr);  // freed parent

    placed_enemies[6].parent = 6;
    EXPECT_EQ(enemy_parent(placed_enemies, 6), nullptr);  // itself
    placed_enemies[6].parent = 90;
    EXPECT_EQ(enemy_parent(placed_enemies, 6), nullptr);  // beyond the pool
    // A slot number valid in a larger pool is not valid in a smaller one.
    init_enemy(wave_enemies, 1, 0);
    // Slot 40 exists in the placed pool but not in the 32-slot wave pool, so it is rejected here.
    wave_enemies[1].parent = 40;
    EXPECT_EQ(enemy_parent(wave_enemies, 1), nullptr);

    // Refused links return false and leave parent at the -1 from init_enemy: self-parenting, a
    // parent slot of 32 and a child slot of 32 are all refused.
    EXPECT_FALSE(set_enemy_parent(wave_enemies, 1, 1, 0.0, 0.0));
    EXPECT_EQ(wave_enemies[1].parent, -1);
    EXPECT_FALSE(set_enemy_parent(wave_enemies, 1, 32, 0.0, 0.0));
    EXPECT_FALSE(set_enemy_parent(wave_enemies, 32, 1, 0.0, 0.0));
}

TEST_F(EnemyRecords, HitCirclesAreTheTriplesAtAnIndex) {
    EnemyRecord r{};
    // Records hold six circles, indexes 0 to 5, each a radius with a forward and a side offset;
    // parts hold four.
    set_record_hit_circle(r, 5, 25, 10, -10);
    HitCircle c = record_hit_circle(r, 5);
    EXPECT_EQ(c.radius, 25);
    EXPECT_EQ(c.forward, 10);
    EXPECT_EQ(c.side, -10);
    // An index past the end is not written and reads back as an all-zero circle.
    set_record_hit_circle(r, 6, 1, 1, 1);  // beyond the six: ignored
    EXPECT_EQ(record_hit_circle(r, 6).radius, 0);
    EnemyPart p{};
    set_part_hit_circle(p, 3, 10, 6, 5);
    EXPECT_EQ(part_hit_circle(p, 3).side, 5);
    set_part_hit_circle(p, 4, 1, 1, 1);
    EXPECT_EQ(part_hit_circle(p, 4).radius, 0);
}

TEST_F(EnemyRecords, CircleCentresFollowFacingAndAngle) {
    EnemyRecord r{};
    r.x = 100.0;
    r.y = 50.0;
    r.facing_sign = 1;
    set_record_hit_circle(r, 0, 20, 10, 5);
    double cx = 0.0, cy = 0.0;
    // The forward offset is multiplied by facing_sign and laid along the angle, the side offset a
    // quarter turn past it: at angle 0 that gives (100 + 10, 50 + 5).
    record_hit_circle_centre(r, 0, cx, cy);
    EXPECT_NEAR(cx, 110.0, 1e-9);
    EXPECT_NEAR(cy, 55.0, 1e-9);
    r.facing_sign = -1;  // the forward offset flips with the facing, the side does not
    record_hit_circle_centre(r, 0, cx, cy);
    EXPECT_NEAR(cx, 90.0, 1e-9);
    EXPECT_NEAR(cy, 55.0, 1e-9);
    r.angle = 256;  // turned a quarter: forward (still flipped) points up, side points left
    record_hit_circle_centre(r, 0, cx, cy);
    // At 256 the flipped forward -10 becomes (0, -10) and the side 5 becomes (-5, 0), giving (95,
    // 40).
    EXPECT_NEAR(cx, 95.0, 1e-9);
    EXPECT_NEAR(cy, 40.0, 1e-9);

    EnemyPart p{};
    p.x = 10.0;
    p.circle_sign = 1;
    p.angle = 512;
    set_part_hit_circle(p, 1, 8, 6, 0);
    part_hit_circle_centre(p, 1, cx, cy);
    // At angle 512 with circle_sign 1 the forward 6 points toward smaller x: 10 - 6 = 4.
    EXPECT_NEAR(cx, 4.0, 1e-9);
    EXPECT_NEAR(cy, 0.0, 1e-9);
}

TEST_F(EnemyRecords, MountingFillsAPartAndRaisesTheListCount) {
    EnemyRecord& o = placed_enemies[0];
    init_enemy(placed_enemies, 0, 0);
    o.parts_b[3].work_a = 99;
    // The arguments are the list, index, kind, two mount offsets (the first flips with facing),
    // angle and sprite frame; the slot gets creation defaults and loses leftover work values such
    // as the 99 above.
    EnemyPart* p = mount_part(o, PART_LIST_B, 3, 5, 2.0, -3.0, 512, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, &o.parts_b[3]);
    EXPECT_EQ(p->state, ENEMY_CREATED);
    EXPECT_EQ(p->frame, 1);
    EXPECT_EQ(p->kind, 5);
    EXPECT_EQ(p->angle, 512);
    EXPECT_EQ(p->sprite_frame, 1);
    EXPECT_EQ(p->contact_damage, 20);
    EXPECT_EQ(p->work_a, 0);
    // The list count becomes index + 1 = 4, and mounting a lower index later does not lower it.
    EXPECT_EQ(o.part_count_b, 4);
    mount_part(o, PART_LIST_B, 1, 0, 0.0, 0.0, 0, 0);
    EXPECT_EQ(o.part_count_b, 4);  // raised only

    // List A holds 15 parts and list B 30; an index past either, or list id 2, returns nullptr and
    // leaves the counts alone.
    EXPECT_NE(mount_part(o, PART_LIST_A, 14, 0, 0.0, 0.0, 0, 0), nullptr);
    EXPECT_EQ(o.part_count_a, 15);
    EXPECT_EQ(mount_part(o, PART_LIST_A, 15, 0, 0.0, 0.0, 0, 0), nullptr);
    EXPECT_NE(mount_part(o, PART_LIST_B, 29, 0, 0.0, 0.0, 0, 0), nullptr);
    EXPECT_EQ(mount_part(o, PART_LIST_B, 30, 0, 0.0, 0.0, 0, 0), nullptr);
    EXPECT_EQ(mount_part(o, 2, 0, 0, 0.0, 0.0, 0, 0), nullptr);
    EXPECT_EQ(o.part_count_a, 15);
    EXPECT_EQ(o.part_count_b, 30);

    // clamp_part_count pins a count into 0..the given maximum.
    EXPECT_EQ(clamp_part_count(-2, 15), 0);
    EXPECT_EQ(clamp_part_count(31, 30), 30);
    EXPECT_EQ(clamp_part_count(7, 15), 7);
}

TEST_F(EnemyRecords, AttachPlacesThePartByFacingAndRecoil) {
    EnemyRecord& o = placed_enemies[1];
    init_enemy(placed_enemies, 1, 0);
    o.state = ENEMY_ACTIVE;
    o.x = 100.0;
    o.y = 50.0;
    // An owner at (100, 50) facing 0 with mount offsets (10, 4) puts the part at (110, 54); the
    // part takes the owner's state and circle_sign 1, and firing survives while the owner is
    // active.
    EnemyPart* p = mount_part(o, PART_LIST_A, 0, 5, 10.0, 4.0, 0, 0);
    p->firing = 1;

    ASSERT_TRUE(attach_part(placed_enemies, 1, o.parts_a, 0));
    EXPECT_DOUBLE_EQ(p->x, 110.0);
    EXPECT_DOUBLE_EQ(p->y, 54.0);
    EXPECT_EQ(p->state, ENEMY_ACTIVE);
    EXPECT_EQ(p->circle_sign, 1);
    EXPECT_EQ(p->firing, 1);

    o.facing = 1;  // facing right: the forward mount offset is negated
    p->recoil = 3.0;
    p->angle = 512;  // recoil direction points left, so the part is drawn back right
    ASSERT_TRUE(attach_part(placed_enemies, 1, o.parts_a, 0));
    EXPECT_EQ(p->facing, 1);
    // Facing 1 gives 100 - 10 = 90, then the recoil of 3 moves it 3 the other way to 93.
    EXPECT_NEAR(p->x, 90.0 + 3.0, 1e-9);

    // A destroyed owner is copied into the part and clears its firing flag; a free owner makes the
    // call fail and frees the part.
    o.state = ENEMY_DESTROYED;
    ASSERT_TRUE(attach_part(placed_enemies, 1, o.parts_a, 0));
    EXPECT_EQ(p->state, ENEMY_DESTROYED);
    EXPECT_EQ(p->firing, 0);

    o.state = ENEMY_FREE;
    EXPECT_FALSE(attach_part(placed_enemies, 1, o.parts_a, 0));
    EXPECT_EQ(p->state, ENEMY_FREE);
}

TEST_F(EnemyRecords, AttachRefusesSlotsAndIndexesOutsideTheirRanges) {
    EnemyRecord& o = wave_enemies[0];
    init_enemy(wave_enemies, 0, 0);
    EnemyPart* p = mount_part(o, PART_LIST_A, 2, 0, 0.0, 0.0, 0, 0);
    // An owner slot outside its pool: the part is freed.
    EXPECT_FALSE(attach_part(wave_enemies, 32, o.parts_a, 2));
    EXPECT_EQ(p->state, ENEMY_FREE);
    p->state = ENEMY_CREATED;
    EXPECT_FALSE(attach_part_aligned(wave_enemies, -1, o.parts_a, 2));
    EXPECT_EQ(p->state, ENEMY_FREE);
    // An index outside the list touches nothing.
    EXPECT_FALSE(attach_part(wave_enemies, 0, o.parts_a, 15));
    EXPECT_FALSE(attach_part(wave_enemies, 0, o.parts_a, -1));
    EXPECT_FALSE(attach_part_to_part(o.parts_a, 0, o.parts_b, 30));
    p->state = ENEMY_ACTIVE;
    // A parent index outside its list, unlike a bad child index, frees the child.
    EXPECT_FALSE(attach_part_to_part(o.parts_a, 15, o.parts_a, 2));
    EXPECT_EQ(p->state, ENEMY_FREE);
}

TEST_F(EnemyRecords, AlignedAttachTurnsWithTheOwner) {
    EnemyRecord& o = placed_enemies[0];
    init_enemy(placed_enemies, 0, 1);
    o.state = ENEMY_ACTIVE;
    o.angle = 256;  // forward points down
    o.x = 0.0;
    o.y = 0.0;
    EnemyPart* p = mount_part(o, PART_LIST_A, 0, 7, 10.0, 0.0, 0, 0);
    p->base_angle = 256;  // recoil along owner angle + 256 = 512 (left)
    p->recoil = 2.0;
    // Trace: forward 10 along the owner's angle 256 gives (0, 10), the part takes angle 256, and
    // recoil 2 along 512 draws it back to x = 2.
    ASSERT_TRUE(attach_part_aligned(placed_enemies, 0, o.parts_a, 0));
    EXPECT_EQ(p->angle, 256);
    EXPECT_NEAR(p->x, 2.0, 1e-9);
    EXPECT_NEAR(p->y, 10.0, 1e-9);
}

TEST_F(EnemyRecords, PartOnAPartFollowsItsParent) {
    EnemyRecord& o = placed_enemies[0];
    init_enemy(placed_enemies, 0, 1);
    EnemyPart* parent = mount_part(o, PART_LIST_A, 0, 24, 0.0, 0.0, 0, 0);
    EnemyPart* child = mount_part(o, PART_LIST_A, 1, 24, 8.0, 1.0, 0, 0);
    parent->state = ENEMY_ACTIVE;
    parent->facing = 1;
    parent->x = 30.0;
    parent->y = 40.0;
    child->firing = 1;
    // The parent at (30, 40) facing 1 negates the forward mount of 8, giving (22, 41), and the
    // child takes its facing; a dying parent clears firing and a free one frees the child.
    ASSERT_TRUE(attach_part_to_part(o.parts_a, 0, o.parts_a, 1));
    EXPECT_NEAR(child->x, 22.0, 1e-9);
    EXPECT_NEAR(child->y, 41.0, 1e-9);
    EXPECT_EQ(child->facing, 1);
    EXPECT_EQ(child->firing, 1);
    parent->state = ENEMY_DYING;
    ASSERT_TRUE(attach_part_to_part(o.parts_a, 0, o.parts_a, 1));
    EXPECT_EQ(child->firing, 0);
    parent->state = ENEMY_FREE;
    EXPECT_FALSE(attach_part_to_part(o.parts_a, 0, o.parts_a, 1));
    EXPECT_EQ(child->state, ENEMY_FREE);
}

TEST_F(EnemyRecords, WheelsTurnByGroundSpeedOverRadius) {
    struct Case { short radius; short start; double speed; short sign; short expected; };
    // Steps are in angle units and wrap into 0..1023: radius 18 at speed 4 gives 1 + trunc(240 /
    // 18) = 14, so 1020 becomes 1034 - 1024 = 10; a negative speed or sign gives the same step the
    // other way.
    const Case cases[] = {
        {15, 0, 2.4, 0, 10},         // 1 + trunc(2.4 * 60 / 15)
        {15, 0, -2.4, 0, 1014},      // backwards
        {15, 0, 2.4, -1, 1014},      // a negative sign turns the other way
        {18, 1020, 4.0, 0, 1034 - 1024},
        {15, 100, 0.0, 0, 100},      // no speed, no turn
        {0, 100, 2.4, 0, 100},       // a radius of 0 would divide by zero: no turn
        {15, 100, NAN, 0, 100},
    };
    for (const Case& c : cases) {
        short a = c.start;
        spin_wheel(c.radius, a, c.speed, c.sign);
        EXPECT_EQ(a, c.expected) << c.radius << " " << c.speed;
    }
    short a = 0;
    // Even a step far larger than one turn is wrapped into 0..1023.
    spin_wheel(1, a, 1e12, 0);  // a huge speed still gives an angle in range
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 1024);
}

TEST_F(EnemyRecords, ArcClampKeepsAnglesInsideAndMovesOthersToTheNearerEnd) {
    struct Case { short a, start, end, base, expected; };
    // The arc runs from base + start forward to base + end, wrapping through 0; an angle outside
    // goes to the end it is fewer steps from around the circle, so 900 is 60 from 960 but 188 from
    // 64.
    const Case cases[] = {
        {1000, 960, 64, 0, 1000},  // the arc crosses 0
        {30, 960, 64, 0, 30},
        {512, 960, 64, 0, 64},     // equally far from both ends: the end wins
        {900, 960, 64, 0, 960},
        {100, 960, 64, 0, 64},
        {300, 128, 384, 0, 300},
        {600, 128, 384, 0, 384},
        {0, 128, 384, 512, 896},        // arc 640..896, 0 is nearer 896
        {20, 128, 384, 0, 128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clamp_angle_to_arc(c.a, c.start, c.end, c.base), c.expected)
            << c.a << " in " << c.start << ".." << c.end << " + " << c.base;
    }
}

TEST_F(EnemyRecords, FollowerPartKicksWhileRequestsLastAndEndsWithItsOwner) {
    EnemyRecord& o = placed_enemies[3];
    init_enemy(placed_enemies, 3, 1);
    o.state = ENEMY_ACTIVE;
    o.bob_offset = 5;
    EnemyPart* p = mount_part(o, PART_LIST_A, 0, 7, 0.0, 0.0, 0, 0);
    p->frame = 2;
    // The first argument becomes the part's base_angle; each call also steps the part's frame and
    // copies the owner's state and bob_offset.
    update_follower_part(640, placed_enemies, 3, o.parts_a, 0, 12.0);
    EXPECT_EQ(p->state, ENEMY_ACTIVE);
    EXPECT_EQ(p->base_angle, 640);
    EXPECT_EQ(p->frame, 3);
    EXPECT_EQ(p->bob_offset, 5);
    p->fire_requests = 2;
    update_follower_part(640, placed_enemies, 3, o.parts_a, 0, 12.0);  // frame 4
    // With requests pending, the kick value becomes the recoil, and one request is spent on frame
    // 4.
    EXPECT_EQ(p->recoil, 12.0);
    EXPECT_EQ(p->fire_requests, 1);
    p->recoil = 0.0;
    update_follower_part(640, placed_enemies, 3, o.parts_a, 0, 12.0);  // frame 5
    // On frame 5 the recoil is set again, but no request is spent.
    EXPECT_EQ(p->recoil, 12.0);
    EXPECT_EQ(p->fire_requests, 1);

    o.state = ENEMY_DESTROYED;  // copied in, then freed on the next call
    update_follower_part(640, placed_enemies, 3, o.parts_a, 0, 12.0);
    EXPECT_EQ(p->state, ENEMY_DESTROYED);
    update_follower_part(640, placed_enemies, 3, o.parts_a, 0, 12.0);
    EXPECT_EQ(p->state, ENEMY_FREE);

    p->state = ENEMY_ACTIVE;
    o.state = ENEMY_DYING;  // a dying owner frees it at once
    update_follower_part(640, placed_enemies, 3, o.parts_a, 0, 12.0);
    EXPECT_EQ(p->state, ENEMY_FREE);
}

TEST_F(EnemyRecords, WheelPartSpinsOnlyWhileItsOwnerIsActive) {
    EnemyRecord& o = wave_enemies[0];
    init_enemy(wave_enemies, 0, 1);
    o.state = ENEMY_ACTIVE;
    o.ground_vx = 2.4;
    EnemyPart* p = mount_part(o, PART_LIST_B, 0, 0, 0.0, 24.0, 64, 0);
    // The wheel turns by the owner's ground_vx over radius 15, the same step as spin_wheel: 64 +
    // 10 = 74.
    update_wheel_part(15, wave_enemies, 0, o.parts_b, 0, 0);
    EXPECT_EQ(p->state, ENEMY_ACTIVE);
    EXPECT_EQ(p->angle, 74);
    o.state = ENEMY_DYING;
    // A dying owner's state is copied but the wheel no longer turns; a free owner frees it.
    update_wheel_part(15, wave_enemies, 0, o.parts_b, 0, 0);
    EXPECT_EQ(p->state, ENEMY_DYING);
    EXPECT_EQ(p->angle, 74);
    o.state = ENEMY_FREE;
    update_wheel_part(15, wave_enemies, 0, o.parts_b, 0, 0);
    EXPECT_EQ(p->state, ENEMY_FREE);
}

TEST_F(EnemyRecords, BobMovesOnlyTheDrawOffset) {
    EnemyRecord& r = scenery_objects[0];
    init_enemy(scenery_objects, 0, 0);
    r.y = 77.0;
    r.bob_phase = 1000;
    // The phase advances by the last argument and wraps: 1000 + 280 = 1280, less 1024, is 256; the
    // offset is trunc(amplitude × sine of the new phase), and y itself is untouched.
    update_enemy_bob(scenery_objects, 0, 10, 280);
    EXPECT_EQ(r.bob_phase, 256);
    EXPECT_EQ(r.bob_amplitude, 10);
    EXPECT_EQ(r.bob_offset, static_cast<short>(std::trunc(10 * sin_table[256])));
    EXPECT_EQ(r.y, 77.0);
    // Scenery holds 80 slots, 0 to 79, so slot 80 is out of range.
    update_enemy_bob(scenery_objects, 80, 10, 1);  // outside the pool: ignored
}

}  // namespace
