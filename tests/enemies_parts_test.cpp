// The generic part kinds on a still owner: how requests turn into bullets,
// aiming inside arcs, barrels and wheels by variant, and what each kind does
// when its owner is destroyed.
#include <cmath>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/enemy_record_parts.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "enemies/generic_kinds.h"
#include "support/enemy_fixtures.h"

namespace {

constexpr short NO_KIND = 3;  // a placed kind without behaviour: the owner holds still

class GenericParts : public fixtures::EnemyWorld {
protected:
    EnemyRecord* owner = nullptr;

    // An active owner at (320, 200) and one part in list B, set up by one frame.
    EnemyPart& mount(short kind, short angle = 0, int variant = 0, int facing = 0) {
        owner = &place(placed_enemies, 0, NO_KIND, 320, 200, facing);
        owner->state = ENEMY_ACTIVE;
        EnemyPart* p = mount_part(*owner, PART_LIST_B, 0, kind, 0, 0, angle, variant);
        step(placed_enemies, 0);
        return *p;
    }

    std::vector<const BulletRecord*> bullets() const {
        std::vector<const BulletRecord*> out;
        for (const BulletRecord& b : enemy_bullets) {
            if (b.state != 0) out.push_back(&b);
        }
        return out;
    }
};

TEST_F(GenericParts, RequestsBecomeBulletsByKind) {
    struct Case {
        short kind;
        short requests;
        int frames;
        int bullets;
    };
    const Case cases[] = {
        {PART_FORWARD_GUN, 5, 12, 1},   // one bullet, the rest of the requests dropped
        {PART_AIMED_TURRET, 5, 12, 1},
        {PART_ARC_TURRET, 5, 12, 1},
        {PART_BURST_TURRET, 4, 16, 4},  // one per 4 frames per request
        {PART_TWIN_GUN, 1, 4, 2},       // two muzzles per volley
        {PART_FAN_GUN, 1, 4, 3},        // a fan of three
        {PART_BARREL, 3, 16, 0},        // barrels only kick back
    };
    for (const Case& c : cases) {
        SetUp();
        EnemyPart& p = mount(c.kind);
        p.fire_requests = c.requests;
        double max_recoil = 0;
        for (int f = 0; f < c.frames; ++f) {
            step(placed_enemies, 0);
            max_recoil = std::max(max_recoil, p.recoil);
        }
        EXPECT_EQ(static_cast<int>(bullets().size()), c.bullets) << "part kind " << c.kind;
        EXPECT_EQ(p.fire_requests, 0) << "part kind " << c.kind;
        for (const BulletRecord* b : bullets()) EXPECT_EQ(b->kind, 0);
        if (c.kind == PART_BARREL) EXPECT_GT(max_recoil, 11.0);
    }
}

TEST_F(GenericParts, BurstTurretHoldsItsAngleThroughTheBurst) {
    player_x = 100;
    player_y = 0;  // up and to the left: inside the forward-upper arc of a left-facing owner
    EnemyPart& p = mount(PART_BURST_TURRET, 512);
    EXPECT_EQ(p.angle, 516);  // turning at 4 units a frame
    p.fire_requests = 4;
    const short held = p.angle;
    while (p.fire_requests > 0) {
        step(placed_enemies, 0);
        EXPECT_EQ(p.angle, held);
    }
    ASSERT_EQ(bullets().size(), 4u);
    for (const BulletRecord* b : bullets()) EXPECT_EQ(b->angle, held);
    EXPECT_EQ(bullets()[0]->speed, 4.0 * 16 / 18);  // NORMAL
    step(placed_enemies, 0);
    EXPECT_EQ(p.angle, held + 4);  // turning again in the frame after the last shot
}

TEST_F(GenericParts, TurretStopsAtTheNearerArcEndFourUnitsAFrame) {
    player_x = 520;
    player_y = 0;  // up and to the right: outside the lower arc 128..384, nearer 128
    EnemyPart& p = mount(PART_AIMED_TURRET, 0);
    short last = p.angle;
    for (int f = 0; f < 60; ++f) {
        step(placed_enemies, 0);
        EXPECT_LE(std::abs(p.angle - last), 4);
        last = p.angle;
    }
    EXPECT_EQ(p.angle, 128);
}

TEST_F(GenericParts, AimedTurretAimsLowOnEasyArcTurretDoesNot) {
    player_x = 380;
    player_y = 300;
    struct Case {
        short kind;
        short difficulty;
        double target_dy;
    };
    const Case cases[] = {
        {PART_AIMED_TURRET, 0, 180}, {PART_AIMED_TURRET, 1, 100},
        {PART_ARC_TURRET, 0, 100},   {PART_ARC_TURRET, 1, 100},
    };
    for (const Case& c : cases) {
        SetUp();
        player_x = 380;
        player_y = 300;
        difficulty = c.difficulty;
        EnemyPart& p = mount(c.kind, 150);
        step(placed_enemies, 0, 30);
        EXPECT_EQ(p.angle, reduce_angle(vector_angle(60, c.target_dy)))
            << "kind " << c.kind << " difficulty " << c.difficulty;
    }
}

TEST_F(GenericParts, FanDirectionsAreReduced) {
    EnemyPart& p = mount(PART_FAN_GUN, 900);
    p.fire_requests = 1;
    step(placed_enemies, 0, 4);
    std::vector<short> angles;
    for (const BulletRecord* b : bullets()) angles.push_back(b->angle);
    EXPECT_EQ(angles, (std::vector<short>{260, 196, 132}));
}

TEST_F(GenericParts, BarrelKicksAlongItsVariantAndOddVariantsStayUntouched) {
    struct Case {
        int variant;
        short kick_angle;  // -1: never set up
    };
    const Case cases[] = {{0, 640}, {1, 896}, {8, 576}, {10, 704}, {11, 960}, {13, 832}, {14, -1}, {-1, -1}};
    for (const Case& c : cases) {
        SetUp();
        EnemyPart& p = mount(PART_BARREL, 0, c.variant);
        if (c.kick_angle < 0) {
            EXPECT_EQ(p.state, ENEMY_CREATED) << c.variant;
            EXPECT_EQ(p.frame, 1) << c.variant;
            continue;
        }
        p.fire_requests = 1;
        step(placed_enemies, 0, 2);
        // Drawn back along owner angle (0) + base angle by last frame's kick after its decay.
        const double back = 11.5;
        EXPECT_NEAR(p.x, 320 - back * cos_table[c.kick_angle], 1e-9) << c.variant;
        EXPECT_NEAR(p.y, 200 - back * sin_table[c.kick_angle], 1e-9) << c.variant;
    }
}

TEST_F(GenericParts, WheelRadiusByVariantAndOddVariantsNeverAttach) {
    for (int variant : {0, 4, 5, 6}) {
        SetUp();
        EnemyPart& p = mount(PART_WHEEL, 0, variant);
        owner->ground_vx = 3.0;
        step(placed_enemies, 0);
        if (variant == 6) {
            EXPECT_EQ(p.state, ENEMY_CREATED);
            continue;
        }
        const int radius = variant == 5 ? 18 : 15;
        EXPECT_EQ(p.angle, 1 + static_cast<int>(3.0 * 60 / radius)) << variant;
    }
}

TEST_F(GenericParts, AnimatedPieceCyclesItsFacingsFrames) {
    EnemyPart& p = mount(PART_ANIMATED, 0, 0, 1);
    std::vector<int> seen;
    for (int f = 0; f < 24; ++f) {
        step(placed_enemies, 0);
        if (seen.empty() || seen.back() != p.sprite_frame) seen.push_back(p.sprite_frame);
    }
    // Facing right: from 0 up to the right-facing frames 4..7, then round them.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 4}));
    EXPECT_EQ(p.contact, 1);
    EXPECT_EQ(p.hit_radius[2], 11);
}

TEST_F(GenericParts, EndRulesWhenTheOwnerIsDestroyed) {
    struct Case {
        short kind;
        bool freed;
        bool bursts;
        int effects_kind2;
    };
    const Case cases[] = {
        {PART_FAN_GUN, true, true, -1},      {PART_PASSIVE, true, false, 1},
        {PART_BURST_TURRET, true, false, 0}, {PART_TWIN_GUN, true, false, 0},
        {PART_FORWARD_GUN, false, false, 0}, {PART_PLATE, false, false, 0},
        {PART_ANIMATED, false, false, 0},    {PART_AIMED_TURRET, false, false, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        EnemyPart& p = mount(c.kind);
        owner->state = ENEMY_DYING;  // the owner went through its destroyed block
        owner->x = 400;
        step(placed_enemies, 0);  // the attach still places it and copies the state
        step(placed_enemies, 0);  // the end rule
        owner->x = 500;
        step(placed_enemies, 0);
        int kind2 = 0;
        for (const EffectRecord& e : effects) kind2 += e.state != 0 && e.kind == 2;
        EXPECT_EQ(p.state == ENEMY_FREE, c.freed) << "part kind " << c.kind;
        if (c.bursts) {
            EXPECT_GT(live_effects(), 1) << "part kind " << c.kind;
        } else {
            EXPECT_EQ(live_effects(), kind2) << "part kind " << c.kind;
            EXPECT_EQ(kind2, c.effects_kind2) << "part kind " << c.kind;
        }
        if (!c.freed) EXPECT_EQ(p.x, 400) << "stays where it was last placed: kind " << c.kind;
        EXPECT_TRUE(bullets().empty());
    }
}

TEST_F(GenericParts, BadOwnerOrIndexNeverCrashes) {
    EnemyPart& p = mount(PART_PLATE);
    part_fan_gun(placed_enemies, 0, owner->parts_b, -1);  // an index outside the list: nothing
    part_barrel(placed_enemies, 0, owner->parts_b, 30);
    EXPECT_EQ(p.state, ENEMY_ACTIVE);
    part_plate(placed_enemies, -1, owner->parts_b, 0);  // an owner slot outside the pool
    EXPECT_EQ(p.state, ENEMY_FREE);
}

}  // namespace
