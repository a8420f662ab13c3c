// A title menu driven through the main loop with the injected pad and keys,
// and a reader that turns recorded draws back into the texts on screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/game_state.h"
#include "common/player_state.h"
#include "kit/kit_test.h"
#include "shell/input.h"
#include "shell/resources.h"
#include "shell/se_service.h"
#include "shell_test_util.h"

namespace menu_test {

// Pad bits of the logical buttons in these tests.
constexpr int PAD_DOWN = 0;
constexpr int PAD_LEFT = 1;
constexpr int PAD_RIGHT = 2;
constexpr int PAD_UP = 3;
constexpr int PAD_SHOT = 4;
constexpr int PAD_JUMP = 5;

constexpr int SE_CURSOR = 25;
constexpr int SE_OK = 26;
constexpr int SE_CANCEL = 27;

// Stand-in handles: the kit ignores them, the draw log keeps them, so a test
// can tell which picture or glyph a draw asked for.
constexpr KitHandle GLYPH_BASE = 100000;
constexpr KitHandle TITLE_PICTURE = 200000;
constexpr KitHandle ICON_BASE = 300000;      // icon_images[i]
constexpr KitHandle BOARD_BASE = 400000;     // board_images[i]
constexpr KitHandle PORTRAIT_BASE = 500000;  // portrait_images[i]

// A text as the bitmap font drew it: glyphs in a row 14 pixels apart, with
// the empty positions between them read as spaces.
struct DrawnText {
    int x, y;
    std::string text;
};

inline std::vector<DrawnText> drawn_texts(const std::vector<KitDrawCall>& calls) {
    std::vector<DrawnText> out;
    int last_x = 0;
    for (const KitDrawCall& c : calls) {
        if (c.op != KitDrawOp::Graphic || c.handle < GLYPH_BASE || c.handle >= GLYPH_BASE + 96) continue;
        const char ch = static_cast<char>(c.handle - GLYPH_BASE);
        if (out.empty() || out.back().y != c.y || c.x <= last_x || (c.x - last_x) % 14 != 0) {
            out.push_back({c.x, c.y, std::string(1, ch)});
        } else {
            out.back().text.append(static_cast<size_t>((c.x - last_x) / 14 - 1), ' ');
            out.back().text.push_back(ch);
        }
        last_x = c.x;
    }
    return out;
}

// Draws of one picture handle.
inline std::vector<KitDrawCall> draws_of(const std::vector<KitDrawCall>& calls, KitHandle h) {
    std::vector<KitDrawCall> out;
    for (const KitDrawCall& c : calls)
        if (c.handle == h) out.push_back(c);
    return out;
}

class MenuTest : public shell_test::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        ASSERT_TRUE(frame());  // boot: globals and option defaults
        game_state = STATE_TITLE_RESET;
        ASSERT_TRUE(frame());  // the run values and the title pictures
        const int pad[BUTTON_COUNT] = {PAD_LEFT, PAD_UP, PAD_RIGHT, PAD_DOWN, PAD_SHOT, PAD_JUMP, 6, 8};
        for (int b = 0; b < BUTTON_COUNT; ++b) button_assign[b] = pad[b];
        for (int c = 0; c < 96; ++c) font_glyphs[c] = GLYPH_BASE + c;
        screen_picture = TITLE_PICTURE;
        for (int i = 0; i < 34; ++i) icon_images[i] = ICON_BASE + i;
        for (int i = 0; i < 6; ++i) board_images[i] = BOARD_BASE + i;
        for (int i = 0; i < 7; ++i) portrait_images[i] = PORTRAIT_BASE + i;
        enter_menu();
    }
    void TearDown() override {
        kit_test_record_draws(0);
        LoopTest::TearDown();
    }
    // The menu as the title intro leaves it, without the flash.
    void enter_menu() {
        game_state = STATE_TITLE_MENU;
        state_frame = 0;
        menu_page = MENU_PAGE_MAIN;
        flash_level = 0;
    }
    // One frame with the pad bit down after a frame with everything up, so
    // the press is fresh; the bit is released again afterwards.
    void tap(int pad_bit) {
        in.release_all();
        ASSERT_TRUE(frame());
        in.pad(pad_bit, true);
        ASSERT_TRUE(frame());
        in.pad(pad_bit, false);
    }
    void tap_key(int code) {
        in.release_all();
        ASSERT_TRUE(frame());
        in.key(code, true);
        ASSERT_TRUE(frame());
        in.key(code, false);
    }
    // Frames without input until every sound cooldown has run out.
    void settle() {
        in.release_all();
        for (int i = 0; i < 8; ++i) ASSERT_TRUE(frame());
    }
    // The draws of one frame of the loop.
    std::vector<KitDrawCall> drawn_frame() {
        kit_test_record_draws(1);
        EXPECT_TRUE(frame());
        std::vector<KitDrawCall> calls = kit_test_draw_calls();
        kit_test_record_draws(0);
        return calls;
    }
    std::vector<DrawnText> frame_texts() { return drawn_texts(drawn_frame()); }
    // Which of the three menu sounds this frame requested.
    static bool requested(int se) { return se_request[se] == 1; }
};

}  // namespace menu_test
