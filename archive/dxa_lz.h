// The LZ stage of archive data. A stream is a 9-byte header (u32 decoded size,
// u32 stored size including the header, the escape byte) and coded bytes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t DXA_LZ_HEADER_SIZE = 9;
constexpr uint32_t DXA_LZ_MIN_MATCH = 4;
constexpr uint32_t DXA_LZ_MAX_MATCH = 8195;
constexpr uint32_t DXA_LZ_MAX_DISTANCE = 1u << 24;
constexpr size_t DXA_LZ_MAX_CODE = 6;  // escape, code, length byte, three distance bytes

// The most bytes that `coded` coded bytes can produce (a 3-byte code gives at
// most DXA_LZ_MAX_MATCH bytes): sizes above it are rejected before allocating.
uint64_t dxa_lz_max_output(uint64_t coded);

// Decodes `src` (src_len bytes available) into `dst`. With no destination only
// the header is read and checked, and the decoded size returned. With one, the
// stream's decoded size must equal dst_len and every code must lie inside the
// stream and inside the output produced so far; the result is dst_len, or -1
// for a stream that breaks any of these rules.
int64_t dxa_lz_decode(const uint8_t* src, size_t src_len, uint8_t* dst, size_t dst_len);

// The same decoding a piece at a time, for streams read as they are needed.
struct DxaLzState {
    uint64_t coded;     // coded bytes after the header
    uint64_t consumed;  // of them, used so far
    uint64_t decoded;   // the header's decoded size
    uint64_t produced;  // output written so far
    uint32_t previous_field;  // distance - 1 of the last match
    uint8_t escape;
};

// Reads the 9-byte header. 0, or -1 when the stored size is below 9 or the
// decoded size is more than the coded bytes can produce.
int dxa_lz_start(DxaLzState* s, const uint8_t* header);

// Decodes whole codes from `in` (the next `avail` coded bytes, at most what is
// left of the stream) into `dst`, which holds the output so far, until the
// output reaches `target` (a match may run past it by less than
// DXA_LZ_MAX_MATCH bytes, never past the decoded size) or the next code is
// not all in `in`. The coded bytes used, or -1 for a broken stream: a code
// outside the output or past the decoded size, a code cut by the stream's
// end, or a stream whose bytes and decoded size do not end together.
int64_t dxa_lz_step(DxaLzState* s, const uint8_t* in, size_t avail, uint8_t* dst, uint64_t target);
