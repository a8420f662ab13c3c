#include "archive/dxa_huffman.h"

#include <cstring>

#include "archive/dxa_records.h"

uint64_t dxa_read_bits(DxaBitReader* reader, int n) {
    uint64_t value = 0;
    for (int i = 0; i < n; ++i) {
        uint64_t byte = reader->bit >> 3;
        int bit = 0;
        if (byte < reader->size) {
            bit = (reader->data[byte] >> (7 - (reader->bit & 7))) & 1;
        } else {
            reader->overrun = 1;
        }
        value = (value << 1) | uint64_t(bit);
        ++reader->bit;
    }
    return value;
}

namespace {

// A node ranks before another when it is lighter, or equally heavy and lower
// numbered: exactly the choice of a scan in index order that replaces its pick
// only on a strictly smaller weight.
bool lighter(const DxaHuffmanTree* t, int a, int b) {
    return t->weight[a] < t->weight[b] || (t->weight[a] == t->weight[b] && a < b);
}

struct NodeHeap {
    int items[DXA_HUFFMAN_NODES];
    int count = 0;
    const DxaHuffmanTree* tree;

    void push(int node) {
        int i = count++;
        items[i] = node;
        while (i > 0) {
            int up = (i - 1) / 2;
            if (!lighter(tree, items[i], items[up])) break;
            int t = items[i]; items[i] = items[up]; items[up] = t;
            i = up;
        }
    }
    int pop() {
        int top = items[0];
        items[0] = items[--count];
        int i = 0;
        for (;;) {
            int l = 2 * i + 1, r = l + 1, best = i;
            if (l < count && lighter(tree, items[l], items[best])) best = l;
            if (r < count && lighter(tree, items[r], items[best])) best = r;
            if (best == i) break;
            int t = items[i]; items[i] = items[best]; items[best] = t;
            i = best;
        }
        return top;
    }
};


// The code bits (least significant bit of each byte first) in a 64-bit
// accumulator; bytes past the end of the stream read as 0, and the caller
// never consumes more bits than the stream holds.
struct CodeBits {
    const uint8_t* codes;
    size_t bytes;
    size_t next = 0;
    uint64_t acc = 0;
    int count = 0;

    void refill() {
        if (next + 8 <= bytes) {
            // Eight bytes at once; only the whole bytes that fit are counted.
            acc |= dxa_load64(codes + next) << count;
            next += size_t(63 - count) >> 3;
            count |= 56;
            return;
        }
        while (count <= 56) {
            uint64_t byte = next < bytes ? codes[next] : 0;
            ++next;
            acc |= byte << count;
            count += 8;
        }
    }
    void drop(int n) {
        acc >>= n;
        count -= n;
    }
};
}  // namespace

void dxa_huffman_build_tree(const uint16_t weights[DXA_HUFFMAN_LEAVES], DxaHuffmanTree* tree) {
    NodeHeap heap;
    heap.tree = tree;
    for (int i = 0; i < DXA_HUFFMAN_NODES; ++i) {
        tree->weight[i] = i < DXA_HUFFMAN_LEAVES ? weights[i] : 0;
        tree->child[i][0] = tree->child[i][1] = -1;
        tree->parent[i] = -1;
    }
    for (int i = 0; i < DXA_HUFFMAN_LEAVES; ++i) heap.push(i);
    for (int made = DXA_HUFFMAN_LEAVES; made < DXA_HUFFMAN_NODES; ++made) {
        int least = heap.pop();
        int second = heap.pop();
        tree->weight[made] = tree->weight[least] + tree->weight[second];
        tree->child[made][0] = int16_t(least);
        tree->child[made][1] = int16_t(second);
        tree->parent[least] = tree->parent[second] = int16_t(made);
        heap.push(made);
    }
}

int dxa_huffman_read_header(const uint8_t* src, size_t src_len, DxaHuffmanHeader* header) {
    if (!src) return -1;
    DxaBitReader r{src, src_len, 0, 0};
    header->decoded_size = dxa_read_bits(&r, int(dxa_read_bits(&r, 6)) + 1);
    header->coded_size = dxa_read_bits(&r, int(dxa_read_bits(&r, 6)) + 1);
    uint16_t weight = 0;
    for (int i = 0; i < DXA_HUFFMAN_LEAVES; ++i) {
        int k = int(dxa_read_bits(&r, 3));
        int minus = int(dxa_read_bits(&r, 1));
        uint16_t value = uint16_t(dxa_read_bits(&r, 2 * (k + 1)));
        if (i == 0) {
            weight = value;
        } else {
            weight = minus ? uint16_t(weight - value) : uint16_t(weight + value);
        }
        header->weights[i] = weight;
    }
    if (r.overrun) return -1;
    header->codes_offset = size_t((r.bit + 7) >> 3);
    return 0;
}

int dxa_huffman_start(DxaHuffmanState* s, const DxaHuffmanHeader* header, uint64_t code_bytes) {
    // Every code is at least one bit long.
    if (code_bytes > UINT64_MAX / 8 || header->decoded_size > code_bytes * 8) return -1;
    s->decoded = header->decoded_size;
    s->produced = 0;
    s->code_bytes = code_bytes;
    s->bit = 0;
    dxa_huffman_build_tree(header->weights, &s->tree);
    constexpr uint32_t entries = 1u << DXA_HUFFMAN_LOOKAHEAD_BITS;
    for (uint32_t v = 0; v < entries; ++v) {
        int node = DXA_HUFFMAN_ROOT;
        int depth = 0;
        while (node >= DXA_HUFFMAN_LEAVES && depth < DXA_HUFFMAN_LOOKAHEAD_BITS) {
            node = s->tree.child[node][(v >> depth) & 1];
            ++depth;
        }
        s->table[v] = DxaHuffmanTableEntry{int16_t(node), uint8_t(depth)};
    }
    return 0;
}

int64_t dxa_huffman_step(DxaHuffmanState* s, const uint8_t* in, size_t avail, uint8_t* dst, uint64_t count) {
    const uint64_t first_byte = s->bit >> 3;
    if (avail > s->code_bytes - first_byte) return -1;
    const bool last = avail == s->code_bytes - first_byte;  // `in` runs to the stream's end
    if (count > s->decoded - s->produced) count = s->decoded - s->produced;
    // Bits are counted from the start of `in`; a code may begin only where
    // the longest code still ends inside it.
    const uint64_t end_bits = uint64_t(avail) * 8;
    const uint64_t safe_bits = last ? end_bits
                               : end_bits > DXA_HUFFMAN_MAX_CODE_BYTES * 8 + 8
                                   ? end_bits - DXA_HUFFMAN_MAX_CODE_BYTES * 8 - 8
                                   : 0;
    uint64_t bit = s->bit & 7;
    CodeBits bits{in, avail};
    bits.refill();
    bits.drop(int(bit));
    uint64_t out = 0;
    // Codes up to the lookahead resolve at once; longer ones walk on from the
    // node the table reached.
    for (; out < count && (last || bit < safe_bits); ++out) {
        bits.refill();
        const DxaHuffmanTableEntry& e = s->table[bits.acc & ((1u << DXA_HUFFMAN_LOOKAHEAD_BITS) - 1)];
        if (e.length > end_bits - bit) return -1;
        bits.drop(e.length);
        bit += e.length;
        int node = e.node;
        while (node >= DXA_HUFFMAN_LEAVES) {
            if (bit >= end_bits) return -1;
            if (bits.count == 0) bits.refill();
            int b = int(bits.acc & 1);
            bits.drop(1);
            ++bit;
            node = s->tree.child[node][b];
        }
        dst[out] = uint8_t(node);
    }
    s->bit = (first_byte << 3) + bit;
    s->produced += out;
    return int64_t(out);
}

int64_t dxa_huffman_decode(const uint8_t* src, size_t src_len, uint8_t* dst, size_t dst_len) {
    DxaHuffmanHeader header;
    if (dxa_huffman_read_header(src, src_len, &header) != 0) return -1;
    const size_t code_bytes = src_len - header.codes_offset;
    // Every code is at least one bit long.
    if (header.decoded_size > uint64_t(code_bytes) * 8) return -1;
    if (!dst) return int64_t(header.decoded_size);
    if (header.decoded_size != dst_len) return -1;
    if (dst_len == 0) return 0;
    DxaHuffmanState s;
    if (dxa_huffman_start(&s, &header, code_bytes) != 0) return -1;
    return dxa_huffman_step(&s, src + header.codes_offset, code_bytes, dst, dst_len) == int64_t(dst_len)
               ? int64_t(dst_len)
               : -1;
}
