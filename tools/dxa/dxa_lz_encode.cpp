/*
 * Encodes a buffer as the archive's LZ stream by greedy parsing. At each position it seeks the
 * longest earlier match through a hash of the next four bytes, following up to 16 earlier
 * positions with the same hash. It also tries the distance of the last match, which costs no
 * distance bytes. A match is written only when its coded size is below its length, and otherwise
 * one literal is written. Every match starts with the escape byte, the rarest byte value in the
 * input, and a literal equal to it is doubled.
 */
#include <cstring>

#include "archive/dxa_lz.h"
#include "tools/dxa/dxa_encode.h"

namespace {

constexpr int HASH_BITS = 17;
constexpr int MAX_CHAIN = 16;
// This sentinel cannot clash with a real position, because dxa_lz_encode rejects inputs of 4 GB or
// more.
constexpr uint32_t NONE = ~uint32_t{0};  // no earlier position (inputs are below 4 GB)
constexpr size_t GOOD_ENOUGH = 256;  // a match this long ends the search

// memcpy reads the four bytes without alignment, in host byte order. The top HASH_BITS bits of the
// product give a bucket in 0..131071.
uint32_t hash4(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> (32 - HASH_BITS);
}

class Encoder {
public:
    // The rarest byte value wins, and on a tie the smallest value is kept. A value that never
    // occurs costs no doubled literals.
    Encoder(const uint8_t* data, size_t size) : in_(data), n_(size) {
        size_t counts[256] = {};
        for (size_t i = 0; i < size; ++i) ++counts[data[i]];
        for (int v = 1; v < 256; ++v) {
            if (counts[v] < counts[escape_]) escape_ = uint8_t(v);
        }
    }

    std::vector<uint8_t> run() {
        out_.assign(9, 0);
        out_[8] = escape_;
        // head holds the latest position for each hash. prev links each position to the one before
        // it with the same hash, which forms the chains walked below.
        std::vector<uint32_t> head(size_t(1) << HASH_BITS, NONE);
        std::vector<uint32_t> prev(n_, NONE);
        size_t i = 0;
        while (i < n_) {
            size_t best_len = 0, best_dist = 0;
            if (n_ - i >= DXA_LZ_MIN_MATCH) {
                size_t limit = n_ - i < DXA_LZ_MAX_MATCH ? n_ - i : DXA_LZ_MAX_MATCH;
                // The previous distance costs no distance bytes: try it first.
                size_t pd = size_t(previous_field_) + 1;
                if (pd <= i) {
                    size_t len = match_length(i - pd, i, limit);
                    if (len >= DXA_LZ_MIN_MATCH) best_len = len, best_dist = pd;
                }
                // The chain is skipped when the free distance already reaches the longest match
                // allowed.
                uint32_t cand = best_len == limit ? NONE : head[hash4(in_ + i)];
                for (int chain = 0; cand != NONE && chain < MAX_CHAIN; ++chain, cand = prev[cand]) {
                    size_t dist = i - size_t(cand);
                    // Chain positions only get older, so once one is too far away, every later one
                    // is too.
                    if (dist > DXA_LZ_MAX_DISTANCE) break;
                    // Only a candidate that also matches at the current best
                    // length can beat it.
                    if (best_len > 0 && in_[size_t(cand) + best_len] != in_[i + best_len]) continue;
                    size_t len = match_length(size_t(cand), i, limit);
                    if (len > best_len) best_len = len, best_dist = dist;
                    if (len == limit || len >= GOOD_ENOUGH) break;
                }
            }
            size_t step = 1;
            // For example, a length code of 40 with a distance of 300 costs 2 + 1 + 2 = 5 bytes,
            // so a match like that must be longer than 5 bytes to be written.
            if (best_len >= DXA_LZ_MIN_MATCH && cost(best_len, best_dist) < best_len) {
                emit_match(best_len, best_dist);
                step = best_len;
            } else {
                emit_literal(in_[i]);
            }
            // Every position the step covers is added to the hash chains, so later matches can
            // start inside this one. The last three positions are not added, because hash4 reads
            // four bytes.
            for (size_t k = 0; k < step; ++k, ++i) {
                if (n_ - i >= 4) {
                    uint32_t h = hash4(in_ + i);
                    prev[i] = head[h];
                    head[h] = uint32_t(i);
                }
            }
        }
        // Both sizes are written little-endian into bytes 0–3 and 4–7. The stored size includes
        // the 9 header bytes.
        uint32_t decoded = uint32_t(n_), stored = uint32_t(out_.size());
        for (int k = 0; k < 4; ++k) {
            out_[size_t(k)] = uint8_t(decoded >> (8 * k));
            out_[size_t(4 + k)] = uint8_t(stored >> (8 * k));
        }
        return std::move(out_);
    }

private:
    // The source may overlap the bytes being matched. Distance 1, for instance, matches a run of
    // one repeated byte.
    size_t match_length(size_t from, size_t at, size_t limit) const {
        size_t len = 0;
        while (len < limit && in_[from + len] == in_[at + len]) ++len;
        return len;
    }

    static int distance_bytes(size_t field) { return field < 0x100 ? 1 : field < 0x10000 ? 2 : 3; }

    // The escape byte and the code byte make 2. An extended length adds one byte, and a distance
    // other than the previous one adds its distance bytes.
    size_t cost(size_t len, size_t dist) const {
        size_t c = 2 + (len - DXA_LZ_MIN_MATCH > 31 ? 1 : 0);
        if (dist - 1 != previous_field_) c += size_t(distance_bytes(dist - 1));
        return c;
    }

    void emit_literal(uint8_t b) {
        out_.push_back(b);
        if (b == escape_) out_.push_back(b);  // E E is a literal E
    }

    // The code byte holds the low five bits of the length code in bits 7–3, the extended flag in
    // bit 2, and the mode in bits 1–0. Modes 0–2 mean 1–3 distance bytes follow, and mode 3 reuses
    // the previous distance. For example, a length code of 40 with field 299 gives code 69, then
    // the byte 1, then 2B and 01.
    void emit_match(size_t len, size_t dist) {
        uint32_t length_code = uint32_t(len - DXA_LZ_MIN_MATCH);
        uint32_t field = uint32_t(dist - 1);
        bool extended = length_code > 31;
        uint32_t base = ((length_code & 31) << 3) | (extended ? 4u : 0u);
        uint32_t mode = field == previous_field_ ? 3u : uint32_t(distance_bytes(field) - 1);
        // Codes at or above the escape value are stored one higher; code 255
        // (only reachable with the previous-distance form) has no room left.
        if (mode == 3 && (base | 3u) >= escape_ && (base | 3u) + 1 > 255) mode = uint32_t(distance_bytes(field) - 1);
        uint32_t code = base | mode;
        out_.push_back(escape_);
        // Storing codes at or above the escape one higher keeps the escape value free after an
        // escape, where it means a literal escape byte.
        out_.push_back(uint8_t(code >= escape_ ? code + 1 : code));
        if (extended) out_.push_back(uint8_t(length_code >> 5));
        // Distance bytes are written little-endian, one more byte than the mode number.
        if (mode != 3) {
            for (uint32_t k = 0; k <= mode; ++k) out_.push_back(uint8_t(field >> (8 * k)));
        }
        previous_field_ = field;
    }

    const uint8_t* in_;
    size_t n_;
    uint8_t escape_ = 0;
    uint32_t previous_field_ = 0;
    std::vector<uint8_t> out_;
};

}  // namespace

// The header stores both sizes in 32 bits, so an input or output that would not fit yields an
// empty result.
std::vector<uint8_t> dxa_lz_encode(const uint8_t* data, size_t size) {
    if (size >= (uint64_t(1) << 32)) return {};
    std::vector<uint8_t> out = Encoder(data, size).run();
    if (out.size() >= (uint64_t(1) << 32)) return {};
    return out;
}
