#include "archive/dxa_lz.h"

#include <cstring>

#include "archive/dxa_records.h"

uint64_t dxa_lz_max_output(uint64_t coded) { return (coded / 3 + 1) * DXA_LZ_MAX_MATCH; }

namespace {

// Copies a match forward, so that a distance shorter than the length repeats
// the pattern; distances of at least the length copy in one go.
void copy_match(uint8_t* out, size_t distance, size_t length) {
    const uint8_t* from = out - distance;
    if (distance >= length) {
        std::memcpy(out, from, length);
    } else if (distance == 1) {
        std::memset(out, *from, length);
    } else {
        // Doubling chunks: each copy reads only bytes already written.
        size_t done = 0;
        size_t chunk = distance;
        while (done < length) {
            size_t n = chunk < length - done ? chunk : length - done;
            std::memcpy(out + done, from + done % distance, n);
            done += n;
            chunk = done;
        }
    }
}

}  // namespace

int64_t dxa_lz_decode(const uint8_t* src, size_t src_len, uint8_t* dst, size_t dst_len) {
    if (!src || src_len < DXA_LZ_HEADER_SIZE) return -1;
    uint32_t decoded = dxa_load32(src);
    uint32_t stored = dxa_load32(src + 4);
    if (stored < DXA_LZ_HEADER_SIZE || stored > src_len) return -1;
    size_t n = stored - DXA_LZ_HEADER_SIZE;
    if (decoded > dxa_lz_max_output(n)) return -1;
    if (!dst) return decoded;
    if (decoded != dst_len) return -1;

    const uint8_t escape = src[8];
    const uint8_t* in = src + DXA_LZ_HEADER_SIZE;
    size_t ip = 0;
    size_t op = 0;
    uint32_t previous_field = 0;  // distance - 1 of the last match
    while (ip < n) {
        // Literals up to the next escape byte go in one copy.
        const void* next = std::memchr(in + ip, escape, n - ip);
        size_t run = next ? size_t(static_cast<const uint8_t*>(next) - (in + ip)) : n - ip;
        if (run > 0) {
            if (run > dst_len - op) return -1;
            std::memcpy(dst + op, in + ip, run);
            op += run;
            ip += run;
            continue;
        }
        ++ip;  // the escape byte
        if (ip >= n) return -1;
        uint32_t code = in[ip++];
        if (code == escape) {
            if (op >= dst_len) return -1;
            dst[op++] = escape;
            continue;
        }
        if (code > escape) --code;  // the codes skip the escape value
        uint32_t length_code = code >> 3;
        if (code & 4) {
            if (ip >= n) return -1;
            length_code |= uint32_t(in[ip++]) << 5;
        }
        size_t length = length_code + DXA_LZ_MIN_MATCH;
        uint32_t mode = code & 3;
        if (mode != 3) {
            size_t bytes = mode + 1;
            if (n - ip < bytes) return -1;
            uint32_t field = 0;
            for (size_t i = 0; i < bytes; ++i) field |= uint32_t(in[ip + i]) << (8 * i);
            ip += bytes;
            previous_field = field;
        }
        size_t distance = size_t(previous_field) + 1;
        if (distance > op || length > dst_len - op) return -1;
        copy_match(dst + op, distance, length);
        op += length;
    }
    return op == dst_len ? int64_t(op) : -1;
}
