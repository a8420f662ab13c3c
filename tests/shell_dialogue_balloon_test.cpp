// Every page of every generated dialogue, drawn as the game draws it: each
// line of text lies on the balloon's plain face with a margin of it all
// round, so no balloon edge, band or tail crosses a letter or cuts off the
// descenders of g, y and p.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "shell/cutscene_script.h"
#include "shell/music.h"
#include "shell/resources.h"
#include "shell/se_service.h"
#include "shell/states.h"
#include "shell_test_util.h"
#include "support/generated_stage.h"

namespace {

constexpr int W = KIT_SCREEN_WIDTH, H = KIT_SCREEN_HEIGHT;
constexpr int kMargin = 2;  // clear face around each line's ink

std::vector<uint32_t> draw_scene() {
    std::vector<uint32_t> px(size_t(W) * H);
    kit_clear_screen();
    draw_dialogue_scene();
    kit_test_read_pixels(0, 0, W, H, px.data());
    return px;
}

class DialogueBalloon : public fixtures::GeneratedStageTest {
protected:
    void TearDown() override {
        unload_dialogue_resources();
        select_bgm_set(-1);
        shell_test::reset_shell_globals();
        fixtures::GeneratedStageTest::TearDown();
    }

    // The scene of the page that is up, with its lines and without them;
    // the portraits' fade and departure are put back between the two.
    void check_page(const std::string& where) {
        short alpha[DIALOGUE_SLOTS + 1];
        std::memcpy(alpha, dialogue_alpha, sizeof alpha);
        const std::vector<uint32_t> with = draw_scene();
        char lines[DIALOGUE_LINE_COUNT][DIALOGUE_LINE_SIZE];
        std::memcpy(lines, dialogue_lines, sizeof lines);
        std::memset(dialogue_lines, 0, sizeof dialogue_lines);
        std::memcpy(dialogue_alpha, alpha, sizeof alpha);
        const std::vector<uint32_t> without = draw_scene();
        std::memcpy(dialogue_lines, lines, sizeof lines);

        // The lines are drawn at y 36 + 31 k: their ink is what differs.
        for (int k = 0; k < DIALOGUE_LINE_COUNT; ++k) {
            if (lines[k][0] == 0) continue;
            SCOPED_TRACE(where + ", line " + std::to_string(k) + " \"" + lines[k] + "\"");
            const int band_top = 36 + 31 * k - 4, band_bottom = 36 + 31 * k + 27;
            int left = W, right = -1, top = H, bottom = -1;
            for (int y = std::max(0, band_top); y <= band_bottom; ++y)
                for (int x = 0; x < W; ++x)
                    if (with[size_t(y) * W + x] != without[size_t(y) * W + x])
                        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            ASSERT_GE(right, 0) << "the line drew nothing";
            // Under the line and around it the balloon shows one colour: its face.
            std::map<uint32_t, int> colours;
            for (int y = top - kMargin; y <= bottom + kMargin; ++y)
                for (int x = left - kMargin; x <= right + kMargin; ++x) ++colours[without[size_t(y) * W + x]];
            uint32_t face = 0;
            int most = 0;
            for (const auto& [c, n] : colours)
                if (n > most) face = c, most = n;
            const int box = (right - left + 1 + 2 * kMargin) * (bottom - top + 1 + 2 * kMargin);
            EXPECT_EQ(most, box) << colours.size() << " colours under the line's box (" << left << ", " << top << ")-(" << right
                                 << ", " << bottom << "), the face " << std::hex << face;
        }
    }
};

TEST_F(DialogueBalloon, EveryLineLiesOnTheBalloonsPlainFace) {
    ASSERT_TRUE(enter_run_folder()) << "no generated data folder";
    for (int stage : {3, 6, 7}) {
        for (int pair = 0; pair < 6; ++pair) {
            const std::string where = "demo" + std::to_string(stage) + "_" + std::to_string(pair);
            shell_test::reset_shell_globals();
            current_stage = static_cast<short>(stage);
            weapon_pair = static_cast<short>(pair);
            game_state = STATE_DIALOGUE_LOAD;
            run_game_state();
            ASSERT_EQ(game_state, STATE_DIALOGUE) << where;
            int pages = 0;
            // The script runs frame by frame; only the pages are drawn.
            for (int f = 0; f < 20000 && game_state == STATE_DIALOGUE; ++f) {
                clear_se_requests();
                update_dialogue_script();
                if (game_state == STATE_DIALOGUE && state_frame % 600 == 10) {
                    ++pages;
                    check_page(where + " page " + std::to_string(pages));
                }
            }
            EXPECT_GE(pages, 4) << where;
            unload_dialogue_resources();
        }
    }
}

}  // namespace
