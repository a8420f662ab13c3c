// The load tables as data: every row lands inside its array, no two rows
// fill the same handle, derived cells come from loaded sources, and every
// screen's unloader releases every handle its loader fills.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "shell/resource_tables.h"
#include "shell/resources.h"

namespace {

// Names one handle array by its source text, with its first handle and element count, so a row's
// handle range can be checked against whole arrays.
struct Array {
    const char* name;
    KitHandle* base;
    int size;
};

// ARRAY_OF takes the count from std::size, so it only accepts real arrays. SINGLE treats a lone
// handle variable as an array of one, so it goes through the same range checks.
#define ARRAY_OF(a) Array{#a, a, static_cast<int>(std::size(a))}
#define SINGLE(h) Array{#h, &h, 1}

// Every array the global table's rows and derived cells may fill, built once on first call. A
// global row whose handles fall outside all of these fails check_row_shape.
const std::vector<Array>& global_arrays() {
    static const std::vector<Array> all = {
        ARRAY_OF(bullet_sprites), ARRAY_OF(player_body_sprites), ARRAY_OF(player_gun_sprites),
        SINGLE(player_leg_image), ARRAY_OF(placed_enemy_sprites), ARRAY_OF(wave_enemy_sprites),
        ARRAY_OF(projectile_sprites), ARRAY_OF(part_sprites), SINGLE(parts_sheet), SINGLE(item_sheet),
        ARRAY_OF(item_box_sprites), ARRAY_OF(item_sprites), ARRAY_OF(popup_sprites), SINGLE(danger_image),
        ARRAY_OF(infotime_sprites), ARRAY_OF(ritirer_sprites), ARRAY_OF(start_sprites), SINGLE(board_image),
        SINGLE(boss_gauge_image), SINGLE(boss_gauge_base_image), ARRAY_OF(board_anim_sprites),
        ARRAY_OF(board_power_sprites), ARRAY_OF(weapon_gauge_sprites), ARRAY_OF(weapon_gauge_small_sprites),
        ARRAY_OF(font_glyphs), ARRAY_OF(effect_sprites), ARRAY_OF(shot_sprites),
    };
    return all;
}

// The arrays screen loaders may fill, kept apart from the global list so a screen row that lands
// in a global array fails its check.
const std::vector<Array>& screen_arrays() {
    static const std::vector<Array> all = {
        SINGLE(screen_picture), ARRAY_OF(scene_images), ARRAY_OF(text_strips), ARRAY_OF(board_images),
        ARRAY_OF(icon_images), ARRAY_OF(portrait_images), SINGLE(dialogue_bg_image), SINGLE(bubble_tail_image),
        ARRAY_OF(bubble_sprites),
    };
    return all;
}

// The array holding [p, p + n), or null.
const Array* array_holding(const std::vector<Array>& arrays, const KitHandle* p, int n) {
    // The whole run must lie inside one array: it starts at or after base and ends at or before
    // base + size. For example, a run of 12 starting at base + 40 in an array of 48 ends at base +
    // 52 and is rejected. A run that spans two arrays gives null even when they sit side by side
    // in memory.
    for (const Array& a : arrays) {
        if (p >= a.base && p + n <= a.base + a.size) return &a;
    }
    return nullptr;
}

// The handles are dest + first up to dest + first + count - 1, with count from sheet_handle_count.
// A row whose count is 0 yields an empty list.
std::vector<const KitHandle*> handles_of(const SheetLoad& row) {
    std::vector<const KitHandle*> out;
    for (int i = 0; i < sheet_handle_count(row); ++i) out.push_back(row.dest + row.first + i);
    return out;
}

// A row with a null path is a cleared entry: it still needs a valid range but must have zero
// cells. A loaded row needs a dat/ path ending in .png or .bmp. The grid checks apply only when
// cells > 0, so a row with cells == 0 is taken as one whole image.
void check_row_shape(const SheetLoad& row, const std::vector<Array>& arrays) {
    // A null path cannot be turned into a std::string, so a fixed label takes its place in failure
    // messages.
    const std::string what = row.path ? row.path : "(cleared entry)";
    EXPECT_NE(array_holding(arrays, row.dest + row.first, sheet_handle_count(row)), nullptr) << what;
    if (row.path == nullptr) {
        EXPECT_EQ(row.cells, 0);
        return;
    }
    const std::string_view path = row.path;
    EXPECT_TRUE(path.starts_with("dat/")) << what;
    EXPECT_TRUE(path.ends_with(".png") || path.ends_with(".bmp")) << what;
    if (row.cells > 0) {
        EXPECT_LE(row.cells, row.columns * row.rows) << what;
        EXPECT_GT(row.cell_w, 0) << what;
        EXPECT_GT(row.cell_h, 0) << what;
    }
}

TEST(ResourceTables, GlobalRowsFitTheirArraysWithoutOverlap) {
    std::set<const KitHandle*> filled;
    // filled.insert(h).second is false when an earlier row already filled h, which flags an
    // overlap.
    for (const SheetLoad& row : global_sheet_table()) {
        check_row_shape(row, global_arrays());
        for (const KitHandle* h : handles_of(row)) {
            EXPECT_TRUE(filled.insert(h).second) << (row.path ? row.path : "(cleared)") << " fills a handle twice";
        }
    }
    // Derived cells share the rows' set, so a cell that overwrites any row's handle, or another
    // cell's, is caught.
    for (const DerivedCell& c : global_derived_cells()) {
        EXPECT_NE(array_holding(global_arrays(), c.dest + c.index, 1), nullptr);
        EXPECT_TRUE(filled.insert(c.dest + c.index).second) << "derived cell fills a handle twice";
        EXPECT_GT(c.w, 0);
        EXPECT_GT(c.h, 0);
    }
}

TEST(ResourceTables, DerivedCellsComeFromSingleImagesLoadedBefore) {
    const auto rows = global_sheet_table();
    for (const DerivedCell& c : global_derived_cells()) {
        // The match is only on a row's first handle, so a cell's source must be the start of a
        // row, not a handle inside a sheet.
        auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const SheetLoad& r) { return r.dest + r.first == c.source; });
        ASSERT_NE(it, rows.end());
        EXPECT_EQ(it->cells, 0) << it->path;
        EXPECT_NE(it->path, nullptr);
    }
    // The count is pinned at 37: 20 part cells plus 17 item cells.
    EXPECT_EQ(global_derived_cells().size(), 20u + 17u);  // part cells, item cells
}

TEST(ResourceTables, GlobalTableHoldsTheIrregularRows) {
    const auto rows = global_sheet_table();
    // Returns the row whose handle run contains h, or null when no global row fills it, as for
    // handles a stage fills.
    auto row_at = [&](const KitHandle* h) -> const SheetLoad* {
        for (const SheetLoad& r : rows) {
            if (h >= r.dest + r.first && h < r.dest + r.first + sheet_handle_count(r)) return &r;
        }
        return nullptr;
    };
    // Bullet kind 20 has no image; part kind 11 only frame 0.
    ASSERT_NE(row_at(&bullet_sprites[20 * 12]), nullptr);
    EXPECT_EQ(row_at(&bullet_sprites[20 * 12])->path, nullptr);
    EXPECT_STREQ(row_at(&part_sprites[11 * 16])->path, "dat/img/enemy/enemyR3_005.bmp");
    EXPECT_EQ(row_at(&part_sprites[11 * 16 + 1])->path, nullptr);
    EXPECT_EQ(row_at(&part_sprites[11 * 16 + 2])->path, nullptr);
    // Wave kinds 3 and 7 share a file; stage sheets are not global.
    EXPECT_STREQ(row_at(&wave_enemy_sprites[7 * 16])->path, row_at(&wave_enemy_sprites[3 * 16])->path);
    EXPECT_EQ(row_at(&placed_enemy_sprites[3 * 16]), nullptr);
    EXPECT_EQ(row_at(&part_sprites[12 * 16]), nullptr);
    // Effect kind 23 shows bak3 again; kind 24 is bak23.
    EXPECT_STREQ(row_at(&effect_sprites[23 * 12])->path, "dat/img/bak/bak3.png");
    EXPECT_STREQ(row_at(&effect_sprites[24 * 12])->path, "dat/img/bak/bak23.png");
    // Every effect kind and every shot kind and level has its sheet.
    for (int k = 0; k < 30; ++k) EXPECT_NE(row_at(&effect_sprites[k * 12]), nullptr) << k;
    // A shot sheet's index is weapon × 5 + level: weapon 4 at level 3 is sheet 23, starting at
    // handle 368.
    for (int s = 0; s < 30; ++s) EXPECT_NE(row_at(&shot_sprites[s * 16]), nullptr) << s;
    EXPECT_STREQ(row_at(&shot_sprites[(4 * 5 + 3) * 16])->path, "dat/img/char/bl_04.bmp");
    EXPECT_STREQ(row_at(&shot_sprites[(2 * 5 + 4) * 16])->path, "dat/img/char/bl_02_lav4.png");
    EXPECT_EQ(row_at(&shot_sprites[(5 * 5 + 1) * 16])->cell_w, 40);
    EXPECT_STREQ(rows.back().path, "dat/img/char/bl_05_lav4.png");
}

TEST(ResourceTables, SoundEffectsInIndexOrder) {
    const auto names = sound_effect_names();
    // The names must cover exactly SE_COUNT indices, and the set check below requires all of them
    // to differ.
    ASSERT_EQ(static_cast<int>(names.size()), SE_COUNT);
    EXPECT_STREQ(names[0], "enemy_shot1");
    EXPECT_STREQ(names[8], "hit");
    EXPECT_STREQ(names[25], "cursor");
    EXPECT_STREQ(names[29], "cater");
    EXPECT_STREQ(names[48], "ufoout");
    std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(static_cast<int>(unique.size()), SE_COUNT);
    std::vector<std::pair<int, int>> volumes;
    for (const SoundVolume& v : sound_effect_volumes()) volumes.emplace_back(v.index, v.volume);
    // Only these indices carry a volume entry, and the list must come in this order.
    EXPECT_EQ(volumes, (std::vector<std::pair<int, int>>{{0, 50}, {1, 128}, {2, 128}, {3, 80}, {8, 96}}));
}

// Every handle a screen's loader fills is among the handles its unloader releases.
void expect_released(std::span<const SheetLoad> rows, std::span<const HandleRun> release, const char* screen) {
    // Collects every handle covered by the half-open release runs. A handle may be released
    // without being loaded; only the reverse fails.
    std::set<const KitHandle*> released;
    for (const HandleRun& r : release) {
        for (int i = 0; i < r.count; ++i) released.insert(r.first + i);
    }
    std::set<const KitHandle*> filled;
    for (const SheetLoad& row : rows) {
        check_row_shape(row, screen_arrays());
        for (const KitHandle* h : handles_of(row)) {
            EXPECT_TRUE(filled.insert(h).second) << screen << ": " << row.path << " fills a handle twice";
            EXPECT_TRUE(released.count(h)) << screen << ": " << row.path << " is never released";
        }
    }
}

TEST(ResourceTables, EveryScreenReleasesWhatItLoads) {
    expect_released(title_sheets(), title_release(), "title");
    expect_released(opening_sheets(), opening_release(), "opening");
    expect_released(ending_sheets(), ending_release(), "ending");
    // Dialogue is checked once for each background, since dialogue_background(final) appends a
    // different row to the shared sheets.
    for (bool final_dialogue : {false, true}) {
        std::vector<SheetLoad> rows(dialogue_sheets().begin(), dialogue_sheets().end());
        rows.push_back(dialogue_background(final_dialogue));
        expect_released(rows, dialogue_release(), "dialogue");
    }
    expect_released(run_sheets(), weapon_select_release(), "run start");
    expect_released(game_over_sheets(), game_over_release(), "game over");
    // Game clear loads a single row and is checked against game over's release list.
    expect_released(std::span<const SheetLoad>(&game_clear_sheet(), 1), game_over_release(), "game clear");
    EXPECT_EQ(result_sheet().dest + result_sheet().first, &screen_picture);
    for (const WeaponCell& c : game_over_weapon_cells()) {
        bool released = false;
        // A weapon cell counts as released when it falls in [first, first + count) of any
        // game-over run.
        for (const HandleRun& r : game_over_release()) released |= c.dest + c.index >= r.first && c.dest + c.index < r.first + r.count;
        EXPECT_TRUE(released);
    }
}

TEST(ResourceTables, TitleUnloaderLeavesIconOneAlone) {
    for (const HandleRun& r : title_release()) {
        // icon_images[1] must lie outside every run the title unloader releases.
        EXPECT_FALSE(&icon_images[1] >= r.first && &icon_images[1] < r.first + r.count);
    }
}

TEST(ResourceTables, ScreenTablesAreAllListed) {
    std::set<std::string> names;
    int rows = 0;
    for (const ScreenSheets& s : screen_sheet_tables()) {
        names.insert(s.name);
        rows += static_cast<int>(s.sheets.size());
    }
    // Screen table names must be unique, so no screen is listed twice under one name.
    EXPECT_EQ(names.size(), screen_sheet_tables().size());
    // The two + 2 terms count rows that screen_sheet_tables lists but the span functions summed
    // here do not return.
    const int expected = static_cast<int>(title_sheets().size() + opening_sheets().size() + ending_sheets().size() +
                                          dialogue_sheets().size() + 2 + run_sheets().size() +
                                          game_over_sheets().size() + 2);
    EXPECT_EQ(rows, expected);
    EXPECT_STREQ(dialogue_background(false).path, "dat/img/demo/demo_bg.bmp");
    EXPECT_STREQ(dialogue_background(true).path, "dat/img/demo/demo_bg2.bmp");
}

}  // namespace
