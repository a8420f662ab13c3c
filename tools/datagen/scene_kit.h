// Scenery motifs for the full pictures: skies, ridges, skylines, the big
// machine, enemy silhouettes and caption panels.
#pragma once

#include <string>

#include "tools/datagen/draw.h"
#include "tools/datagen/text.h"

namespace datagen {

void sky(const View& v, Rgb top, Rgb bottom);
void stars(const View& v, int count, uint32_t seed, int max_y);
// A ridge line from the view's left to right edge, filled down to the bottom.
void ridge(const View& v, double base_y, double amp, Rgb c, uint32_t seed, double wavelength = 120);
void skyline(const View& v, double base_y, Rgb c, uint32_t seed);
// The player's machine standing with its feet at feet_y, `height` pixels tall.
void big_machine(const View& v, double cx, double feet_y, double height, int facing, double gun_angle = 0);
// A hulking enemy machine silhouette.
void big_enemy(const View& v, double cx, double feet_y, double height, int facing, Rgb c);
// A caption panel with lines of text, centred in the view, all in one size:
// px, or smaller when a line would not fit the view's width.
void caption_lines(const View& v, const std::vector<std::string>& lines, int px, Rgb text, Rgb halo);
TextStyle bold_text(int px, Rgb color, int halo_px = 0, Rgb halo = {0, 0, 0});

}  // namespace datagen
