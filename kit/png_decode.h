// PNG pictures decoded from a file image in memory to 0xAARRGGBB words.
#pragma once

#include <cstdint>
#include <vector>

// The picture's size and pixels, row by row; false for a broken file or one
// beyond the picture limits (argb is then empty).
bool kit_png_decode(const std::vector<unsigned char>& file, int* w, int* h, std::vector<uint32_t>* argb);
