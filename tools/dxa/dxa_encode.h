// The encoders of the archive writer: LZ and Huffman, each the exact inverse
// of the game's decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// An LZ stream (9-byte header, escape byte chosen as the rarest byte value).
// Inputs of 4 GB or more cannot be coded: an empty result.
std::vector<uint8_t> dxa_lz_encode(const uint8_t* data, size_t size);

// A Huffman stream over the byte frequencies of the input.
std::vector<uint8_t> dxa_huffman_encode(const uint8_t* data, size_t size);
