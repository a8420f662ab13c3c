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

// Every glyph's ink, halo included, lies in the rows kBandTop to kBandBottom:
// the replay list sets its rows 16 pixels apart, so 15 rows of ink leave one
// clear row between a name and the next (no underscore or tail touching the
// letters below). Capitals fill the band; a glyph that reaches further (Q, the
// comma, brackets) is moved into it, and pressed to its height if taller.
constexpr int kBandTop = 5;
constexpr int kBandBottom = 19;
constexpr int kPx = 18;

struct Ink {
    Image scratch{48, 24, kMagenta};
    int left = 48, right = -1, top = 24, bottom = -1;
};

// The glyph drawn on a wider scratch cell, with its ink measured. `y` is the
// top of the line box, chosen so that capitals start on kBandTop.
Ink render(const std::string& g, int px, int y) {
    TextStyle st;
    st.px = px;
    st.mono = true;
    st.color = {255, 255, 255};
    st.halo_px = 1;
    st.halo_color = {12, 12, 24};
    Ink ink;
    draw_text(whole(ink.scratch), 12, y, g, st);
    for (int yy = 0; yy < ink.scratch.h; ++yy)
        for (int x = 0; x < ink.scratch.w; ++x)
            if (!(ink.scratch.get(x, yy) == kMagenta)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, yy);
                ink.bottom = std::max(ink.bottom, yy);
            }
    return ink;
}

// The line-box top at which a capital's ink starts on kBandTop.
int capital_y(int px) {
    const Ink h = render("H", px, 4);
    return 4 + kBandTop - h.top;
}

void paint_glyph(const View& cell, int c) {
    if (c == 91) {
        // Underscores: a bar on the letters' baseline, inside the band.
        fill_rect(cell, 1, kBandBottom - 3, 12, 4, {12, 12, 24});
        fill_rect(cell, 2, kBandBottom - 2, 10, 2, {255, 255, 255});
        return;
    }
    std::string g = glyph_text(c);
    if (g.empty()) return;
    const Ink ink = render(g, kPx, capital_y(kPx));
    if (ink.right < ink.left) return;
    // A glyph taller than the band is pressed to its height, row by row
    // (keeping its top and bottom rows), so that it keeps the capitals' width.
    const int rows = std::min(ink.bottom - ink.top + 1, kBandBottom - kBandTop + 1);
    int top = ink.top;
    if (top + rows - 1 > kBandBottom) top = kBandBottom - rows + 1;
    if (top < kBandTop) top = kBandTop;
    // Moved onto the middle of the 14-pixel step.
    const int dx = (kStep - (ink.right - ink.left + 1)) / 2 - ink.left;
    for (int r = 0; r < rows; ++r) {
        const int src = rows > 1 ? ink.top + (r * (ink.bottom - ink.top) + (rows - 1) / 2) / (rows - 1) : ink.top;
        for (int x = ink.left; x <= ink.right; ++x)
            if (!(ink.scratch.get(x, src) == kMagenta)) cell.set(x + dx, top + r, ink.scratch.get(x, src));
    }
}

}  // namespace

void add_font(Registry& r) {
    r.sheet("dat/font.png", 16, 16, 24, 24, paint_glyph, SheetStyle{"", false, false});
}

}  // namespace datagen
