// The game on the data folder the build generates: every picture has the size
// its loader cuts it into, boot loads every global handle, and a run from boot
// to the title and out again gives every handle back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/game_state.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "shell/game_main.h"
#include "shell/music.h"
#include "shell/resource_tables.h"
#include "shell/resources.h"
#include "tests/integration_util.h"

namespace {

namespace fs = std::filesystem;

fs::path run_folder() { return fs::path(VELKARIS_BINARY_DIR) / "run"; }

uint32_t be32(const std::vector<unsigned char>& d, size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}
int32_t le32(const std::vector<unsigned char>& d, size_t at) {
    return static_cast<int32_t>(uint32_t(d[at]) | (uint32_t(d[at + 1]) << 8) | (uint32_t(d[at + 2]) << 16) |
                                (uint32_t(d[at + 3]) << 24));
}

// Width and height from a PNG or BMP header; {-1, -1} when unreadable.
std::pair<int, int> image_size(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<unsigned char> d(32);
    in.read(reinterpret_cast<char*>(d.data()), 32);
    if (in.gcount() < 26) return {-1, -1};
    if (d[0] == 0x89 && d[1] == 'P') return {int(be32(d, 16)), int(be32(d, 20))};
    if (d[0] == 'B' && d[1] == 'M') {
        const int32_t h = le32(d, 22);
        return {le32(d, 18), h < 0 ? -h : h};
    }
    return {-1, -1};
}

class GameOnGeneratedData : public ::testing::Test {
protected:
    void SetUp() override {
        // The build generates the folder before any test is built.
        ASSERT_TRUE(fs::exists(run_folder() / "dat" / "font.png")) << "no generated data folder";
        old_ = fs::current_path();
        fs::current_path(run_folder());
    }
    void TearDown() override {
        if (!old_.empty()) fs::current_path(old_);
    }
    fs::path old_;
};

std::vector<SheetLoad> every_sheet_row() {
    std::vector<SheetLoad> rows(global_sheet_table().begin(), global_sheet_table().end());
    for (const ScreenSheets& s : screen_sheet_tables()) rows.insert(rows.end(), s.sheets.begin(), s.sheets.end());
    return rows;
}

TEST_F(GameOnGeneratedData, EveryPictureHasTheSizeItsLoaderNeeds) {
    std::map<const KitHandle*, std::string> source_path;
    for (const SheetLoad& r : every_sheet_row()) {
        if (r.path == nullptr) continue;
        source_path[r.dest + r.first] = r.path;
        const auto [w, h] = image_size(r.path);
        ASSERT_GT(w, 0) << r.path << " is missing or unreadable";
        if (r.cells > 0) {
            // A sheet is exactly its cell grid.
            EXPECT_EQ(w, r.columns * r.cell_w) << r.path;
            EXPECT_EQ(h, r.rows * r.cell_h) << r.path;
        }
    }
    for (const DerivedCell& c : global_derived_cells()) {
        const auto [w, h] = image_size(source_path.at(c.source));
        EXPECT_LE(c.x + c.w, w) << source_path.at(c.source);
        EXPECT_LE(c.y + c.h, h) << source_path.at(c.source);
    }
    for (const WeaponCell& c : game_over_weapon_cells()) {
        const auto [w, h] = image_size(source_path.at(c.source));
        EXPECT_LE(c.w, w);
        EXPECT_LE(c.h * GAME_OVER_WEAPONS, h);
    }
    for (const char* name : sound_effect_names()) EXPECT_TRUE(fs::exists(std::string("dat/se/") + name + ".wav")) << name;
    for (int set = 0; set < BGM_SET_COUNT; ++set)
        for (int slot = 0; slot < 3; ++slot)
            if (const char* p = bgm_track(set, slot).path) EXPECT_TRUE(fs::exists(p)) << p;
    for (int stage = 1; stage <= 7; ++stage)
        for (int pair = 0; pair < 6; ++pair) {
            if (stage != 3 && stage != 6 && stage != 7) continue;
            char name[64];
            std::snprintf(name, sizeof name, DIALOGUE_SCRIPT_FORMAT, stage, pair);
            EXPECT_TRUE(fs::exists(name)) << name;
        }
}

// Boot, the opening, the title intro and the title menu on the real data,
// then ESC: every global handle loaded, and none left alive at the end.
TEST_F(GameOnGeneratedData, BootLoadsEveryGlobalHandleAndTheShutdownReleasesAll) {
    // Run in a folder of our own that links the generated dat/, so the save
    // files of this test stay out of the player's working folder.
    fs::path saved = fs::temp_directory_path() / ("velkaris_int_" + std::to_string(std::random_device{}()));
    fs::create_directories(saved / "Option");
    fs::create_directory_symlink(fs::absolute("dat"), saved / "dat");
    fs::current_path(saved);

    kit_test_set_message_box_answer(7);
    kit_test_set_clock(2, 0);
    unsigned char keys[256] = {};
    kit_test_set_keys(keys);
    const int base = kit_test_live_handles();
    ASSERT_EQ(game_startup(), 0);

    ASSERT_TRUE(game_run_frame());  // boot
    expect_every_global_handle_loaded();

    ASSERT_TRUE(game_run_frame());  // the opening loads
    EXPECT_EQ(game_state, STATE_OPENING);
    EXPECT_NE(script_file, 0);
    EXPECT_GT(bgm_handles[0], 0);

    // The opening and the title intro run their course to the title menu.
    for (int i = 0; i < 20000 && game_state != STATE_TITLE_MENU; ++i) {
        ASSERT_TRUE(game_run_frame());
    }
    EXPECT_EQ(game_state, STATE_TITLE_MENU);
    EXPECT_EQ(title_loaded, 1);
    EXPECT_GT(scene_images[4], 0);

    keys[1] = 1;  // ESC
    kit_test_set_keys(keys);
    EXPECT_FALSE(game_run_frame());
    game_shutdown();
    kit_test_set_keys(nullptr);
    kit_test_set_clock(0, 0);
    EXPECT_EQ(kit_test_live_handles(), base);

    fs::current_path(run_folder());
    std::error_code ec;
    fs::remove_all(saved, ec);
}

}  // namespace
