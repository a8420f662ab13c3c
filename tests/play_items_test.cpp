#include <gtest/gtest.h>

#include <vector>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/player_state.h"
#include "common/random.h"
#include "kit/kit_test.h"
#include "play/effects.h"
#include "common/map_layers.h"
#include "play/terrain.h"
#include "play/items.h"
#include "shell/resources.h"
#include "shell/se_service.h"

// The real terrain, damage and bullet modules run under these tests, on a
// small map of floor cells.

namespace {

constexpr int FLOOR_ROW = 10;  // ground top at y 400

class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        build_angle_tables();
        clear_item_objects();
        clear_effects();
        clear_se_requests();
        for (short& c : se_cooldown) c = 0;
        clear_map_layers();
        map_rows = 80;
        map_columns = 320;
        for (int c = 0; c < 320; ++c) terrain_layer[FLOOR_ROW][c] = 1;
        camera_x = 0;
        camera_y = 0;
        player_x = -1000;  // far from everything unless a test moves it
        player_y = -1000;
        player_hit_radius[0] = 15;
        player_hit_radius[1] = 10;
        player_hit_dx[0] = player_hit_dx[1] = 0;
        player_hit_dy[0] = -8;
        player_hit_dy[1] = 16;
        difficulty = 1;
        score = 0;
        time_left = 1000;
        for (int d = 0; d < 4; ++d) {
            score_table[d][0] = 50000 * (d + 1);
            score_table[d][1] = 100000 * (d + 1);
            score_table[d][2] = 200000 * (d + 1);
        }
        for (int w = 0; w < WEAPON_COUNT; ++w) {
            weapon_enabled[w] = w < 3;
            weapon_life_max[w] = 100;
            weapon_life[w] = w < 3 ? 100 : 0;
            weapon_power[w] = 0;
            weapon_powerup_timer[w] = 0;
        }
        total_life_max = 300;
        current_weapon = 0;
        player_hit = 0;
        player_invulnerable = 0;
        boss_engaged = 0;
        rank = 0;
        game_srand(1);
    }
    void TearDown() override {
        clear_item_objects();
        clear_effects();
        clear_map_layers();
        map_rows = map_columns = 0;
        kit_test_record_draws(0);
        difficulty = 0;
        score = 0;
        time_left = 0;
    }

    // An item of `kind` set up and resting on the floor at x.
    static int landed_item(short kind, double x) {
        spawn_item(kind, x, 380);
        int slot = 0;
        while (items[slot].state != 0 && items[slot].kind != kind) ++slot;
        for (int i = 0; i < 200 && !items[slot].landed; ++i) update_item(slot);
        return slot;
    }
    static void put_player_on(const ItemRecord& it) {
        player_x = it.x;
        player_y = it.y;
    }
};

// --- boxes ------------------------------------------------------------------------

TEST_F(ItemsTest, BoxStandsOnTheGroundAndAnimatesInView) {
    item_boxes[0].state = 1;
    item_boxes[0].item_kind = 2;
    item_boxes[0].x = 100;
    item_boxes[0].y = 370;
    update_item_objects();
    const ItemBox& b = item_boxes[0];
    EXPECT_EQ(b.state, 2);
    EXPECT_EQ(b.frame, 0);
    EXPECT_EQ(b.hp, 31);
    EXPECT_EQ(b.radius, 19);
    EXPECT_EQ(b.margin_x, 80);
    EXPECT_EQ(b.margin_y, 80);
    EXPECT_EQ(b.height, 20.0);
    EXPECT_EQ(b.y, 380.0);
    // The set-up runs on into the first step in the same call: frame 0 is a
    // step frame.
    EXPECT_EQ(b.anim, 1);
    for (int f = 1; f <= 32; ++f) {
        update_item_objects();
        EXPECT_EQ(b.anim, (f / 8 + 1) % 4) << f;
    }
    // Beyond its margins it stands still.
    camera_x = -(100 + 81);
    for (int f = 0; f < 16; ++f) update_item_objects();
    EXPECT_EQ(b.anim, 1);
    camera_x = -(100 + 80);  // at the margin's edge it runs again
    for (int f = 0; f < 8; ++f) update_item_objects();
    EXPECT_EQ(b.anim, 2);
}

TEST_F(ItemsTest, OpenedBoxBurstsAndDropsItsItem) {
    item_boxes[3] = ItemBox{3, 10, 4, 200.0, 380.0, -1, 0, 19, 80, 80, 20.0};
    game_srand(1);
    for (int i = 0; i < 48; ++i) game_rand();
    int after_burst = game_rand();
    game_srand(1);
    update_item_objects();
    EXPECT_EQ(item_boxes[3].state, 0);
    EXPECT_EQ(game_rand(), after_burst);  // the small burst with debris: 48 draws
    int live = 0;
    for (const EffectRecord& e : effects) live += e.state != 0;
    EXPECT_EQ(live, 17);
    EXPECT_EQ(se_request[14], 1);
    // The item is made after the boxes' slot 3 and runs from item slot 0 on the next frame.
    EXPECT_EQ(items[0].state, 1);
    EXPECT_EQ(items[0].kind, 4);
    EXPECT_EQ(items[0].x, 200.0);
    EXPECT_EQ(items[0].y, 380.0);
}

TEST_F(ItemsTest, BoxesHoldingUnknownKindsDropNothing) {
    item_boxes[0] = ItemBox{3, 0, -1, 0, 0, -1, 0, 19, 80, 80, 20.0};
    item_boxes[1] = ItemBox{3, 0, 7, 0, 0, -1, 0, 19, 80, 80, 20.0};
    item_boxes[2] = ItemBox{3, 0, 30, 0, 0, -1, 0, 19, 80, 80, 20.0};
    update_item_objects();
    for (const ItemRecord& it : items) EXPECT_EQ(it.state, 0);
    // A record written with such a kind is freed rather than run.
    items[5].state = 2;
    items[5].kind = 9;
    update_item_objects();
    EXPECT_EQ(items[5].state, 0);
}

// --- items: set-up, hop, fall, land ----------------------------------------------

TEST_F(ItemsTest, SetUpTakesSizeByKind) {
    const struct {
        short kind;
        short radius;
        double height;
    } cases[] = {{0, 11, 10}, {1, 11, 10}, {2, 15, 15}, {3, 15, 15}, {4, 15, 15}, {5, 16, 2}, {6, 16, 2}};
    for (const auto& c : cases) {
        clear_item_objects();
        spawn_item(c.kind, 100, 330);
        update_item(0);
        const ItemRecord& it = items[0];
        EXPECT_EQ(it.state, 2);
        EXPECT_EQ(it.radius, c.radius);
        EXPECT_EQ(it.height, c.height);
        EXPECT_EQ(it.margin_x, 640);
        EXPECT_EQ(it.margin_y, 120);
        EXPECT_EQ(it.landed, 0);
        // Hazards are put on the ground and stay; the others hop from where
        // they are, already in the call that sets them up.
        const bool hazard = c.kind >= 5;
        EXPECT_EQ(it.start_y, hazard ? 398.0 : 330.0);
        EXPECT_EQ(it.y, hazard ? 398.0 : 330.0 - 4.8);
        EXPECT_EQ(it.vy, hazard ? -4.8 : -4.8 + static_cast<double>(0.15f));
    }
}

TEST_F(ItemsTest, ItemHopsFallsAndLandsOnTheSurface) {
    spawn_item(0, 100, 380);
    update_item(0);  // set up, and the first hop step
    double y = 380 - 4.8, vy = -4.8 + static_cast<double>(0.15f);
    ASSERT_EQ(items[0].y, y);
    ASSERT_EQ(items[0].vy, vy);
    double top = 380;
    while (!items[0].landed) {
        update_item(0);
        y += vy;
        // Its own cell must be the shaped one: it lands in the frame it
        // enters the floor cell, lifted to the surface minus its height.
        if (y >= 400) break;
        vy += static_cast<double>(0.15f);
        ASSERT_EQ(items[0].y, y);
        ASSERT_EQ(items[0].vy, vy);
        top = std::min(top, y);
    }
    EXPECT_LT(top, 320.0);
    EXPECT_EQ(items[0].landed, 1);
    EXPECT_EQ(items[0].y, 390.0);  // floor top 400 minus height 10
    EXPECT_EQ(items[0].vy, 0.0);
    for (int i = 0; i < 10; ++i) update_item(0);
    EXPECT_EQ(items[0].y, 390.0);
}

TEST_F(ItemsTest, ItemLandsOnAShapedCellsOwnSurface) {
    struct Case {
        short code;
        double landed_y;
    };
    // At x 100, halfway across column 2 of row 9 (y 360..400).
    const Case cases[] = {
        {2, 365.0},  // 45-degree rise: surface 380, minus the height 15
        {8, 380.0},  // four-cell rise: surface 395
        {13, 360.0}, // four-cell fall: surface 375
    };
    for (const Case& c : cases) {
        clear_item_objects();
        terrain_layer[9][2] = c.code;
        spawn_item(2, 100, 300);
        for (int i = 0; i < 200 && !items[0].landed; ++i) update_item(0);
        EXPECT_EQ(items[0].landed, 1) << c.code;
        EXPECT_EQ(items[0].y, c.landed_y) << c.code;
    }
}

TEST_F(ItemsTest, ItemOverAPitFallsUntilItLeavesTheRunArea) {
    for (int c = 0; c < 10; ++c) terrain_layer[FLOOR_ROW][c] = -1;
    spawn_item(1, 100, 380);
    for (int i = 0; i < 400; ++i) update_item(0);
    EXPECT_EQ(items[0].landed, 0);
    EXPECT_EQ(items[0].state, 2);
    // frozen once its screen y passed 420 + 120
    EXPECT_GT(items[0].y, 540.0);
    EXPECT_LT(items[0].y, 560.0);
    double frozen = items[0].y;
    update_item(0);
    EXPECT_EQ(items[0].y, frozen);
}

TEST_F(ItemsTest, ItemBeyondTheMapFallsWithoutReadingIt) {
    spawn_item(0, -50, 380);
    spawn_item(0, 320 * 40 + 10, 380);
    for (int i = 0; i < 100; ++i) update_item_objects();
    EXPECT_EQ(items[0].landed, 0);
    EXPECT_EQ(items[1].landed, 0);
}

// --- pick-up ------------------------------------------------------------------------

TEST_F(ItemsTest, HealWithFullLifeGivesScoreAndItsPopup) {
    int s = landed_item(0, 100);
    put_player_on(items[s]);
    update_item(s);
    EXPECT_EQ(score, 100000);  // 50,000 x (NORMAL + 1)
    EXPECT_EQ(popups[0].state, 1);
    EXPECT_EQ(popups[0].kind, 3);  // column 0 + 3 x difficulty
    // Taken and gone in the same call: its sound now, nothing left to draw.
    EXPECT_EQ(items[s].state, 0);
    EXPECT_EQ(se_request[24], 1);
    EXPECT_EQ(se_cooldown[24], 4);
    kit_test_record_draws(1);
    draw_item_objects(0, 0);
    EXPECT_TRUE(kit_test_draw_calls().empty());
    kit_test_record_draws(0);
}

TEST_F(ItemsTest, HealWithLifeMissingHealsAndShowsNothing) {
    weapon_life[1] = 90;
    int s = landed_item(3, 100);
    put_player_on(items[s]);
    update_item(s);
    EXPECT_EQ(weapon_life[1], 100);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(popups[0].state, 0);
}

TEST_F(ItemsTest, HealSpreadsOverTheNextLivingWeapons) {
    current_weapon = 1;
    weapon_life[1] = 95;  // takes 5
    weapon_life[2] = 0;   // destroyed: not revived
    weapon_enabled[3] = 1;
    weapon_life[3] = 50;  // takes the other 7
    weapon_life[0] = 40;
    total_life_max = 400;
    EXPECT_EQ(apply_item_score(1, 12), -1);
    EXPECT_EQ(weapon_life[1], 100);
    EXPECT_EQ(weapon_life[2], 0);
    EXPECT_EQ(weapon_life[3], 57);
    EXPECT_EQ(weapon_life[0], 40);
    // wraps after weapon 4 back to 0
    current_weapon = 4;
    weapon_enabled[4] = 1;
    weapon_life[4] = 98;
    EXPECT_EQ(apply_item_score(0, 6), -1);
    EXPECT_EQ(weapon_life[4], 100);
    EXPECT_EQ(weapon_life[0], 44);
}

TEST_F(ItemsTest, ScoreColumnsFollowTheDifficulty) {
    for (short d = 0; d < 4; ++d) {
        difficulty = d;
        score = 0;
        EXPECT_EQ(apply_item_score(1, 12), 1 + 3 * d);
        EXPECT_EQ(score, 100000 * (d + 1));
    }
    score = SCORE_MAX - 10;
    apply_item_score(0, 6);
    EXPECT_EQ(score, SCORE_MAX);
}

// A current weapon or a difficulty outside their ranges (a hand-made state)
// reads as the nearest one instead of indexing past the tables.
TEST_F(ItemsTest, OddCurrentWeaponAndDifficultyReadAsTheNearest) {
    struct Case {
        short weapon, difficulty;
        int score;  // the power item's score with every weapon full
    };
    const Case cases[] = {{7, 1, 400000}, {-3, 1, 400000}, {0, 9, 800000}, {0, -2, 200000}};
    for (const Case& c : cases) {
        SetUp();
        for (short& p : weapon_power) p = 100;
        current_weapon = c.weapon;
        difficulty = c.difficulty;
        int s = landed_item(2, 100);
        put_player_on(items[s]);
        update_item(s);
        EXPECT_EQ(score, c.score) << c.weapon << " " << c.difficulty;
        // A heal spreads from the nearest weapon (4 is not in the run, so
        // from 7 it goes on to 0, as from -3).
        weapon_life[0] = 90;
        weapon_life[2] = 90;
        EXPECT_EQ(apply_item_score(0, 6), -1);
        EXPECT_EQ(weapon_life[0], 96) << c.weapon;
        EXPECT_EQ(weapon_life[2], 90) << c.weapon;
    }
}

TEST_F(ItemsTest, TimeItemsAddTimeUpToTheCap) {
    const struct {
        short kind;
        int before, after;
        int popup;
    } cases[] = {{1, 1000, 1900, 13}, {4, 1000, 2800, 14}, {1, 59500, 59940, 13}, {4, 59000, 59940, 14}};
    for (const auto& c : cases) {
        clear_item_objects();
        time_left = c.before;
        int s = landed_item(c.kind, 100);
        put_player_on(items[s]);
        update_item(s);
        EXPECT_EQ(time_left, c.after);
        EXPECT_EQ(popups[0].kind, c.popup);
        update_item(s);
        EXPECT_EQ(se_request[23], 1);
    }
}

TEST_F(ItemsTest, PowerGoesToTheCurrentWeaponThenTheNextThatCanTakeIt) {
    weapon_power[0] = 70;
    int s = landed_item(2, 100);
    put_player_on(items[s]);
    update_item(s);
    EXPECT_EQ(weapon_power[0], 96);
    EXPECT_EQ(weapon_powerup_timer[0], 47);  // level 2 to 3
    EXPECT_EQ(popups[0].state, 0);

    // 96 + 26 stops at 100; the level still rises
    weapon_powerup_timer[0] = 0;
    clear_item_objects();
    s = landed_item(2, 100);
    put_player_on(items[s]);
    update_item(s);
    EXPECT_EQ(weapon_power[0], 100);
    EXPECT_EQ(weapon_powerup_timer[0], 47);

    // the current one full: weapon 1 is dead, so weapon 2 takes it
    weapon_life[1] = 0;
    weapon_power[2] = 10;
    clear_item_objects();
    s = landed_item(2, 100);
    put_player_on(items[s]);
    update_item(s);
    EXPECT_EQ(weapon_power[1], 0);
    EXPECT_EQ(weapon_power[2], 36);
    EXPECT_EQ(weapon_powerup_timer[2], 47);

    // a gain of 26 always crosses a level (of 25), so every pick-up blinks
    weapon_power[2] = 51;
    weapon_powerup_timer[2] = 0;
    clear_item_objects();
    s = landed_item(2, 100);
    put_player_on(items[s]);
    update_item(s);
    EXPECT_EQ(weapon_power[2], 77);
    EXPECT_EQ(weapon_powerup_timer[2], 47);
}

TEST_F(ItemsTest, PowerWithEveryWeaponFullGivesScore) {
    for (short d = 0; d < 4; ++d) {
        difficulty = d;
        score = 0;
        for (short& p : weapon_power) p = 100;
        clear_item_objects();
        int s = landed_item(2, 100);
        put_player_on(items[s]);
        update_item(s);
        EXPECT_EQ(score, 200000 * (d + 1));
        EXPECT_EQ(popups[0].kind, 3 * d + 2);
        update_item(s);
        EXPECT_EQ(se_request[6], 1);
    }
}

TEST_F(ItemsTest, PickUpNeedsAnOverlappingHitCircle) {
    int s = landed_item(0, 100);
    const ItemRecord& it = items[s];
    // lower circle: centre player_y + 16, radius 10; item radius 11
    player_x = it.x + 21;
    player_y = it.y - 16;
    update_item(s);
    EXPECT_EQ(items[s].state, 2);  // touching only: (10 + 11)^2 is not above 21^2
    player_x = it.x + 20.9;
    update_item(s);
    EXPECT_EQ(items[s].state, 0);  // taken and freed in one call
    EXPECT_EQ(se_request[24], 1);
}

// --- hazards ------------------------------------------------------------------------

// The hazard hurts through the real damage: refused while the machine is hit
// or invulnerable (the hazard stays), taken otherwise (the hazard goes in the
// same call, with its effect and sound).
TEST_F(ItemsTest, HazardHurtsOnceAndIsGone) {
    spawn_item(5, 100, 380);
    update_item(0);
    ASSERT_EQ(items[0].y, 398.0);
    player_x = 100 + 15.9;
    player_y = 398 - 29 + 2;  // feet 2 px below it
    for (int refusal = 0; refusal < 2; ++refusal) {
        player_hit = refusal == 0;
        player_invulnerable = refusal == 1 ? 7 : 0;
        update_item(0);
        EXPECT_EQ(weapon_life[0], 100) << refusal;
        EXPECT_EQ(items[0].state, 2) << refusal;
        EXPECT_EQ(se_request[10], 0) << refusal;
    }
    player_hit = 0;
    player_invulnerable = 0;
    update_item(0);
    EXPECT_EQ(weapon_life[0], 75);  // 25 from the current weapon
    EXPECT_EQ(player_hit, 1);
    EXPECT_EQ(se_request[10], 1);   // the machine's damage sound
    EXPECT_EQ(items[0].state, 0);
    EXPECT_EQ(se_request[24], 1);
    int hazard_effects = 0;
    for (const EffectRecord& e : effects)
        if (e.state > 0 && e.kind == 9) {
            ++hazard_effects;
            EXPECT_EQ(e.x, 100.0);
            EXPECT_EQ(e.y, 398.0);
        }
    EXPECT_EQ(hazard_effects, 1);
}

TEST_F(ItemsTest, HazardIgnoresAMachineBesideOrAboveIt) {
    spawn_item(6, 100, 380);
    update_item(0);
    const struct {
        double x, feet;
    } misses[] = {{116, 398}, {84, 398}, {100, 395.9}, {100, 400.1}, {100, 300}};
    for (const auto& m : misses) {
        player_x = m.x;
        player_y = m.feet - 29;
        update_item(0);
    }
    EXPECT_EQ(weapon_life[0], 100);
    EXPECT_EQ(player_hit, 0);
    EXPECT_EQ(items[0].y, 398.0);  // hazards never move
    for (int f = 0; f < 8; ++f) update_item(0);
    EXPECT_EQ(items[0].anim, ((items[0].frame / 4) + 1) % 4);
}

// --- pop-ups ------------------------------------------------------------------------

TEST_F(ItemsTest, NinthPopupIsNotShownAndUnknownKindsAreRefused) {
    for (int i = 0; i < 8; ++i) spawn_popup(static_cast<short>(i), 0, 0);
    spawn_popup(9, 0, 0);
    int n = 0;
    for (const PopupRecord& p : popups) {
        n += p.state != 0;
        EXPECT_NE(p.kind, 9);
    }
    EXPECT_EQ(n, 8);
    clear_item_objects();
    spawn_popup(-1, 0, 0);
    spawn_popup(25, 0, 0);
    for (const PopupRecord& p : popups) EXPECT_EQ(p.state, 0);
}

TEST_F(ItemsTest, ScorePopupRisesBlinksAndEndsAtSixty) {
    spawn_popup(4, 50, 100);
    update_item_objects();
    EXPECT_EQ(popups[0].state, 2);
    EXPECT_EQ(popups[0].y, 99.0);
    EXPECT_EQ(popups[0].margin_x, 35);
    EXPECT_EQ(popups[0].margin_y, 13);
    int frames = 0;
    while (popups[0].state != 0 && frames < 200) {
        update_item_objects();
        ++frames;
        if (popups[0].state == 0) break;
        EXPECT_EQ(popups[0].y, 99.0 - frames / 2);
        EXPECT_EQ(popups[0].hidden, frames >= 49 ? (frames - 48) % 2 : 0) << frames;
    }
    EXPECT_EQ(frames, 60);
}

TEST_F(ItemsTest, BannerSlidesInAndStopsAtItsPlace) {
    camera_x = -1000;
    spawn_popup(12, 0, 100);
    update_item_objects();
    EXPECT_EQ(popups[0].x, 1795.0);  // screen 795
    EXPECT_EQ(popups[0].y, 220.0);
    EXPECT_EQ(popups[0].margin_x, 145);
    for (int f = 1; f <= 30; ++f) {
        update_item_objects();
        EXPECT_EQ(popups[0].x, std::max(1795.0 - 12 * f, 1495.0));
    }
    int frames = 30;
    while (popups[0].state != 0 && frames < 200) {
        update_item_objects();
        ++frames;
    }
    EXPECT_EQ(frames, 96);
}

TEST_F(ItemsTest, WeaponBannersFollowTheMachine) {
    player_x = 300;
    player_y = 200;
    spawn_popup(21, 0, 0);
    update_item_objects();
    EXPECT_EQ(popups[0].x, 300.0);
    EXPECT_EQ(popups[0].y, 120.0);
    EXPECT_EQ(popups[0].margin_x, 120);
    player_x = 340;
    player_y = 180;
    update_item_objects();
    EXPECT_EQ(popups[0].x, 340.0);
    EXPECT_EQ(popups[0].y, 100.0);
    int frames = 1;
    while (popups[0].state != 0 && frames < 200) {
        update_item_objects();
        ++frames;
        if (frames == 79) {
            EXPECT_EQ(popups[0].hidden, 0);
        }
        if (frames == 80) {
            EXPECT_EQ(popups[0].hidden, 1);
        }
    }
    EXPECT_EQ(frames, 96);
}

// --- drawing ----------------------------------------------------------------------------

TEST_F(ItemsTest, BoxesAndItemsAreDrawnInterleavedBySlot) {
    KitHandle saved_boxes[4], saved_items[28];
    for (int i = 0; i < 4; ++i) {
        saved_boxes[i] = item_box_sprites[i];
        item_box_sprites[i] = 100 + i;
    }
    for (int i = 0; i < 28; ++i) {
        saved_items[i] = item_sprites[i];
        item_sprites[i] = 200 + i;
    }
    camera_x = -50.5;
    item_boxes[1] = ItemBox{2, 0, 0, 100.0, 380.0, 31, 2, 19, 80, 80, 20.0};
    item_boxes[2] = ItemBox{1, 0, 0, 100.0, 380.0, 31, 0, 19, 80, 80, 20.0};     // not set up
    item_boxes[3] = ItemBox{2, 0, 0, 1000.0, 380.0, 31, 0, 19, 80, 80, 20.0};    // far right
    item_boxes[4] = ItemBox{2, 0, 0, 100.0, 380.0, 31, 4, 19, 80, 80, 20.0};     // no such cell
    items[0].state = 2;
    items[0].kind = 6;
    items[0].anim = 3;
    items[0].x = 10.75;
    items[0].y = 20.0;
    items[0].margin_x = 640;
    items[0].margin_y = 120;
    items[1] = items[0];
    items[1].kind = 1;
    items[1].anim = 0;
    items[40] = items[1];
    items[40].kind = 7;  // no such row
    kit_test_record_draws(1);
    draw_item_objects(2, -1);
    std::vector<KitDrawCall> calls = kit_test_draw_calls();
    kit_test_record_draws(0);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].handle, 200 + 6 * 4 + 3);
    EXPECT_EQ(calls[0].x, static_cast<int>(2 + 10.75 - 50.5));
    EXPECT_EQ(calls[0].y, 19);
    EXPECT_EQ(calls[1].handle, 102);
    EXPECT_EQ(calls[2].handle, 204);
    for (const KitDrawCall& c : calls) {
        EXPECT_EQ(c.op, KitDrawOp::Rotated);
        EXPECT_EQ(c.scale, 1.0);
        EXPECT_EQ(c.radians, 0.0);
    }
    for (int i = 0; i < 4; ++i) item_box_sprites[i] = saved_boxes[i];
    for (int i = 0; i < 28; ++i) item_sprites[i] = saved_items[i];
}

TEST_F(ItemsTest, PopupsDrawFromTheirOwnSheets) {
    KitHandle saved_popup = popup_sprites[5], saved_danger = danger_image,
              saved_time = infotime_sprites[1], saved_lost = ritirer_sprites[0],
              saved_start = start_sprites[4];
    popup_sprites[5] = 305;
    danger_image = 312;
    infotime_sprites[1] = 314;
    ritirer_sprites[0] = 315;
    start_sprites[4] = 324;
    const short kinds[] = {5, 12, 14, 15, 24};
    for (int i = 0; i < 5; ++i) {
        popups[i] = PopupRecord{2, 1, kinds[i], 300.0, 200.0, 145, 120, 0};
    }
    popups[5] = PopupRecord{2, 1, 5, 300.0, 200.0, 35, 13, 1};    // blinked off
    popups[6] = PopupRecord{1, 0, 5, 300.0, 200.0, 35, 13, 0};    // not set up
    popups[7] = PopupRecord{2, 1, 5, 300.0, 440.0, 35, 13, 0};    // below its margin
    kit_test_record_draws(1);
    draw_popups(0, 0);
    std::vector<KitDrawCall> calls = kit_test_draw_calls();
    kit_test_record_draws(0);
    ASSERT_EQ(calls.size(), 5u);
    const KitHandle expect[] = {305, 312, 314, 315, 324};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(calls[i].handle, expect[i]);
        EXPECT_EQ(calls[i].x, 300);
        EXPECT_EQ(calls[i].y, 200);
    }
    popup_sprites[5] = saved_popup;
    danger_image = saved_danger;
    infotime_sprites[1] = saved_time;
    ritirer_sprites[0] = saved_lost;
    start_sprites[4] = saved_start;
}

}  // namespace
