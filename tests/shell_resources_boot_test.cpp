// Loading on real pictures: every global handle loads from files of the
// table's sizes, and every loader's handles go again with its unloader.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "shell/resource_tables.h"
#include "shell/resources.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/image_fixtures.h"

namespace {

namespace fs = std::filesystem;

// The smallest picture each path needs: its sheet, or the rectangles cut from it.
std::map<std::string, std::pair<int, int>> needed_sizes() {
    // Maps each picture path to the largest width and height any row or cut needs from it.
    std::map<std::string, std::pair<int, int>> sizes;
    // Each demand can only raise a size, never lower it. The floor of 1 keeps every picture at
    // least 1 by 1.
    auto need = [&](const std::string& path, int w, int h) {
        auto& s = sizes[path];
        s.first = std::max({s.first, w, 1});
        s.second = std::max({s.second, h, 1});
    };
    // Rows from the global table and from every screen's tables are measured together, so a path
    // shared between them gets the largest size any of them needs.
    std::vector<SheetLoad> rows(global_sheet_table().begin(), global_sheet_table().end());
    for (const ScreenSheets& screen : screen_sheet_tables()) rows.insert(rows.end(), screen.sheets.begin(), screen.sheets.end());
    for (const SheetLoad& r : rows) {
        // A sheet needs columns × cell_w by rows × cell_h pixels. Rows with no path load nothing
        // and need no file.
        if (r.path != nullptr) need(r.path, r.columns * r.cell_w, r.rows * r.cell_h);
    }
    // A source is the handle a single-image row of the same load fills.
    auto path_of = [](std::span<const SheetLoad> table, const KitHandle* source) -> std::string {
        for (const SheetLoad& r : table) {
            // The source pointer is matched against the first handle slot a row fills, dest +
            // first.
            if (r.path != nullptr && r.dest + r.first == source) return r.path;
        }
        return {};
    };
    // A derived cell needs the picture to reach its right and bottom edges, x + w and y + h.
    for (const DerivedCell& c : global_derived_cells()) need(path_of(global_sheet_table(), c.source), c.x + c.w, c.y + c.h);
    for (const WeaponCell& c : game_over_weapon_cells()) {
        // Each weapon cell needs its width and GAME_OVER_WEAPONS times its height.
        need(path_of(game_over_sheets(), c.source), c.w, c.h * GAME_OVER_WEAPONS);
    }
    return sizes;
}

// Writes every picture the tables need at its needed size, plus a wav for each sound effect name.
// It then works from that folder so the tables' relative paths resolve.
class ResourcesOnRealFiles : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        old_ = fs::current_path();
        for (const auto& [path, size] : needed_sizes()) {
            const auto pixels = fixtures::solid(size.first, size.second, 0x336699);
            // The extension decides the format: a solid RGBA PNG for ".png" paths, or else a
            // 24-bit BMP of the same colour.
            const bool png = path.ends_with(".png");
            const auto bytes = png ? fixtures::png_rgba(size.first, size.second, fixtures::solid(size.first, size.second, 0xFF336699u))
                                   : fixtures::bmp24(size.first, size.second, pixels);
            fs::create_directories((dir_ / path).parent_path());
            ASSERT_TRUE(fixtures::write_file(dir_ / path, bytes)) << path;
        }
        // Every sound effect shares one 64-sample, 16-bit mono wav at 22050 Hz.
        const auto wav = audio_fixtures::make_wav16(std::vector<int16_t>(64, 1000), 1, 22050);
        fs::create_directories(dir_ / "dat/se");
        for (const char* name : sound_effect_names()) {
            ASSERT_TRUE(fixtures::write_file(dir_ / (std::string("dat/se/") + name + ".wav"), wav));
        }
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        kit_delete_all_sounds(0);
        kit_set_sound_hooks(nullptr);
        KitTest::TearDown();
    }
    fs::path old_;
};

// Counts the handles that rows with a path fill, using sheet_handle_count. Rows with no path count
// 0.
int handles_made(std::span<const SheetLoad> rows) {
    int n = 0;
    for (const SheetLoad& r : rows) n += r.path ? sheet_handle_count(r) : 0;
    return n;
}

// After the boot load, every handle of a row with a path is positive, and a row without one leaves
// 0. The live graphics grow by exactly the sheets' handles plus one per derived cell. The unload
// must bring the count back to where it was.
TEST_F(ResourcesOnRealFiles, BootLoadsEveryGlobalHandleAndUnloadGivesThemBack) {
    const int base = kit_test_live_graphics();
    const int sounds = kit_test_live_sounds();
    load_global_resources();
    for (const SheetLoad& row : global_sheet_table()) {
        for (int i = 0; i < sheet_handle_count(row); ++i) {
            const KitHandle h = row.dest[row.first + i];
            if (row.path) {
                EXPECT_GT(h, 0) << row.path << " cell " << i;
            } else {
                EXPECT_EQ(h, 0);
            }
        }
    }
    for (const DerivedCell& c : global_derived_cells()) EXPECT_GT(c.dest[c.index], 0);
    for (KitHandle h : se_handles) EXPECT_GT(h, 0);
    EXPECT_EQ(kit_test_live_graphics(),
              base + handles_made(global_sheet_table()) + static_cast<int>(global_derived_cells().size()));
    // One sound is loaded per effect, SE_COUNT in all.
    EXPECT_EQ(kit_test_live_sounds(), sounds + SE_COUNT);

    unload_global_resources();
    EXPECT_EQ(kit_test_live_graphics(), base);
}

TEST_F(ResourcesOnRealFiles, EveryScreenGivesBackWhatItLoaded) {
    const int base = kit_test_live_graphics();
    // Pairs each screen's loader and unloader with the rows its loader fills and the number of
    // handles cut from those pictures.
    struct Screen {
        const char* name;
        void (*load)();
        void (*unload)();
        std::vector<SheetLoad> rows;  // what the loader fills
        int cells_cut = 0;            // handles derived from those pictures
    };
    // The dialogue screens load the shared dialogue sheets plus one background, which depends on
    // whether the dialogue is the final one.
    auto with_bg = [](bool final_dialogue) {
        std::vector<SheetLoad> rows(dialogue_sheets().begin(), dialogue_sheets().end());
        rows.push_back(dialogue_background(final_dialogue));
        return rows;
    };
    auto rows_of = [](std::span<const SheetLoad> t) { return std::vector<SheetLoad>(t.begin(), t.end()); };
    // Loaders that take arguments are wrapped in lambdas, so each screen runs through the same
    // load, check and unload steps.
    const Screen screens[] = {
        {"title", load_title_resources, unload_title_resources, rows_of(title_sheets())},
        {"opening", load_opening_resources, unload_opening_resources, rows_of(opening_sheets())},
        {"ending", load_ending_resources, unload_ending_resources, rows_of(ending_sheets())},
        {"dialogue", [] { load_dialogue_resources_for(3, 0); }, unload_dialogue_resources, with_bg(false)},
        {"final dialogue", [] { load_dialogue_resources_for(7, 5); }, unload_dialogue_resources, with_bg(true)},
        {"run start", load_run_sheets, unload_weapon_select_resources, rows_of(run_sheets())},
        {"game over", [] { load_game_over_resources(4); }, unload_result_picture, rows_of(game_over_sheets()),
         static_cast<int>(game_over_weapon_cells().size())},
        {"game clear", load_game_clear_picture, unload_result_picture, {game_clear_sheet()}},
        {"stage result", load_result_picture, unload_stage_result_picture, {result_sheet()}},
    };
    for (const Screen& s : screens) {
        s.load();
        for (const SheetLoad& r : s.rows) {
            for (int i = 0; i < sheet_handle_count(r); ++i) EXPECT_GT(r.dest[r.first + i], 0) << s.name << ": " << r.path;
        }
        // Each screen adds exactly its rows' handles plus its cut cells. Its unloader must give
        // all of them back before the next screen loads.
        EXPECT_EQ(kit_test_live_graphics(), base + handles_made(s.rows) + s.cells_cut)
            << s.name;
        s.unload();
        EXPECT_EQ(kit_test_live_graphics(), base) << s.name;
    }
    // The game-over cells are those of the weapon asked for.
    load_game_over_resources(2);
    EXPECT_GT(scene_images[2], 0);
    EXPECT_GT(scene_images[3], 0);
    unload_result_picture();
    EXPECT_EQ(kit_test_live_graphics(), base);
}

}  // namespace
