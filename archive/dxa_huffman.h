// The Huffman stage of archive data: a bit-packed header (decoded size, coded
// size, 256 weights) and the codes of a tree built from the weights.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads a byte stream most significant bit first. Bits past the end read as 0
// and set `overrun`, so a truncated header is detected, never read past.
struct DxaBitReader {
    const uint8_t* data;
    size_t size;
    uint64_t bit;
    int overrun;
};
uint64_t dxa_read_bits(DxaBitReader* reader, int n);  // n from 1 to 64

constexpr int DXA_HUFFMAN_LEAVES = 256;
constexpr int DXA_HUFFMAN_NODES = 511;
constexpr int DXA_HUFFMAN_ROOT = 510;

// Nodes 0 to 255 are the byte values, 256 to 510 the joined nodes; branch 0
// of a joined node is its lighter child, branch 1 the other.
struct DxaHuffmanTree {
    uint32_t weight[DXA_HUFFMAN_NODES];
    int16_t child[DXA_HUFFMAN_NODES][2];
    int16_t parent[DXA_HUFFMAN_NODES];
};

// Joins, 255 times, the two parentless nodes of least weight; among equal
// weights the lower index is the lighter.
void dxa_huffman_build_tree(const uint16_t weights[DXA_HUFFMAN_LEAVES], DxaHuffmanTree* tree);

struct DxaHuffmanHeader {
    uint64_t decoded_size;
    uint64_t coded_size;  // as written; decoding does not rely on it
    uint16_t weights[DXA_HUFFMAN_LEAVES];
    size_t codes_offset;  // the byte where the codes begin
};
// 0, or -1 when the header does not fit in the stream.
int dxa_huffman_read_header(const uint8_t* src, size_t src_len, DxaHuffmanHeader* header);

// Decodes `src` into `dst`. With no destination only the decoded size is
// returned. With one, the stream's decoded size must equal dst_len and every
// code must end inside the stream; the result is dst_len, or -1. A decoded
// size that the stream's bits could not produce is always -1.
int64_t dxa_huffman_decode(const uint8_t* src, size_t src_len, uint8_t* dst, size_t dst_len);
