// The archive's codecs: CRC-32, key derivation and XOR, the LZ and Huffman
// decoders on hand-made streams, including hostile ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "archive/dxa_huffman.h"
#include "archive/dxa_key.h"
#include "archive/dxa_lz.h"
#include "tools/dxa/dxa_encode.h"
#include "tests/archive_fixture.h"

using fixture::Bytes;
using fixture::bytes_of;

TEST(ArchiveCrc, MatchesZlibOverLengthsAndTheCheckValue) {
    EXPECT_EQ(dxa_crc32("123456789", 9), 0xCBF43926u);
    Bytes data = fixture::noise_data(1000, 7);
    for (size_t n : {0, 1, 2, 3, 63, 64, 999, 1000}) {
        EXPECT_EQ(dxa_crc32(data.data(), n), crc32(0, data.data(), uInt(n))) << n;
    }
    uint32_t running = dxa_crc32_update(0, data.data(), 400);
    EXPECT_EQ(dxa_crc32_update(running, data.data() + 400, 600), dxa_crc32(data.data(), 1000));
}

TEST(ArchiveKey, BuiltInKeyStringIsEightUpperCaseLetters) {
    std::string k = DXA_DEFAULT_KEY_STRING;
    ASSERT_EQ(k.size(), 8u);
    for (char c : k) EXPECT_TRUE(c >= 'A' && c <= 'Z') << k;
}

TEST(ArchiveKey, DerivationFromEvenAndOddHalves) {
    // Short strings are extended by the built-in string, 4 bytes are not;
    // odd lengths give the even half the extra byte.
    for (const std::string& s : std::vector<std::string>{"", "A", "ABC", "ABCD", "ABCDE", "VELKARISIMGTITLE.BMP",
                                                         std::string(2040, 'Q') + "Z"}) {
        uint8_t key[7];
        dxa_derive_key(s.data(), s.size(), key);
        fixture::Key expect = fixture::key_of(s);
        EXPECT_EQ(0, std::memcmp(key, expect.data(), 7)) << s.size();
    }
    uint8_t a[7], b[7], c[7];
    dxa_derive_key("ABC", 3, a);
    std::string extended = std::string("ABC") + DXA_DEFAULT_KEY_STRING;
    dxa_derive_key(extended.data(), extended.size(), b);
    EXPECT_EQ(0, std::memcmp(a, b, 7));
    dxa_derive_key("ABC", 0, c);  // length 0: taken from the string
    EXPECT_EQ(0, std::memcmp(a, c, 7));
}

TEST(ArchiveKey, XorStartsAtTheKeyPositionAndUndoesItself) {
    const uint8_t key[7] = {1, 2, 4, 8, 16, 32, 64};
    uint8_t run[5] = {0, 0, 0, 0, 0};
    dxa_xor_key(run, 5, 5, key);
    const uint8_t expect[5] = {32, 64, 1, 2, 4};  // key bytes 5, 6, 0, 1, 2
    EXPECT_EQ(0, std::memcmp(run, expect, 5));
    Bytes data = fixture::noise_data(100, 3), copy = data;
    dxa_xor_key(copy.data(), copy.size(), 123456789012ull, key);
    EXPECT_NE(copy, data);
    dxa_xor_key(copy.data(), copy.size(), 123456789012ull, key);
    EXPECT_EQ(copy, data);
}

namespace {

Bytes lz(std::initializer_list<uint8_t> coded, uint32_t decoded, uint8_t escape) {
    Bytes s(9, 0);
    s.insert(s.end(), coded);
    fixture::put32(s, 0, decoded);
    fixture::put32(s, 4, uint32_t(s.size()));
    s[8] = escape;
    return s;
}

int64_t decode(const Bytes& s, Bytes* out) {
    int64_t n = dxa_lz_decode(s.data(), s.size(), nullptr, 0);
    if (n < 0) return n;
    out->assign(size_t(n), 0);
    return dxa_lz_decode(s.data(), s.size(), out->data(), out->size());
}

}  // namespace

TEST(ArchiveLz, SpecialCodes) {
    Bytes out;
    // Stored size 9: nothing at all.
    EXPECT_EQ(decode(lz({}, 0, 0xFF), &out), 0);
    // Distance 1, length 10 repeats the last byte.
    ASSERT_EQ(decode(lz({'A', 0xFF, 6 << 3, 0}, 11, 0xFF), &out), 11);
    EXPECT_EQ(std::string(out.begin(), out.end()), std::string(11, 'A'));
    // E E is one E; E followed by E + 1 is code E (length 2 + 4, one distance byte).
    ASSERT_EQ(decode(lz({'A', 'B', 'C', 'D', 0x10, 0x11, 3, 0x10, 0x10}, 11, 0x10), &out), 11);
    EXPECT_EQ(out, Bytes({'A', 'B', 'C', 'D', 'A', 'B', 'C', 'D', 'A', 'B', 0x10}));
    // The previous-distance form at the start of a stream: distance 1.
    ASSERT_EQ(decode(lz({'x', 0xFF, 3, 0xFF, 1 << 3 | 3, 'y', 'z'}, 1 + 4 + 5 + 2, 0xFF), &out), 12);
    EXPECT_EQ(std::string(out.begin(), out.end()), "xxxxxxxxxxyz");
    // Two- and three-byte distances.
    Bytes mid = fixture::noise_data(300, 4);
    Bytes two = fixture::lz_stream(mid, 0xFE);
    two.insert(two.end(), {0xFE, 1, 299 & 0xFF, 299 >> 8});  // length 4, distance 300
    fixture::put32(two, 0, 304);
    fixture::put32(two, 4, uint32_t(two.size()));
    ASSERT_EQ(decode(two, &out), 304);
    EXPECT_EQ(0, std::memcmp(out.data() + 300, mid.data(), 4));
    Bytes big = fixture::noise_data(70000, 9);
    Bytes s = fixture::lz_stream(big, 0xFE, 8195, 66000);  // 3-byte distance, length 8195
    ASSERT_EQ(decode(s, &out), int64_t(big.size() + 8195));
    EXPECT_EQ(0, std::memcmp(out.data() + big.size(), big.data() + big.size() - 66000, 8195));
    // Code byte with bit 2: length code |= b << 5 (b = 1: length 32 + 3 + 4).
    ASSERT_EQ(decode(lz({'a', 'b', 0xFF, 3 << 3 | 4 | 0, 1, 1}, 2 + 39, 0xFF), &out), 41);
    for (size_t i = 2; i < out.size(); ++i) EXPECT_EQ(out[i], out[i - 2]);
    // Previous distance after an explicit one.
    ASSERT_EQ(decode(lz({'a', 'b', 'c', 0xFF, 0 << 3 | 0, 2, 0xFF, 0 << 3 | 3}, 3 + 4 + 4, 0xFF), &out), 11);
    EXPECT_EQ(std::string(out.begin(), out.end()), "abcabcabcab");
}

TEST(ArchiveLz, HostileStreamsAreRejected) {
    Bytes out(64);
    struct Case {
        const char* what;
        Bytes stream;
        size_t expect;
    } cases[] = {
        {"distance before the output", lz({'A', 0xFF, 0, 1}, 5, 0xFF), 5},
        {"match past the decoded size", lz({'A', 0xFF, 6 << 3, 0}, 5, 0xFF), 5},
        {"escape as the last byte", lz({'A', 0xFF}, 1, 0xFF), 1},
        {"length byte missing", lz({'A', 0xFF, 4}, 5, 0xFF), 5},
        {"distance bytes missing", lz({'A', 'B', 0xFF, 2, 0}, 6, 0xFF), 6},
        {"output shorter than its size", lz({'A', 'B'}, 3, 0xFF), 3},
        {"decoded size other than expected", lz({'A', 'B'}, 2, 0xFF), 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dxa_lz_decode(c.stream.data(), c.stream.size(), out.data(), c.expect), -1) << c.what;
    }
    Bytes s = lz({'A', 'B', 'C'}, 3, 0xFF);
    EXPECT_EQ(dxa_lz_decode(s.data(), s.size() - 1, out.data(), 3), -1) << "stored size past the source";
    fixture::put32(s, 4, 8);
    EXPECT_EQ(dxa_lz_decode(s.data(), s.size(), out.data(), 3), -1) << "stored size below 9";
    EXPECT_EQ(dxa_lz_decode(s.data(), 8, nullptr, 0), -1) << "header cut";
    Bytes bomb = lz({'A', 0xFF, 0xFC, 0xFF}, 0xFFFFFFF0u, 0xFF);
    EXPECT_EQ(dxa_lz_decode(bomb.data(), bomb.size(), nullptr, 0), -1) << "size no stream of this length yields";
}

TEST(ArchiveHuffman, AllZeroWeightsGiveEveryByteAnEightBitCode) {
    uint16_t zero[256] = {};
    DxaHuffmanTree t;
    dxa_huffman_build_tree(zero, &t);
    for (int v = 0; v < 256; ++v) {
        int depth = 0;
        for (int n = v; n != DXA_HUFFMAN_ROOT; n = t.parent[n]) ++depth;
        EXPECT_EQ(depth, 8) << v;
    }
    Bytes data = fixture::noise_data(3000, 5);
    Bytes s = fixture::huffman_flat(data);
    EXPECT_EQ(dxa_huffman_decode(s.data(), s.size(), nullptr, 0), 3000);
    Bytes out(3000);
    ASSERT_EQ(dxa_huffman_decode(s.data(), s.size(), out.data(), out.size()), 3000);
    EXPECT_EQ(out, data);
}

TEST(ArchiveHuffman, ReadBitsMostSignificantFirst) {
    const uint8_t bytes[] = {0xA5, 0x3C, 0xFF};
    DxaBitReader r{bytes, 3, 0, 0};
    EXPECT_EQ(dxa_read_bits(&r, 1), 1u);
    EXPECT_EQ(dxa_read_bits(&r, 3), 0x2u);
    EXPECT_EQ(dxa_read_bits(&r, 8), 0x53u);
    EXPECT_EQ(dxa_read_bits(&r, 12), 0xCFFu);
    EXPECT_EQ(r.overrun, 0);
    EXPECT_EQ(dxa_read_bits(&r, 64), 0u);
    EXPECT_EQ(r.overrun, 1);
}

TEST(ArchiveHuffman, WeightsAreDeltasInSixteenBits) {
    fixture::MsbBits h;
    h.put(0, 6), h.put(0, 1);  // decoded size 0
    h.put(0, 6), h.put(0, 1);
    h.put(7, 3), h.put(1, 1), h.put(5, 16);  // weight 0 = 5 (its sign is ignored)
    h.put(0, 3), h.put(1, 1), h.put(3, 2);   // weight 1 = 5 - 3 = 2
    h.put(0, 3), h.put(1, 1), h.put(3, 2);   // weight 2 = 2 - 3 = 65535
    h.put(1, 3), h.put(0, 1), h.put(9, 4);   // weight 3 = 65535 + 9 = 8
    for (int i = 4; i < 256; ++i) h.put(0, 6);
    DxaHuffmanHeader header;
    ASSERT_EQ(dxa_huffman_read_header(h.bytes.data(), h.bytes.size(), &header), 0);
    EXPECT_EQ(header.weights[0], 5);
    EXPECT_EQ(header.weights[1], 2);
    EXPECT_EQ(header.weights[2], 65535);
    EXPECT_EQ(header.weights[3], 8);
    EXPECT_EQ(header.weights[255], 8);
    EXPECT_EQ(header.codes_offset, h.bytes.size());
    EXPECT_EQ(dxa_huffman_decode(h.bytes.data(), h.bytes.size(), nullptr, 0), 0);
    EXPECT_EQ(dxa_huffman_read_header(h.bytes.data(), h.bytes.size() - 1, &header), -1);
}

// The tree of a plain scan in index order, replacing a pick only on a
// strictly smaller weight.
static void scan_tree(const uint16_t w[256], int child[511][2]) {
    uint32_t weight[511];
    bool has_parent[511] = {};
    for (int i = 0; i < 256; ++i) weight[i] = w[i];
    for (int made = 256; made < 511; ++made) {
        int least = -1, second = -1;
        for (int i = 0; i < made; ++i) {
            if (has_parent[i]) continue;
            if (least < 0 || weight[i] < weight[least]) {
                second = least;
                least = i;
            } else if (second < 0 || weight[i] < weight[second]) {
                second = i;
            }
        }
        weight[made] = weight[least] + weight[second];
        child[made][0] = least;
        child[made][1] = second;
        has_parent[least] = has_parent[second] = true;
    }
}

TEST(ArchiveHuffman, TreeMatchesAScanInIndexOrder) {
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        uint16_t w[256];
        int spread = round % 3 == 0 ? 3 : round % 3 == 1 ? 40 : 65536;
        for (auto& x : w) x = uint16_t(rng() % uint32_t(spread));
        if (round % 5 == 0) std::fill(w, w + 256, uint16_t(7));
        DxaHuffmanTree t;
        dxa_huffman_build_tree(w, &t);
        int child[511][2];
        scan_tree(w, child);
        for (int n = 256; n < 511; ++n) {
            ASSERT_EQ(t.child[n][0], child[n][0]) << "round " << round << " node " << n;
            ASSERT_EQ(t.child[n][1], child[n][1]) << "round " << round << " node " << n;
        }
    }
}

TEST(ArchiveHuffman, HostileStreamsAreRejected) {
    Bytes data = fixture::noise_data(100, 1);
    Bytes s = fixture::huffman_flat(data);
    Bytes out(200);
    // Decoded size above what the caller's buffer expects, or below.
    EXPECT_EQ(dxa_huffman_decode(s.data(), s.size(), out.data(), 99), -1);
    EXPECT_EQ(dxa_huffman_decode(s.data(), s.size(), out.data(), 101), -1);
    // A stream cut short: the codes run out before the decoded size.
    EXPECT_EQ(dxa_huffman_decode(s.data(), s.size() - 1, out.data(), 100), -1);
    // A size no stream of this length can produce is refused even for a query.
    Bytes bomb = fixture::huffman_flat(data, 1ull << 40);
    EXPECT_EQ(dxa_huffman_decode(bomb.data(), bomb.size(), nullptr, 0), -1);
    // A header cut inside the weights.
    EXPECT_EQ(dxa_huffman_decode(s.data(), 100, nullptr, 0), -1);
    // Decoded size 0 gives 0 at once.
    Bytes empty = fixture::huffman_flat({});
    EXPECT_EQ(dxa_huffman_decode(empty.data(), empty.size(), out.data(), 0), 0);
}

namespace {

// Text, runs and noise: literals, escapes and matches of every distance form.
Bytes mixed(size_t n) {
    Bytes out;
    for (uint32_t part = 0; out.size() < n; ++part) {
        Bytes b = part % 3 == 0 ? fixture::text_data(5000, part) : part % 3 == 1 ? Bytes(3000 + part, uint8_t(part))
                                                                                  : fixture::noise_data(700, part);
        out.insert(out.end(), b.begin(), b.end());
    }
    out.resize(n);
    return out;
}

// Decodes `stream` by handing the decoder `piece` more bytes at a time, each
// step asked for at most `target_step` more output. The output, or empty when
// a step fails.
Bytes lz_in_pieces(const Bytes& stream, size_t piece, uint64_t target_step) {
    DxaLzState s;
    if (dxa_lz_start(&s, stream.data()) != 0) return {};
    Bytes out(s.decoded);
    const uint8_t* coded = stream.data() + DXA_LZ_HEADER_SIZE;
    size_t given = 0;  // coded bytes handed over so far
    while (s.produced < s.decoded) {
        const uint64_t target = s.decoded - s.produced < target_step ? s.decoded : s.produced + target_step;
        given = std::min<size_t>(size_t(s.coded), std::max(given, size_t(s.consumed)) + piece);
        const uint64_t before = s.produced;
        if (dxa_lz_step(&s, coded + s.consumed, given - size_t(s.consumed), out.data(), target) < 0) return {};
        // A step stops at its target, overrunning it by less than one match.
        if (s.produced > std::max(target, before) + DXA_LZ_MAX_MATCH - 1) return {};
    }
    return out;
}

Bytes huffman_in_pieces(const Bytes& stream, size_t piece, uint64_t count_step) {
    DxaHuffmanHeader h;
    DxaHuffmanState s;
    if (dxa_huffman_read_header(stream.data(), stream.size(), &h) != 0 ||
        dxa_huffman_start(&s, &h, stream.size() - h.codes_offset) != 0) {
        return {};
    }
    const uint8_t* codes = stream.data() + h.codes_offset;
    Bytes out(s.decoded);
    size_t given = 0;
    while (s.produced < s.decoded) {
        given = std::min<size_t>(size_t(s.code_bytes), given + piece);
        const size_t first = size_t(s.bit >> 3);
        int64_t n = dxa_huffman_step(&s, codes + first, given - first, out.data() + s.produced, count_step);
        if (n < 0) return {};
    }
    return out;
}

}  // namespace

// Handed over in pieces of any size, with any limit on each step's output,
// the streams decode to what was coded: a code cut at a piece's end waits for
// the next piece.
TEST(ArchiveCodecPieces, StreamsDecodedPieceByPieceGiveTheCodedBytes) {
    const Bytes data = mixed(200000);
    const std::vector<uint8_t> lz = dxa_lz_encode(data.data(), data.size());
    const std::vector<uint8_t> huff = dxa_huffman_encode(data.data(), data.size());
    ASSERT_EQ(dxa_lz_decode(lz.data(), lz.size(), nullptr, 0), int64_t(data.size()));
    struct Case {
        size_t piece;
        uint64_t step;
    } cases[] = {{1, ~0ull}, {2, 1}, {3, 7}, {5, 100}, {6, 8195}, {7, ~0ull}, {64, 1}, {4096, 5000}, {lz.size(), ~0ull}};
    for (const Case& c : cases) {
        SCOPED_TRACE("piece " + std::to_string(c.piece) + ", step " + std::to_string(c.step));
        EXPECT_TRUE(lz_in_pieces(Bytes(lz.begin(), lz.end()), c.piece, c.step) == data);
        EXPECT_TRUE(huffman_in_pieces(Bytes(huff.begin(), huff.end()), c.piece, c.step) == data);
    }
}

// The stream's end settles what a cut code means: broken, not waiting.
TEST(ArchiveCodecPieces, ACodeCutByTheStreamsEndIsBroken) {
    // "AB", then a match whose distance byte is missing, and nothing after.
    Bytes s = lz({'A', 'B', 0xFF, 2}, 6, 0xFF);
    DxaLzState st;
    ASSERT_EQ(dxa_lz_start(&st, s.data()), 0);
    Bytes out(6);
    EXPECT_EQ(dxa_lz_step(&st, s.data() + 9, 3, out.data(), 6), 2) << "the literals; the code waits";
    EXPECT_EQ(dxa_lz_step(&st, s.data() + 11, 2, out.data(), 6), -1) << "at the end it is broken";
    // Output complete with coded bytes left over.
    Bytes extra = lz({'A', 'B', 'C'}, 2, 0xFF);
    ASSERT_EQ(dxa_lz_start(&st, extra.data()), 0);
    EXPECT_EQ(dxa_lz_step(&st, extra.data() + 9, 3, out.data(), 2), -1);
}
