#include <gtest/gtest.h>

#include "common/game_state.h"
#include "shell/input.h"
#include "shell/resources.h"
#include "shell/se_service.h"
#include "shell/states.h"
#include "shell_test_util.h"

using namespace shell_test;

namespace {

constexpr int PAD_SHOT = 4;
constexpr int PAD_JUMP = 5;

class TitleIntroTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        ASSERT_TRUE(frame());  // boot
        button_assign[BUTTON_SHOT] = PAD_SHOT;
        button_assign[BUTTON_JUMP] = PAD_JUMP;
    }
    // From the title reset: frames spent in the intro, the last one included.
    int intro_frames() {
        game_state = STATE_TITLE_RESET;
        EXPECT_TRUE(frame());
        EXPECT_EQ(game_state, STATE_TITLE_INTRO);
        int n = 0;
        while (game_state == STATE_TITLE_INTRO && n < 1000) {
            EXPECT_TRUE(frame());
            ++n;
        }
        return n;
    }
};

bool kit_records_draws() {
    kit_test_record_draws(1);
    kit_draw_graphic(0, 0, -1, 0);
    const bool on = !kit_test_draw_calls().empty();
    kit_test_record_draws(0);
    return on;
}

TEST_F(TitleIntroTest, LastsUntilFrame236AndHandsOverAtTheNext) {
    EXPECT_EQ(intro_frames(), 237);
    EXPECT_EQ(game_state, STATE_TITLE_MENU);
    EXPECT_EQ(state_frame, 0);
    EXPECT_EQ(intro_jiki_y, 160);
    EXPECT_EQ(intro_grd_y, 340);
}

// SHOT held through the opening does not skip the intro; a fresh press does.
TEST_F(TitleIntroTest, OnlyAFreshShotOrJumpSkips) {
    in.pad(PAD_SHOT, true);
    ASSERT_TRUE(frame());
    EXPECT_EQ(intro_frames(), 237);

    in.release_all();
    game_state = STATE_TITLE_RESET;
    ASSERT_TRUE(frame());
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(frame());
    in.pad(PAD_JUMP, true);
    ASSERT_TRUE(frame());
    EXPECT_EQ(game_state, STATE_TITLE_MENU);
    EXPECT_EQ(state_frame, 0);
}

TEST_F(TitleIntroTest, RequestsItsSoundsInTheirFrames) {
    game_state = STATE_TITLE_RESET;
    ASSERT_TRUE(frame());
    for (int f = 1; f <= 16; ++f) ASSERT_TRUE(frame());
    EXPECT_EQ(se_request[29], 1);  // the rising machine, every 16 frames
    EXPECT_EQ(se_cooldown[29], 3);
    for (int f = 17; f <= 205; ++f) ASSERT_TRUE(frame());
    EXPECT_EQ(se_request[15], 1);  // the shot at frame 205
}

// 236 drawn frames; the zoom images are drawn at whole scales: the first
// reaches scale 1 at frame 210 and is drawn at scale 0 before.
TEST_F(TitleIntroTest, DrawsEveryFrameButTheHandOverAtWholeScales) {
    if (!kit_records_draws()) GTEST_SKIP() << "this kit does not record draws";
    game_state = STATE_TITLE_RESET;
    ASSERT_TRUE(frame());
    int drawn = 0;
    for (int f = 1; f <= 237; ++f) {
        kit_test_record_draws(1);
        ASSERT_TRUE(frame());
        const auto& calls = kit_test_draw_calls();
        if (!calls.empty()) ++drawn;
        if (f == 209 || f == 210 || f == 215) {
            ASSERT_EQ(calls.size(), 5u);
            EXPECT_EQ(calls[3].op, KitDrawOp::Rotated);
            EXPECT_EQ(calls[3].scale, f == 209 ? 0.0 : f == 210 ? 1.0 : 2.0) << f;
            EXPECT_EQ(calls[3].x, 256);
            EXPECT_EQ(calls[3].y, 231);
        }
        if (f == 237) {
            EXPECT_TRUE(calls.empty());
        }
    }
    kit_test_record_draws(0);
    EXPECT_EQ(drawn, 236);
}

}  // namespace
