/*
 * Checks the font's layout layer without drawing anything: how font_glyph_for maps each byte to a
 * glyph, and where for_each_font_text_glyph and for_each_font_number_glyph place glyphs. The
 * helpers collect each callback into a vector, so whole layouts compare through Glyph's defaulted
 * ==.
 */
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "shell/font_text.h"

namespace {

struct Glyph {
    int x, y, glyph;
    bool operator==(const Glyph&) const = default;
};

std::vector<Glyph> text_glyphs(int x, int y, const char* text) {
    std::vector<Glyph> out;
    for_each_font_text_glyph(x, y, text, [&](int gx, int gy, int g) { out.push_back({gx, gy, g}); });
    return out;
}

std::vector<Glyph> number_glyphs(int x, int y, int value, int cells, short step) {
    std::vector<Glyph> out;
    for_each_font_number_glyph(x, y, value, cells, step, [&](int gx, int gy, int g) { out.push_back({gx, gy, g}); });
    return out;
}

TEST(FontText, GlyphOfEachCode) {
    for (int c = 0; c < 256; ++c) {
        const int g = font_glyph_for(static_cast<char>(c));
        int want = -1;
        // The expected mapping: a..z fold to A..Z (97 becomes 65), 91..96 share glyph 91, 17..90
        // keep their code, and all else (0..16, 127 and every byte from 128) has no glyph, -1.
        if (c >= 'a' && c <= 'z') want = c - 32;
        else if (c >= 91 && c <= 96) want = 91;
        else if (c >= 17 && c <= 90) want = c;
        EXPECT_EQ(g, want) << c;
    }
}

TEST(FontText, LowerCaseLooksLikeUpperCaseAndGapsKeepTheirPlace) {
    EXPECT_EQ(text_glyphs(10, 20, "score+ 5"), text_glyphs(10, 20, "SCORE+ 5"));
    EXPECT_EQ(text_glyphs(0, 0, "[\\]^_`"), (std::vector<Glyph>{{0, 0, 91}, {14, 0, 91}, {28, 0, 91},
                                                                 {42, 0, 91}, {56, 0, 91}, {70, 0, 91}}));
    // A byte of 128 or more, and a code without a glyph, leave 14 pixels.
    EXPECT_EQ(text_glyphs(100, 7, "A\xe9" "B\x7f" "C"), (std::vector<Glyph>{{100, 7, 'A'}, {128, 7, 'B'}, {156, 7, 'C'}}));
    EXPECT_TRUE(text_glyphs(0, 0, "").empty());
}

TEST(FontText, NumbersAreRightAlignedUnitsFirst) {
    const int x = 100, y = 50;
    EXPECT_EQ(number_glyphs(x, y, 123, 5, 14),
              (std::vector<Glyph>{{x + 56, y, '3'}, {x + 42, y, '2'}, {x + 28, y, '1'}}));
    // Too few cells: the highest digits are dropped.
    EXPECT_EQ(number_glyphs(x, y, 123, 2, 14), (std::vector<Glyph>{{x + 14, y, '3'}, {x, y, '2'}}));
    // Zero still draws one digit, in the last of three 23-pixel cells: x + 2 × 23 = x + 46.
    EXPECT_EQ(number_glyphs(x, y, 0, 3, 23), (std::vector<Glyph>{{x + 46, y, '0'}}));
    EXPECT_EQ(number_glyphs(x, y, 10, 3, 14), (std::vector<Glyph>{{x + 28, y, '0'}, {x + 14, y, '1'}}));
    EXPECT_TRUE(number_glyphs(x, y, 5, 0, 14).empty());
}

TEST(FontText, LargeValuesFinishWithEveryDigit) {
    // Powers of ten past 10^9 no longer fit an int: these must still count
    // ten digits and finish.
    struct Case {
        int value;
        const char* digits;
    };
    const Case cases[] = {
        {999999999, "999999999"},
        {1000000000, "1000000000"},
        {1410065408, "1410065408"},
        {1874919424, "1874919424"},
        {2000000000, "2000000000"},
        {INT_MAX, "2147483647"},
    };
    for (const Case& c : cases) {
        const auto g = number_glyphs(0, 0, c.value, 17, 14);
        const std::string digits(c.digits);
        ASSERT_EQ(g.size(), digits.size()) << c.value;
        for (size_t j = 0; j < g.size(); ++j) {
            // The units take cell 16, so the j-th digit from the right sits at (16 - j) × 14.
            EXPECT_EQ(g[j].x, static_cast<int>(16 - j) * 14) << c.value;
            EXPECT_EQ(g[j].glyph, digits[digits.size() - 1 - j]) << c.value;
        }
    }
}

TEST(FontText, NegativeValuesDrawOneGlyphBelowZero) {
    // A negative value draws only its last digit, counted below '0', in the rightmost cell at 3 ×
    // 14 = 42: -123 gives '0' - 3, and INT_MIN, which ends in 8, gives '0' - 8.
    EXPECT_EQ(number_glyphs(0, 0, -5, 4, 14), (std::vector<Glyph>{{42, 0, '0' - 5}}));
    EXPECT_EQ(number_glyphs(0, 0, -123, 4, 14), (std::vector<Glyph>{{42, 0, '0' - 3}}));
    EXPECT_EQ(number_glyphs(0, 0, INT_MIN, 4, 14), (std::vector<Glyph>{{42, 0, '0' - 8}}));
}

}  // namespace
