/*
 * Encodes a byte buffer as a Huffman stream. Byte counts are scaled to 16-bit weights, and the
 * archive's shared tree builder turns them into a tree, so a decoder that reads the same weights
 * rebuilds the same tree. The header holds both sizes and the weights coded as differences,
 * written most significant bit first. The code bits follow, packed least significant bit first.
 */
#include <algorithm>

#include "archive/dxa_huffman.h"
#include "tools/dxa/dxa_encode.h"

namespace {

// Writes bits most significant first (the header).
class HeaderBits {
public:
    // A fresh zero byte is started at each byte boundary, and bits fill it from 0x80 down. For
    // example, put(5, 3) on an empty writer gives 0xA0.
    void put(uint64_t value, int n) {
        for (int i = n - 1; i >= 0; --i) {
            if (bit_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1) bytes_.back() |= uint8_t(0x80 >> (bit_ % 8));
            ++bit_;
        }
    }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    uint64_t bit_ = 0;
};

// The result is never below 1, so zero still takes one bit. For example, 255 gives 8 and 256 gives
// 9.
int bit_length(uint64_t v) {
    int n = 1;
    while (n < 64 && (v >> n) != 0) ++n;
    return n;
}

// Byte counts scaled into 16-bit weights; a byte that occurs keeps a weight.
void make_weights(const uint8_t* data, size_t size, uint16_t weights[256]) {
    uint64_t counts[256] = {};
    for (size_t i = 0; i < size; ++i) ++counts[data[i]];
    uint64_t top = *std::max_element(counts, counts + 256);
    for (int v = 0; v < 256; ++v) {
        uint64_t w = counts[v];
        if (top > 0xFFFF) w = w * 0xFFFF / top;
        if (counts[v] > 0 && w == 0) w = 1;
        weights[v] = uint16_t(w);
    }
}

}  // namespace

std::vector<uint8_t> dxa_huffman_encode(const uint8_t* data, size_t size) {
    uint16_t weights[256];
    make_weights(data, size, weights);
    DxaHuffmanTree tree;
    dxa_huffman_build_tree(weights, &tree);

    // Each leaf's code, from the root down.
    std::vector<std::vector<uint8_t>> codes(256);
    uint64_t code_bits = 0;
    for (int v = 0; v < 256; ++v) {
        // The walk goes from leaf v up to the root, recording 1 wherever the node is its parent's
        // child[1]. The reverse that follows puts the bits in root-to-leaf order.
        for (int node = v; node != DXA_HUFFMAN_ROOT; node = tree.parent[node]) {
            int up = tree.parent[node];
            codes[size_t(v)].push_back(tree.child[up][1] == node ? 1 : 0);
        }
        std::reverse(codes[size_t(v)].begin(), codes[size_t(v)].end());
    }
    for (size_t i = 0; i < size; ++i) code_bits += codes[data[i]].size();
    uint64_t code_bytes = (code_bits + 7) / 8;

    HeaderBits h;
    // Each size is written as a 6-bit (length - 1) followed by the size in that many bits. For
    // example, a size of 1000 writes 9 in 6 bits and then 1000 in 10 bits.
    int a = bit_length(size);
    h.put(uint64_t(a - 1), 6);
    h.put(size, a);
    int b = bit_length(code_bytes);
    h.put(uint64_t(b - 1), 6);
    h.put(code_bytes, b);
    // Each weight is coded as its difference from the previous weight: a 3-bit k, a sign bit, and
    // the magnitude in 2(k + 1) bits, with k the smallest step that fits, capped at 7. For
    // example, a difference of -5 needs k = 1 and writes 1, then 1, then 5 in 4 bits.
    for (int v = 0; v < 256; ++v) {
        int diff = v == 0 ? int(weights[0]) : int(weights[v]) - int(weights[v - 1]);
        uint32_t value = uint32_t(diff < 0 ? -diff : diff);
        int k = 0;
        while (k < 7 && value >= (1u << (2 * (k + 1)))) ++k;
        h.put(uint64_t(k), 3);
        h.put(diff < 0 ? 1 : 0, 1);
        h.put(value, 2 * (k + 1));
    }
    std::vector<uint8_t> out = std::move(h.bytes());
    size_t base = out.size();
    // The code bytes start zeroed, so the loop below only has to set the 1 bits.
    out.resize(base + size_t(code_bytes), 0);
    uint64_t bit = 0;
    for (size_t i = 0; i < size; ++i) {
        for (uint8_t c : codes[data[i]]) {
            if (c) out[base + size_t(bit >> 3)] |= uint8_t(1u << (bit & 7));
            ++bit;
        }
    }
    return out;
}
