// The play screen: the status display, the fast-forward skip, the subtitle
// curtains, the enemy pools with their hit flash, the background wrap, the
// back-to-front order of the whole screen, and a generated stage drawn
// through the main loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/map_layers.h"
#include "common/player_shot.h"
#include "common/player_state.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "play/play_frame.h"
#include "play/play_screen.h"
#include "play/pool_sprites.h"
#include "shell/game_main.h"
#include "shell/music.h"
#include "shell/resources.h"

namespace {

namespace fs = std::filesystem;

// Turns draw recording on, runs the callable, copies the calls it made in the order they were
// made, and turns recording off again. The tests below rely on that order to tell which thing was
// drawn before which.
template <typename F>
std::vector<KitDrawCall> record(F draw) {
    kit_test_record_draws(1);
    draw();
    std::vector<KitDrawCall> calls = kit_test_draw_calls();
    kit_test_record_draws(0);
    return calls;
}

// Returns the earliest call with the handle, or nullptr if none was made, so a check on its
// position only ever sees the first draw from that sprite.
const KitDrawCall* find_handle(const std::vector<KitDrawCall>& calls, KitHandle h) {
    for (const KitDrawCall& c : calls)
        if (c.handle == h) return &c;
    return nullptr;
}

int count_handle(const std::vector<KitDrawCall>& calls, KitHandle h) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [h](const KitDrawCall& c) { return c.handle == h; }));
}

// The draw functions read only globals, so SetUp empties every pool, map layer, weapon table and
// boss gauge and sets the counters the screen looks at. Enemy bullets, the background settings and
// the map size are not reset here, so tests that change them put them back themselves.
class PlayScreen : public ::testing::Test {
protected:
    void SetUp() override {
        clear_effects();
        clear_enemy_pools();
        clear_item_objects();
        clear_player_shots();
        clear_map_layers();
        clear_boss_state();
        std::memset(weapon_life, 0, sizeof weapon_life);
        std::memset(weapon_enabled, 0, sizeof weapon_enabled);
        std::memset(weapon_power, 0, sizeof weapon_power);
        std::memset(weapon_hit_timer, 0, sizeof weapon_hit_timer);
        std::memset(weapon_powerup_timer, 0, sizeof weapon_powerup_timer);
        // Distinct fake handles, so every draw can be told apart.
        board_image = 500;
        for (int i = 0; i < 8; ++i) board_anim_sprites[i] = 510 + i;
        for (int i = 0; i < 25; ++i) board_power_sprites[i] = 600 + i;
        for (int i = 0; i < 5; ++i) weapon_gauge_sprites[i] = 700 + i;
        for (int i = 0; i < 5; ++i) weapon_gauge_small_sprites[i] = 710 + i;
        for (int i = 0; i < 34; ++i) icon_images[i] = 800 + i;
        for (int i = 0; i < 6; ++i) board_images[i] = 900 + i;
        boss_gauge_base_image = 950;
        boss_gauge_image = 951;
        camera_x = camera_y = 0.0;
        shake_dx = shake_dy = shake_amplitude = 0;
        state_frame = 0;
        stage_frame = 200;
        time_left = 3600;
        score = 0;
        difficulty = 1;
        bgm_request = 0;
        fast_forward = 0;
        frame_skip = 0;
        flash_level = 0;
        current_weapon = 0;
        timeout_flash = 0;
        timeout_flash_step = 4;
        current_stage = 1;
    }
};

// Weapons 0 and 2 are enabled, so they fill the first and second panels. Weapon 0 is alive with
// the smallest bar, and weapon 2 is destroyed at full power.
TEST_F(PlayScreen, WeaponPanelsGaugesAndPips) {
    weapon_enabled[0] = weapon_enabled[2] = 1;
    weapon_life[0] = 1;    // a bar one pixel wide
    weapon_life[2] = 0;    // destroyed: no bar, dead pips
    weapon_power[0] = 60;  // level 2: three pips
    weapon_power[2] = 100;
    const auto calls = record([] { draw_hud(); });

    const KitDrawCall* board = find_handle(calls, 500);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->x, 0);
    EXPECT_EQ(board->y, 420);
    // Handle 600 is the first power sheet frame. Weapon 0 draws it once per living pip, three
    // times for a power of 60.
    EXPECT_EQ(count_handle(calls, 600), 3);        // weapon 0 living pips
    // The destroyed weapon shows all five of its pips from sheet frame 4.
    EXPECT_EQ(count_handle(calls, 604), 5);        // weapon 2, second panel, dead pips
    const KitDrawCall* bar = find_handle(calls, 710);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->op, KitDrawOp::Quad);
    // A life of 1 gives a quad from x 189 to 190, one pixel wide. The small gauge handle is 710
    // plus the weapon index.
    EXPECT_EQ(bar->x, 189);
    EXPECT_EQ(bar->x2, 190);
    // Handle 712 is weapon 2's small gauge, and with a life of 0 it is never drawn at all.
    EXPECT_EQ(find_handle(calls, 712), nullptr);
    const KitDrawCall* plate = find_handle(calls, 902);  // second enabled one at X = 164
    ASSERT_NE(plate, nullptr);
    // The second panel starts 164 pixels after the first, and the plate sits 183 pixels into it.
    EXPECT_EQ(plate->x, 164 + 183);
    // The icons go six per weapon, so weapon 2's dead icon is frame 6 * 2 + 5 = 17.
    EXPECT_NE(find_handle(calls, 800 + 6 * 2 + 5), nullptr);  // dead icon
    EXPECT_NE(find_handle(calls, 830), nullptr);              // selection frame
    // bgm_request is 0 from SetUp, and with it 0 no gauge base is drawn.
    EXPECT_EQ(find_handle(calls, 950), nullptr);              // no boss fight
}

// One draw_hud call counts each weapon timer down by one: 2 becomes 1 and 47 becomes 46. The pips
// are drawn from the power sheet frame 46 / 12 = 3, handle 603.
TEST_F(PlayScreen, TimersRunOncePerDrawnFrameAndThePowerSheetStaysInside) {
    weapon_enabled[0] = 1;
    weapon_life[0] = 50;
    weapon_hit_timer[0] = 2;
    weapon_powerup_timer[0] = 47;
    weapon_power[0] = 500;  // beyond the top level: five pips, no more
    const auto calls = record([] { draw_hud(); });
    EXPECT_EQ(weapon_hit_timer[0], 1);
    EXPECT_EQ(weapon_powerup_timer[0], 46);
    // A power of 500 is past the top level, but still only five pips come out.
    EXPECT_EQ(count_handle(calls, 603), 5);  // 46 / 12 = 3
    // Icon frame 3, handle 803, shows while weapon 0's hit timer is still running.
    EXPECT_NE(find_handle(calls, 803), nullptr);  // hit icon
}

// With bgm_request set the boss gauge is drawn. Its bar width comes from hp over max: half of max
// gives 78. A positive hp of 1 out of 1000 still shows 1 pixel. A max of 0 and a negative hp both
// give 0.
TEST_F(PlayScreen, BossGaugeWidths) {
    bgm_request = 1;
    struct Case {
        int max0, hp0, hp1, width;
    };
    const Case cases[] = {{100, 50, 0, 78}, {100, 0, 0, 0}, {1000, 1, 0, 1}, {0, 0, 0, 0}, {100, -5, 0, 0}};
    for (const Case& c : cases) {
        clear_boss_state();
        boss_gauge_max[0] = c.max0;
        boss_gauge_hp[0] = c.hp0;
        boss_gauge_hp[1] = c.hp1;
        const auto calls = record([] { draw_hud(); });
        const KitDrawCall* bar = find_handle(calls, 951);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->x2 - bar->x, c.width) << c.max0 << " " << c.hp0;
        // Drawing raises a negative gauge hp back to 0.
        EXPECT_GE(boss_gauge_hp[0], 0);
    }
}

// With no time left, each draw moves timeout_flash by the step of 4 set in SetUp. The value stays
// within 0 to 132 on every frame.
TEST_F(PlayScreen, TimeOutPulseRisesAndFalls) {
    time_left = 0;
    int highest = 0;
    for (int i = 0; i < 40; ++i) {
        draw_hud();
        highest = std::max<int>(highest, timeout_flash);
        EXPECT_GE(timeout_flash, 0);
        EXPECT_LE(timeout_flash, 132);
    }
    // The peak seen after any draw is one step below the bound of 132.
    EXPECT_EQ(highest, 132 - 4);  // 128 reached, then it turns
    boss_defeated = 1;
    draw_hud();
    // A defeated boss stops the pulse and sets it back to 0 in the same draw.
    EXPECT_EQ(timeout_flash, 0);
}

// With fast_forward set and frame_skip starting at 0, sixteen calls give exactly two that draw
// anything. The other fourteen make no draw call at all.
TEST_F(PlayScreen, FastForwardDrawsOneFrameInEight) {
    fast_forward = 1;
    frame_skip = 0;
    int drawn = 0;
    for (int i = 0; i < 16; ++i) {
        const auto calls = record([] { draw_game_screen(); });
        if (!calls.empty()) ++drawn;
    }
    EXPECT_EQ(drawn, 2);
}

// At stage frame 170 the curtains are two boxes reaching down to y 420. The left one runs from 0
// to 120 and the right one from 520 to 640. By frame 176 no box starts at the top-left corner with
// a bottom edge at 420.
TEST_F(PlayScreen, SubtitleThenCurtainsThenNothing) {
    stage_frame = 170;
    auto calls = record([] { draw_game_screen(); });
    int boxes = 0;
    for (const KitDrawCall& c : calls) {
        if (c.op != KitDrawOp::Box || c.y2 != 420) continue;
        if (c.x == 0 && c.x2 == 20 * 6) ++boxes;
        if (c.x == 20 * 26 && c.x2 == 640) ++boxes;
    }
    EXPECT_EQ(boxes, 2);
    stage_frame = 176;
    calls = record([] { draw_game_screen(); });
    for (const KitDrawCall& c : calls) EXPECT_FALSE(c.op == KitDrawOp::Box && c.y2 == 420 && c.x == 0 && c.y == 0);
}

// Each sheet holds 16 frames per kind, so a sprite's handle is base + kind * 16 + frame. Record 0
// is active, with both part lists holding one part and its hit flash set.
TEST_F(PlayScreen, EnemyPoolFlashPartsAndScenery) {
    for (int i = 0; i < 23 * 16; ++i) placed_enemy_sprites[i] = 2000 + i;
    for (int i = 0; i < 42 * 16; ++i) part_sprites[i] = 5000 + i;
    for (int i = 0; i < 6 * 16; ++i) scenery_sprites[i] = 8000 + i;
    EnemyRecord& e = placed_enemies[0];
    e.state = ENEMY_ACTIVE;
    e.kind = 1;
    e.sprite_frame = 2;
    e.x = 100;
    e.y = 100;
    e.bob_offset = 5;
    e.hit_flash = 128;
    e.part_count_a = 1;
    e.parts_a[0].state = ENEMY_ACTIVE;
    e.parts_a[0].kind = 3;
    e.part_count_b = 1;
    e.parts_b[0].state = ENEMY_ACTIVE;
    e.parts_b[0].kind = 4;
    placed_enemies[1] = e;
    // Of the three records only record 0 gives calls. Record 1 is still ENEMY_CREATED, and record
    // 2's kind is past the 23 kinds of the sheet and it has no parts.
    placed_enemies[1].state = ENEMY_CREATED;  // not set up yet: not drawn
    placed_enemies[2] = e;
    placed_enemies[2].kind = 999;  // outside the sheet: body skipped
    placed_enemies[2].hit_flash = 0;
    placed_enemies[2].part_count_a = placed_enemies[2].part_count_b = 0;
    auto calls = record([] { draw_enemy_pool(placed_enemies, PLACED_ENEMY_COUNT, POOL_PLACED); });
    ASSERT_EQ(calls.size(), 6u);  // part A, body, part B, each twice
    EXPECT_EQ(calls[0].handle, 5000 + 3 * 16);
    EXPECT_EQ(calls[2].handle, 2000 + 16 + 2);
    // The body is drawn at y 100 plus the bob offset of 5.
    EXPECT_EQ(calls[2].y, 105);
    // Each sprite is drawn again with additive blending at hit_flash strength. That second draw is
    // the one after the body.
    EXPECT_EQ(calls[3].blend_mode, KIT_BLEND_ADD);
    EXPECT_EQ(calls[3].blend_param, 128);
    EXPECT_EQ(calls[4].handle, 5000 + 4 * 16);

    scenery_objects[0] = e;
    scenery_objects[0].part_count_a = scenery_objects[0].part_count_b = 0;
    calls = record([] { draw_enemy_pool(scenery_objects, SCENERY_OBJECT_COUNT, POOL_SCENERY); });
    // The scenery pool draws the same record without a flash overlay and without the bob.
    ASSERT_EQ(calls.size(), 1u);  // no flash overlay
    EXPECT_EQ(calls[0].y, 100);   // no bob

    // A record drawn only on screen is left out beyond its margins, bounds
    // included in the view; others are drawn wherever they are.
    struct Case {
        double x;
        uint8_t on_screen_only;
        bool drawn;
    };
    for (const Case c : {Case{100, 1, true}, Case{640 + 50, 1, true}, Case{640 + 50.5, 1, false},
                         Case{-50, 1, true}, Case{-50.5, 1, false}, Case{2000, 0, true}}) {
        // Records 1 and 2 are emptied in each case, so any call can only come from record 0.
        placed_enemies[1] = placed_enemies[2] = EnemyRecord{};
        EnemyRecord& r = placed_enemies[0];
        r = e;
        r.part_count_a = r.part_count_b = 0;
        r.hit_flash = 0;
        r.x = c.x;
        r.margin_x = 50;
        r.margin_y = 50;
        r.on_screen_only = c.on_screen_only;
        calls = record([] { draw_enemy_pool(placed_enemies, PLACED_ENEMY_COUNT, POOL_PLACED); });
        // With a margin of 50 and a 640-pixel view, x from -50 to 690 inclusive is drawn, and half
        // a pixel further out is not. A record with on_screen_only at 0 is drawn even at x 2000.
        EXPECT_EQ(calls.size(), c.drawn ? 1u : 0u) << c.x << " " << int(c.on_screen_only);
    }
}

// The bullet sheet has 12 frames per kind, and a bullet's scale of 200 is drawn at scale 2.0.
// SetUp leaves the bullet pool alone, so the test empties it before each case and again at the
// end.
TEST_F(PlayScreen, BulletsInTheBandWithScaleAndMuzzleFlash) {
    clear_enemy_bullets();
    for (int i = 0; i < 26 * 12; ++i) bullet_sprites[i] = 4000 + i;
    struct Case {
        double x;
        short age;
        short kind;
        int draws;
    };
    // 100 left of the view is drawn, 130 left is not; a young bullet adds its
    // flash; a kind outside the sheet draws nothing.
    const Case cases[] = {{-100, 4, 1, 1}, {-130, 4, 1, 0}, {300, 0, 1, 2}, {300, 4, 99, 0}};
    for (const Case& c : cases) {
        clear_enemy_bullets();
        BulletRecord& b = enemy_bullets[5];
        b.state = BULLET_FLYING;
        b.kind = c.kind;
        b.x = c.x;
        b.y = 200;
        b.anim = 5;
        b.age = c.age;
        b.scale = 200;
        b.spawn_x = 310;
        b.spawn_y = 200;
        const auto calls = record([] { draw_bullets(); });
        ASSERT_EQ(static_cast<int>(calls.size()), c.draws) << c.x;
        for (const KitDrawCall& call : calls) EXPECT_DOUBLE_EQ(call.scale, 2.0);
        if (c.draws == 2) {
            // The bullet itself comes first, at frame anim 5. The muzzle flash follows from frame
            // 0 of the same kind, drawn at the spawn point x 310, not at the bullet.
            EXPECT_EQ(calls[0].handle, 4000 + 12 + 5);
            EXPECT_EQ(calls[1].handle, 4000 + 12 + 0);
            EXPECT_EQ(calls[1].x, 310);
        }
    }
    clear_enemy_bullets();
}

// The far map is 16 cells of 80 pixels, 1280 wide, and cell c shows chip c. The camera below moves
// the layer by exactly one full width, so the first chip drawn, cell 0, lands back at x 0 (-1280 +
// 1280).
TEST_F(PlayScreen, BackgroundRepeatsAndAnEmptyMapDrawsNothing) {
    for (int i = 0; i < 144; ++i) far_bg_chips[i] = 3000 + i;
    bg_set = 0;
    far_bg_scrolls = 1;
    bg_map_width[0] = 16;
    bg_map_height[0] = 6;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 16; ++c) far_bg_map[0][r][c] = c;
    camera_x = -10240.0;  // 1280 pixels of background: a full repeat
    auto calls = record([] { draw_background_layer(1); });
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].handle, 3000);
    EXPECT_EQ(calls[0].x, -1280 + 16 * 80);
    // A map of zero width makes no draw calls at all.
    bg_map_width[0] = 0;
    calls = record([] { draw_background_layer(1); });
    EXPECT_TRUE(calls.empty());
    // Restored, like far_bg_scrolls below, because SetUp does not reset them.
    bg_map_width[0] = 16;
    // The fixed view ignores the camera and the shake.
    far_bg_scrolls = 0;
    shake_dx = 5;
    calls = record([] { draw_background_layer(1); });
    // The fixed view draws 8 columns by 6 rows of 80-pixel cells, 48 calls. The last one is at
    // (560, 400), and shake_dx 5 moves none of them.
    ASSERT_EQ(calls.size(), 48u);
    EXPECT_EQ(calls[0].x, 0);
    EXPECT_EQ(calls[47].x, 7 * 80);
    EXPECT_EQ(calls[47].y, 5 * 80);
    far_bg_scrolls = 1;
}

// The black strips a shake uncovers: before the first drawn column and row,
// and after the last ones, which at the map's right and bottom ends are the
// map's own last cells.
TEST_F(PlayScreen, ShakeEdgesAreBlack) {
    struct Box {
        int x, y, x2, y2;
    };
    struct Case {
        const char* what;
        short columns, rows;
        double camera_x, camera_y;
        int dx, dy;
        std::vector<Box> boxes;
    };
    // At the map's right end (camera -1280) and bottom end (camera -60) a negative shake uncovers
    // the last 3 pixels of the 640 by 420 view. Inside the map one more column and row are drawn
    // past the view. Their strip starts beyond the screen, at 677 and 437, so it covers nothing.
    const Case cases[] = {
        {"left and top", 20, 12, -400, 0, 3, 2, {{0, 0, 3, 420}, {0, 0, 640, 2}}},
        {"right and bottom ends of the map", 48, 12, -1280, -60, -3, -3, {{637, 0, 640, 420}, {0, 417, 640, 420}}},
        {"inside the map: after the extra cell", 48, 20, -400, -40, -3, -3, {{677, 0, 640, 420}, {0, 437, 640, 420}}},
    };
    for (const Case& c : cases) {
        map_columns = c.columns;
        map_rows = c.rows;
        shake_amplitude = 4;
        shake_dx = c.dx;
        shake_dy = c.dy;
        camera_x = c.camera_x;
        camera_y = c.camera_y;
        const auto calls = record([] { draw_middle_layer(); });
        std::vector<Box> drawn;
        for (const KitDrawCall& d : calls)
            if (d.op == KitDrawOp::Box) drawn.push_back({d.x, d.y, d.x2, d.y2});
        ASSERT_EQ(drawn.size(), c.boxes.size()) << c.what;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].x, c.boxes[i].x) << c.what << " box " << i;
            EXPECT_EQ(drawn[i].y, c.boxes[i].y) << c.what << " box " << i;
            EXPECT_EQ(drawn[i].x2, c.boxes[i].x2) << c.what << " box " << i;
            EXPECT_EQ(drawn[i].y2, c.boxes[i].y2) << c.what << " box " << i;
        }
    }
}

// The white flash: a box over the whole screen, added at the flash's
// strength, which then falls by 4 a frame to 0; the blending is off again
// for whatever is drawn after it.
TEST_F(PlayScreen, TheFlashAddsAWhiteBoxAndFadesByFour) {
    stage_frame = 400;  // past the subtitle's curtains
    struct Step {
        short level, after;
        bool box;
    };
    // The flash falls by 4 after each draw, stopping at 0 rather than going below it. A level of 0
    // draws no box.
    for (const Step st : {Step{10, 6, true}, Step{6, 2, true}, Step{2, 0, true}, Step{0, 0, false}}) {
        flash_level = st.level;
        const auto calls = record([] { draw_game_screen(); });
        int boxes = 0;
        for (size_t i = 0; i < calls.size(); ++i) {
            const KitDrawCall& c = calls[i];
            if (c.op != KitDrawOp::Box || c.x != 0 || c.y != 0 || c.x2 != 640 || c.y2 != 480) continue;
            ++boxes;
            EXPECT_EQ(c.blend_mode, KIT_BLEND_ADD);
            EXPECT_EQ(c.blend_param, st.level);
            EXPECT_EQ(c.color, kit_make_color(255, 255, 255));
            if (i + 1 < calls.size()) {
                // The call right after the flash box must have blending switched off again.
                EXPECT_EQ(calls[i + 1].blend_mode, KIT_BLEND_NONE);
            }
        }
        EXPECT_EQ(boxes, st.box ? 1 : 0) << st.level;
        EXPECT_EQ(flash_level, st.after);
    }
}

// The whole screen, back to front: one visible thing of each kind, each
// drawn from a sheet of its own handle, must come out in this order. The
// scenery pool takes one of three slots between the background layers by
// stage; everything else keeps its place in every stage.
TEST_F(PlayScreen, EverythingIsDrawnInItsPlaceBackToFront) {
    // The white flash is a box with no handle; it stands here as this one.
    constexpr KitHandle FLASH = 29999;
    struct Step {
        const char* what;
        KitHandle handle;
        short first_stage = 1, last_stage = 6;
    };
    // A step whose stage range leaves out the current stage is not expected in that stage. Scenery
    // appears at one of three places depending on the stage. The status board keeps its handle 500
    // from SetUp.
    const Step steps[] = {
        {"far background", 20001},
        {"scenery", 20002, 4, 6},
        {"near background", 20003},
        {"scenery", 20002, 1, 1},
        {"middle layer", 20004},
        {"scenery", 20002, 2, 3},
        {"flash", FLASH},
        {"placed enemy", 20005},
        {"item", 20006},
        {"player", 20007},
        {"wave enemy", 20008},
        {"enemy projectile", 20009},
        {"player shot", 20010},
        {"effect", 20011},
        {"bullet", 20012},
        {"front layer", 20013},
        {"pop-up", 20014},
        {"status board", board_image},
        {"subtitle", 20015},
    };
    auto handle_of = [&](const char* what) {
        for (const Step& s : steps)
            if (std::strcmp(s.what, what) == 0) return s.handle;
        return KitHandle(-1);
    };
    // Fills a whole sheet with one handle, so any frame the draw code picks still maps back to its
    // step.
    auto fill = [](auto& sheet, KitHandle h) { std::fill(std::begin(sheet), std::end(sheet), h); };

    bg_set = 0;
    far_bg_scrolls = 1;
    bg_map_width[0] = 16;
    bg_map_height[0] = 6;
    far_bg_map[0][0][0] = 0;
    near_bg_map[0][0][0] = 0;
    fill(far_bg_chips, handle_of("far background"));
    fill(near_bg_chips, handle_of("near background"));
    map_columns = 20;
    map_rows = 12;
    middle_layer[3][3] = 0;
    front_layer[4][4] = 0;
    fill(middle_chips, handle_of("middle layer"));
    fill(front_chips, handle_of("front layer"));

    const struct {
        EnemyRecord* pool;
        KitHandle* sheet;
        size_t sheet_size;
        const char* what;
    } pools[] = {
        {scenery_objects, scenery_sprites, std::size(scenery_sprites), "scenery"},
        {placed_enemies, placed_enemy_sprites, std::size(placed_enemy_sprites), "placed enemy"},
        {wave_enemies, wave_enemy_sprites, std::size(wave_enemy_sprites), "wave enemy"},
        {enemy_projectiles, projectile_sprites, std::size(projectile_sprites), "enemy projectile"},
    };
    // Each enemy pool gets its sheet filled and one active record at (300, 200), inside the view.
    for (const auto& p : pools) {
        std::fill(p.sheet, p.sheet + p.sheet_size, handle_of(p.what));
        p.pool[0].state = ENEMY_ACTIVE;
        p.pool[0].x = 300;
        p.pool[0].y = 200;
    }

    fill(item_sprites, handle_of("item"));
    items[0].state = 2;
    items[0].x = 250;
    items[0].y = 300;

    fill(player_gun_sprites, handle_of("player"));
    fill(player_body_sprites, handle_of("player"));
    player_leg_image = handle_of("player");
    weapon_life[0] = 100;
    player_invulnerable = 0;
    player_turn_frame = 4;
    player_x = 200;
    player_y = 300;

    fill(shot_sprites, handle_of("player shot"));
    player_shots[0].state = 1;
    player_shots[0].frame = 3;
    player_shots[0].anim = 4;
    player_shots[0].age = 4;
    player_shots[0].blast_scale = 1.0;
    player_shots[0].x = 260;
    player_shots[0].y = 300;

    fill(effect_sprites, handle_of("effect"));
    effects[0].state = 2;
    effects[0].scale = 1.0;
    effects[0].x = 320;
    effects[0].y = 240;

    clear_enemy_bullets();
    fill(bullet_sprites, handle_of("bullet"));
    enemy_bullets[0].state = BULLET_FLYING;
    enemy_bullets[0].scale = 100;
    enemy_bullets[0].age = 4;
    enemy_bullets[0].x = 400;
    enemy_bullets[0].y = 150;

    fill(popup_sprites, handle_of("pop-up"));
    popups[0].state = 2;
    popups[0].x = 320;
    popups[0].y = 100;

    screen_picture = handle_of("subtitle");
    // The flash below is set again on each stage, because every draw lowers it by 4.
    stage_frame = 100;  // the subtitle still shows

    auto name_of = [&](KitHandle h) -> std::string {
        for (const Step& s : steps)
            if (s.handle == h) return s.what;
        return {};
    };
    for (short stage = 1; stage <= 6; ++stage) {
        current_stage = stage;
        flash_level = 64;
        const auto calls = record([] { draw_game_screen(); });

        std::vector<std::string> expected;
        for (const Step& s : steps)
            if (stage >= s.first_stage && stage <= s.last_stage) expected.push_back(s.what);
        // What was drawn, by the thing each call shows; a thing drawn in
        // several sprites in a row (the machine) counts once, and draws of
        // none of these things (the status text and pictures) are left out.
        std::vector<std::string> drawn;
        for (const KitDrawCall& c : calls) {
            const bool full_box = c.op == KitDrawOp::Box && c.x == 0 && c.y == 0 && c.x2 == 640 && c.y2 == 480;
            // Boxes other than the full-screen flash, such as the curtains, are skipped.
            if (c.op == KitDrawOp::Box && !full_box) continue;
            const std::string what = name_of(full_box ? FLASH : c.handle);
            // Handles not in the table give an empty name and are dropped.
            if (what.empty() || (!drawn.empty() && drawn.back() == what)) continue;
            drawn.push_back(what);
        }
        EXPECT_EQ(drawn, expected) << "stage " << stage;
    }
    clear_enemy_bullets();
    screen_picture = 0;
}

// Boot on the generated data, start stage 1 and play past the subtitle.
TEST(PlayScreenGenerated, AStagePlaysThroughTheMainLoop) {
    const fs::path run = fs::path(VELKARIS_BINARY_DIR) / "run";
    ASSERT_TRUE(fs::exists(run / "dat"));
    const fs::path old = fs::current_path();
    // The random suffix keeps runs from sharing one directory.
    const fs::path dir = fs::temp_directory_path() / ("velkaris_play_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "Option");
    fs::create_directory_symlink(run / "dat", dir / "dat");
    fs::current_path(dir);
    kit_test_set_message_box_answer(7);
    kit_test_set_clock(2, 0);
    unsigned char keys[256] = {};
    kit_test_set_keys(keys);
    kit_test_set_joypad(1, 0);
    ASSERT_EQ(game_startup(), 0);
    ASSERT_TRUE(game_run_frame());  // boot

    // After one boot frame the menus are skipped. Stage 1 is set up directly with only weapon 0
    // enabled, and the state is forced to STATE_STAGE_START.
    run_mode = RUN_GAME;
    demo_playback = 0;
    current_stage = 1;
    difficulty = 1;
    std::memset(weapon_enabled, 0, sizeof weapon_enabled);
    weapon_enabled[0] = 1;
    weapon_life[0] = 100;
    game_state = STATE_STAGE_START;
    bool ok = true;
    // The loop stops at the first frame that returns false. After 300 frames the run must still be
    // in play, with stage_frame past PLAY_START_FRAME.
    for (int i = 0; i < 300 && ok; ++i) ok = game_run_frame();
    EXPECT_TRUE(ok);
    EXPECT_EQ(game_state, STATE_PLAY);
    EXPECT_GT(stage_frame, PLAY_START_FRAME);
    // Shutdown and the resets put the kit test hooks and the working directory back, then the
    // temporary directory is removed. Any error from the removal is ignored.
    game_shutdown();
    kit_test_set_keys(nullptr);
    kit_test_set_joypad(0, 0);
    kit_test_set_clock(0, 0);
    fs::current_path(old);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
