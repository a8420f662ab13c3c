// PNG files written byte by byte for the picture reader's tests: every colour
// type, bit depth and interlacing, and chunks of any content, with or without
// a correct CRC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png_fixtures {

using Bytes = std::vector<unsigned char>;

// A picture's samples as stored: `samples` holds, row by row from the top,
// the channels of each pixel (1 gray or palette index, 2 gray and alpha, 3 RGB,
// 4 RGBA) at the bit depth's own scale.
struct Picture {
    uint32_t w = 1, h = 1;
    int depth = 8;
    int colour = 6;  // 0 gray, 2 RGB, 3 palette, 4 gray and alpha, 6 RGBA
    int interlace = 0;
    std::vector<uint16_t> samples;
    Bytes plte;  // palette: 3 bytes an entry
    Bytes trns;  // as stored in the chunk
};

int channels(int colour);
void put_be32(Bytes& b, uint32_t v);
// A chunk: length, type, data and its CRC (plus `crc_error`, 0 for a correct one).
void chunk(Bytes& out, const std::string& type, const Bytes& data, uint32_t crc_error = 0);
// The scanlines, each with filter byte 0; the rows of each Adam7 pass in turn
// when interlaced.
Bytes scanlines(const Picture& p);
// Signature, IHDR, and PLTE and tRNS when the picture has them.
Bytes head(const Picture& p);
// A whole file: head, one IDAT of the zlib-compressed scanlines, IEND.
Bytes file(const Picture& p);
// zlib data of `raw` at the best compression.
Bytes deflate(const Bytes& raw);

}  // namespace png_fixtures
