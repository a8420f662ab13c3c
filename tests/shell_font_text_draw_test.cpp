// What draw_font_text and draw_font_number ask the kit to draw.
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "shell/font_text.h"
#include "shell/resources.h"

namespace {

// One recorded draw call cut down to its position and handle; the defaulted == lets a whole log be
// checked against an expected vector at once.
struct Draw {
    int x, y;
    KitHandle handle;
    bool operator==(const Draw&) const = default;
};

class FontDraws : public ::testing::Test {
protected:
    // Glyph c gets the (never valid) handle 5000 + c, so the log names the glyph.
    void SetUp() override {
        for (int c = 0; c < 96; ++c) font_glyphs[c] = 5000 + c;
        kit_test_record_draws(1);
    }
    void TearDown() override {
        kit_test_record_draws(0);
        for (KitHandle& h : font_glyphs) h = 0;
    }
    static std::vector<Draw> draws() {
        std::vector<Draw> out;
        for (const KitDrawCall& c : kit_test_draw_calls()) {
            // Each glyph must go out as a transparent graphic draw; any other call still lands in
            // the log but fails here.
            EXPECT_EQ(c.op, KitDrawOp::Graphic);
            EXPECT_EQ(c.transparent, 1);
            out.push_back({c.x, c.y, c.handle});
        }
        return out;
    }
};

TEST_F(FontDraws, TextFoldsCaseAndKeepsGaps) {
    draw_font_text(10, 20, "Hi_\xb0?");
    EXPECT_EQ(draws(), (std::vector<Draw>{{10, 20, 5000 + 'H'}, {24, 20, 5000 + 'I'}, {38, 20, 5000 + 91},
                                          {66, 20, 5000 + '?'}}));
}

TEST_F(FontDraws, NumbersRightAligned) {
    draw_font_number(100, 5, 123, 5, 14);
    EXPECT_EQ(draws(), (std::vector<Draw>{{156, 5, 5000 + '3'}, {142, 5, 5000 + '2'}, {128, 5, 5000 + '1'}}));
    // The next check expects only the new draw, so recording again starts a fresh log.
    kit_test_record_draws(1);
    draw_font_number(100, 5, 0, 3, 23);
    EXPECT_EQ(draws(), (std::vector<Draw>{{146, 5, 5000 + '0'}}));
}

TEST_F(FontDraws, HighScoresPastTwoBillionDrawEveryDigit) {
    // With 17 cells the units sit at 240 + 16 × 14 = 464, and the ten digits step left from there.
    draw_font_number(240, 5, 2000000000, 17, 14);
    std::vector<Draw> want;
    for (int j = 0; j < 10; ++j) want.push_back({240 + (16 - j) * 14, 5, 5000 + (j == 9 ? '2' : '0')});
    EXPECT_EQ(draws(), want);
    kit_test_record_draws(1);
    draw_font_number(0, 0, INT_MAX, 10, 14);
    const char* digits = "2147483647";
    want.clear();
    for (int j = 0; j < 10; ++j) want.push_back({(9 - j) * 14, 0, 5000 + digits[9 - j]});
    EXPECT_EQ(draws(), want);
}

}  // namespace
