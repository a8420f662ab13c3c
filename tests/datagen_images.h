// Reading back the pictures the data generator writes, for the tests that
// look at their pixels.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "tools/datagen/image.h"

namespace datagen_test {

using Bytes = std::vector<uint8_t>;

// Decodes the 24-bit BMPs and the RGB PNGs the generator writes.
inline bool decode_image(const Bytes& d, datagen::Image* out) {
    int w = 0, h = 0;
    if (!datagen::read_image_size(d, &w, &h)) return false;
    datagen::Image img(w, h);
    if (d[0] == 'B') {
        // Only the low 16 bits of the pixel offset at byte 10 are read, and byte 28 must give 24
        // bits per pixel.
        uint32_t off = d[10] | d[11] << 8;
        if (d[28] != 24) return false;
        // Rows are padded to four bytes: a width of 5 needs 15 bytes, stored as 16.
        size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
        if (d.size() < off + stride * h) return false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows are stored bottom-up in blue, green, red order, hence h - 1 - y and the
                // reversed bytes.
                const uint8_t* q = &d[off + (h - 1 - y) * stride + x * 3];
                img.set(x, y, {q[2], q[1], q[0]});
            }
    } else {
        if (d[24] != 8 || d[25] != 2) return false;  // 8-bit RGB
        Bytes z;
        // Chunks follow the 8-byte signature as length, type, data and a 4-byte check, hence the
        // step of 12 + len; all IDAT data is joined before inflating.
        for (size_t pos = 8; pos + 8 <= d.size();) {
            uint32_t len = uint32_t(d[pos]) << 24 | d[pos + 1] << 16 | d[pos + 2] << 8 | d[pos + 3];
            if (std::memcmp(&d[pos + 4], "IDAT", 4) == 0) z.insert(z.end(), &d[pos + 8], &d[pos + 8 + len]);
            pos += 12 + len;
        }
        const size_t row = size_t(w) * 3;
        // Each decoded row starts with one filter byte.
        Bytes raw((row + 1) * h);
        uLongf n = raw.size();
        if (uncompress(raw.data(), &n, z.data(), uLong(z.size())) != Z_OK || n != raw.size()) return false;
        Bytes prev(row, 0), cur(row);
        for (int y = 0; y < h; ++y) {
            uint8_t f = raw[y * (row + 1)];
            const uint8_t* s = &raw[y * (row + 1) + 1];
            for (size_t i = 0; i < row; ++i) {
                // a, b and c are the bytes one pixel left, above and above-left, zero off the edge
                // or on the first row; filter 0 adds nothing, and the uint8_t store wraps sums mod
                // 256.
                int a = i >= 3 ? cur[i - 3] : 0, b = prev[i], c = i >= 3 ? prev[i - 3] : 0, v = s[i];
                if (f == 1) v += a;
                else if (f == 2) v += b;
                else if (f == 3) v += (a + b) / 2;
                else if (f == 4) {
                    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                }
                cur[i] = uint8_t(v);
            }
            for (int x = 0; x < w; ++x) img.set(x, y, {cur[x * 3], cur[x * 3 + 1], cur[x * 3 + 2]});
            prev = cur;
        }
    }
    *out = std::move(img);
    return true;
}

}  // namespace datagen_test
