/*
 * Draws text and right-aligned numbers by passing each glyph position that the header's walkers
 * yield to kit_draw_graphic with its font_glyphs entry.
 */
#include "shell/font_text.h"

#include "kit/kit.h"
#include "shell/resources.h"

int font_glyph_for(char c) {
    // Read as signed so that every byte above 127 comes out negative, whatever char's own
    // signedness.
    const signed char s = static_cast<signed char>(c);
    if (s < 0) return -1;  // bytes 128-255 leave a gap
    int code = s;
    // Lower case folds before the range checks: 'a' (97) becomes 65 and draws as 'A'.
    if (code >= 'a' && code <= 'z') code -= 32;
    if (code >= 91 && code <= 96) return 91;
    if (code >= 17 && code <= 90) return code;
    return -1;
}

void draw_font_text(int x, int y, const char* text) {
    for_each_font_text_glyph(x, y, text, [](int gx, int gy, int glyph) {
        kit_draw_graphic(gx, gy, font_glyphs[glyph], 1);
    });
}

void draw_font_number(int x, int y, int64_t value, int cells, short step) {
    for_each_font_number_glyph(x, y, value, cells, step, [](int gx, int gy, int glyph) {
        kit_draw_graphic(gx, gy, font_glyphs[glyph], 1);
    });
}
