/*
 * Tests the per-frame world update: update_world walks the placed, wave, projectile and scenery
 * pools in that order and, for each record, calls its kind handler and then the part handlers of
 * its parts_a and parts_b lists. Around those calls it does the shared bookkeeping: frame
 * counters, decay of flash, push and recoil, boss-defeat clearing, wave counts and cooldowns. The
 * fixture installs handler tables in which every row is a recorder that appends a Call to the
 * global calls vector. on_kind lets a test act from inside a kind handler. Each test then compares
 * the recorded sequence and the record fields against expected values.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/enemy_record.h"
#include "common/enemy_record_parts.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "enemies/handler_tables.h"
#include "play/world_update.h"

namespace {

// One handler call: list -1 for a kind handler, 0 or 1 for parts_a / parts_b.
struct Call {
    int group;
    int slot;
    int list;
    int index;
    // The recorded state shows what the update did before the handler ran. In the expected lists,
    // 1 is ENEMY_CREATED, 2 is ENEMY_ACTIVE, 3 is a record destroyed this frame and 4 is
    // ENEMY_DYING.
    int state;  // the record's (or part's) state when called
    // The defaulted comparison lets EXPECT_EQ check whole vectors of Calls, field by field and in
    // order.
    bool operator==(const Call&) const = default;
};

// Appended in call order and cleared in SetUp, so each test starts from an empty log.
std::vector<Call> calls;
// Optional behaviour of the recording handlers.
std::function<void(int group, int slot)> on_kind;

// A part handler gets only the pool, so the group is recovered by matching the pool's data pointer
// against each group's pool. It returns -1 when no group matches.
int group_of(const EnemyRecord* pool) {
    for (int g = 0; g < ENEMY_GROUP_COUNT; ++g) {
        if (enemy_pool_of_group(g).data() == pool) return g;
    }
    return -1;
}

// A kind handler receives only a slot, so the group is baked in as a template argument, giving one
// recorder per group.
template <int G>
void record_kind(int slot) {
    // The state is read before on_kind runs, so it is the state the update handed to the handler.
    calls.push_back({G, slot, -1, -1, enemy_pool_of_group(G)[slot].state});
    if (on_kind) on_kind(G, slot);
}

void record_part(EnemyPool pool, short owner, PartList list, short index) {
    // A list is identified by its storage: 0 when it is the owner's parts_a, otherwise 1.
    const int which = list.data() == pool[owner].parts_a ? 0 : 1;
    calls.push_back({group_of(pool.data()), owner, which, index, list[index].state});
}

std::vector<KindHandler> rows(KindHandler h, int n) { return std::vector<KindHandler>(n, h); }

class WorldUpdate : public ::testing::Test {
protected:
    std::vector<KindHandler> placed = rows(record_kind<0>, PLACED_ENEMY_KIND_COUNT);
    std::vector<KindHandler> wave = rows(record_kind<1>, WAVE_ENEMY_KIND_COUNT);
    std::vector<KindHandler> projectiles = rows(record_kind<2>, PROJECTILE_KIND_COUNT);
    std::vector<KindHandler> scenery = rows(record_kind<3>, SCENERY_KIND_COUNT);
    std::vector<PartHandler> parts = std::vector<PartHandler>(PART_KIND_COUNT, record_part);
    // The tables are built after the vectors they view. A test that overwrites a row of placed or
    // parts before update_world therefore changes which function is called.
    EnemyHandlerTables tables{{placed, wave, projectiles, scenery}, parts};

    void SetUp() override {
        build_angle_tables();
        clear_enemy_pools();
        clear_boss_state();
        camera_x = 0.0;
        camera_y = 0.0;
        // 500 keeps clear of frame 160, which resets the wave cooldowns.
        stage_frame = 500;
        calls.clear();
        on_kind = nullptr;
        // Installed last, after the pools are cleared, so every test runs against the recorders.
        set_enemy_handler_tables_for_test(&tables);
    }
    void TearDown() override {
        // Uninstalled first, so nothing outside this fixture sees the recording tables.
        set_enemy_handler_tables_for_test(nullptr);
        on_kind = nullptr;
        clear_enemy_pools();
        clear_boss_state();
    }

    // A record in view, in the given state.
    static EnemyRecord& make(EnemyPool pool, int slot, short kind, int state = ENEMY_ACTIVE) {
        init_enemy(pool, slot, kind);
        EnemyRecord& r = pool[slot];
        r.state = state;
        r.x = 320.0;
        r.y = 200.0;
        r.margin_x = 0;
        r.margin_y = 0;
        return r;
    }
};

TEST_F(WorldUpdate, PoolsRunInOrderEachRecordBeforeItsPartsAThenB) {
    EnemyRecord& a = make(placed_enemies, 5, 0);
    make(placed_enemies, 1, 0);
    make(wave_enemies, 0, 3);
    make(enemy_projectiles, 3, 2);
    make(scenery_objects, 0, 1);
    mount_part(a, PART_LIST_A, 0, 4, 0, 0, 0, 0);
    mount_part(a, PART_LIST_A, 1, 4, 0, 0, 0, 0)->state = ENEMY_FREE;  // skipped
    mount_part(a, PART_LIST_A, 2, 4, 0, 0, 0, 0);
    mount_part(a, PART_LIST_B, 0, 4, 0, 0, 0, 0);
    mount_part(a, PART_LIST_B, 3, 4, 0, 0, 0, 0);

    update_world();
    // Slots run in index order, so slot 1 comes before slot 5 even though slot 5 was made first.
    // Slot 5's live parts follow it, parts_a 0 and 2, then parts_b 0 and 3, with the freed part
    // skipped. Groups 1 to 3 come after.
    const std::vector<Call> expected = {
        {0, 1, -1, -1, 2},
        {0, 5, -1, -1, 2}, {0, 5, 0, 0, 1}, {0, 5, 0, 2, 1}, {0, 5, 1, 0, 1}, {0, 5, 1, 3, 1},
        {1, 0, -1, -1, 2},
        {2, 3, -1, -1, 2},
        {3, 0, -1, -1, 2},
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(WorldUpdate, RecordsCreatedAheadRunThisFrameAndBehindNextFrame) {
    make(placed_enemies, 3, 0);
    on_kind = [](int group, int slot) {
        if (group == 0 && slot == 3) {
            init_enemy(placed_enemies, 0, 1);  // a slot already passed
            init_enemy(placed_enemies, 7, 1);  // a slot still to come
            init_enemy(enemy_projectiles, 0, 1);  // a pool still to come
        }
    };
    update_world();
    // Records created during the pass run in the same frame only if their slot is still ahead:
    // slot 7 and the projectile pool run now, still in state 1. Slot 0 was already passed, so it
    // first runs on the next update.
    const std::vector<Call> expected = {{0, 3, -1, -1, 2}, {0, 7, -1, -1, 1}, {2, 0, -1, -1, 1}};
    EXPECT_EQ(calls, expected);
    on_kind = nullptr;
    calls.clear();
    update_world();
    EXPECT_EQ(calls.front(), (Call{0, 0, -1, -1, 1}));
}

TEST_F(WorldUpdate, OnScreenOnlyRecordsFreezeOffScreenButKeepCounting) {
    EnemyRecord& r = make(placed_enemies, 0, 0);
    r.on_screen_only = 1;
    r.seen = 1;
    r.frame = 10;
    r.x = -5.0;  // just left of the view, no margin
    r.hit_flash = 64;
    r.push_speed = 1.0;
    mount_part(r, PART_LIST_A, 0, 4, 0, 0, 0, 0)->recoil = 2.0;
    update_world();
    // An on_screen_only record lying off view gets no handler calls, and its flash, push and its
    // parts' recoil stay frozen. Its frame still counts, 10 becoming 11.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(r.frame, 11);
    EXPECT_EQ(r.hit_flash, 64);
    EXPECT_EQ(r.push_speed, 1.0);
    EXPECT_EQ(r.parts_a[0].recoil, 2.0);

    r.x = 0.0;  // on the bound: inside
    update_world();
    EXPECT_EQ(calls.size(), 2u);
    // With x exactly on the left bound the record counts as in view, and its flash decays by 16,
    // from 64 to 48.
    EXPECT_EQ(r.hit_flash, 48);

    calls.clear();
    r.x = -5.0;
    r.state = ENEMY_DESTROYED;  // destroyed records are updated off screen too
    update_world();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(WorldUpdate, AFrameCounterStartsOnlyOnceTheRecordWasSeen) {
    EnemyRecord& r = make(wave_enemies, 0, 0);
    r.x = 2000.0;
    update_world();
    update_world();
    // Until the record has been seen, its frame stays at 1.
    EXPECT_EQ(r.frame, 1);
    EXPECT_EQ(r.seen, 0);
    EXPECT_EQ(calls.size(), 2u);  // not on_screen_only: still handled
    r.x = 100.0;
    update_world();
    EXPECT_EQ(r.seen, 1);
    // The frame does not advance on the update that first sees the record. It counts from the
    // following update.
    EXPECT_EQ(r.frame, 1);  // the count follows from the next update on
    update_world();
    EXPECT_EQ(r.frame, 2);
    r.frame = 65534;
    update_world();
    // Counting wraps early: 65534 goes straight to 0.
    EXPECT_EQ(r.frame, 0);
}

TEST_F(WorldUpdate, BossDefeatClearsPlacedRecordsAndDestroysWavesAndProjectiles) {
    EnemyRecord& placed = make(placed_enemies, 0, 0);
    mount_part(placed, PART_LIST_B, 0, 4, 0, 0, 0, 0);
    EnemyRecord& wreck = make(placed_enemies, 1, 0, ENEMY_DYING);
    EnemyRecord& wave = make(wave_enemies, 0, 0);
    EnemyRecord& shell = make(enemy_projectiles, 0, 1, ENEMY_CREATED);
    EnemyRecord& cloud = make(scenery_objects, 0, 1);
    EnemyRecord& hidden = make(placed_enemies, 2, 0);
    hidden.on_screen_only = 1;
    hidden.x = 5000.0;
    boss_defeated = 1;
    update_world();
    // After a boss defeat, an active placed record in view is freed and its handler skipped.
    EXPECT_EQ(placed.state, ENEMY_FREE);
    // A dying placed record is left alone and still handled, in state 4.
    EXPECT_EQ(wreck.state, ENEMY_DYING);
    EXPECT_EQ(wave.state, ENEMY_DESTROYED);
    EXPECT_EQ(shell.state, ENEMY_DESTROYED);
    EXPECT_EQ(cloud.state, ENEMY_ACTIVE);
    // An on_screen_only record out of view is not touched yet.
    EXPECT_EQ(hidden.state, ENEMY_ACTIVE);  // meets the rule only once in view
    const std::vector<Call> expected = {
        {0, 0, 1, 0, 1},  // the freed record's handler is skipped, its parts still run
        {0, 1, -1, -1, 4},
        {1, 0, -1, -1, 3},
        {2, 0, -1, -1, 3},
        {3, 0, -1, -1, 2},
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(WorldUpdate, WaveCountsAreRecountedAndCooldownsDecay) {
    make(wave_enemies, 0, 2);
    make(wave_enemies, 4, 2);
    make(wave_enemies, 9, 5);
    wave_live_count[7] = 3;
    wave_cooldown[1] = 2;
    wave_cooldown[3] = 0;
    drop_in_latch = 1;
    update_world();
    // Live counts are rebuilt each frame per wave kind. Two records of kind 2 give 2, and the
    // stale count of 3 for kind 7 drops to 0.
    EXPECT_EQ(wave_live_count[2], 2);
    EXPECT_EQ(wave_live_count[5], 1);
    EXPECT_EQ(wave_live_count[7], 0);
    EXPECT_EQ(wave_cooldown[1], 1);
    // Each cooldown falls by one per frame and stops at 0. The drop-in latch is cleared on every
    // update.
    EXPECT_EQ(wave_cooldown[3], 0);
    EXPECT_EQ(drop_in_latch, 0);
    update_world();
    EXPECT_EQ(wave_live_count[2], 2);
    EXPECT_EQ(wave_cooldown[1], 0);

    wave_cooldown[6] = 50;
    stage_frame = 160;  // the start of play resets the cooldowns
    update_world();
    EXPECT_EQ(wave_cooldown[6], 0);
}

TEST_F(WorldUpdate, PushFlashAndRecoilDecay) {
    EnemyRecord& r = make(placed_enemies, 0, 0);
    r.push_speed = 0.5;
    r.hit_flash = 20;
    r.facing = 1;
    EnemyPart* p = mount_part(r, PART_LIST_A, 0, 4, 0, 0, 0, 0);
    p->recoil = 0.7;
    EnemyRecord& s = make(scenery_objects, 0, 0);
    s.push_speed = 0.5;
    update_world();
    // Push falls by 0.2 per frame, 0.5, 0.3, 0.1, then stops at 0. Flash falls by 16, from 20 to 4
    // to 0. Recoil falls by 0.5, from 0.7 to 0.2 to 0.
    EXPECT_DOUBLE_EQ(r.push_speed, 0.3);
    EXPECT_EQ(r.hit_flash, 4);
    EXPECT_DOUBLE_EQ(p->recoil, 0.2);
    // A facing of 1 yields a facing_sign of -1.
    EXPECT_EQ(r.facing_sign, -1);
    EXPECT_EQ(s.push_speed, 0.5);  // scenery keeps its push
    update_world();
    update_world();
    EXPECT_EQ(r.push_speed, 0.0);
    EXPECT_EQ(r.hit_flash, 0);
    EXPECT_EQ(p->recoil, 0.0);
}

TEST_F(WorldUpdate, ChildrenShowTheirParentsFlash) {
    make(placed_enemies, 2, 0).hit_flash = 128;
    EnemyRecord& later = make(placed_enemies, 5, 0);
    EnemyRecord& earlier = make(placed_enemies, 0, 0);
    later.parent = 2;
    earlier.parent = 2;
    update_world();
    // A child takes its parent's flash as it stands when the child runs. Slot 5 runs after the
    // parent's decay from 128 to 112, while slot 0 runs before it and copies 128.
    EXPECT_EQ(later.hit_flash, 112);    // after the parent's own decay
    EXPECT_EQ(earlier.hit_flash, 128);  // the parent decays after it

    // A link to a freed slot, to itself or beyond the pool passes nothing on.
    EnemyRecord& orphan = make(placed_enemies, 6, 0);
    make(placed_enemies, 7, 0).hit_flash = 100;
    orphan.parent = 7;
    placed_enemies[7].state = ENEMY_FREE;
    orphan.hit_flash = 32;
    EnemyRecord& far = make(wave_enemies, 0, 0);
    far.parent = 50;
    far.hit_flash = 32;
    EnemyRecord& self = make(wave_enemies, 1, 0);
    self.parent = 1;
    self.hit_flash = 32;
    update_world();
    // With no valid parent, a record only decays its own flash, from 32 to 16.
    EXPECT_EQ(orphan.hit_flash, 16);
    EXPECT_EQ(far.hit_flash, 16);
    EXPECT_EQ(self.hit_flash, 16);
}

TEST_F(WorldUpdate, KindsOutsideTheTablesNeverIndexThem) {
    EnemyRecord& big = make(placed_enemies, 0, PLACED_ENEMY_KIND_COUNT);
    mount_part(big, PART_LIST_A, 0, 4, 0, 0, 0, 0);
    EnemyRecord& negative = make(placed_enemies, 1, -1);
    EnemyRecord& wave = make(wave_enemies, 0, WAVE_ENEMY_KIND_COUNT);
    EnemyRecord& projectile = make(enemy_projectiles, 0, PROJECTILE_KIND_COUNT);
    EnemyRecord& scenery = make(scenery_objects, 0, SCENERY_KIND_COUNT);
    EnemyRecord& owner = make(placed_enemies, 2, 0);
    mount_part(owner, PART_LIST_A, 0, PART_KIND_COUNT, 0, 0, 0, 0);
    mount_part(owner, PART_LIST_B, 0, -3, 0, 0, 0, 0);
    mount_part(owner, PART_LIST_B, 1, 4, 0, 0, 0, 0);
    update_world();
    EXPECT_EQ(big.state, ENEMY_FREE);
    EXPECT_EQ(negative.state, ENEMY_FREE);
    EXPECT_EQ(wave.state, ENEMY_FREE);
    EXPECT_EQ(projectile.state, ENEMY_FREE);
    EXPECT_EQ(scenery.state, ENEMY_FREE);
    EXPECT_EQ(owner.parts_a[0].state, ENEMY_FREE);
    EXPECT_EQ(owner.parts_b[0].state, ENEMY_FREE);
    // Freed out-of-range wave records add nothing to the live counts.
    for (short c : wave_live_count) EXPECT_EQ(c, 0);
    const std::vector<Call> expected = {
        {0, 0, 0, 0, 1},  // the part of the freed record still runs (and would be freed by its attach)
        {0, 2, -1, -1, 2},
        {0, 2, 1, 1, 1},
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(WorldUpdate, AnUnfilledRowActsAsAnEmptyOne) {
    placed[4] = nullptr;
    parts[9] = nullptr;
    EnemyRecord& r = make(placed_enemies, 0, 4, ENEMY_CREATED);
    mount_part(r, PART_LIST_A, 0, 9, 0, 0, 0, 0);
    update_world();
    EXPECT_TRUE(calls.empty());
    // A null row behaves like a row that does nothing: no call is made and the state stays as
    // created, with no freeing.
    EXPECT_EQ(r.state, ENEMY_CREATED);
    EXPECT_EQ(r.parts_a[0].state, ENEMY_CREATED);
}

TEST_F(WorldUpdate, PartCountsBeyondTheListsAreKeptWithinThem) {
    EnemyRecord& r = make(placed_enemies, 0, 0);
    for (int j = 0; j < PARTS_A_CAPACITY; ++j) mount_part(r, PART_LIST_A, j, 4, 0, 0, 0, 0);
    r.part_count_a = 40;
    r.part_count_b = -5;
    update_world();
    // Part counts are clamped before the parts run. 40 becomes the capacity and -5 becomes 0, so
    // only existing parts are called, the last at capacity - 1.
    EXPECT_EQ(r.part_count_a, PARTS_A_CAPACITY);
    EXPECT_EQ(r.part_count_b, 0);
    EXPECT_EQ(calls.size(), 1u + PARTS_A_CAPACITY);
    EXPECT_EQ(calls.back().index, PARTS_A_CAPACITY - 1);

    calls.clear();
    // A count raised beyond the list by the kind handler itself is caught as well.
    on_kind = [](int, int slot) { placed_enemies[slot].part_count_b = 31; };
    update_world();
    // The clamp also applies after the kind handler, catching a count it raised.
    EXPECT_EQ(r.part_count_b, PARTS_B_CAPACITY);
}

TEST_F(WorldUpdate, GroupUpdatesStayWithinTheirPool) {
    make(wave_enemies, 31, 0);
    // Going by the calls: the second argument is the group and the third the slot count. 500 is
    // cut to the pool size, so slot 31 runs once.
    update_enemy_group(wave_enemies, 1, 500);  // more than the pool holds
    EXPECT_EQ(calls.size(), 1u);
    update_enemy_group(wave_enemies, 1, -4);
    update_enemy_group(wave_enemies, 4, 32);
    update_enemy_group(wave_enemies, -1, 32);
    EXPECT_EQ(calls.size(), 1u);
    // A negative count, an out-of-range group, or a count of 31 that stops before slot 31 all add
    // no calls.
    update_enemy_group(wave_enemies, 1, 31);  // the count limits the slots
    EXPECT_EQ(calls.size(), 1u);
}

// The game's own tables, as they stand until the kinds are written.
class WorldUpdateGameTables : public WorldUpdate {
protected:
    void SetUp() override {
        WorldUpdate::SetUp();
        // Calls the base SetUp first and then uninstalls the test tables, so enemy_handler_tables
        // returns the game's own tables.
        set_enemy_handler_tables_for_test(nullptr);
    }
};

TEST_F(WorldUpdateGameTables, TablesHaveOneRowPerKind) {
    const EnemyHandlerTables& t = enemy_handler_tables();
    // One row per kind: 23 placed, 12 wave, 7 projectile, 6 scenery and 42 part kinds, none of
    // them null.
    EXPECT_EQ(t.kinds[0].size(), 23u);
    EXPECT_EQ(t.kinds[1].size(), 12u);
    EXPECT_EQ(t.kinds[2].size(), 7u);
    EXPECT_EQ(t.kinds[3].size(), 6u);
    EXPECT_EQ(t.parts.size(), 42u);
    for (int g = 0; g < ENEMY_GROUP_COUNT; ++g) {
        for (KindHandler h : t.kinds[g]) EXPECT_NE(h, nullptr);
    }
    for (PartHandler h : t.parts) EXPECT_NE(h, nullptr);
}

TEST_F(WorldUpdateGameTables, EmptyRowsStayInert) {
    // Placed kind 3 and part kind 10 have no behaviour: the record keeps the
    // state it was created in, and so does a part of an empty row.
    EnemyRecord& empty = make(placed_enemies, 1, 3, ENEMY_CREATED);
    EnemyPart* none = mount_part(empty, PART_LIST_A, 0, 10, 0, 0, 0, 0);
    const EnemyRecord before = empty;
    update_world();
    EXPECT_EQ(empty.state, ENEMY_CREATED);  // never set up: not drawn, not collided
    EXPECT_EQ(empty.x, before.x);
    EXPECT_EQ(none->state, ENEMY_CREATED);
    // The part's frame stays at 1: an empty part row does not advance it.
    EXPECT_EQ(none->frame, 1);  // not even its frame advances

    empty.state = ENEMY_DESTROYED;
    update_world();
    // With no behaviour in the row, nothing moves a destroyed record on to another state.
    EXPECT_EQ(empty.state, ENEMY_DESTROYED);  // nothing ends it either
    EXPECT_EQ(none->state, ENEMY_CREATED);
}

}  // namespace
