/*
 * Implements the RGB raster's fill and clipped copy, plus encoders for 24-bit BMP and 8-bit RGB
 * PNG and a reader for the size stored in either header. BMP fields use the little-endian helpers;
 * PNG chunks use big-endian lengths and a zlib CRC over the chunk's type and data. encode_png
 * filters each row, compresses the rows with zlib and wraps the result in IHDR, IDAT and IEND
 * chunks. read_image_size reads the same header fields the encoders write, so a generated file can
 * be checked against the manifest.
 */
#include "tools/datagen/image.h"

#include <zlib.h>

#include <cstring>

namespace datagen {

// The buffer length is computed in size_t, so a large width times height is not multiplied in int.
Image::Image(int width, int height, Rgb fill) : w(width), h(height), px(size_t(width) * height * 3) {
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        px[i * 3] = fill.r;
        px[i * 3 + 1] = fill.g;
        px[i * 3 + 2] = fill.b;
    }
}

// Clipping is per pixel: rows outside the target are skipped whole, and columns outside it one by
// one.
void Image::blit(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= h) continue;
        for (int sx = 0; sx < src.w; ++sx) {
            int dx = x + sx;
            if (dx >= 0 && dx < w) set(dx, dy, src.get(sx, sy));
        }
    }
}

namespace {

// Low byte first; only the low 16 bits of x are written.
void put_u16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put_u32(std::vector<uint8_t>& v, uint32_t x) {
    put_u16(v, x & 0xFFFF);
    put_u16(v, x >> 16);
}
void put_be32(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x >> 24));
    v.push_back(uint8_t(x >> 16));
    v.push_back(uint8_t(x >> 8));
    v.push_back(uint8_t(x));
}

// The length field counts only the data; the CRC covers the four type bytes and the data, starting
// at `start`.
void png_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_be32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    put_be32(out, uint32_t(crc));
}

// PNG's Paeth predictor: it returns the neighbour closest to a + b - c, with ties going to a, then
// b. Example: a=10, b=20, c=15 gives p=15, pa=5, pb=5, pc=0, so c is returned.
uint8_t paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return pb <= pc ? uint8_t(b) : uint8_t(c);
}

}  // namespace

std::vector<uint8_t> encode_bmp(const Image& img) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, and (15 + 3) & ~3
    // gives 16.
    const uint32_t stride = (uint32_t(img.w) * 3 + 3) & ~3u;
    const uint32_t data_size = stride * uint32_t(img.h);
    std::vector<uint8_t> out;
    out.reserve(54 + data_size);
    out.push_back('B');
    out.push_back('M');
    put_u32(out, 54 + data_size);
    put_u32(out, 0);
    // Pixel data starts after the 14-byte file header and the 40-byte info header.
    put_u32(out, 54);
    put_u32(out, 40);  // BITMAPINFOHEADER
    put_u32(out, uint32_t(img.w));
    put_u32(out, uint32_t(img.h));  // positive: rows stored bottom-up
    put_u16(out, 1);
    put_u16(out, 24);
    put_u32(out, 0);  // BI_RGB
    put_u32(out, data_size);
    // 2835 pixels per metre.
    put_u32(out, 2835);  // 72 dpi
    put_u32(out, 2835);
    put_u32(out, 0);
    put_u32(out, 0);
    // Rows go from the bottom up, and each pixel is written in B, G, R order.
    for (int y = img.h - 1; y >= 0; --y) {
        size_t row_start = out.size();
        for (int x = 0; x < img.w; ++x) {
            Rgb c = img.get(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        while (out.size() - row_start < stride) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> encode_png(const Image& img) {
    // Each row gets the filter (none, sub, up, paeth) with the smallest sum of
    // absolute residuals: a cheap choice that keeps flat art small.
    const size_t row_bytes = size_t(img.w) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((row_bytes + 1) * img.h);
    // Each filter's output for the current row is kept, so the winning row is copied without being
    // computed again.
    std::vector<uint8_t> cand[4];
    for (auto& c : cand) c.resize(row_bytes);
    for (int y = 0; y < img.h; ++y) {
        const uint8_t* cur = &img.px[y * row_bytes];
        const uint8_t* prev = y > 0 ? &img.px[(y - 1) * row_bytes] : nullptr;
        long best_sum = -1;
        int best = 0;
        for (int f = 0; f < 4; ++f) {
            long sum = 0;
            for (size_t i = 0; i < row_bytes; ++i) {
                // Three bytes back is the same channel of the left pixel. Left and up neighbours
                // count as 0 at the row start and on the first row.
                int a = i >= 3 ? cur[i - 3] : 0;
                int b = prev ? prev[i] : 0;
                int c = (prev && i >= 3) ? prev[i - 3] : 0;
                uint8_t v = cur[i];
                switch (f) {
                    case 0: break;
                    case 1: v = uint8_t(v - a); break;
                    case 2: v = uint8_t(v - b); break;
                    default: v = uint8_t(v - paeth(a, b, c)); break;
                }
                cand[f][i] = v;
                // The residual is scored as a signed byte, so 250 counts as 6.
                sum += v < 128 ? v : 256 - v;
            }
            // The comparison is strict, so on a tie the lower filter number is kept.
            if (best_sum < 0 || sum < best_sum) {
                best_sum = sum;
                best = f;
            }
        }
        // PNG numbers Paeth as filter type 4; type 3 (average) is never tried.
        static const uint8_t kFilterType[4] = {0, 1, 2, 4};
        raw.push_back(kFilterType[best]);
        raw.insert(raw.end(), cand[best].begin(), cand[best].end());
    }
    // compressBound gives the worst-case size; compress2 overwrites zsize with the real length,
    // which the resize then keeps.
    uLongf zsize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(zsize);
    compress2(z.data(), &zsize, raw.data(), uLong(raw.size()), 6);
    z.resize(zsize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put_be32(ihdr, uint32_t(img.w));
    put_be32(ihdr, uint32_t(img.h));
    ihdr.push_back(8);  // bit depth
    // Colour type 2 is RGB; the three zero bytes after it are the compression, filter and
    // interlace methods.
    ihdr.push_back(2);  // RGB
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    png_chunk(out, "IHDR", ihdr);
    png_chunk(out, "IDAT", z);
    png_chunk(out, "IEND", {});
    return out;
}

bool read_image_size(const std::vector<uint8_t>& f, int* w, int* h) {
    // The BMP width is at offset 18 and the signed height at 22; a negative height marks a
    // top-down file, so its absolute value is taken.
    if (f.size() >= 26 && f[0] == 'B' && f[1] == 'M') {
        auto u32 = [&](size_t o) { return uint32_t(f[o]) | uint32_t(f[o + 1]) << 8 | uint32_t(f[o + 2]) << 16 | uint32_t(f[o + 3]) << 24; };
        *w = int32_t(u32(18));
        int32_t hh = int32_t(u32(22));
        *h = hh < 0 ? -hh : hh;
        return true;
    }
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // IHDR must be the first chunk: 8 signature bytes and a 4-byte length put its type at offset
    // 12, the width at 16 and the height at 20.
    if (f.size() >= 24 && std::memcmp(f.data(), sig, 8) == 0 && std::memcmp(&f[12], "IHDR", 4) == 0) {
        auto be = [&](size_t o) { return uint32_t(f[o]) << 24 | uint32_t(f[o + 1]) << 16 | uint32_t(f[o + 2]) << 8 | uint32_t(f[o + 3]); };
        *w = int(be(16));
        *h = int(be(20));
        return true;
    }
    return false;
}

}  // namespace datagen
