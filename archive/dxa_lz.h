// The LZ stage of archive data. A stream is a 9-byte header (u32 decoded size,
// u32 stored size including the header, the escape byte) and coded bytes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t DXA_LZ_HEADER_SIZE = 9;
constexpr uint32_t DXA_LZ_MIN_MATCH = 4;
constexpr uint32_t DXA_LZ_MAX_MATCH = 8195;
constexpr uint32_t DXA_LZ_MAX_DISTANCE = 1u << 24;

// The most bytes that `coded` coded bytes can produce (a 3-byte code gives at
// most DXA_LZ_MAX_MATCH bytes): sizes above it are rejected before allocating.
uint64_t dxa_lz_max_output(uint64_t coded);

// Decodes `src` (src_len bytes available) into `dst`. With no destination only
// the header is read and checked, and the decoded size returned. With one, the
// stream's decoded size must equal dst_len and every code must lie inside the
// stream and inside the output produced so far; the result is dst_len, or -1
// for a stream that breaks any of these rules.
int64_t dxa_lz_decode(const uint8_t* src, size_t src_len, uint8_t* dst, size_t dst_len);
