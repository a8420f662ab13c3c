// Text and right-aligned numbers drawn with the bitmap font (font_glyphs).
#pragma once

#include <cstdint>

constexpr int FONT_ADVANCE = 14;      // pixels per character position
constexpr int FONT_DIGIT_GLYPH = 48;  // glyph of the digit 0

// Glyph drawn for the byte c, or -1 when the position stays empty: a-z fold
// to A-Z, codes 91-96 share glyph 91, codes 17-90 draw their own glyph.
int font_glyph_for(char c);

// Calls emit(x, y, glyph) for each glyph draw_font_text makes. Every position
// advances by FONT_ADVANCE, drawn or not.
template <class Emit>
void for_each_font_text_glyph(int x, int y, const char* text, Emit emit) {
    for (int i = 0; text[i] != 0; ++i, x += FONT_ADVANCE) {
        const int glyph = font_glyph_for(text[i]);
        if (glyph >= 0) emit(x, y, glyph);
    }
}

// Calls emit(x, y, glyph) for each glyph draw_font_number makes, in drawing
// order (units first, right to left). The digits are counted by division, so
// every value finishes; a negative value gives one glyph below "0". The value
// is 64-bit so that a caller's sum of two ints draws as it is.
template <class Emit>
void for_each_font_number_glyph(int x, int y, int64_t value, int cells, short step, Emit emit) {
    int n = 0;  // digits minus one
    for (int64_t v = value; v >= 10; v /= 10) ++n;
    for (int j = 0; j < cells; ++j) {
        if (j <= n) emit(x + (cells - 1 - j) * step, y, FONT_DIGIT_GLYPH + static_cast<int>(value % 10));
        value /= 10;
    }
}

void draw_font_text(int x, int y, const char* text);
void draw_font_number(int x, int y, int64_t value, int cells, short step);
