// The bitmap font dat/font.png: 16 x 16 cells of 24 x 24, cell c = character c.
// The game draws codes 17-90 as themselves and 91-96 as glyph 91, stepping
// 14 pixels; the separators it prints read best as ':' '%' 'x' '_'.
#include <string>

#include "tools/datagen/registry.h"
#include "tools/datagen/text.h"

namespace datagen {

namespace {

// What cell c shows; empty = blank.
std::string glyph_text(int c) {
    switch (c) {
        case '+': return ":";        // "SCORE+" reads "SCORE:"
        case '$': return "%";        // "TOTAL OF LIFE+ 85$" reads "85%"
        case '#': return "\u00D7";   // the factors of the clear bonus
        case 91: return "_";         // replay file names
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

}  // namespace

void add_font(Registry& r) {
    r.sheet("dat/font.png", 16, 16, 24, 24, [](const View& v, int c) {
        std::string g = glyph_text(c);
        if (g.empty()) return;
        TextStyle st;
        st.px = 17;
        st.bold = true;
        st.color = {255, 255, 255};
        st.halo_px = 1;
        st.halo_color = {12, 12, 24};
        int w = text_width(g, st);
        int x = std::max(0, (15 - w) / 2);
        draw_text(v, x, 1, g, st);
    }, SheetStyle{"", false, false});
}

}  // namespace datagen
