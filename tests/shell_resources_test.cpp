// Loaders and unloaders: the loaded-flag rule, handles set to 0 on release,
// and the global load filling exactly the table's handles.
#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "shell/resource_tables.h"
#include "shell/resources.h"

namespace {

// Nonzero marker written into handles beforehand, so an unloader's zeroed handles (0) can be told
// apart from untouched ones (1234).
constexpr KitHandle SENTINEL = 1234;

struct ScreenArray {
    KitHandle* base;
    int size;
};

// The sizes are written out by hand and must match the arrays' declarations, or the fills below
// miss handles or run past an array's end.
const std::vector<ScreenArray>& all_screen_arrays() {
    static const std::vector<ScreenArray> all = {
        {&screen_picture, 1}, {scene_images, 56},      {text_strips, 13},       {board_images, 6},
        {icon_images, 34},    {portrait_images, 7},    {&dialogue_bg_image, 1}, {&bubble_tail_image, 1},
        {bubble_sprites, 4},
    };
    return all;
}

void fill_screen_arrays(KitHandle v) {
    for (const ScreenArray& a : all_screen_arrays()) std::fill(a.base, a.base + a.size, v);
}

// Runs are half-open, [first, first + count).
bool in_runs(const KitHandle* h, std::span<const HandleRun> runs) {
    for (const HandleRun& r : runs) {
        if (h >= r.first && h < r.first + r.count) return true;
    }
    return false;
}

// One screen unloader with its loaded flag, its release runs and whether it is expected to reset
// script_file to 0.
struct Unloader {
    const char* name;
    void (*unload)();
    uint8_t* flag;
    std::span<const HandleRun> (*runs)();
    bool closes_script;
};

const Unloader kUnloaders[] = {
    {"title", unload_title_resources, &title_loaded, title_release, false},
    {"opening", unload_opening_resources, &opening_loaded, opening_release, true},
    {"ending", unload_ending_resources, &ending_loaded, ending_release, true},
    {"dialogue", unload_dialogue_resources, &dialogue_loaded, dialogue_release, true},
    {"weapon select", unload_weapon_select_resources, &run_sheets_loaded, weapon_select_release, false},
    {"game over", unload_result_picture, &game_over_loaded, game_over_release, false},
};

// With its flag clear, an unloader must leave every screen handle at the sentinel and script_file
// at 77.
TEST(ScreenUnloaders, DoNothingWhileTheirFlagIsClear) {
    for (const Unloader& u : kUnloaders) {
        fill_screen_arrays(SENTINEL);
        script_file = 77;
        *u.flag = 0;
        u.unload();
        for (const ScreenArray& a : all_screen_arrays()) {
            for (int i = 0; i < a.size; ++i) ASSERT_EQ(a.base[i], SENTINEL) << u.name;
        }
        EXPECT_EQ(script_file, 77) << u.name;
    }
}

// With the flag set, exactly the handles in the unloader's runs become 0, the flag is cleared, and
// script_file becomes 0 only for unloaders that close the script.
TEST(ScreenUnloaders, ReleaseTheirHandlesToZeroAndClearTheFlag) {
    for (const Unloader& u : kUnloaders) {
        fill_screen_arrays(SENTINEL);
        script_file = 77;
        *u.flag = 1;
        u.unload();
        EXPECT_EQ(*u.flag, 0) << u.name;
        for (const ScreenArray& a : all_screen_arrays()) {
            for (int i = 0; i < a.size; ++i) {
                const KitHandle want = in_runs(a.base + i, u.runs()) ? 0 : SENTINEL;
                ASSERT_EQ(a.base[i], want) << u.name;
            }
        }
        EXPECT_EQ(script_file, u.closes_script ? 0 : 77) << u.name;
        // A second call finds the flag clear.
        fill_screen_arrays(SENTINEL);
        u.unload();
        EXPECT_EQ(scene_images[0], SENTINEL) << u.name;
    }
    // No unloader in the table releases icon_images[1].
    EXPECT_EQ(icon_images[1], SENTINEL);
}

TEST(ScreenUnloaders, GameOverCellsGoWhateverTheStateIsNow) {
    // The end screen is left by changing the state first and unloading after;
    // the character and caption cells must not be left behind.
    fill_screen_arrays(SENTINEL);
    game_over_loaded = 1;
    unload_result_picture();
    EXPECT_EQ(screen_picture, 0);
    // Only scene_images 0 to 3 go with the picture; index 4 keeps its sentinel.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(scene_images[i], 0) << i;
    EXPECT_EQ(scene_images[4], SENTINEL);
}

TEST(ScreenLoaders, SetTheirFlags) {
    struct Loader {
        std::function<void()> load;
        uint8_t* flag;
        void (*unload)();
    };
    const Loader loaders[] = {
        {load_title_resources, &title_loaded, unload_title_resources},
        {load_opening_resources, &opening_loaded, unload_opening_resources},
        {load_ending_resources, &ending_loaded, unload_ending_resources},
        {[] { load_dialogue_resources_for(7, 3); }, &dialogue_loaded, unload_dialogue_resources},
        {load_run_sheets, &run_sheets_loaded, unload_weapon_select_resources},
        {[] { load_game_over_resources(4); }, &game_over_loaded, unload_result_picture},
        {load_game_clear_picture, &game_over_loaded, unload_result_picture},
        {load_result_picture, &result_picture_loaded, unload_stage_result_picture},
    };
    for (const Loader& l : loaders) {
        *l.flag = 0;
        l.load();
        EXPECT_EQ(*l.flag, 1);
        l.unload();
        EXPECT_EQ(*l.flag, 0);
    }
}

TEST(ScreenLoaders, StageResultPictureIsReleasedOnlyWhenFlagged) {
    screen_picture = SENTINEL;
    result_picture_loaded = 0;
    unload_stage_result_picture();
    EXPECT_EQ(screen_picture, SENTINEL);
    result_picture_loaded = 1;
    unload_stage_result_picture();
    EXPECT_EQ(screen_picture, 0);
    EXPECT_EQ(result_picture_loaded, 0);
}

TEST(GlobalResources, LoadFillsTheTableAndUnloadClearsItOnly) {
    // Rows filled per stage are not the global unloader's.
    placed_enemy_sprites[3 * 16] = SENTINEL;
    part_sprites[12 * 16] = SENTINEL;
    std::fill(std::begin(se_handles), std::end(se_handles), SENTINEL);

    load_global_resources();
    for (const SheetLoad& row : global_sheet_table()) {
        for (int i = 0; i < sheet_handle_count(row); ++i) {
            const KitHandle h = row.dest[row.first + i];
            if (row.path == nullptr) {
                EXPECT_EQ(h, 0);
            } else {
                EXPECT_NE(h, 0) << row.path;  // a handle, or -1 for a file that is missing
            }
        }
    }
    for (const DerivedCell& c : global_derived_cells()) EXPECT_NE(c.dest[c.index], 0);
    for (KitHandle h : se_handles) EXPECT_NE(h, SENTINEL);

    // After the unload, every table handle and derived cell is 0, the stage handles keep their
    // sentinels, and the sound handles stay nonzero.
    unload_global_resources();
    for (const SheetLoad& row : global_sheet_table()) {
        for (int i = 0; i < sheet_handle_count(row); ++i) EXPECT_EQ(row.dest[row.first + i], 0);
    }
    for (const DerivedCell& c : global_derived_cells()) EXPECT_EQ(c.dest[c.index], 0);
    EXPECT_EQ(placed_enemy_sprites[3 * 16], SENTINEL);
    EXPECT_EQ(part_sprites[12 * 16], SENTINEL);
    for (KitHandle h : se_handles) EXPECT_NE(h, 0);  // sounds go with the shutdown
}

}  // namespace
