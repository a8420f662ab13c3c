// Stage maps: the FMF reader, the layers and special codes after a load, the
// failures that end the program, the generated stages and unload_stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/map_layers.h"
#include "common/player_state.h"
#include "kit/kit_test.h"
#include "play/fmf_map.h"
#include "play/stage_events.h"
#include "play/stage_map.h"
#include "play/stage_map_images.h"
#include "play/terrain.h"
#include "shell/resources.h"
#include "support/image_fixtures.h"
#include "support/map_fixtures.h"

namespace fs = std::filesystem;
using fixtures::FmfFile;

namespace {

// The kit up, the scratch folder as the working folder.
class StageMapTest : public KitTest {
protected:
    // Runs before every test: the working folder moves to the kit's scratch folder, so every
    // relative "dat/..." path is written there. The body's second extent is set to 29, so the
    // start-code placement below can be checked as row * 40 - 29.
    void SetUp() override {
        KitTest::SetUp();
        // Remembered so TearDown can return to it after the test.
        old_ = fs::current_path();
        fs::current_path(dir_);
        player_body_extent[1] = 29.0;
    }
    void TearDown() override {
        // Unloading first releases the layers and handles a test loaded before the folder is
        // restored and the kit shut down, so no test sees the previous one's stage.
        unload_stage();
        fs::current_path(old_);
        KitTest::TearDown();
    }
    void write(const std::string& path, const std::vector<unsigned char>& bytes) {
        // Nested map paths need their folders made before the write, while a bare name such as
        // "a.fmf" has no parent to create.
        if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(fixtures::write_file(path, bytes));
    }
    // For example, map_path(4, "b2") gives "dat/img/map/stage4/map4b2.fmf", and an empty suffix
    // names the stage's main map.
    static std::string map_path(int stage, const char* suffix) {
        return "dat/img/map/stage" + std::to_string(stage) + "/map" + std::to_string(stage) + suffix + ".fmf";
    }
    fs::path old_;
};

// --- The reader -------------------------------------------------------------

TEST_F(StageMapTest, ReadsSixteenAndEightBitMaps) {
    // FmfFile takes width, height and layer count, and set takes layer, x, y and the raw cell. In
    // this 16-bit file a cell that is never set reads 0xFFFF.
    FmfFile f16(3, 2, 2);
    f16.set(0, 2, 1, 0x1234);
    f16.set(1, 0, 0, 0x0005);
    write("a.fmf", f16.bytes());
    FmfMap m;
    ASSERT_EQ(fmf_load(m, "a.fmf"), 1);
    EXPECT_EQ(m.width(), 3u);
    EXPECT_EQ(m.height(), 2u);
    EXPECT_EQ(m.layer_count(), 2);
    // fmf_get_chip takes the layer first, then x, then y, the same order as FmfFile::set.
    EXPECT_EQ(fmf_get_chip(m, 0, 2, 1), 0x1234);
    EXPECT_EQ(fmf_get_chip(m, 1, 0, 0), 5);
    EXPECT_EQ(fmf_get_chip(m, 0, 0, 0), 0xFFFF);
    // Outside the layers or the map.
    EXPECT_EQ(fmf_get_chip(m, 2, 0, 0), -1);
    EXPECT_EQ(fmf_get_chip(m, 0, 3, 0), -1);
    EXPECT_EQ(fmf_get_chip(m, 0, 0, 2), -1);
    EXPECT_EQ(fmf_get_chip(m, 0, uint32_t(-1), 0), -1);
    // After a free the chips are empty. A second free on the emptied map must do nothing.
    fmf_free(m);
    EXPECT_TRUE(m.chips.empty());
    fmf_free(m);  // nothing to free

    // The fourth argument makes 8-bit cells and the last one fills the unset cells, so (0, 0, 1)
    // reads the fill 0 while (0, 1, 1) reads the byte set to 0xFE.
    FmfFile f8(2, 2, 1, 8, 0);
    f8.set(0, 1, 1, 0xFE);
    write("b.fmf", f8.bytes());
    ASSERT_EQ(fmf_load(m, "b.fmf"), 1);
    EXPECT_EQ(fmf_get_chip(m, 0, 1, 1), 0xFE);
    EXPECT_EQ(fmf_get_chip(m, 0, 0, 1), 0);
}

TEST_F(StageMapTest, RefusesBrokenFiles) {
    // A valid 4 by 3, two-layer, 16-bit file. Each broken case below is a cut or an edit of it.
    const std::vector<unsigned char> good = FmfFile(4, 3, 2).bytes();
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty file", {}});
    cases.push_back({"short header", std::vector<unsigned char>(good.begin(), good.begin() + 19)});
    auto magic = good;
    magic[3] = 'X';
    cases.push_back({"bad magic", magic});
    // The chip data is one byte short of the 4 * 3 * 2 * 2 = 48 bytes the layers need.
    cases.push_back({"short chip data", std::vector<unsigned char>(good.begin(), good.end() - 1)});
    // bytes(n) writes n as the stated data size. Here that is 148 bytes the file does not hold,
    // and the next case tries a size at the top of 32 bits.
    cases.push_back({"data size beyond the file", FmfFile(4, 3, 2).bytes(4 * 3 * 2 * 2 + 100)});
    cases.push_back({"data size far beyond the file", FmfFile(4, 3, 2).bytes(0xFFFFFFFFll)});
    // The stated 24 bytes are too few for two 16-bit layers of 12 cells, which need 48.
    cases.push_back({"layers beyond the data", FmfFile(4, 3, 2).bytes(4 * 3 * 2)});
    auto huge = FmfFile(4, 3, 2).bytes();
    huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;  // width 0xFFFFFFFF
    cases.push_back({"width beyond the data", huge});
    auto layers = FmfFile(4, 3, 2).bytes();
    // The header now claims three layers while the data holds only two.
    layers[18] = 3;
    cases.push_back({"layer count beyond the data", layers});

    // Every case reuses one file name with a fresh map. A refused load must leave the chips empty,
    // so any read gives -1.
    for (const Case& c : cases) {
        write("bad.fmf", c.bytes);
        FmfMap m;
        EXPECT_EQ(fmf_load(m, "bad.fmf"), 0) << c.what;
        EXPECT_TRUE(m.chips.empty()) << c.what;
        EXPECT_EQ(fmf_get_chip(m, 0, 0, 0), -1) << c.what;
    }
    FmfMap m;
    EXPECT_EQ(fmf_load(m, "missing.fmf"), 0);
    // A good load after a refused one, and a refused one after a good one.
    write("good.fmf", good);
    EXPECT_EQ(fmf_load(m, "good.fmf"), 1);
    EXPECT_EQ(fmf_load(m, "missing.fmf"), 0);
    EXPECT_TRUE(m.chips.empty());
    // kit_test_live_files counts files still open, so a refused load that returned early must
    // still have closed its file.
    EXPECT_EQ(kit_test_live_files(), 0);  // every opened file was closed
}

// chip_index takes the high byte as the sheet row and the low byte as the column: 0x0102 with 16
// columns is 1 * 16 + 2 = 18, and 0x0203 with 12 columns is 2 * 12 + 3 = 27. A column at or past
// the count, 0xFFFF or -1 gives -1.
TEST(ChipIndex, ColumnAndRowOfTheSheet) {
    EXPECT_EQ(chip_index(0x0000, 16), 0);
    EXPECT_EQ(chip_index(0x0102, 16), 18);
    EXPECT_EQ(chip_index(0x000F, 16), 15);
    EXPECT_EQ(chip_index(0x0010, 16), -1);
    EXPECT_EQ(chip_index(0xFFFF, 16), -1);
    EXPECT_EQ(chip_index(0x0203, 12), 27);
    EXPECT_EQ(chip_index(0x000C, 12), -1);
    EXPECT_EQ(chip_index(-1, 16), -1);
}

// --- A fixture stage ----------------------------------------------------------

struct Fixture {
    // bg has two layers, which become the far and the near background. Main has four layers:
    // layers 0 and 1 fill the middle and front layers, layer 2 the terrain and special codes, and
    // layer 3 the spawn codes. set_code stores a code and set stores a raw cell.
    FmfFile bg{5, 3, 2};
    FmfFile main{12, 8, 4};
    Fixture() {
        bg.set(0, 0, 0, 0x0203);  // row 2 column 3 of 12 -> 27
        bg.set(0, 1, 0, 0x000C);  // column 12: no chip
        bg.set(1, 4, 2, 0x0001);
        // A floor of code 1 across the bottom row 7. terrain_layer[7][4] still reads 1 after the
        // load.
        for (uint32_t x = 0; x < 12; ++x) main.set_code(2, x, 7, 1);
        main.set(0, 0, 0, 0x0102);  // 18
        main.set(0, 1, 0, 0x0010);  // column 16: no chip
        main.set(1, 2, 0, 0x0000);  // chip 0 is a chip
        main.set_code(2, 3, 5, 16);
        main.set_code(2, 4, 5, 17);
        main.set_code(2, 0, 6, 32);
        main.set_code(2, 11, 6, 32);
        main.set_code(2, 5, 6, 32);  // a third: ignored
        main.set_code(2, 1, 1, 64);
        main.set_code(2, 3, 1, 65);
        main.set_code(2, 5, 2, 68);
        main.set_code(2, 6, 2, 69);
        main.set_code(2, 2, 3, 80);
        main.set_code(2, 4, 3, 81);
        main.set_code(2, 6, 3, 81);
        main.set_code(2, 8, 3, 81);  // a third: ignored
        main.set_code(2, 1, 4, 82);
        main.set_code(2, 7, 4, 82);  // the last one counts
        main.set_code(2, 9, 4, 83);
        main.set_code(2, 1, 2, 84);
        main.set_code(2, 3, 3, 85);
        main.set_code(2, 7, 0, 86);
        main.set_code(2, 9, 1, 87);
        main.set_code(2, 10, 5, 88);
        main.set_code(2, 2, 5, 89);
        main.set_code(2, 6, 6, 3);   // a slope stays
        main.set_code(2, 7, 6, 0);   // code 0 stays 0
        main.set_code(2, 8, 6, 50);  // a turn code stays
        main.set_code(3, 9, 6, 193);
        main.set(3, 10, 6, 0x0010);  // no spawn code: 0
    }
};

TEST_F(StageMapTest, FillsTheLayersAndTheSpecialCodeValues) {
    Fixture f;
    write(map_path(1, "b"), f.bg.bytes());
    write(map_path(1, ""), f.main.bytes());
    scroll_lock_left = scroll_lock_right = 1;
    camera_lead_x = camera_lead_y = 9;
    stage_trigger = tiles_cleared = boss_may_start = warp_active = 1;
    route_choice = 2;
    camera_zone_shift[0] = -40;
    scroll_area_right_index = 1;

    ASSERT_TRUE(load_stage_map(1));
    EXPECT_EQ(stage_loaded, 1);
    EXPECT_EQ(map_columns, 12);
    EXPECT_EQ(map_rows, 8);
    EXPECT_EQ(bg_map_width[0], 5);
    EXPECT_EQ(bg_map_height[0], 3);
    EXPECT_EQ(far_bg_scrolls, 1);
    EXPECT_EQ(far_bg_map[0][0][0], 27);
    EXPECT_EQ(far_bg_map[0][0][1], -1);
    EXPECT_EQ(near_bg_map[0][2][4], 1);
    EXPECT_EQ(near_bg_map[0][0][0], -1);

    // middle_layer and front_layer index as [y][x]. Chip 0 is a real chip, while 0xFFFF and column
    // 16 give -1.
    EXPECT_EQ(middle_layer[0][0], 18);
    EXPECT_EQ(middle_layer[0][1], -1);
    EXPECT_EQ(middle_layer[3][3], -1);
    EXPECT_EQ(front_layer[0][2], 0);
    EXPECT_EQ(front_layer[0][3], -1);

    // Code 16 at column 3, row 5 gives x = 3 * 40 + 20 = 140 and y = 5 * 40 - 29 = 171, using the
    // extent of 29 set in SetUp.
    EXPECT_EQ(player_x, 3 * 40 + 20);
    EXPECT_EQ(player_y, 5 * 40 - 29);
    // Every cell that held one of these special codes reads -1 in the terrain afterwards, even the
    // third 32 and the third 81 that add no value.
    for (auto [c, r] : {std::pair{3, 5}, {4, 5}, {0, 6}, {11, 6}, {5, 6}, {2, 3}, {4, 3}, {8, 3}, {1, 4}, {9, 4},
                        {1, 2}, {3, 3}, {7, 0}, {9, 1}, {10, 5}, {2, 5}})
        EXPECT_EQ(terrain_layer[r][c], -1) << c << "," << r;
    // The cells of codes 64, 65, 68 and 69 are left as 1 in the terrain rather than -1.
    for (auto [c, r] : {std::pair{1, 1}, {3, 1}, {5, 2}, {6, 2}}) EXPECT_EQ(terrain_layer[r][c], 1) << c << "," << r;
    EXPECT_EQ(terrain_layer[7][4], 1);
    // Ordinary codes such as 3, 0 and 50 are copied as they are, and a cell with no code reads -1.
    EXPECT_EQ(terrain_layer[6][6], 3);
    EXPECT_EQ(terrain_layer[6][7], 0);
    EXPECT_EQ(terrain_layer[6][8], 50);
    EXPECT_EQ(terrain_layer[0][0], -1);
    // Layer 3 keeps code 193. The raw cell 0x0010 is no code and reads 0, the same value as an
    // empty cell.
    EXPECT_EQ(spawn_layer[6][9], 193);
    EXPECT_EQ(spawn_layer[6][10], 0);
    EXPECT_EQ(spawn_layer[0][0], 0);

    // The first two 32 cells, on row 6, give (6 + 1) * 40 = 280. The third, at column 5, changes
    // nothing.
    EXPECT_EQ(floor_beyond_y[0], 7 * 40);
    EXPECT_EQ(floor_beyond_y[1], 7 * 40);
    // Zone 0 comes from 64 at (1, 1) and 65 at (3, 1): start 1 * 40 = 40, bottom (1 + 1) * 40 =
    // 80, end (3 + 1) * 40 = 160. Zone 2 comes from 68 and 69 on row 2, and zone 1 has no codes,
    // so it stays -1.
    EXPECT_EQ(camera_zone_start_x[0], 40);
    EXPECT_EQ(camera_zone_bottom_y[0], 80);
    EXPECT_EQ(camera_zone_end_x[0], 160);
    EXPECT_EQ(camera_zone_start_x[1], -1);
    EXPECT_EQ(camera_zone_end_x[1], -1);
    EXPECT_EQ(camera_zone_start_x[2], 200);
    EXPECT_EQ(camera_zone_bottom_y[2], 120);
    EXPECT_EQ(camera_zone_end_x[2], 280);
    // The load resets the shift that was set to -40 above.
    EXPECT_EQ(camera_zone_shift[0], 0);
    // Code 80 at (2, 3) gives left 80 and bottom (3 + 1) * 40 = 160. The two 81 cells at columns 4
    // and 6 give (4 + 1) * 40 = 200 and (6 + 1) * 40 = 280, and the index is reset to 0.
    EXPECT_EQ(scroll_area_left_x, 80);
    EXPECT_EQ(scroll_area_bottom_y, 160);
    EXPECT_EQ(scroll_area_right_x[0], 200);
    EXPECT_EQ(scroll_area_right_x[1], 280);
    EXPECT_EQ(scroll_area_right_index, 0);
    // Of the two 82 cells the later one, at column 7, wins: 7 * 40 = 280. Code 83 at column 9
    // gives (9 + 1) * 40 = 400.
    EXPECT_EQ(scroll_lock_x, 280);
    EXPECT_EQ(scroll_lock_right_x, 400);
    // The rectangles keep cell columns and rows, not pixels: 84 at (1, 2) and 85 at (3, 3) give
    // {1, 2, 3, 3}.
    const int rect_a[4] = {1, 2, 3, 3}, rect_b[4] = {7, 0, 9, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(destructible_rect_a[i], rect_a[i]) << i;
        EXPECT_EQ(destructible_rect_b[i], rect_b[i]) << i;
    }
    // Code 88 at (10, 5) gives 400, 200, and 89 at (2, 5) gives 80, 200.
    EXPECT_EQ(warp_from_x, 400);
    EXPECT_EQ(warp_from_y, 200);
    EXPECT_EQ(warp_to_x, 80);
    EXPECT_EQ(warp_to_y, 200);
    EXPECT_EQ(scroll_lock_left + scroll_lock_right + stage_trigger + tiles_cleared + boss_may_start + warp_active, 0);
    EXPECT_EQ(camera_lead_x, 0);
    EXPECT_EQ(camera_lead_y, 0);
    EXPECT_EQ(route_choice, 0);
}

// A map with only a floor-beyond cell shows which values fall back to -1 and which are left alone.
TEST_F(StageMapTest, AMapWithoutSpecialCodesLeavesTheirNoneValues) {
    FmfFile main(4, 2, 4);
    main.set_code(2, 0, 1, 32);  // one floor-beyond cell only
    write(map_path(2, "b"), FmfFile(1, 1, 2).bytes());
    write(map_path(2, ""), main.bytes());
    player_x = 1234.5;
    player_y = 99.0;
    floor_beyond_y[1] = 7;
    warp_to_x = 5;
    ASSERT_TRUE(load_stage_map(2));
    // With no start code the player keeps its earlier position.
    EXPECT_EQ(player_x, 1234.5);
    EXPECT_EQ(player_y, 99.0);
    // One 32 cell on row 1 gives (1 + 1) * 40 = 80 for the first floor value. The second goes back
    // to -1 although 7 was there before the load.
    EXPECT_EQ(floor_beyond_y[0], 80);
    EXPECT_EQ(floor_beyond_y[1], -1);
    EXPECT_EQ(warp_to_x, -1);
    EXPECT_EQ(scroll_lock_x, -1);
    EXPECT_EQ(destructible_rect_a[0], -1);
}

TEST_F(StageMapTest, EightBitMainMapHoldsOnlyTheFirstSixteenCodes) {
    // 8-bit cells go through the same 16-column sheet index, so raw 15 is a code while 16 falls
    // past column 15 and gives -1. The 0xFF fill also leaves the middle layer at -1.
    FmfFile main(3, 1, 4, 8, 0xFF);
    main.set(2, 0, 0, 15);
    main.set(2, 1, 0, 16);  // column 16 of the sheet: no code
    main.set(3, 2, 0, 7);
    write(map_path(3, "b"), FmfFile(1, 1, 2, 8).bytes());
    write(map_path(3, ""), main.bytes());
    ASSERT_TRUE(load_stage_map(3));
    EXPECT_EQ(terrain_layer[0][0], 15);
    EXPECT_EQ(terrain_layer[0][1], -1);
    EXPECT_EQ(spawn_layer[0][2], 7);
    EXPECT_EQ(middle_layer[0][0], -1);
}

TEST_F(StageMapTest, MapsThatCannotBeReadFailTheStageStart) {
    const std::vector<unsigned char> bg = FmfFile(2, 2, 2).bytes();
    const std::vector<unsigned char> main = FmfFile(4, 2, 4).bytes();
    struct Case {
        const char* what;
        int stage;
        std::vector<unsigned char> b, b2, m;  // empty: file not written
        const char* named;                    // the map the failure names
    };
    // Each is one past the limit of the arrays the layers load into.
    auto big_main = FmfFile(MAP_MAX_COLUMNS + 1, 1, 4).bytes();
    auto tall_main = FmfFile(1, MAP_MAX_ROWS + 1, 4).bytes();
    auto wide_bg = FmfFile(BG_MAP_COLUMNS + 1, 1, 2).bytes();
    auto tall_bg = FmfFile(1, BG_MAP_ROWS + 1, 2).bytes();
    auto empty_bg = FmfFile(0, 3, 2).bytes();
    auto three_layers = main;
    // The header's count is lowered while four layers of data follow, so the file reads but the
    // stage needs four layers.
    three_layers[18] = 3;  // the data still holds four
    auto no_layers = main;
    no_layers[18] = 0;
    auto bad_magic = main;
    bad_magic[0] = 'f';
    // Stages 3 and 6 show that the zero-size checks hold beyond stage 1, and stage 4 alone needs
    // the "b2" map.
    const std::vector<Case> cases = {
        {"no background map", 1, {}, {}, main, "b"},
        {"no main map", 1, bg, {}, {}, ""},
        {"main map with a bad magic", 1, bg, {}, bad_magic, ""},
        {"main map wider than the layers", 1, bg, {}, big_main, ""},
        {"main map taller than the layers", 1, bg, {}, tall_main, ""},
        {"main map without cells", 1, bg, {}, FmfFile(0, 0, 4).bytes(), ""},
        {"main map without columns", 3, bg, {}, FmfFile(0, 2, 4).bytes(), ""},
        {"main map without rows", 6, bg, {}, FmfFile(3, 0, 4).bytes(), ""},
        {"main map without layers", 1, bg, {}, no_layers, ""},
        {"main map of three layers", 4, bg, bg, three_layers, ""},
        {"background map wider than its arrays", 1, wide_bg, {}, main, "b"},
        {"background map taller than its arrays", 1, tall_bg, {}, main, "b"},
        {"background map without columns", 1, empty_bg, {}, main, "b"},
        {"stage 4 without its second background map", 4, bg, {}, main, "b2"},
    };
    for (const Case& c : cases) {
        // The folder is emptied every round, so maps written for an earlier case cannot satisfy
        // this one.
        fs::remove_all("dat");
        if (!c.b.empty()) write(map_path(c.stage, "b"), c.b);
        if (!c.b2.empty()) write(map_path(c.stage, "b2"), c.b2);
        if (!c.m.empty()) write(map_path(c.stage, ""), c.m);
        EXPECT_FALSE(load_stage_map(c.stage)) << c.what;
        // rfind at position 0 returning 0 means the message begins with the named map's path
        // followed by a space.
        EXPECT_EQ(std::string(stage_map_failure()).rfind(map_path(c.stage, c.named) + " ", 0), 0u)
            << c.what << ": " << stage_map_failure();
        // The images load before the maps, so even a failed map load leaves stage_loaded at 1 and
        // needs the unload below.
        EXPECT_EQ(stage_loaded, 1) << c.what;  // the images were loaded first
        unload_stage();
    }
    // Stage 4 with both background maps loads.
    fs::remove_all("dat");
    write(map_path(4, "b"), bg);
    write(map_path(4, "b2"), FmfFile(3, 1, 2).bytes());
    write(map_path(4, ""), main);
    // With the second background present, its width 3 lands in bg_map_width[1].
    EXPECT_TRUE(load_stage_map(4));
    EXPECT_EQ(bg_map_width[1], 3);
    EXPECT_EQ(kit_test_live_files(), 0);
}

// After an unload, the layers read their empty values again: -1, and 0 for spawns.
TEST_F(StageMapTest, UnloadEmptiesTheLayersOnce) {
    Fixture f;
    write(map_path(1, "b"), f.bg.bytes());
    write(map_path(1, ""), f.main.bytes());
    ASSERT_TRUE(load_stage_map(1));
    unload_stage();
    EXPECT_EQ(stage_loaded, 0);
    EXPECT_EQ(terrain_layer[7][4], -1);
    EXPECT_EQ(middle_layer[0][0], -1);
    EXPECT_EQ(spawn_layer[6][9], 0);
    EXPECT_EQ(far_bg_map[0][0][0], -1);
    // Nothing happens while nothing is loaded.
    terrain_layer[0][0] = 5;
    unload_stage();
    EXPECT_EQ(terrain_layer[0][0], 5);
    // Restores the empty value so later tests start from an empty layer.
    terrain_layer[0][0] = -1;
}

// --- The generated stages -------------------------------------------------------

fs::path run_folder() { return fs::path(VELKARIS_BINARY_DIR) / "run"; }

// Uses the generated data of the build's run folder. The live handle count must rise on each load
// and come back exactly to its starting value on each unload.
TEST_F(StageMapTest, EveryGeneratedStageLoadsAndGivesBackEveryHandle) {
    ASSERT_TRUE(fs::exists(run_folder() / "dat" / "img" / "map")) << "no generated data folder";
    fs::current_path(run_folder());
    const int before = kit_test_live_handles();
    for (int s = 1; s <= STAGE_COUNT; ++s) {
        SCOPED_TRACE(s);
        player_x = player_y = -1.0;
        ASSERT_TRUE(load_stage_map(s));
        EXPECT_GT(map_columns, 0);
        EXPECT_GT(map_rows, 0);
        EXPECT_GE(player_x, 0.0);  // the start code was found
        EXPECT_NE(floor_beyond_y[0], -1);
        EXPECT_NE(floor_beyond_y[1], -1);
        EXPECT_GT(bg_map_width[0], 0);
        EXPECT_GT(bg_map_height[0], 0);
        // Every picture of the stage was found and fits its cells.
        EXPECT_GT(screen_picture, 0);
        EXPECT_GT(stage_parts_sheet, 0);
        for (KitHandle h : far_bg_chips) ASSERT_GT(h, 0);
        for (KitHandle h : near_bg_chips) ASSERT_GT(h, 0);
        for (KitHandle h : middle_chips) ASSERT_GT(h, 0);
        for (KitHandle h : front_chips) ASSERT_GT(h, 0);
        // A row with a null path is skipped by the loop condition. Otherwise each of its
        // sheet_handle_count entries, starting at row.first, must hold a handle.
        for (const SheetLoad& row : stage_sheet_rows(s))
            for (int i = 0; i < sheet_handle_count(row) && row.path; ++i)
                EXPECT_GT(row.dest[row.first + i], 0) << row.path;
        for (const DerivedCell& cell : stage_derived_cells(s)) EXPECT_GT(cell.dest[cell.index], 0) << cell.index;
        EXPECT_GT(kit_test_live_handles(), before);
        unload_stage();
        EXPECT_EQ(kit_test_live_handles(), before);
        EXPECT_EQ(screen_picture, 0);
        EXPECT_EQ(stage_parts_sheet, 0);
    }
}

// A body walking right from the start of each generated stage, with gravity
// while in the air, reaches the map's right end: the generated ground is
// walkable by the terrain rules (ramps, hills, platforms overhead). Walls that
// a set piece's death clears (the destructible rectangle) are cleared first.
TEST_F(StageMapTest, EveryGeneratedStageCanBeWalkedFromStartToEnd) {
    ASSERT_TRUE(fs::exists(run_folder() / "dat" / "img" / "map")) << "no generated data folder";
    fs::current_path(run_folder());
    for (int s = 1; s <= STAGE_COUNT; ++s) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(load_stage_map(s));
        // A wall that the stage's set pieces bring down (the destructible
        // rectangle) is open by the time the machine reaches it.
        clear_destructible_tiles();
        // The body starts in the air at the placed position, so gravity settles it onto the ground
        // first.
        double x = player_x, y = player_y, vy = 0;
        short airborne = 1, tilt = 0;
        // The goal is 60 short of the right edge; for example, 100 columns end at 3940.
        const double end = map_columns * 40.0 - 60;
        int frames = 0;
        // The 20000-frame cap ends a walk that gets stuck instead of looping forever.
        for (; frames < 20000 && x < end; ++frames) {
            const double old_x = x, old_y = y;
            // speed and before start fresh every frame before move_body_on_map receives them.
            double speed = 2.4, before = 0;
            x += speed;
            if (airborne) {
                // Gravity adds 0.15 to the fall speed every frame spent in the air.
                vy += 0.15;
                y += vy;
            }
            const short r = move_body_on_map(x, y, airborne, speed, before, tilt, 9, 29, old_x, old_y);
            // Results 30 and 32 count as standing on ground. Any other result counts one more
            // airborne frame, and a result of 40 or more also stops the vertical speed.
            if (r == 30 || r == 32) {
                airborne = 0;
                vy = 0;
            } else {
                airborne = short(airborne + 1);
                if (r >= 40) vy = 0;
            }
            // A y past map_rows * 40 is below the map, so the walk stops there.
            ASSERT_LT(y, map_rows * 40.0) << "fell out of the map at x " << x;
        }
        EXPECT_GE(x, end) << "stuck at " << x << "," << y << " after " << frames << " frames";
        unload_stage();
    }
}

// A stage whose pictures are all missing still releases cleanly.
TEST_F(StageMapTest, UnloadAfterFailedPictureLoads) {
    // No pictures exist in the scratch folder, so every picture load fails and screen_picture
    // keeps the kit's -1 until the unload sets it to 0.
    write(map_path(5, "b"), FmfFile(1, 1, 2).bytes());
    write(map_path(5, ""), FmfFile(2, 2, 4).bytes());
    const int before = kit_test_live_handles();
    ASSERT_TRUE(load_stage_map(5));
    EXPECT_EQ(screen_picture, -1);
    unload_stage();
    EXPECT_EQ(kit_test_live_handles(), before);
    EXPECT_EQ(screen_picture, 0);
    // Rows 20 to 41 of part_sprites are the rows the stage fills, and the unload leaves them all
    // at 0.
    for (int i = 20 * 16; i < 42 * 16; ++i) ASSERT_EQ(part_sprites[i], 0) << i;
}

}  // namespace

namespace {

// Every entry a stage writes lies in the rows unload_stage releases, so a
// stage neither leaks a handle nor overwrites a global picture.
TEST(StageImageTables, StayInsideTheReleasedRows) {
    // Each run is a table and the entries unload_stage releases in it, at 16 entries per row.
    struct Run {
        const KitHandle* table;
        int first, end;  // entries [first, end)
    };
    const Run runs[] = {
        {placed_enemy_sprites, 10 * 16, 23 * 16},
        {wave_enemy_sprites, 10 * 16, 12 * 16},
        {scenery_sprites, 0, 6 * 16},
        {part_sprites, 20 * 16, 42 * 16},
    };
    // Returns true only when the table is one of the runs and the whole span from first to first +
    // count lies inside it.
    auto released = [&](const KitHandle* table, int first, int count) {
        for (const Run& r : runs)
            if (r.table == table) return first >= r.first && first + count <= r.end;
        return false;
    };
    for (int s = 1; s <= STAGE_COUNT; ++s) {
        EXPECT_FALSE(stage_sheet_rows(s).empty()) << s;
        for (const SheetLoad& row : stage_sheet_rows(s))
            EXPECT_TRUE(released(row.dest, row.first, sheet_handle_count(row))) << s << " " << (row.path ? row.path : "zero");
        for (const DerivedCell& cell : stage_derived_cells(s)) {
            EXPECT_TRUE(released(cell.dest, cell.index, 1)) << s << " cell " << cell.index;
            // Every derived cell must be cut from the stage parts sheet.
            EXPECT_EQ(cell.source, &stage_parts_sheet);
        }
    }
    // Stage numbers 0 and 7 have no rows.
    EXPECT_TRUE(stage_sheet_rows(0).empty());
    EXPECT_TRUE(stage_sheet_rows(7).empty());
}

TEST_F(StageMapTest, ClearedEntriesAreZeroAndUnfilledRowsKeepTheirHandles) {
    write(map_path(1, "b"), FmfFile(1, 1, 2).bytes());
    write(map_path(1, ""), FmfFile(2, 2, 4).bytes());
    // Marker values show which entries the load clears and which it leaves.
    part_sprites[23 * 16] = 55;      // stage 1 clears it
    scenery_sprites[0 * 16 + 1] = 56;
    part_sprites[40 * 16] = 57;      // stage 1 does not fill kind 40
    ASSERT_TRUE(load_stage_map(1));
    EXPECT_EQ(part_sprites[23 * 16], 0);
    EXPECT_EQ(scenery_sprites[1], 0);
    EXPECT_EQ(part_sprites[40 * 16], 57);
    // A picture missing from the scratch folder leaves the kit's -1 in the table.
    EXPECT_EQ(placed_enemy_sprites[10 * 16], -1);  // missing picture: the kit's -1
    unload_stage();
    // Row 40 lies inside the released rows 20 to 41, so the unload zeroes it although stage 1
    // never filled it.
    EXPECT_EQ(part_sprites[40 * 16], 0);
}

}  // namespace
