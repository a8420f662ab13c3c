// Little- and big-endian numbers read from the bytes of a file image.
#pragma once

#include <cstdint>

inline uint32_t kit_be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline uint32_t kit_le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t kit_le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
