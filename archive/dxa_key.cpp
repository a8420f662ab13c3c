#include "archive/dxa_key.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<uint32_t, 256> make_crc_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> crc_table = make_crc_table();

// CRC-32 over every second byte of a string, starting at `first`.
uint32_t crc_of_alternate(const uint8_t* a, size_t a_len, const uint8_t* b, size_t b_len, size_t first) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = first; i < a_len + b_len; i += 2) {
        uint8_t byte = i < a_len ? a[i] : b[i - a_len];
        c = crc_table[(c ^ byte) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

}  // namespace

uint32_t dxa_crc32_update(uint32_t crc, const void* bytes, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint32_t c = crc ^ 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) c = crc_table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t dxa_crc32(const void* bytes, size_t length) { return dxa_crc32_update(0, bytes, length); }

void dxa_derive_key(const char* key_string, size_t length, uint8_t key[DXA_KEY_SIZE]) {
    if (length == 0 && key_string) length = std::strlen(key_string);
    const uint8_t* a = reinterpret_cast<const uint8_t*>(key_string ? key_string : "");
    // A short string is extended by the built-in one. The two halves are read
    // in place, so an odd length simply gives the even half one more byte.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(DXA_DEFAULT_KEY_STRING);
    size_t b_len = length < 4 ? sizeof(DXA_DEFAULT_KEY_STRING) - 1 : 0;
    uint32_t c1 = crc_of_alternate(a, length, b, b_len, 0);
    uint32_t c2 = crc_of_alternate(a, length, b, b_len, 1);
    for (int i = 0; i < 4; ++i) key[i] = uint8_t(c1 >> (8 * i));
    for (int i = 0; i < 3; ++i) key[4 + i] = uint8_t(c2 >> (8 * i));
}

void dxa_xor_key(void* buffer, uint64_t size, uint64_t position, const uint8_t key[DXA_KEY_SIZE]) {
    uint8_t* p = static_cast<uint8_t*>(buffer);
    size_t k = size_t(position % DXA_KEY_SIZE);
    // The key repeats every 7 bytes, so 56 bytes hold exactly seven 8-byte
    // words of it from the run's phase on: whole blocks XOR word by word.
    constexpr size_t BLOCK = DXA_KEY_SIZE * 8;
    if (size >= BLOCK) {
        uint8_t pattern[BLOCK];
        for (size_t i = 0; i < BLOCK; ++i) pattern[i] = key[(k + i) % DXA_KEY_SIZE];
        uint64_t words[DXA_KEY_SIZE];
        std::memcpy(words, pattern, BLOCK);
        uint64_t blocks = size / BLOCK;
        for (uint64_t b = 0; b < blocks; ++b, p += BLOCK) {
            uint64_t w[DXA_KEY_SIZE];
            std::memcpy(w, p, BLOCK);
            for (size_t i = 0; i < DXA_KEY_SIZE; ++i) w[i] ^= words[i];
            std::memcpy(p, w, BLOCK);
        }
        size -= blocks * BLOCK;  // the phase is unchanged after whole blocks
    }
    for (uint64_t i = 0; i < size; ++i) {
        p[i] ^= key[k];
        if (++k == DXA_KEY_SIZE) k = 0;
    }
}
