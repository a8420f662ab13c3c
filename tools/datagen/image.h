// A plain RGB raster and the two file formats the game reads (24-bit BMP, PNG).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The game's transparent colour.
inline constexpr Rgb kMagenta{255, 0, 255};

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // w * h * 3, rows from the top

    Image() = default;
    Image(int width, int height, Rgb fill = kMagenta);
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Rgb get(int x, int y) const {
        const uint8_t* p = &px[(size_t(y) * w + x) * 3];
        return {p[0], p[1], p[2]};
    }
    void set(int x, int y, Rgb c) {
        uint8_t* p = &px[(size_t(y) * w + x) * 3];
        p[0] = c.r; p[1] = c.g; p[2] = c.b;
    }
    // Copies src with its top-left at (x, y), clipped.
    void blit(const Image& src, int x, int y);
};

std::vector<uint8_t> encode_bmp(const Image& img);
std::vector<uint8_t> encode_png(const Image& img);

// Reads back the size recorded in a BMP or PNG header; false when it is neither.
bool read_image_size(const std::vector<uint8_t>& file, int* w, int* h);

}  // namespace datagen
