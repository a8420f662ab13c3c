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

int dxa_lz_start(DxaLzState* s, const uint8_t* header) {
    uint32_t stored = dxa_load32(header + 4);
    if (stored < DXA_LZ_HEADER_SIZE) return -1;
    s->coded = stored - DXA_LZ_HEADER_SIZE;
    s->decoded = dxa_load32(header);
    if (s->decoded > dxa_lz_max_output(s->coded)) return -1;
    s->consumed = 0;
    s->produced = 0;
    s->previous_field = 0;
    s->escape = header[8];
    return 0;
}

int64_t dxa_lz_step(DxaLzState* s, const uint8_t* in, size_t avail, uint8_t* dst, uint64_t target) {
    if (avail > s->coded - s->consumed) return -1;
    const bool last = avail == s->coded - s->consumed;  // `in` runs to the stream's end
    if (target > s->decoded) target = s->decoded;
    const uint8_t escape = s->escape;
    const uint64_t room = s->decoded;
    size_t ip = 0;
    uint64_t op = s->produced;
    while (ip < avail && op < target) {
        // Literals up to the next escape byte go in one copy.
        const void* next = std::memchr(in + ip, escape, avail - ip);
        size_t run = next ? size_t(static_cast<const uint8_t*>(next) - (in + ip)) : avail - ip;
        if (run > 0) {
            if (run > room - op) return -1;
            if (run > target - op) run = size_t(target - op);
            std::memcpy(dst + op, in + ip, run);
            op += run;
            ip += run;
            continue;
        }
        // A code: the escape byte, the code byte, maybe a length byte and
        // the distance bytes; one cut by the end of `in` waits for more.
        size_t have = avail - ip;
        if (have < 2) {
            if (last) return -1;
            break;
        }
        uint32_t code = in[ip + 1];
        if (code == escape) {
            if (op >= room) return -1;
            dst[op++] = escape;
            ip += 2;
            continue;
        }
        if (code > escape) --code;  // the codes skip the escape value
        const uint32_t mode = code & 3;
        const size_t size = 2 + ((code & 4) ? 1 : 0) + (mode != 3 ? mode + 1 : 0);
        if (have < size) {
            if (last) return -1;
            break;
        }
        const uint8_t* c = in + ip + 2;
        uint32_t length_code = code >> 3;
        if (code & 4) length_code |= uint32_t(*c++) << 5;
        if (mode != 3) {
            uint32_t field = 0;
            for (uint32_t i = 0; i <= mode; ++i) field |= uint32_t(c[i]) << (8 * i);
            s->previous_field = field;
        }
        const uint64_t length = length_code + DXA_LZ_MIN_MATCH;
        const uint64_t distance = uint64_t(s->previous_field) + 1;
        if (distance > op || length > room - op) return -1;
        copy_match(dst + op, size_t(distance), size_t(length));
        op += length;
        ip += size;
    }
    s->consumed += ip;
    s->produced = op;
    // Every code gives at least one byte: output and input must end together.
    if ((s->consumed == s->coded) != (s->produced == s->decoded)) return -1;
    return int64_t(ip);
}

int64_t dxa_lz_decode(const uint8_t* src, size_t src_len, uint8_t* dst, size_t dst_len) {
    if (!src || src_len < DXA_LZ_HEADER_SIZE) return -1;
    DxaLzState s;
    if (dxa_lz_start(&s, src) != 0 || s.coded > src_len - DXA_LZ_HEADER_SIZE) return -1;
    if (!dst) return int64_t(s.decoded);
    if (s.decoded != dst_len) return -1;
    if (dxa_lz_step(&s, src + DXA_LZ_HEADER_SIZE, size_t(s.coded), dst, dst_len) < 0) return -1;
    return s.consumed == s.coded && s.produced == dst_len ? int64_t(dst_len) : -1;
}
