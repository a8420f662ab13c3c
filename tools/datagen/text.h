// Text rendered with FreeType from the DejaVu fonts, blended onto opaque
// art, or with a solid halo so that it sits cleanly on the magenta background.
#pragma once

#include <string>
#include <string_view>

#include "tools/datagen/draw.h"

namespace datagen {

struct TextStyle {
    int px = 12;
    bool bold = false;
    bool mono = false;  // the bold monospaced face (bold is then implied)
    Rgb color{255, 255, 255};
    // A halo ring of halo_px pixels in halo_color under the glyphs; the glyph
    // edges blend into it, never into what lies below.
    int halo_px = 0;
    Rgb halo_color{0, 0, 0};
};

// False (with a message) when the fonts cannot be opened.
bool fonts_available(std::string* error);

int text_width(std::string_view utf8, const TextStyle& st);
int line_height(const TextStyle& st);
// Top-left of the line box at (x, y).
void draw_text(const View& v, int x, int y, std::string_view utf8, const TextStyle& st);
void draw_text_centered(const View& v, double cx, double cy, std::string_view utf8, const TextStyle& st);
// Largest size (down to min_px) at which the text fits max_w; returns the size used.
int fit_text_px(std::string_view utf8, TextStyle st, int max_w, int min_px);

// The small cell label "sheet cell" on a dark plate in the top-left corner,
// shortened or left out when the cell is too small.
void draw_label(const View& cell, const std::string& sheet, int index, bool at_bottom = false);
void draw_plate_text(const View& v, int x, int y, std::string_view text, int px);

}  // namespace datagen
