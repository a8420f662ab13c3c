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
// The longest header: two 64-bit sizes with their 6-bit lengths, and 256
// weights of 20 bits.
constexpr size_t DXA_HUFFMAN_HEADER_MAX_BYTES = (6 + 64 + 6 + 64 + 256 * 20 + 7) / 8;
// 0, or -1 when the header does not fit in the stream.
int dxa_huffman_read_header(const uint8_t* src, size_t src_len, DxaHuffmanHeader* header);

// The longest code a tree of 256 leaves can give, in whole bytes.
constexpr size_t DXA_HUFFMAN_MAX_CODE_BYTES = 32;

// Decodes `src` into `dst`. With no destination only the decoded size is
// returned. With one, the stream's decoded size must equal dst_len and every
// code must end inside the stream; the result is dst_len, or -1. A decoded
// size that the stream's bits could not produce is always -1.
int64_t dxa_huffman_decode(const uint8_t* src, size_t src_len, uint8_t* dst, size_t dst_len);

// The same decoding a piece at a time, for streams read as they are needed.
struct DxaHuffmanTableEntry {
    int16_t node;    // the leaf reached, or the node after the lookahead
    uint8_t length;  // bits consumed
};
constexpr int DXA_HUFFMAN_LOOKAHEAD_BITS = 10;
struct DxaHuffmanState {
    DxaHuffmanTree tree;
    DxaHuffmanTableEntry table[1 << DXA_HUFFMAN_LOOKAHEAD_BITS];
    uint64_t decoded;     // the header's decoded size
    uint64_t produced;    // bytes decoded so far
    uint64_t code_bytes;  // the stream's bytes after the header
    uint64_t bit;         // code bits used so far
};

// Takes a header read from a stream whose codes fill `code_bytes` bytes and
// builds the tree. 0, or -1 when the codes cannot hold the decoded size.
int dxa_huffman_start(DxaHuffmanState* s, const DxaHuffmanHeader* header, uint64_t code_bytes);

// Decodes up to `count` bytes (no further than the decoded size) into `dst`
// from `in`, the code bytes from byte bit / 8 of the codes on (`avail` of
// them, at most what is left of the stream). Decoding stops early where a
// code could run past the end of `in` before the stream's end. The bytes
// decoded, or -1 when a code runs past the stream's end.
int64_t dxa_huffman_step(DxaHuffmanState* s, const uint8_t* in, size_t avail, uint8_t* dst, uint64_t count);
