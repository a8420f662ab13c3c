/*
 * Writes PNG files byte by byte. scanline packs one row, or one pass's columns of it, after a
 * filter byte of 0. scanlines orders those rows plainly or by Adam7 pass. head writes the
 * signature, IHDR and the optional PLTE and tRNS. chunk frames each chunk with its length and a
 * zlib CRC-32. file joins head, one deflated IDAT and IEND.
 */
#include "tests/support/png_fixtures.h"

#include <zlib.h>

namespace png_fixtures {

namespace {

// Adam7: the first row and column of each pass and the steps between them.
constexpr int kStartRow[7] = {0, 0, 4, 0, 2, 0, 1};
// All four tables are indexed by pass, 0 to 6.
constexpr int kStartCol[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int kRowStep[7] = {8, 8, 8, 4, 4, 2, 2};
constexpr int kColStep[7] = {8, 8, 4, 4, 2, 2, 1};

// One scanline of the given pixels: samples packed from the most
// significant bit, 16-bit samples big-endian.
void scanline(Bytes& out, const Picture& p, uint32_t y, uint32_t x0, uint32_t step) {
    out.push_back(0);  // filter: none
    // The number of samples per pixel follows the colour type.
    const int n = channels(p.colour);
    unsigned acc = 0;
    int bits = 0;
    for (uint32_t x = x0; x < p.w; x += step) {
        for (int c = 0; c < n; ++c) {
            const uint16_t v = p.samples[(size_t(y) * p.w + x) * n + c];
            if (p.depth == 16) {
                out.push_back(uint8_t(v >> 8));
                out.push_back(uint8_t(v));
            } else {
                // Depths below 8 are packed from the most significant bit. For example, samples 1,
                // 2, 3, 0 at depth 2 give 0x6C.
                acc = (acc << p.depth) | v;
                bits += p.depth;
                if (bits == 8) {
                    out.push_back(uint8_t(acc));
                    acc = 0;
                    bits = 0;
                }
            }
        }
    }
    // acc is local to each scanline, so every row starts on a byte. Leftover bits are moved to the
    // top of a last byte; for example, 1, 0, 1 at depth 1 give 0xA0.
    if (bits > 0) out.push_back(uint8_t(acc << (8 - bits)));
}

}  // namespace

int channels(int colour) {
    // Types 2, 4 and 6 give 3, 2 and 4 channels; every other value gives 1.
    switch (colour) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
    }
}

void put_be32(Bytes& b, uint32_t v) {
    // PNG stores its lengths and sizes big-endian.
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

void chunk(Bytes& out, const std::string& type, const Bytes& data, uint32_t crc_error) {
    put_be32(out, uint32_t(data.size()));
    // The CRC covers the type and the data, not the length.
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // A non-zero crc_error flips bits of the stored CRC, so the file carries a wrong one.
    put_be32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))) ^ crc_error);
}

Bytes scanlines(const Picture& p) {
    Bytes out;
    if (!p.interlace) {
        for (uint32_t y = 0; y < p.h; ++y) scanline(out, p, y, 0, 1);
        return out;
    }
    for (int pass = 0; pass < 7; ++pass) {
        // A pass without a column has no rows at all.
        if (uint32_t(kStartCol[pass]) >= p.w) continue;
        for (uint32_t y = uint32_t(kStartRow[pass]); y < p.h; y += uint32_t(kRowStep[pass])) {
            scanline(out, p, y, uint32_t(kStartCol[pass]), uint32_t(kColStep[pass]));
        }
    }
    return out;
}

Bytes head(const Picture& p) {
    // The fixed 8-byte PNG signature.
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    put_be32(ihdr, p.w);
    put_be32(ihdr, p.h);
    // Compression and filter methods are 0, followed by the interlace flag.
    ihdr.insert(ihdr.end(), {uint8_t(p.depth), uint8_t(p.colour), 0, 0, uint8_t(p.interlace)});
    chunk(out, "IHDR", ihdr);
    if (!p.plte.empty()) chunk(out, "PLTE", p.plte);
    if (!p.trns.empty()) chunk(out, "tRNS", p.trns);
    return out;
}

Bytes deflate(const Bytes& raw) {
    // compressBound gives the worst-case size; compress2 lowers size to what it wrote, and resize
    // trims the buffer to it.
    uLongf size = compressBound(uLong(raw.size()));
    Bytes z(size);
    compress2(z.data(), &size, raw.data(), uLong(raw.size()), 9);
    z.resize(size);
    return z;
}

Bytes file(const Picture& p) {
    Bytes out = head(p);
    chunk(out, "IDAT", deflate(scanlines(p)));
    chunk(out, "IEND", {});
    return out;
}

}  // namespace png_fixtures
