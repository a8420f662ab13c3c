// The common placed enemies around a boss fight, through the world update: a
// stand-in boss engages in view and later falls; the turrets give way at the
// engagement, the aircraft stays until the fall, wrecks outlast it and heavy
// projectiles in flight burst.
#include <vector>

#include <gtest/gtest.h>

#include "common/boss_state.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "enemies/generic_kinds.h"
#include "enemies/handler_tables.h"
#include "play/world_update.h"
#include "shell/music.h"
#include "shell/se_service.h"
#include "support/enemy_fixtures.h"

namespace {

constexpr short STAND_IN_BOSS = 10;

// A boss reduced to its protocol: it fights while in view and ends the fight
// when destroyed.
void stand_in_boss(int slot) {
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) {
        begin_setup(r);
        set_hit_points(r, 100);
        set_margins(r, 0, 0);
        set_boss_gauge_max(0, r.hp_max);
    }
    if (r.state == ENEMY_ACTIVE && enemy_in_view(r)) {
        boss_fight_frame();
        set_boss_gauge_hp(0, r.hp);
    }
    if (r.state == ENEMY_DESTROYED) {
        end_boss_fight();
        r.state = ENEMY_DYING;
    }
}

class BossProtocol : public fixtures::EnemyWorld {
protected:
    std::vector<KindHandler> placed;
    EnemyHandlerTables tables{};

    void SetUp() override {
        EnemyWorld::SetUp();
        const EnemyHandlerTables& game = enemy_handler_tables();
        placed.assign(game.kinds[0].begin(), game.kinds[0].end());
        placed[STAND_IN_BOSS] = stand_in_boss;
        tables = game;
        tables.kinds[0] = placed;
        set_enemy_handler_tables_for_test(&tables);
    }

    static int slot_of(short kind) {
        for (int i = 0; i < PLACED_ENEMY_COUNT; ++i) {
            if (placed_enemies[i].state != ENEMY_FREE && placed_enemies[i].kind == kind) return i;
        }
        return -1;
    }
};

TEST_F(BossProtocol, CommonKindsAroundTheFightAndItsEnd) {
    make_map(60, 12, 10);
    spawn_layer[9][6] = 1;    // small turret, in view from the start
    spawn_layer[9][9] = 2;    // triple cannon, destroyed before the fight
    spawn_layer[5][12] = 7;   // spin turret
    spawn_layer[2][14] = 8;   // transport aircraft
    spawn_layer[9][30] = 11;  // the boss, out of view at first
    player_x = 100;
    player_y = 380;
    bgm_current = -1;
    stage_frame = 160;
    update_world();  // everything placed and set up at once
    const int turret = slot_of(0), cannon = slot_of(1), spin = slot_of(6), aircraft = slot_of(7), boss = slot_of(10);
    ASSERT_GE(turret, 0);
    ASSERT_GE(cannon, 0);
    ASSERT_GE(spin, 0);
    ASSERT_GE(aircraft, 0);
    ASSERT_GE(boss, 0);
    EXPECT_EQ(boss_engaged, 0);
    placed_enemies[cannon].state = ENEMY_DESTROYED;
    ++stage_frame;
    update_world();
    EXPECT_EQ(placed_enemies[cannon].state, ENEMY_DYING);  // a wreck

    // The boss comes into view: the fight starts and the turrets give way.
    camera_x = -800;
    player_x = 900;
    for (int f = 0; f < 2; ++f) {
        ++stage_frame;
        update_world();
    }
    EXPECT_EQ(boss_engaged, 1);
    EXPECT_EQ(bgm_request, 1);
    camera_x = 0;  // the turrets act (and give way) only on screen
    ++stage_frame;
    update_world();
    EXPECT_EQ(placed_enemies[turret].state, ENEMY_FREE);
    EXPECT_EQ(placed_enemies[spin].state, ENEMY_FREE);
    EXPECT_EQ(placed_enemies[aircraft].state, ENEMY_ACTIVE);  // the aircraft ignores the fight

    // A bomb in flight when the boss falls.
    const int bomb = spawn_projectile(PROJECTILE_DROPPED_BOMB, 300, 100, 512);
    ASSERT_GE(bomb, 0);
    placed_enemies[boss].state = ENEMY_DESTROYED;
    ++stage_frame;
    update_world();
    EXPECT_EQ(boss_defeated, 1);
    EXPECT_EQ(se_request[11], 1);
    ++stage_frame;
    update_world();
    EXPECT_EQ(placed_enemies[aircraft].state, ENEMY_FREE);  // removed with the fall
    EXPECT_EQ(placed_enemies[cannon].state, ENEMY_DYING);   // the wreck stays
    EXPECT_EQ(placed_enemies[boss].state, ENEMY_DYING);
    EXPECT_EQ(enemy_projectiles[bomb].state, ENEMY_FREE);   // burst
    EXPECT_GT(live_effects(), 0);
}

}  // namespace
