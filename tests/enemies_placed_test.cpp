// The common placed enemies run through the world update's group pass: the
// ground turrets, the large walker, the spin turret, the transport aircraft
// and the hatch gun.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "enemies/generic_kinds.h"
#include "play/play_frame.h"
#include "play/stage_start.h"
#include "support/enemy_fixtures.h"

namespace {

constexpr short SMALL_TURRET = 0, TRIPLE_CANNON = 1, BIG_WALKER = 2, SPIN_TURRET = 6, AIRCRAFT = 7, HATCH_GUN = 8;

class PlacedKinds : public fixtures::EnemyWorld {
protected:
    EnemyRecord& spawn(short kind, double x, double y, int facing = 0, int slot = 0) {
        return place(placed_enemies, slot, kind, x, y, facing);
    }
    static void run(int frames = 1) { step(placed_enemies, 0, frames); }
    static std::vector<const BulletRecord*> bullets_of_kind(int kind) {
        std::vector<const BulletRecord*> out;
        for (const BulletRecord& b : enemy_bullets) {
            if (b.state != 0 && b.kind == kind) out.push_back(&b);
        }
        return out;
    }
};

TEST_F(PlacedKinds, SmallTurretActsOnlyOnScreenAndKeepsItsRhythm) {
    EnemyRecord& r = spawn(SMALL_TURRET, 340, 360);
    camera_x = -2000;
    run(300);
    EXPECT_EQ(r.state, ENEMY_ACTIVE);
    EXPECT_EQ(r.x, 360);  // 20 px behind its spawn point, facing left
    EXPECT_EQ(live_bullets(), 0);
    EXPECT_EQ(r.frame, 0);  // not seen yet

    camera_x = 0;
    run(91);  // frames 0..90: every 120 at 60 is frame 90 on NORMAL
    EXPECT_EQ(r.frame, 90);
    EXPECT_EQ(r.parts_b[0].fire_requests, 4);
    EXPECT_EQ(live_bullets(), 0);
    run(16);
    EXPECT_EQ(live_bullets(), 4);

    camera_x = -2000;  // off screen again: it rests, but its frame goes on
    run(10);
    EXPECT_EQ(r.frame, 116);
}

TEST_F(PlacedKinds, TripleCannonFiresItsBarrelsInTurn) {
    struct Shot {
        int due;
        short angle[2];
        double dx[2], dy;
    };
    const Shot shots[] = {{60, {576, 960}, {-22, 22}, -20}, {80, {640, 896}, {-10, 10}, -31}, {100, {704, 832}, {3, -3}, -41}};
    for (int facing : {0, 1}) {
        SetUp();
        EnemyRecord& r = spawn(TRIPLE_CANNON, 340, 360, facing);
        run();  // set-up, frame 0
        for (int i = 0; i < 3; ++i) {
            const Shot& s = shots[i];
            clear_enemy_bullets();
            run(s.due - r.frame);
            ASSERT_EQ(r.frame, s.due);
            const auto shells = bullets_of_kind(1);
            ASSERT_EQ(shells.size(), 1u) << "facing " << facing << " due " << s.due;
            EXPECT_EQ(shells[0]->angle, s.angle[facing]);
            EXPECT_EQ(shells[0]->x, r.x + s.dx[facing]);
            EXPECT_EQ(shells[0]->y, r.y + s.dy);
            EXPECT_EQ(shells[0]->speed, 4.8);
            for (int b = 0; b < 3; ++b) EXPECT_EQ(r.parts_a[b].recoil == 11.5, b == i) << "barrel " << b;  // kicked this frame
        }
    }
}

TEST_F(PlacedKinds, CommonKindsGiveWayToTheBossFightButTheAircraft) {
    struct Case {
        short kind;
        short route;
        bool stays;
    };
    const Case cases[] = {{SMALL_TURRET, 0, false}, {TRIPLE_CANNON, 0, false}, {BIG_WALKER, 0, false},
                          {SPIN_TURRET, 0, false},  {HATCH_GUN, 0, false},     {AIRCRAFT, 0, true},
                          {SPIN_TURRET, 1, true}};  // after the upper route of stage 4
    for (const Case& c : cases) {
        SetUp();
        player_x = 100;
        EnemyRecord& r = spawn(c.kind, 340, 300);
        run();
        route_choice = c.route;
        boss_engaged = 1;
        run();
        EXPECT_EQ(r.state == ENEMY_ACTIVE, c.stays) << "kind " << c.kind;
        if (!c.stays) {
            for (int i = 0; i < r.part_count_a; ++i) EXPECT_EQ(r.parts_a[i].state, ENEMY_FREE);
            for (int i = 0; i < r.part_count_b; ++i) EXPECT_EQ(r.parts_b[i].state, ENEMY_FREE);
        }
    }
}

TEST_F(PlacedKinds, GroundTurretsLeaveWrecksThatOutlastTheBoss) {
    for (short kind : {SMALL_TURRET, TRIPLE_CANNON}) {
        for (int facing : {0, 1}) {
            SetUp();
            EnemyRecord& r = spawn(kind, 340, 360, facing);
            run();
            r.state = ENEMY_DESTROYED;  // as the collision pass leaves it
            run();
            EXPECT_EQ(r.state, ENEMY_DYING);
            EXPECT_EQ(r.sprite_frame, facing + 2);
            EXPECT_GT(live_effects(), 0);
            run();
            for (int i = 0; i < 3; ++i) EXPECT_EQ(r.parts_a[i].state, ENEMY_FREE);
            EXPECT_EQ(r.parts_b[0].state, ENEMY_FREE);
            boss_defeated = 1;
            run(5);
            EXPECT_EQ(r.state, ENEMY_DYING) << "kind " << kind;
        }
    }
}

// ---------------------------------------------------------------- large walker

TEST_F(PlacedKinds, WalkerOpensItsCannonWindowByFacing) {
    // NORMAL: every 70 at 35 is frame mod 105 == 52; the window is 241..519.
    struct Case {
        int facing;
        double player;
        int start_frame, first_cannon;
    };
    for (const Case c : {Case{0, 100, 300, 367}, Case{1, 700, 0, 262}}) {
        SetUp();
        player_x = c.player;
        EnemyRecord& r = spawn(BIG_WALKER, 400, 300, c.facing);
        run();
        EXPECT_EQ(r.frame, c.start_frame);
        while (bullets_of_kind(2).empty() && r.frame < 1000) run();
        EXPECT_EQ(r.frame, c.first_cannon) << "facing " << c.facing;
        EXPECT_EQ(bullets_of_kind(2)[0]->angle, c.facing == 0 ? 624 : 912);
    }
}

TEST_F(PlacedKinds, WalkerPausesAtATurnCodeAndGoesNoFurther) {
    player_x = 0;  // far ahead of a left-facing walker: it closes in
    solid(12, 9, 50);  // walker set 1, turn left
    EnemyRecord& r = spawn(BIG_WALKER, 700, 300);
    int longest_pause = 0;
    for (int f = 0; f < 300; ++f) {
        run();
        longest_pause = std::max<int>(longest_pause, r.stagger);
    }
    EXPECT_EQ(longest_pause, 15);  // 16, less the first pause frame
    const double x = r.x;
    run(100);
    EXPECT_GE(x, 480);
    EXPECT_LT(x, 520);
    EXPECT_NEAR(r.x, x, 1e-9);
}

TEST_F(PlacedKinds, WalkerBrakesWhenThePlayerIsBehind) {
    player_x = 600;
    EnemyRecord& r = spawn(BIG_WALKER, 400, 300);
    run();
    for (int f = 0; f < 10; ++f) run();
    EXPECT_EQ(r.speed, 0.0);
    run(30);
    EXPECT_EQ(r.speed, 0.0);
    EXPECT_EQ(r.facing, 0);
}

TEST_F(PlacedKinds, WalkerBacksOffToThreeAndClosesInAtTwo) {
    // Near the player the walker backs away down to -3.0; from beyond the far
    // band it closes in up to 2.0, also when it starts from its full back-off.
    EnemyRecord& r = spawn(BIG_WALKER, 400, 300);
    struct Leg {
        double distance, settled;
    };
    for (const Leg leg : {Leg{100, -3.0}, Leg{600, 2.0}, Leg{100, -3.0}}) {
        for (int f = 0; f < 40; ++f) {
            player_x = r.x - leg.distance;  // ahead of the left-facing walker
            run();
        }
        EXPECT_NEAR(r.speed, leg.settled, 1e-6) << "at " << leg.distance << " px";
    }
}

TEST_F(PlacedKinds, WalkerWaitsByStage) {
    struct Case {
        short stage;
        double player_y;
        int zone_bottom, floor;
        bool acts;
    };
    const Case cases[] = {
        {2, 1900, -1, 480, false}, {2, 300, -1, 480, true},
        {2, 1880, -1, 480, false}, {2, 1879, -1, 480, true},  // waits from 1880 down
        {5, 300, 400, 480, false},  // waits for the camera floor to rise to zone 0
        {5, 300, 400, 400, true},  {5, 300, -1, 480, true},  // no zone: nothing to wait for
    };
    for (const Case& c : cases) {
        SetUp();
        current_stage = c.stage;
        player_x = 100;
        player_y = c.player_y;
        camera_zone_bottom_y[0] = c.zone_bottom;
        camera_floor = c.floor;
        EnemyRecord& r = spawn(BIG_WALKER, 400, 300, 1);
        run(100);
        EXPECT_EQ(r.frame != 0, c.acts) << "stage " << c.stage << " zone " << c.zone_bottom;
        EXPECT_EQ(r.seen == 1, c.acts);
        if (c.stage == 5) {
            EXPECT_EQ(stage_object_counter == 9999, c.acts);
        }
    }
}

// On stage 5 the walker widens its side margin to 320 while the machine is
// within 2680 and 3880 (bounds included), and keeps 200 elsewhere.
TEST_F(PlacedKinds, WalkerWidensItsMarginOverAStretchOfStageFive) {
    struct Case {
        double player_x;
        short margin;
    };
    const Case cases[] = {{2679, 200}, {2680, 320}, {3000, 320}, {3880, 320}, {3881, 200}};
    for (const Case& c : cases) {
        SetUp();
        current_stage = 5;
        player_x = c.player_x;
        EnemyRecord& r = spawn(BIG_WALKER, 400, 300, 1);
        run();
        EXPECT_EQ(r.margin_x, c.margin) << "machine at " << c.player_x;
    }
}

TEST_F(PlacedKinds, WalkerDiesInTwelveFramesAndSmokesAsAWreck) {
    EnemyRecord& r = spawn(BIG_WALKER, 400, 300);
    run();
    r.state = ENEMY_DESTROYED;
    run();  // destroyed and the first dying frame in one call
    EXPECT_EQ(r.state, ENEMY_DYING);
    EXPECT_GT(live_effects(), 0);
    EXPECT_EQ(shake_active, 0);
    run(12);
    EXPECT_EQ(r.frame, 12);
    EXPECT_EQ(shake_duration, 30);
    EXPECT_EQ(r.sprite_frame, 2);
    run(300);
    EXPECT_EQ(r.state, ENEMY_DYING);  // the wreck stays
    boss_defeated = 1;
    run();
    EXPECT_EQ(r.state, ENEMY_DYING);
}

// ---------------------------------------------------------------- spin turret

TEST_F(PlacedKinds, SpinTurretsAlternateTheirPhase) {
    EnemyRecord& a = spawn(SPIN_TURRET, 300, 200, 0, 0);
    EnemyRecord& b = spawn(SPIN_TURRET, 400, 200, 0, 1);
    run();
    EXPECT_EQ(a.timer, 0);
    EXPECT_EQ(b.timer, 1);
    EXPECT_EQ(stage_event_count, 2);
    EXPECT_EQ(a.y, 232);
}

TEST_F(PlacedKinds, SpinTurretFiresOneVolleyOrThreeByDifficulty) {
    struct Volley {
        int frame, bullets;
        short angle;
    };
    struct Case {
        short difficulty;
        std::vector<int> offsets;  // volley frames after the spin ends
    };
    for (const Case& c : {Case{1, {0}}, Case{2, {0, 4, 8}}}) {
        SetUp();
        difficulty = c.difficulty;
        EnemyRecord& r = spawn(SPIN_TURRET, 340, 200);
        std::vector<Volley> volleys;
        int spin_end = -1;
        for (stage_frame = 0; stage_frame < 60; ++stage_frame) {
            const int before = live_bullets();
            const int pose = r.sprite_frame;
            run();
            if (pose != 5 && r.sprite_frame == 5) spin_end = stage_frame;
            if (live_bullets() > before) volleys.push_back({stage_frame, live_bullets() - before, enemy_bullets[before].angle});
        }
        ASSERT_GE(spin_end, 0);
        ASSERT_EQ(volleys.size(), c.offsets.size()) << "difficulty " << c.difficulty;
        for (size_t i = 0; i < volleys.size(); ++i) {
            EXPECT_EQ(volleys[i].frame, spin_end + c.offsets[i]);
            EXPECT_EQ(volleys[i].bullets, 1);  // pose 5 fires straight down
            EXPECT_EQ(volleys[i].angle, 256);
        }
    }
}

// ---------------------------------------------------------------- transport aircraft

TEST_F(PlacedKinds, BomberDropsThreeBombsPerPeriod) {
    EnemyRecord& r = spawn(AIRCRAFT, 600, 100);
    double drop_x = 0, drop_y = 0;
    for (int f = 0; f < 131; ++f) {  // one period of scale_interval_wide(72) = 130 on NORMAL
        run();
        if (r.parts_a[0].sprite_frame == 2 && drop_x == 0 && live_records(enemy_projectiles) == 1) {
            drop_x = r.x - 75;
            drop_y = r.y + 80;
        }
    }
    ASSERT_EQ(live_records(enemy_projectiles), 3);
    EXPECT_EQ(enemy_projectiles[0].kind, PROJECTILE_DROPPED_BOMB);
    EXPECT_EQ(enemy_projectiles[0].x, drop_x);
    EXPECT_EQ(enemy_projectiles[0].y, drop_y);
    EXPECT_EQ(enemy_projectiles[0].angle, 512);
    EXPECT_EQ(r.speed, -1.0);
}

TEST_F(PlacedKinds, BomberWithAFullPoolStillOpensItsBay) {
    for (EnemyRecord& p : enemy_projectiles) p.state = ENEMY_DYING;
    EnemyRecord& r = spawn(AIRCRAFT, 600, 100);
    run(5);  // frame 4 is the first drop
    EXPECT_EQ(r.parts_a[0].sprite_frame, 2);
    for (const EnemyRecord& p : enemy_projectiles) EXPECT_EQ(p.kind, 0);
}

TEST_F(PlacedKinds, GunshipHaltsFiresFansAndFliesOn) {
    current_stage = 3;
    EnemyRecord& r = spawn(AIRCRAFT, 600, 100);
    bool halted = false;
    double speed_when_leaving = 1.0;
    for (int f = 0; f < 200; ++f) {
        const short timer_before = r.timer;
        run();
        halted = halted || r.speed == 0.0;
        if (timer_before == 1 && r.timer == 2) speed_when_leaving = r.speed;
    }
    EXPECT_TRUE(halted);
    EXPECT_NEAR(speed_when_leaving, -0.05, 1e-9);  // it starts to fly on in the frame it leaves
    EXPECT_EQ(r.timer, 2);
    EXPECT_EQ(r.speed, -1.0);
    EXPECT_GT(live_bullets(), 0);
    EXPECT_EQ(live_bullets() % 3, 0);  // whole fans
}

// The bomber (stage 1), the gunship (other stages) and the stage-6 airship
// start their run once, after the frame's flight step, they lie less than
// 400 px to either side of the machine.
TEST_F(PlacedKinds, AircraftStartsItsRunWithinFourHundredPixels) {
    constexpr short AIRSHIP = 21;
    struct Case {
        short stage, kind;
        double dx;  // the machine's side and distance after the flight step
        bool starts;
    };
    const Case cases[] = {
        {1, AIRCRAFT, 399.5, true}, {1, AIRCRAFT, 400, false}, {1, AIRCRAFT, -399.5, true}, {1, AIRCRAFT, -400, false},
        {3, AIRCRAFT, 399.5, true}, {3, AIRCRAFT, 400, false}, {3, AIRCRAFT, -399.5, true}, {3, AIRCRAFT, -400, false},
        {6, AIRSHIP, 399.5, true},  {6, AIRSHIP, 400, false},  {6, AIRSHIP, -399.5, true},  {6, AIRSHIP, -400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage << ", machine at " << c.dx);
        SetUp();
        current_stage = c.stage;
        stage_event_count = 3;  // the airship is awake
        player_x = 2600;
        EnemyRecord& r = spawn(c.kind, 600, 100);
        run();
        ASSERT_EQ(r.timer, 0);
        player_x = r.x + r.speed + c.dx;
        run();
        EXPECT_EQ(r.timer, c.starts ? 1 : 0);
    }
}

TEST_F(PlacedKinds, AircraftIsRemovedOnlyWhenLeftBehind) {
    struct Case {
        double x;
        bool removed;
    };
    for (const Case c : {Case{-400, true}, Case{1700, false}, Case{-250, false}}) {
        SetUp();
        player_x = 320;
        EnemyRecord& r = spawn(AIRCRAFT, c.x, 100);
        r.seen = 1;
        run();
        EXPECT_EQ(r.state == ENEMY_FREE, c.removed) << c.x;
    }
}

TEST_F(PlacedKinds, AircraftSinksThenDropsAnItem) {
    EnemyRecord& r = spawn(AIRCRAFT, 600, 100);
    run();
    r.state = ENEMY_DESTROYED;
    const double y = r.y;
    run(80);
    EXPECT_EQ(r.state, ENEMY_DYING);
    EXPECT_EQ(r.y, y + 80);
    EXPECT_EQ(r.angle, 1024 - 20);  // the nose dropped 1 unit every 4 frames
    run();
    EXPECT_EQ(r.state, ENEMY_FREE);
    int dropped = 0;
    for (const ItemRecord& it : items) dropped += it.state != 0 && it.kind == 1;
    EXPECT_EQ(dropped, 1);
}

// ---------------------------------------------------------------- hatch gun

// It opens with the machine 80 to 240 px to either side of it and at most
// 240 px above or below it, all bounds included.
TEST_F(PlacedKinds, HatchOpensAtMiddleDistanceAndStaysOpen) {
    struct Case {
        double distance;  // to the left of the hatch; negative: to its right
        double dy;        // below the hatch; negative: above it
        bool opens;
    };
    const Case cases[] = {
        {70, 0, false},   {79, 0, false},    {80, 0, true},     {240, 0, true},    {241, 0, false},
        {250, 0, false},  {-79, 0, false},   {-80, 0, true},    {-240, 0, true},   {-241, 0, false},
        {160, 240, true}, {160, 241, false}, {160, -240, true}, {160, -241, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "distance " << c.distance << ", dy " << c.dy);
        SetUp();
        EnemyRecord& r = spawn(HATCH_GUN, 340, 200);
        run();
        EXPECT_EQ(r.collision_mode, 0);
        player_x = r.x - c.distance;
        player_y = r.y + c.dy;
        run(40);
        EXPECT_EQ(r.sprite_frame == 7, c.opens);
        EXPECT_EQ(r.collision_mode == 3, c.opens);
        if (!c.opens) continue;
        player_x = r.x - 600;  // it never closes again
        run(200);  // P = scale_interval(160) = 240: shots at 60, 65, 70 of the open count
        EXPECT_EQ(r.sprite_frame, 7);
        const auto shots = bullets_of_kind(0);
        ASSERT_EQ(shots.size(), 3u);
        for (const BulletRecord* b : shots) {
            EXPECT_EQ(b->angle, 512);
            EXPECT_EQ(b->x, r.x - 36);
        }
    }
}

}  // namespace
