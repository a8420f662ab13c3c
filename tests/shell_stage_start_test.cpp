// The stage start of every kind of run when a stage map cannot be read: the
// file and its fault are said on the error stream, and the game goes back to
// the title instead of ending.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "common/player_state.h"
#include "kit/kit_test.h"
#include "play/stage_map.h"
#include "shell/resources.h"
#include "shell/title_menu.h"
#include "shell_test_util.h"
#include "support/image_fixtures.h"
#include "support/map_fixtures.h"

using namespace shell_test;

namespace {

using StageStartTest = LoopTest;

std::string map_path(int stage, const char* suffix) {
    return "dat/img/map/stage" + std::to_string(stage) + "/map" + std::to_string(stage) + suffix + ".fmf";
}

// A good map file cut short: its header claims the chips that are gone.
void cut_in_half(const std::string& path) {
    const std::string whole = read_file(path);
    ASSERT_GT(whole.size(), 40u);
    write_file(path, whole.substr(0, whole.size() / 2));
}

TEST_F(StageStartTest, AMapThatCannotBeReadIsNamedAndTheGameGoesBackToTheTitle) {
    struct Case {
        const char* what;
        short mode;
        uint8_t demo;
        short stage;  // the stage the run starts with
        const char* broken;  // suffix of the stage's broken map file
        bool cut;            // cut short, or missing
        const char* fault;
    };
    const Case cases[] = {
        {"attract demo", RUN_GAME, 1, 1, "", true,
         "is cut short: it holds less chip data than its header claims"},
        {"new run", RUN_GAME, 0, 1, "b", false, "cannot be opened (missing, or not a regular file)"},
        {"practice", RUN_PRACTICE, 0, 3, "", true, "is cut short: it holds less chip data than its header claims"},
        {"replay", RUN_REPLAY, 0, 1, "", false, "cannot be opened (missing, or not a regular file)"},
        {"practice of stage 4", RUN_PRACTICE, 0, 4, "b2", true,
         "is cut short: it holds less chip data than its header claims"},
    };
    ASSERT_TRUE(frame());  // boot
    for (const Case& c : cases) {
        fs::remove_all("dat");
        ASSERT_TRUE(fixtures::write_minimal_stage_maps(".", c.stage)) << c.what;
        // The title picture and the stage's subtitle share one picture slot.
        ASSERT_TRUE(fixtures::write_file("dat/title.bmp", fixtures::bmp24(2, 2, {1, 2, 3, 4})));
        char subtitle[40];
        std::snprintf(subtitle, sizeof subtitle, "dat/img/subtitle%02d.bmp", c.stage);
        ASSERT_TRUE(fixtures::write_file(subtitle, fixtures::bmp24(2, 2, {5, 6, 7, 8})));
        const std::string broken = map_path(c.stage, c.broken);
        if (c.cut) cut_in_half(broken);
        else fs::remove(broken);
        game_state = STATE_TITLE_RESET;
        ASSERT_TRUE(run_until(STATE_TITLE_MENU)) << c.what;
        const int graphics_on_the_title = kit_test_live_graphics();
        run_mode = c.mode;
        demo_playback = c.demo;
        practice_stage = c.stage;
        start_run();
        ASSERT_EQ(game_state, STATE_STAGE_START) << c.what;
        ASSERT_EQ(current_stage, c.stage) << c.what;

        testing::internal::CaptureStderr();
        const bool going = frame();
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(going) << c.what << ": the game ended";
        EXPECT_EQ(said, "Velkaris: stage " + std::to_string(c.stage) + " cannot start: " + broken + " " + c.fault +
                            "\n")
            << c.what;
        EXPECT_EQ(game_state, STATE_TITLE_RESET) << c.what;
        // Left as the back-to-title key leaves a screen: nothing of the
        // stage or the run's sheets stays loaded.
        EXPECT_EQ(stage_loaded, 0) << c.what;
        EXPECT_EQ(run_sheets_loaded, 0) << c.what;
        ASSERT_TRUE(run_until(STATE_TITLE_MENU)) << c.what;
        EXPECT_EQ(demo_playback, 0) << c.what;
        EXPECT_EQ(title_loaded, 1) << c.what;
        // The stage's pictures were given back before the title's were
        // loaded: the title picture is there to draw, and nothing leaked.
        EXPECT_EQ(kit_draw_graphic(0, 0, screen_picture, 0), 0) << c.what;
        EXPECT_EQ(kit_test_live_graphics(), graphics_on_the_title) << c.what;
    }
}

// With its maps whole the same stage starts, says nothing, and plays; the
// fault of an earlier load is forgotten.
TEST_F(StageStartTest, AStageWithItsMapsStartsSilently) {
    ASSERT_TRUE(frame());  // boot
    ASSERT_FALSE(load_stage_map(1));
    ASSERT_STRNE(stage_map_failure(), "");
    unload_stage();
    ASSERT_TRUE(fixtures::write_minimal_stage_maps(".", 1));
    game_state = STATE_TITLE_RESET;
    ASSERT_TRUE(run_until(STATE_TITLE_MENU));
    run_mode = RUN_GAME;
    start_run();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(frame());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(game_state, STATE_PLAY);
    EXPECT_STREQ(stage_map_failure(), "");
}

}  // namespace
