// The game on its data folder packed into DAT.DXA beside a dat/ that keeps only
// what the game reads without the file layer (stage maps, sample replays):
// booting loads every global handle and the opening finds its script and music.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "common/game_state.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "shell/game_main.h"
#include "shell/music.h"
#include "shell/resource_tables.h"
#include "shell/resources.h"
#include "tests/integration_util.h"
#include "tools/dxa/dxa_writer.h"

namespace {

namespace fs = std::filesystem;

class GameOnPackedData : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path data = fs::path(VELKARIS_BINARY_DIR) / "run" / "dat";
        ASSERT_TRUE(fs::exists(data / "font.png")) << "no generated data folder";
        dir_ = fs::temp_directory_path() / ("velkaris_packed_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_ / "Option");
        DxaPackOptions options;  // the built-in key, a stage where it helps
        std::string error;
        ASSERT_TRUE(dxa_pack_directory(data, dir_ / "DAT.DXA", options, &error)) << error;
        // Maps and sample replays are read with plain file calls: they stay.
        for (const auto& e : fs::recursive_directory_iterator(data)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".fmf" && ext != ".rpy")) continue;
            const fs::path to = dir_ / "dat" / fs::relative(e.path(), data);
            fs::create_directories(to.parent_path());
            fs::copy_file(e.path(), to);
        }
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        if (!old_.empty()) fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_, old_;
};

TEST_F(GameOnPackedData, BootAndOpeningReadEverythingFromTheArchive) {
    ASSERT_FALSE(fs::exists("dat/font.png"));
    kit_test_set_message_box_answer(7);
    kit_test_set_clock(2, 0);
    const int base = kit_test_live_handles();
    ASSERT_EQ(game_startup(), 0);

    ASSERT_TRUE(game_run_frame());  // boot
    expect_every_global_handle_loaded();

    ASSERT_TRUE(game_run_frame());  // the opening loads its script, pictures and tune
    EXPECT_EQ(game_state, STATE_OPENING);
    EXPECT_NE(script_file, 0);
    EXPECT_GT(scene_images[0], 0);
    EXPECT_GT(bgm_handles[0], 0);

    unsigned char keys[256] = {};
    keys[1] = 1;  // ESC
    kit_test_set_keys(keys);
    EXPECT_FALSE(game_run_frame());
    game_shutdown();
    kit_test_set_keys(nullptr);
    kit_test_set_clock(0, 0);
    EXPECT_EQ(kit_test_live_handles(), base);
}

}  // namespace
