// The bitmap font dat/font.png: 16 x 16 cells of 24 x 24, cell c = character c.
// The game draws codes 17-90 as themselves and 91-96 as glyph 91, stepping
// 14 pixels; the separators it prints read best as ':' '%' 'x' '_'.
// The glyphs come from a monospaced face so that wide letters (M, W) stay
// inside their 14-pixel step and narrow ones (I, 1) keep their serifs instead
// of leaving a gap; each glyph's ink is centred on the step.
#include <algorithm>
#include <string>

#include "tools/datagen/registry.h"
#include "tools/datagen/text.h"

namespace datagen {

namespace {

constexpr int kStep = 14;  // the game's advance per character

// What cell c shows; empty = blank.
std::string glyph_text(int c) {
    switch (c) {
        case '+': return ":";        // "SCORE+" reads "SCORE:"
        case '$': return "%";        // "TOTAL OF LIFE+ 85$" reads "85%"
        case '#': return "\u00D7";   // the factors of the clear bonus
        case 17: return "\u2190";
        case 18: return "\u2191";
        case 19: return "\u2192";
        case 20: return "\u2193";
        case 32: return "";
        default: break;
    }
    if (c >= 21 && c <= 31) return "\u2022";
    if (c >= 33 && c <= 90) return std::string(1, char(c));
    return "";
}

void paint_glyph(const View& cell, int c) {
    if (c == 91) {
        // The replay list sets its rows 16 pixels apart, so the next row's
        // letters (from y 21 of this cell) would cover a low underscore and
        // leave its top peeking out as a bar over the next name; the bar sits
        // on the letters' baseline instead.
        fill_rect(cell, 1, 17, 12, 4, {12, 12, 24});
        fill_rect(cell, 2, 18, 10, 2, {255, 255, 255});
        return;
    }
    std::string g = glyph_text(c);
    if (g.empty()) return;
    TextStyle st;
    st.px = 19;
    st.mono = true;
    st.color = {255, 255, 255};
    st.halo_px = 1;
    st.halo_color = {12, 12, 24};
    // Drawn on a wider scratch cell first, so that the ink can be measured
    // and moved onto the middle of the 14-pixel step.
    Image scratch(48, 24, kMagenta);
    draw_text(whole(scratch), 12, 1, g, st);
    int left = scratch.w, right = -1;
    for (int y = 0; y < scratch.h; ++y)
        for (int x = 0; x < scratch.w; ++x)
            if (!(scratch.get(x, y) == kMagenta)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (right < left) return;
    const int shift = (kStep - (right - left + 1)) / 2 - left;
    for (int y = 0; y < scratch.h; ++y)
        for (int x = left; x <= right; ++x)
            if (!(scratch.get(x, y) == kMagenta)) cell.set(x + shift, y, scratch.get(x, y));
}

}  // namespace

void add_font(Registry& r) {
    r.sheet("dat/font.png", 16, 16, 24, 24, paint_glyph, SheetStyle{"", false, false});
}

}  // namespace datagen
