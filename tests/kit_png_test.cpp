// The PNG reader: every colour type, bit depth and interlacing gives the
// pixels the format defines; image data that inflates far past the rows its
// header needs is read only up to the last row; text, profile and unknown
// chunks are passed over without being inflated or held.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/kit_test.h"
#include "kit/png_decode.h"
#include "tests/support/png_fixtures.h"

using png_fixtures::Bytes;
using png_fixtures::Picture;

namespace {

uint8_t to_eight_bits(uint16_t v, int depth) {
    if (depth == 16) return uint8_t(v >> 8);  // the samples are k * 257
    return uint8_t(v * 255 / ((1u << depth) - 1));
}

uint16_t be16(const Bytes& b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }

// The pixel the format defines for sample set i, as 0xAARRGGBB.
uint32_t expected_pixel(const Picture& p, size_t i) {
    const int n = png_fixtures::channels(p.colour);
    const uint16_t* s = &p.samples[i * size_t(n)];
    auto e = [&](int c) { return uint32_t(to_eight_bits(s[c], p.depth)); };
    switch (p.colour) {
        case 0: {
            const bool clear = !p.trns.empty() && s[0] == be16(p.trns, 0);
            return (clear ? 0u : 0xFF000000u) | e(0) << 16 | e(0) << 8 | e(0);
        }
        case 2: {
            const bool clear =
                !p.trns.empty() && s[0] == be16(p.trns, 0) && s[1] == be16(p.trns, 2) && s[2] == be16(p.trns, 4);
            return (clear ? 0u : 0xFF000000u) | e(0) << 16 | e(1) << 8 | e(2);
        }
        case 3: {
            const uint32_t alpha = s[0] < p.trns.size() ? p.trns[s[0]] : 255u;
            const unsigned char* c = &p.plte[size_t(s[0]) * 3];
            return alpha << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
        }
        case 4: return e(1) << 24 | e(0) << 16 | e(0) << 8 | e(0);
        default: return e(3) << 24 | e(0) << 16 | e(1) << 8 | e(2);
    }
}

// A picture of the given kind with samples of every value the depth allows,
// and, where the kind has one, a transparency entry that some pixels match.
Picture picture(uint32_t w, uint32_t h, int colour, int depth, int interlace, bool trns) {
    Picture p;
    p.w = w, p.h = h, p.colour = colour, p.depth = depth, p.interlace = interlace;
    const int n = png_fixtures::channels(colour);
    const uint32_t levels = colour == 3 ? std::min(1u << depth, 6u) : depth == 16 ? 256u : 1u << depth;
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        for (int c = 0; c < n; ++c) {
            const uint32_t v = uint32_t(i * 7 + size_t(c) * 13 + i / 3) % levels;
            p.samples.push_back(uint16_t(depth == 16 ? v * 257 : v));
        }
    }
    if (colour == 3) {
        for (uint32_t k = 0; k < levels; ++k) p.plte.insert(p.plte.end(), {uint8_t(40 * k), uint8_t(255 - 30 * k), uint8_t(k)});
        if (trns) p.trns = {0, 128};  // entries 0 and 1; the others opaque
    } else if (trns && (colour == 0 || colour == 2)) {
        for (int c = 0; c < n; ++c) p.trns.insert(p.trns.end(), {uint8_t(p.samples[size_t(c)] >> 8), uint8_t(p.samples[size_t(c)])});
    }
    return p;
}

struct Decoded {
    bool ok = false;
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
};

Decoded decode(const Bytes& file) {
    Decoded d;
    d.ok = kit_png_decode(file, &d.w, &d.h, &d.argb);
    return d;
}

}  // namespace

TEST(PngFormats, EveryColourTypeDepthAndInterlacingGivesTheDefinedPixels) {
    struct Kind {
        int colour;
        std::vector<int> depths;
    } kinds[] = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    const uint32_t sizes[][2] = {{1, 1}, {5, 3}, {3, 1}, {1, 5}, {9, 10}};
    for (const Kind& k : kinds) {
        for (int depth : k.depths) {
            for (int interlace : {0, 1}) {
                for (bool trns : {false, true}) {
                    for (const auto& size : sizes) {
                        Picture p = picture(size[0], size[1], k.colour, depth, interlace, trns);
                        SCOPED_TRACE("colour " + std::to_string(k.colour) + " depth " + std::to_string(depth) +
                                     (interlace ? " interlaced " : " ") + (trns ? "tRNS " : "") +
                                     std::to_string(p.w) + "x" + std::to_string(p.h));
                        Decoded d = decode(png_fixtures::file(p));
                        ASSERT_TRUE(d.ok);
                        ASSERT_EQ(d.w, int(p.w));
                        ASSERT_EQ(d.h, int(p.h));
                        for (size_t i = 0; i < d.argb.size(); ++i) {
                            ASSERT_EQ(d.argb[i], expected_pixel(p, i)) << "pixel " << i;
                        }
                    }
                }
            }
        }
    }
}

// Image data that ends before the last row is a broken picture.
TEST(PngFormats, ImageDataEndingBeforeTheLastRowIsRefused) {
    for (int interlace : {0, 1}) {
        Picture p = picture(9, 10, 6, 8, interlace, false);
        Bytes rows = png_fixtures::scanlines(p);
        rows.resize(rows.size() - 3);
        Bytes file = png_fixtures::head(p);
        png_fixtures::chunk(file, "IDAT", png_fixtures::deflate(rows));
        png_fixtures::chunk(file, "IEND", {});
        EXPECT_FALSE(decode(file).ok) << "interlace " << interlace;
        EXPECT_TRUE(decode(png_fixtures::file(p)).ok);
    }
}

namespace {

constexpr uint64_t kReaderHeapBound = 1 << 20;

// zlib data of n bytes of `c`, compressed once.
Bytes compressed_run(size_t n, unsigned char c) { return png_fixtures::deflate(Bytes(n, c)); }

// A 64 x 64 RGBA picture with `chunks` placed between its header and its data.
Bytes with_chunks(const Picture& p, const std::vector<std::pair<std::string, Bytes>>& chunks, int copies) {
    Bytes out = png_fixtures::head(p);
    for (int i = 0; i < copies; ++i) {
        for (const auto& [type, data] : chunks) png_fixtures::chunk(out, type, data);
    }
    png_fixtures::chunk(out, "IDAT", png_fixtures::deflate(png_fixtures::scanlines(p)));
    png_fixtures::chunk(out, "IEND", {});
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
    return out;
}

}  // namespace

// A picture's rows, then image data inflating to 256 MiB more, the last of it
// in a chunk with a wrong CRC: the picture loads, so nothing behind the last
// row was read.
TEST(PngBombs, ImageDataPastTheLastRowIsNeverRead) {
    Picture p = picture(64, 64, 6, 8, 0, false);
    const Bytes rows = png_fixtures::scanlines(p);
    z_stream z{};
    ASSERT_EQ(deflateInit(&z, 9), Z_OK);
    auto squeeze = [&z](const Bytes& in, int flush) {
        Bytes out(in.size() + 1024);
        z.next_in = const_cast<Bytef*>(in.data());
        z.avail_in = uInt(in.size());
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        EXPECT_EQ(deflate(&z, flush), Z_OK);
        out.resize(out.size() - z.avail_out);
        return out;
    };
    const Bytes head = squeeze(rows, Z_FULL_FLUSH);
    // A run of 1 MiB of zeros coded on its own: repeated, each copy inflates
    // to another 1 MiB of zeros.
    const Bytes mebibyte = squeeze(Bytes(1 << 20, 0), Z_SYNC_FLUSH);
    deflateEnd(&z);
    Bytes data = head;
    for (int i = 0; i < 256; ++i) data.insert(data.end(), mebibyte.begin(), mebibyte.end());
    Bytes file = png_fixtures::head(p);
    for (size_t at = 0; at < data.size(); at += 8192) {
        const Bytes piece(data.begin() + long(at), data.begin() + long(std::min(data.size(), at + 8192)));
        png_fixtures::chunk(file, "IDAT", piece, at + 8192 >= data.size() ? 1u : 0u);
    }
    png_fixtures::chunk(file, "IEND", {});
    ASSERT_GT(file.size(), 200000u) << "the data reaches far past the first piece the reader takes";

    Decoded d = decode(file);
    ASSERT_TRUE(d.ok);
    for (size_t i = 0; i < d.argb.size(); ++i) ASSERT_EQ(d.argb[i], expected_pixel(p, i)) << i;
    EXPECT_LE(kit_test_png_heap_bytes(), kReaderHeapBound);
}

// Text, a colour profile and a chunk of no known kind, compressed or plain and
// large or many: each is passed over, the picture loads and the reader holds
// no more memory than for the picture alone.
TEST(PngBombs, AncillaryChunksAreNeitherInflatedNorHeld) {
    Picture p = picture(64, 64, 6, 8, 0, false);
    const Bytes text_1m = compressed_run(1 << 20, 'a');
    const Bytes profile_4m = compressed_run(4 << 20, 0);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Bytes>> chunks;
        int copies;
    } cases[] = {
        {"200 zTXt of 1 MiB each", {{"zTXt", concat({{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0}, text_1m})}}, 200},
        {"200 compressed iTXt of 1 MiB each", {{"iTXt", concat({{'T', 'i', 't', 'l', 'e', 0, 1, 0, 0, 0}, text_1m})}}, 200},
        {"a tEXt of 4 MiB", {{"tEXt", concat({{'T', 'i', 't', 'l', 'e', 0}, Bytes(4 << 20, 'x')})}}, 1},
        {"an iCCP of 4 MiB", {{"iCCP", concat({{'i', 'c', 'c', 0, 0}, profile_4m})}}, 1},
        {"a private chunk of 4 MiB", {{"prVt", Bytes(4 << 20, 7)}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoded d = decode(with_chunks(p, c.chunks, c.copies));
        ASSERT_TRUE(d.ok);
        for (size_t i = 0; i < d.argb.size(); ++i) ASSERT_EQ(d.argb[i], expected_pixel(p, i)) << i;
        EXPECT_LE(kit_test_png_heap_bytes(), kReaderHeapBound);
    }
}
