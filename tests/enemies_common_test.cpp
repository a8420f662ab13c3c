// What every kind shares: schedules, turning, table reads, creation, the
// parent link, the fixed boss slots, the part life, the boss's end, and the
// number of random draws per path that replays depend on.
#include <vector>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/generic_kinds.h"
#include "play/play_frame.h"
#include "shell/music.h"
#include "shell/se_service.h"
#include "support/enemy_fixtures.h"

namespace {

constexpr short BIG_WALKER_KIND = 2, AIRCRAFT_KIND = 7;

class EnemyCommon : public fixtures::EnemyWorld {};

TEST_F(EnemyCommon, EveryPAtQScalesPeriodAndPhase) {
    struct Case {
        short difficulty, rank;
        int period, phase;
    };
    const Case cases[] = {
        {0, 0, 240, 120}, {1, 0, 180, 90}, {2, 0, 144, 72}, {3, 0, 120, 60},
        {0, 40, 225, 112}, {1, 40, 171, 85}, {2, 40, 138, 69}, {3, 40, 116, 58},
    };
    for (const Case& c : cases) {
        difficulty = c.difficulty;
        rank = c.rank;
        std::vector<int> due;
        for (int f = 0; f < 500; ++f) {
            if (every(f, 120, 60)) due.push_back(f);
        }
        ASSERT_GE(due.size(), 2u);
        EXPECT_EQ(due[0], c.phase) << "difficulty " << c.difficulty << " rank " << c.rank;
        EXPECT_EQ(due[1], c.phase + c.period);
        EXPECT_TRUE(every_at_unscaled(c.period + 60, 120, 60));
    }
    difficulty = 1;
    rank = 0;
    EXPECT_TRUE(every(3, 120, 0));  // a phase of 0 scales to the floor of 3
    EXPECT_FALSE(every(0, 120, 0));
}

TEST_F(EnemyCommon, TurnsGoTheShortWayAndStayInRange) {
    struct Case {
        int angle, target, step;
        short result;
    };
    const Case cases[] = {
        {0, 1020, 16, 1020}, {1020, 8, 16, 8},  // across 0 both ways
        {1020, 8, 4, 0},     {10, 5, 4, 6},   {100, 100, 4, 100},
        {0, 512, 4, 4},  // half a turn away: the difference is kept as +512
        {-4, 0, 4, 0},   {1030, 0, 16, 0},  // angles outside the table come back into it
        {300, 900, 0, 300},  // a limit of 0 holds the angle
    };
    for (const Case& c : cases) {
        EXPECT_EQ(turn_toward(c.angle, c.target, c.step), c.result) << c.angle << " -> " << c.target;
    }
    EXPECT_EQ(sin_at(1024 + 256), sin_table[256]);
    EXPECT_EQ(cos_at(-256), cos_table[768]);
}

TEST_F(EnemyCommon, LaunchTakesTheFirstFreeSlotOrNothing) {
    enemy_projectiles[0].state = ENEMY_ACTIVE;
    const int slot = spawn_projectile(PROJECTILE_SHELL, 10, 20, 900);
    ASSERT_EQ(slot, 1);
    EXPECT_EQ(enemy_projectiles[1].state, ENEMY_CREATED);
    EXPECT_EQ(enemy_projectiles[1].kind, PROJECTILE_SHELL);
    EXPECT_EQ(enemy_projectiles[1].x, 10);
    EXPECT_EQ(enemy_projectiles[1].angle, 900);

    for (EnemyRecord& r : enemy_projectiles) r.state = ENEMY_ACTIVE;
    EXPECT_EQ(spawn_projectile(PROJECTILE_SHELL, 10, 20, 0), -1);
    for (EnemyRecord& r : wave_enemies) r.state = ENEMY_ACTIVE;
    EXPECT_EQ(spawn_wave_enemy(0, 10, 20, 0), -1);
}

TEST_F(EnemyCommon, ChildFollowsItsParentOrFallsWithIt) {
    struct Case {
        int parent_state;
        short link;
        bool follows;
    };
    const Case cases[] = {
        {ENEMY_ACTIVE, 0, true},    {ENEMY_DESTROYED, 0, false}, {ENEMY_DYING, 0, false},
        {ENEMY_FREE, 0, false},     {ENEMY_ACTIVE, -1, false},   {ENEMY_ACTIVE, 84, false},
    };
    for (const Case& c : cases) {
        SetUp();
        EnemyRecord& parent = place(placed_enemies, 0, 3, 100, 200);
        parent.state = c.parent_state;
        parent.parent_dx = 5;  // the parent's own offset counts too
        parent.frame = 77;
        EnemyRecord& child = place(placed_enemies, 1, 3, 0, 0);
        child.state = ENEMY_ACTIVE;
        child.parent = c.link;
        child.parent_dx = 10;
        child.parent_dy = -20;
        EXPECT_EQ(follow_parent(placed_enemies, 1), c.follows);
        if (c.follows) {
            EXPECT_EQ(child.x, 115);
            EXPECT_EQ(child.y, 180);
            EXPECT_EQ(child.frame, 77);
        } else {
            EXPECT_EQ(child.state, ENEMY_DESTROYED);
        }
    }
    EXPECT_FALSE(follow_parent(placed_enemies, -1));
}

TEST_F(EnemyCommon, FixedBossSlotsAreClaimedWhateverTheyHold) {
    EnemyRecord& held = place(placed_enemies, 79, 0, 500, 500);
    held.state = ENEMY_DYING;
    held.hp = 1234;
    EnemyRecord* r = claim_fixed_slot(79, 14);
    ASSERT_EQ(r, &held);
    EXPECT_EQ(r->state, ENEMY_CREATED);
    EXPECT_EQ(r->kind, 14);
    EXPECT_EQ(r->hp, 0);
    EXPECT_EQ(r->x, 0);
    EXPECT_EQ(claim_fixed_slot(84, 14), nullptr);
    EXPECT_EQ(claim_fixed_slot(-1, 14), nullptr);
}

TEST_F(EnemyCommon, PartLifeDispatchesOnTheStateItEnteredWith) {
    EnemyRecord& owner = place(placed_enemies, 0, 3, 0, 0);
    EnemyPart* p = mount_part(owner, PART_LIST_B, 2, 1, 0, 0, 0, 5);
    p->fire_requests = 3;
    EXPECT_EQ(part_begin(owner.parts_b, 2), PartEntry::SetUp);
    EXPECT_EQ(p->state, ENEMY_ACTIVE);
    EXPECT_EQ(p->frame, 2);
    EXPECT_EQ(p->sprite_frame, 0);
    EXPECT_EQ(p->fire_requests, 0);
    EXPECT_EQ(part_begin(owner.parts_b, 2), PartEntry::Active);
    p->state = ENEMY_DYING;
    EXPECT_EQ(part_begin(owner.parts_b, 2), PartEntry::Ended);
    p->state = ENEMY_FREE;
    EXPECT_EQ(part_begin(owner.parts_b, 2), PartEntry::Gone);
    EXPECT_EQ(part_begin(owner.parts_b, 30), PartEntry::Gone);
    EXPECT_EQ(part_begin(owner.parts_b, -1), PartEntry::Gone);
}

TEST_F(EnemyCommon, BossEndStopsTheFightOnceAndPlaysItsSound) {
    for (short current : {short{-1}, short{1}}) {
        SetUp();
        bgm_current = current;  // slot 1 has no sound here: nothing is stopped
        end_boss_fight();
        EXPECT_EQ(boss_defeated, 1);
        EXPECT_EQ(bgm_request, -1);
        EXPECT_EQ(bgm_current, -1);
        EXPECT_EQ(se_request[11], 1);
        EXPECT_EQ(se_cooldown[11], 4);
        EXPECT_EQ(shake_active, 1);
        EXPECT_EQ(shake_duration, 60);
    }
    // A second request while the cooldown runs is dropped.
    se_request[11] = 0;
    request_sound(11);
    EXPECT_EQ(se_request[11], 0);
}

// The number of random draws of a path, measured against a fresh sequence.
int draws_since_seed_one() {
    int next[4];
    for (int& v : next) v = game_rand();
    game_srand(1);
    std::vector<int> seq;
    for (int i = 0; i < 20000; ++i) seq.push_back(game_rand());
    for (size_t n = 0; n + 4 <= seq.size(); ++n) {
        if (seq[n] == next[0] && seq[n + 1] == next[1] && seq[n + 2] == next[2] && seq[n + 3] == next[3]) {
            return static_cast<int>(n);
        }
    }
    return -1;
}

TEST_F(EnemyCommon, RandomDrawsPerPathAreFixed) {
    struct Case {
        const char* what;
        int group;
        short kind;
        int facing;
        bool destroyed;
        int frames;
        int draws;
    };
    const Case cases[] = {
        // Set-up frame of a right-facing walker: its smoke at frame 0 (1 draw).
        {"walker set-up", 0, BIG_WALKER_KIND, 1, false, 1, 1},
        // Walker death, frames 0..12: six blasts (2 + 54 each), two smokes, the boss burst (68).
        {"walker death", 0, BIG_WALKER_KIND, 0, true, 13, 6 * 56 + 2 + 68},
        // Aircraft death over 81 frames: 10 medium (2 + 54), 5 small (2 + 48), then
        // two medium with debris and one large without (36).
        {"aircraft death", 0, AIRCRAFT_KIND, 0, true, 81, 10 * 56 + 5 * 50 + 2 * 54 + 36},
        // A bomb's set-up draws its sway direction.
        {"bomb set-up", 2, PROJECTILE_BOMB, 0, false, 1, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        player_x = 100;
        EnemyPool pool = enemy_pool_of_group(c.group);
        EnemyRecord& r = place(pool, 0, c.kind, 400, 200, c.facing);
        if (c.destroyed) {
            step(pool, c.group);
            game_srand(1);
            r.state = ENEMY_DESTROYED;
        }
        step(pool, c.group, c.frames);
        EXPECT_EQ(draws_since_seed_one(), c.draws) << c.what;
    }
}

}  // namespace
