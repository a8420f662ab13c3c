// Scrambling of archive data: CRC-32, the 7-byte keys derived from key
// strings, and the XOR that both scrambles and descrambles.
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/dxa_records.h"

// The key string of every archive this game reads: archives are packed with
// the same value (see the README's section on archives).
constexpr char DXA_DEFAULT_KEY_STRING[] = "VELKARIS";

// The standard CRC-32 (reflected polynomial 0xEDB88320, initial value and
// final XOR 0xFFFFFFFF). `dxa_crc32_update` continues a running value that
// starts at 0.
uint32_t dxa_crc32(const void* bytes, size_t length);
uint32_t dxa_crc32_update(uint32_t crc, const void* bytes, size_t length);

// Fills key[7] from a key string; length 0 takes the string's own length. A
// string shorter than 4 bytes is extended by the built-in key string first.
void dxa_derive_key(const char* key_string, size_t length, uint8_t key[DXA_KEY_SIZE]);

// XORs byte i of the run with key[(position + i) mod 7]; its own inverse.
void dxa_xor_key(void* buffer, uint64_t size, uint64_t position, const uint8_t key[DXA_KEY_SIZE]);
