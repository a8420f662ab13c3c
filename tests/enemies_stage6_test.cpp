// The last stage's machines: the walking fortresses' slot blocks and
// collapse, the boss walker and its sub-body, legs and core, the end of the
// boss on every difficulty with the final form, and the airship, driven
// through the real world update.
#include <string>

#include "tests/enemies_stage6_util.h"

namespace {

using namespace stage6_test;

// ---------------------------------------------------------------- fortresses

TEST_F(Stage6, FortressesClaimBlocksBelowTheBossSlots) {
    struct Case {
        int counter;   // stage_object_counter before the set-up
        int own_slot;  // where the spawner put the fortress
        int first;     // first slot of the block, -1 none claimed
    };
    const Case cases[] = {{7, 3, 72}, {13, 3, 66}, {79, 80, 0}, {85, 3, -1}, {7, 74, -1}};
    for (const Case& c : cases) {
        SetUp();
        stage_object_counter = static_cast<short>(c.counter);
        EnemyRecord& a = place(c.own_slot, 10, 2000.0);  // far outside the view
        frames(2);
        if (c.first < 0) {
            EXPECT_EQ(a.state, ENEMY_FREE) << c.counter << " " << c.own_slot;
            EXPECT_EQ(stage_object_counter, c.counter);
            continue;
        }
        EXPECT_EQ(a.state, ENEMY_ACTIVE);
        EXPECT_EQ(stage_object_counter, c.counter + 6);
        const short kinds[5] = {12, 13, 14, 15, 16};
        for (int i = 0; i < 5; ++i) {
            const EnemyRecord& m = placed_enemies[c.first + i];
            EXPECT_EQ(m.kind, kinds[i]) << c.first + i;
            EXPECT_EQ(m.parent, c.own_slot);
        }
        // The hull and the guns stand on the fortress at once, though it is
        // far off screen.
        const EnemyRecord& hull = placed_enemies[c.first + 2];
        EXPECT_DOUBLE_EQ(hull.x, a.x);
        EXPECT_NEAR(hull.y, a.y - 135, 1e-9);  // the front leg lifts the body by next to nothing
        EXPECT_EQ(hull.hp, 1200);
        EXPECT_DOUBLE_EQ(placed_enemies[c.first].x, a.x - 35);
        EXPECT_DOUBLE_EQ(placed_enemies[c.first + 4].y, a.y - 84);
    }
}

TEST_F(Stage6, FortressSetUpStandsOnTheFloorAndTakesNoHits) {
    EnemyRecord& a = place(3, 10, 300.0, 480.0);
    frame();
    EXPECT_DOUBLE_EQ(a.y, FLOOR_Y - 113);
    EXPECT_EQ(a.collision_mode, 0);
    EXPECT_EQ(placed_enemies[72].collision_mode, 0);  // turret
    EXPECT_EQ(placed_enemies[76].collision_mode, 0);  // arm gun
    EXPECT_EQ(placed_enemies[74].collision_mode, 3);  // hull
    EXPECT_EQ(placed_enemies[74].box_damageable, 0);
    EXPECT_EQ(placed_enemies[72].parts_b[0].kind, 22);
    EXPECT_EQ(placed_enemies[76].part_count_b, 3);
}

TEST_F(Stage6, HullFallCountsEventsAndTakesTheGunsAlong) {
    EnemyRecord& a = place(3, 10, 400.0);
    frames(2);
    EnemyRecord& hull = placed_enemies[74];
    hull.state = ENEMY_DESTROYED;
    frame();
    EXPECT_EQ(hull.state, ENEMY_DYING);
    EXPECT_EQ(hull.sprite_frame, 1);
    EXPECT_EQ(a.state, ENEMY_DESTROYED);  // the fortress's slot ran before the hull's
    frame();
    EXPECT_EQ(a.state, ENEMY_DYING);
    EXPECT_EQ(stage_event_count, 1);
    EXPECT_EQ(placed_enemies[72].state, ENEMY_FREE);  // turret
    EXPECT_EQ(placed_enemies[76].state, ENEMY_FREE);  // arm gun
    // The end of the collapse counts once more and shakes the screen.
    a.frame = 998;
    frame();
    EXPECT_EQ(a.frame, 999);
    EXPECT_EQ(stage_event_count, 2);
    EXPECT_EQ(shake_duration, 60);
    EXPECT_EQ(hull.sprite_frame, 2);
    frames(3);
    EXPECT_EQ(stage_event_count, 2);
}

TEST_F(Stage6, FortressStraightensKneelsAndTopples) {
    EnemyRecord& a = place(3, 10, 400.0);
    frames(2);
    const double x0 = a.x;
    placed_enemies[74].state = ENEMY_DESTROYED;
    int n = 0, max_work_a = 0;
    bool straightened = false;
    while (a.frame != 999 && n < 3000) {
        frame();
        ++n;
        if (a.state != ENEMY_DYING) continue;
        max_work_a = std::max(max_work_a, a.work_a);
        if (a.work_a >= 1) straightened = true;
        EXPECT_GE(placed_enemies[74].angle, 0);
    }
    ASSERT_EQ(a.frame, 999);
    EXPECT_TRUE(straightened);
    EXPECT_GT(max_work_a, 40);  // folded, then toppled
    EXPECT_EQ(placed_enemies[74].angle, 768);  // the hull lies on its side
    EXPECT_EQ(stage_event_count, 2);
    EXPECT_EQ(placed_enemies[73].state, ENEMY_FREE);  // the legs burst at the end
    EXPECT_EQ(placed_enemies[75].state, ENEMY_FREE);
    EXPECT_EQ(placed_enemies[74].sprite_frame, 2);
    EXPECT_NE(a.x, x0);
    frames(5);
    EXPECT_EQ(a.state, ENEMY_DYING);  // the wreck stays
    EXPECT_EQ(stage_event_count, 2);
}

TEST_F(Stage6, FortressKeepsItsDistanceOnlyAsAFootStamps) {
    // Within 400 px it backs away, but takes the new speed only while a leg
    // stands at the start of its swing during a shake.
    EnemyRecord& a = place(3, 10, 400.0);
    player_x = 200.0;
    frame();
    EXPECT_DOUBLE_EQ(a.speed, 2.0);
    placed_enemies[73].angle = 100;  // front leg mid-swing
    placed_enemies[75].angle = 100;
    shake_active = 1;
    shake_duration = 4;
    frame();
    EXPECT_DOUBLE_EQ(a.speed, 2.0);
    placed_enemies[75].angle = 8;
    frame();
    EXPECT_DOUBLE_EQ(a.speed, -1.8);
    player_x = -300.0;
    frame();
    EXPECT_DOUBLE_EQ(a.speed, 1.8);
}

TEST_F(Stage6, TurnCodeStopsAWalkerForSixteenFrames) {
    EnemyRecord& a = place(3, 10, 420.0);
    player_x = -400.0;
    frame();
    a.vx = 1.0;  // walking right, toward the stop
    terrain_layer[13][10] = 51;
    frame();
    EXPECT_EQ(a.stagger, 15);
    frames(15);
    EXPECT_EQ(a.stagger, 0);
    EXPECT_DOUBLE_EQ(a.speed, 0.0);
    // Past the stop the speed that points into it is zeroed, one away stays.
    a.vx = 0.0;
    player_x = 600.0;  // within 400: back away to the right, into the stop
    frame();
    EXPECT_DOUBLE_EQ(a.speed, 0.0);
    player_x = -400.0;  // far: close in to the left, away from it
    frame();
    EXPECT_DOUBLE_EQ(a.speed, 1.8);
}

TEST_F(Stage6, ArmGunHoldsTheFortressAndThrowsShellsInBursts) {
    EnemyRecord& a = place(3, 10, 400.0);
    player_x = 100.0;
    frames(2);
    a.frame = 1199;  // the next frame's count makes it 1200: the sweep
    int shells = 0, expected = 0;
    for (int f = 1200; f < 1300; ++f) {
        placed_frame();
        ASSERT_EQ(a.frame, f);
        EXPECT_EQ(a.work_b, 4) << f;  // held still by the arm
        EXPECT_EQ(placed_enemies[76].timer, 1);
        if (f >= 1201 && f <= 1279 && f % scale_interval(8) == scale_interval(0)) ++expected;
        for (EnemyRecord& p : enemy_projectiles)
            if (p.state != ENEMY_FREE) {
                EXPECT_EQ(p.kind, 1);
                ++shells;
                p.state = ENEMY_FREE;
            }
    }
    EXPECT_GT(expected, 0);
    EXPECT_EQ(shells, expected);
    // The arm swings up toward 448 at three units a frame.
    EXPECT_GE(placed_enemies[76].angle, 300);
    EXPECT_LE(placed_enemies[76].angle, 448);
}

// ---------------------------------------------------------------- boss walker

TEST_F(Stage6, BossWalkerBuildsItsPiecesInTheFixedSlots) {
    EnemyRecord& b = place(5, 11, 700.0, 480.0);
    frame();
    EXPECT_DOUBLE_EQ(b.y, FLOOR_Y - 160);
    const short kinds[4] = {17, 18, 19, 20};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(placed_enemies[79 + i].kind, kinds[i]);
        EXPECT_EQ(placed_enemies[79 + i].parent, 5);
        EXPECT_EQ(placed_enemies[79 + i].state, ENEMY_ACTIVE);
    }
    EXPECT_DOUBLE_EQ(placed_enemies[80].parent_dx, 60.0);
    EXPECT_DOUBLE_EQ(placed_enemies[81].parent_dx, -60.0);
    EXPECT_EQ(boss_gauge_max[0], 3100);
    EXPECT_EQ(boss_gauge_max[1], 9300);
    EXPECT_EQ(placed_enemies[82].collision_mode, 4);  // hidden core: no damage
    // A second walker on the map leaves the first one's pieces alone.
    EnemyRecord& second = place(6, 11, 900.0);
    frame();
    EXPECT_EQ(second.state, ENEMY_FREE);
    EXPECT_EQ(placed_enemies[82].parent, 5);
}

TEST_F(Stage6, BossFightStartsPastTheLockAndTheMusicWhenInView) {
    scroll_lock_x = 200;
    player_x = 150.0;
    EnemyRecord& b = place(5, 11, 3000.0);  // far outside the view
    frame();
    EXPECT_EQ(boss_engaged, 0);
    player_x = 201.0;
    frame();
    EXPECT_EQ(boss_engaged, 1);
    EXPECT_EQ(bgm_request, 0);
    b.x = 700.0;
    frame();
    EXPECT_EQ(bgm_request, 1);
    // It stands while the core hides, whatever the distance.
    const double x = b.x;
    frames(50);
    EXPECT_DOUBLE_EQ(b.x, x);
    EXPECT_EQ(b.timer, 0);
}

TEST_F(Stage6, SubBodyDrivesItsTurretAndLauncher) {
    EnemyRecord& b = boss_in_arena();
    EnemyRecord& sub = placed_enemies[79];
    struct Case {
        int frame;
        short work_b;
        short turret, launcher;  // requests expected after the frame
    };
    // 490: the slow turn toward 288; 670: a launch, strength 2 on every
    // fourth; 1300: nothing due.
    const Case cases[] = {{490, 0, 288, 0}, {670, 3, 0, 2}, {670, 1, 0, 1}, {1300, 0, 0, 0}};
    for (const Case& c : cases) {
        sub.parts_a[0].fire_requests = 0;
        sub.parts_b[0].fire_requests = 0;
        sub.work_b = c.work_b;
        b.frame = c.frame - 1;  // the world update adds the frame's count
        frame();
        EXPECT_EQ(sub.frame, c.frame);
        EXPECT_EQ(sub.parts_a[0].fire_requests, c.turret) << c.frame;
        EXPECT_EQ(sub.parts_b[0].fire_requests, c.launcher) << c.frame;
        EXPECT_EQ(sub.work_b, c.work_b + (c.launcher ? 1 : 0));
    }
    // 730: back to 512 at three units a frame.
    sub.parts_a[0].angle = 300;
    b.frame = 729;
    frame();
    EXPECT_EQ(sub.parts_a[0].angle, 303);
    EXPECT_EQ(sub.parts_a[0].fire_requests, 512);
}

TEST_F(Stage6, SubBodyFallWakesTheCoreWhichRisesAndSetsTheWalkerGoing) {
    EnemyRecord& b = boss_in_arena();
    EnemyRecord& sub = placed_enemies[79];
    EnemyRecord& core = placed_enemies[82];
    const double sub_y = sub.y;
    sub.state = ENEMY_DESTROYED;
    frames(60);
    EXPECT_EQ(sub.state, ENEMY_DYING);
    EXPECT_DOUBLE_EQ(sub.y, sub_y + 120);
    frame();  // frame 60: the last burst, the slot is freed
    EXPECT_EQ(sub.state, ENEMY_FREE);
    EXPECT_EQ(shake_duration, 30);
    EXPECT_EQ(core.timer, 1);  // slot 82 runs after 79 in the same frame
    EXPECT_EQ(se_request[43], 1);
    EXPECT_EQ(b.frame, 0);
    int rise = 0;
    while (core.timer == 1 && rise < 200) {
        frame();
        ++rise;
    }
    EXPECT_EQ(rise, 100);
    EXPECT_EQ(core.collision_mode, 3);
    EXPECT_EQ(b.timer, 1);
    frames(11);
    EXPECT_EQ(core.timer, 3);
    // The risen core opens its covers and throws out its hatch.
    frames(60);
    EXPECT_EQ(core.parts_b[0].sprite_frame, 7);
    EXPECT_EQ(core.parts_a[2].state, ENEMY_FREE);  // the bursting cover is gone
    EXPECT_DOUBLE_EQ(core.parts_a[3].mount_side, -6.0);
}

// A shot of the rifle's kind flying right at (x, y).
void shoot_at(double x, double y) {
    clear_player_shots();
    PlayerShot& s = player_shots[0];
    s.state = SHOT_FLYING;
    s.kind = 0;
    s.damage = 10;
    s.frame = 5;
    s.radius = 4;
    s.speed = 1.0;
    s.vx = 1.0;
    s.x = x;
    s.y = y;
}

void shoot_at_circle(const EnemyRecord& r, int c) {
    double x, y;
    record_hit_circle_centre(r, c, x, y);
    shoot_at(x, y);
}

TEST_F(Stage6, CoreStopsShotsUnharmedUntilItHasRisen) {
    boss_in_arena();
    EnemyRecord& sub = placed_enemies[79];
    EnemyRecord& core = placed_enemies[82];
    // The sub-body, brought to its last hit point, falls to one real shot.
    sub.hp = 0;
    shoot_at(sub.x, sub.y);  // into its box
    collide_enemy_pool(placed_enemies);
    EXPECT_EQ(sub.state, ENEMY_DESTROYED);
    // The hidden core stops a shot without losing a point.
    shoot_at_circle(core, 0);
    collide_enemy_pool(placed_enemies);
    EXPECT_EQ(player_shots[0].state, SHOT_BURST);
    EXPECT_EQ(core.hp, 9300);
    frames(61 + 101);  // the sub-body sinks, the core rises
    ASSERT_EQ(core.collision_mode, 3);
    shoot_at_circle(core, 0);
    collide_enemy_pool(placed_enemies);
    EXPECT_EQ(core.hp, 9290);
    EXPECT_EQ(core.hit_flash, 128);
    frame();
    EXPECT_GT(placed_enemies[5].hit_flash, 0);  // the walker flashes with its core
    EXPECT_EQ(boss_gauge_hp[1], 9290);
}

TEST_F(Stage6, DyingBurstsDrawTheirOffsetYFirst) {
    boss_in_arena();
    EnemyRecord& sub = placed_enemies[79];
    game_srand(11);
    const int r1 = game_rand();
    const int r2 = game_rand();
    game_srand(11);
    clear_effects();
    const double x = sub.x, y = sub.y + 2;  // the first sinking step comes before the burst
    sub.state = ENEMY_DESTROYED;
    frame();
    bool found = false;
    for (const EffectRecord& e : effects)
        if (e.state != 0 && e.kind == 1 && e.x == x + r2 % 235 - 117 && e.y == y + r1 % 200 - 100) found = true;
    EXPECT_TRUE(found);
}

TEST_F(Stage6, BossLegsSwingAndStampWhileTheWalkerWalks) {
    EnemyRecord& b = boss_in_arena();
    EnemyRecord& leg = placed_enemies[81];
    b.timer = 1;
    placed_enemies[82].timer = 3;
    int stamps = 0, mid = 0;
    for (int i = 0; i < 200; ++i) {
        std::memset(se_request, 0, sizeof se_request);
        std::memset(se_cooldown, 0, sizeof se_cooldown);
        shake_active = 0;
        frame();
        stamps += se_request[34];
        mid += se_request[33];
        EXPECT_LE(std::fabs(leg.parent_dx), 60.0);
        EXPECT_GE(leg.parent_dy, 98.0);
    }
    EXPECT_GT(stamps, 0);
    EXPECT_GT(mid, 0);
}

// ---------------------------------------------------------------- the end

TEST_F(Stage6, CoreFallEndsTheStageOrLetsLooseTheFinalForm) {
    struct Case {
        short difficulty;
        int core_hp;
        bool final_form;
    };
    const Case cases[] = {{0, 9300, false}, {1, 9300, false}, {2, 7800, true}, {3, 7800, true}};
    for (const Case& c : cases) {
        SetUp();
        difficulty = c.difficulty;
        EnemyRecord& b = boss_in_arena();
        EnemyRecord& core = placed_enemies[82];
        EXPECT_EQ(core.hp_max, c.core_hp);
        EXPECT_EQ(boss_gauge_max[2], c.final_form ? 1500 : 0);
        placed_enemies[79].state = ENEMY_FREE;
        frames(120);
        ASSERT_GE(core.timer, 2);
        bgm_current = 1;
        core.state = ENEMY_DESTROYED;
        frame();
        EXPECT_EQ(b.state, ENEMY_DESTROYED);
        int n = 0;
        while (core.frame != 999 && n < 300) {
            frame();
            ++n;
        }
        ASSERT_EQ(core.frame, 999) << c.difficulty;
        EXPECT_DOUBLE_EQ(core.parent_dy, 8.0);
        EXPECT_EQ(core.sprite_frame, 1);
        EXPECT_EQ(b.state, ENEMY_DYING);
        EXPECT_EQ(se_request[11], 1);
        EXPECT_EQ(boss_defeated, c.final_form ? 0 : 1) << c.difficulty;
        EXPECT_EQ(bgm_current, c.final_form ? 1 : -1);
        EXPECT_EQ(bgm_request, c.final_form ? 1 : -1);
        const EnemyRecord& form = placed_enemies[83];
        EXPECT_EQ(form.state != ENEMY_FREE, c.final_form);
        if (c.final_form) {
            EXPECT_EQ(form.kind, 22);
            EXPECT_DOUBLE_EQ(form.x, core.x);
            frame();
            EXPECT_EQ(form.hp, 1500);
            EXPECT_EQ(form.contact_hurts, 0);
        }
        frame();
        EXPECT_EQ(placed_enemies[80].state, ENEMY_FREE);  // the legs went down with the walker
    }
}

TEST_F(Stage6, FinalFormFallsToTheFloorBeforeTheStageEnds) {
    difficulty = 2;
    boss_gauge_max[2] = 1500;
    EnemyRecord& f = place(83, 22, 300.0, 300.0);
    frames(30);
    bgm_current = 1;
    f.state = ENEMY_DESTROYED;
    frame();
    EXPECT_EQ(se_request[48], 1);
    EXPECT_EQ(bgm_request, -1);
    EXPECT_EQ(bgm_current, -1);
    EXPECT_EQ(boss_defeated, 0);
    int n = 0;
    while (f.y < FLOOR_Y && n < 400) {
        frame();
        ++n;
    }
    EXPECT_EQ(f.frame, 9998);
    EXPECT_EQ(boss_defeated, 0);
    frame();
    EXPECT_EQ(boss_defeated, 1);
    EXPECT_EQ(boss_gauge_hp[2], f.hp);
    // The wreck stays where it fell.
    frame();
    EXPECT_EQ(f.state, ENEMY_DYING);
}

TEST_F(Stage6, FinalFormEntryDrawsThreeNumbersThenCyclesItsPhases) {
    difficulty = 2;
    boss_gauge_max[2] = 1500;
    EnemyRecord& f = place(83, 22, 300.0, 300.0);
    frame();
    EXPECT_EQ(f.phase, 768);
    int n = 1;
    while (f.timer == 0 && n < 100) {
        frame();
        ++n;
    }
    EXPECT_NEAR(n, 40, 1);  // 8 px/frame slowing by 0.2
    EXPECT_DOUBLE_EQ(f.speed, 8.0);
    // The phases run 1 to 7 and round again; phases 2 and 5 fire rings of
    // four, phase 7 the sweep beam's sequence.
    bool seen[8] = {};
    int ring_frames = 0;
    bool beam = false;
    for (int i = 0; i < 6000 && !(seen[7] && f.timer == 1); ++i) {
        const int before = live_bullets(0);
        frame();
        seen[f.timer] = true;
        const int fired = live_bullets(0) - before;
        if (fired > 0) {
            EXPECT_EQ(fired, 4);
            ++ring_frames;
        }
        if (f.parts_a[0].fire_requests > 100) beam = true;
        EXPECT_LE(f.speed, 8.0);
        clear_enemy_bullets();
    }
    for (int t = 1; t <= 7; ++t) EXPECT_TRUE(seen[t]) << t;
    EXPECT_GT(ring_frames, 0);
    EXPECT_TRUE(beam);
}

TEST_F(Stage6, FinalFormTurnsBackUpWhenItDivesTooLow) {
    difficulty = 2;
    EnemyRecord& f = place(83, 22, 300.0, 380.0);
    frame();
    f.timer = 1;
    f.work_a = 0;
    f.work_b = 50;
    f.speed = 8.0;
    f.phase = 256;  // straight down from y 372
    frames(4);
    EXPECT_GE(f.phase, 512);  // heading up again
    EXPECT_LT(f.y, 420.0);
}

// Replays stay in step only when every path draws the same count of
// numbers: the medium burst with debris draws 54, the small one 48, the large
// one 63, the boss burst 68; a random offset adds 2.
TEST_F(Stage6, DrawCountsOfTheDyingFrames) {
    struct Case {
        const char* what;
        short difficulty;
        int draws;
    };
    const Case cases[] = {
        {"sub-body sinking, a burst frame", 1, 2 + 54},
        {"core landing in the walker, NORMAL", 1, 68 + 2 * 63 + 2 * 54},
        {"core landing in the walker, HARD: the final form's first frame draws its countdown", 2, 68 + 2 * 63 + 2 * 54 + 1},
        {"airship sinking, a medium burst frame", 1, 2 + 54},
        {"airship sinking, a small burst frame", 1, 2 + 48},
        {"final form ending its entry", 2, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        difficulty = c.difficulty;
        const std::string what = c.what;
        if (what.rfind("sub-body", 0) == 0) {
            boss_in_arena();
            placed_enemies[79].state = ENEMY_DESTROYED;
        } else if (what.rfind("core", 0) == 0) {
            boss_in_arena();
            EnemyRecord& core = placed_enemies[82];
            placed_enemies[79].state = ENEMY_FREE;
            frames(120);
            core.state = ENEMY_DESTROYED;
            frame();
            while (core.parent_dy + core.vy < 8.0) frame();  // up to the frame before it lands
            ASSERT_LT(core.frame, 999);
            core.frame = 4;  // the landing frame's count makes it 5: no sinking burst of its own
        } else if (what.rfind("airship", 0) == 0) {
            EnemyRecord& a = place(10, 21, 300.0, 240.0);
            frame();
            a.state = ENEMY_DESTROYED;
            frame();
            a.frame = what.find("small") != std::string::npos ? 3 : 7;
        } else {
            boss_gauge_max[2] = 1500;
            EnemyRecord& f = place(83, 22, 300.0, 300.0);
            frame();
            while (f.speed - 0.2 > 0.0) frame();
            f.work_b = 5;  // no countdown draw in this frame
        }
        const uint32_t before = game_rand_state;
        frame();
        EXPECT_EQ(draws_since(before), c.draws) << c.what;
    }
}

// ---------------------------------------------------------------- airship

TEST_F(Stage6, AirshipWaitsForTheThirdEventThenBombs) {
    EnemyRecord& s = place(10, 21, 500.0, 240.0);
    stage_event_count = 2;
    frames(30);
    EXPECT_DOUBLE_EQ(s.x, 500.0);
    stage_event_count = 3;
    frame();
    EXPECT_DOUBLE_EQ(s.x, 498.0);
    // Within 400 px it stops, bombs and fires; with the projectile pool full
    // no bomb falls and no number is drawn for it.
    player_x = 400.0;
    int bombs = 0;
    for (int i = 0; i < 200; ++i) {
        placed_frame();
        for (EnemyRecord& p : enemy_projectiles)
            if (p.state != ENEMY_FREE) {
                EXPECT_EQ(p.kind, 0);
                ++bombs;
                p.state = ENEMY_FREE;
            }
    }
    EXPECT_GT(bombs, 0);
    EXPECT_EQ(s.timer, 2);
    for (EnemyRecord& p : enemy_projectiles) {
        init_enemy(enemy_projectiles, static_cast<int>(&p - enemy_projectiles), 5);
        p.state = ENEMY_DYING;  // busy records that never act
    }
    s.frame = static_cast<int>(scale_interval(22)) - 1;
    game_srand(7);
    const int next = game_rand();
    game_srand(7);
    placed_frame();
    EXPECT_EQ(game_rand(), next);
}

TEST_F(Stage6, AirshipStopsAndLeavesFromTheFrameEachPhaseStarts) {
    // Each flight phase acts in the frame it begins: slowing from the frame
    // the machine comes within 400 px, speeding off from the frame the stop ends.
    EnemyRecord& s = place(10, 21, 500.0, 240.0);
    stage_event_count = 3;
    player_x = 400.0;
    double speed_on_stopping = 1.0, speed_on_leaving = 1.0;
    for (int i = 0; i < 200; ++i) {
        const short before = s.timer;
        placed_frame();
        if (before == 0 && s.timer == 1) speed_on_stopping = s.speed;
        if (before == 1 && s.timer == 2) speed_on_leaving = s.speed;
    }
    EXPECT_NEAR(speed_on_stopping, -1.95, 1e-9);
    EXPECT_NEAR(speed_on_leaving, -0.05, 1e-9);
    EXPECT_EQ(s.speed, -1.0);
}

TEST_F(Stage6, AirshipPassedByLeavesOnceAwake) {
    EnemyRecord& s = place(10, 21, 500.0, 240.0);
    frame();  // seen while the machine passes under it
    player_x = 2000.0;
    camera_x = -1800.0;
    frames(10);
    EXPECT_EQ(s.state, ENEMY_ACTIVE);  // inert, far behind
    stage_event_count = 3;
    frame();
    EXPECT_EQ(s.state, ENEMY_FREE);
}

TEST_F(Stage6, AirshipSinksAndDropsThreeItems) {
    EnemyRecord& s = place(10, 21, 300.0, 240.0);
    frame();
    s.state = ENEMY_DESTROYED;
    frame();
    EXPECT_EQ(s.state, ENEMY_DYING);
    EXPECT_EQ(shake_duration, 64);
    EXPECT_EQ(s.parts_b[2].fire_requests, 1);
    frames(159);
    EXPECT_EQ(s.state, ENEMY_DYING);
    EXPECT_LE(s.angle, 1023);
    frame();
    EXPECT_EQ(s.state, ENEMY_FREE);
    EXPECT_EQ(flash_level, 255);
    int items_by_kind[2] = {};
    for (const ItemRecord& it : items)
        if (it.state != 0 && it.kind >= 0 && it.kind < 2) ++items_by_kind[it.kind];
    EXPECT_EQ(items_by_kind[0], 2);
    EXPECT_EQ(items_by_kind[1], 1);
}

}  // namespace
