// Reader of FMF tile maps: a 20-byte little-endian header ("FMF_", chip data
// size, width, height, chip width, chip height, layer count, bits per chip)
// followed by the layers' chips, row by row from the top.
#pragma once

#include <cstdint>
#include <vector>

constexpr int FMF_HEADER_SIZE = 20;
// The most chip data a map file may claim: far above any stage's maps (320 by
// 80 chips in a few layers), so a damaged or hostile header is refused before
// its data is read.
constexpr uint32_t FMF_MAX_DATA_BYTES = 16u << 20;

struct FmfMap {
    uint8_t header[FMF_HEADER_SIZE] = {};  // as stored in the file
    std::vector<uint8_t> chips;            // the chip data; empty before a load

    uint32_t data_size() const;
    uint32_t width() const;
    uint32_t height() const;
    uint8_t layer_count() const;
    // Bytes per chip: 1 for an 8-bit map, 2 for every other depth.
    int chip_bytes() const;
};

// Reads the file through the plain Windows-style file calls (never through an
// archive). 1 when loaded; 0 when the file is missing, short, has another
// magic, or its chip data does not cover width x height x layers chips. On 0,
// *why (when given) says what is wrong with the file, in words.
int fmf_load(FmfMap& map, const char* path, const char** why = nullptr);
// The chip at (x, y) of a layer, or -1 outside the layers or the map.
int fmf_get_chip(const FmfMap& map, uint8_t layer, uint32_t x, uint32_t y);
// Frees the chip data.
void fmf_free(FmfMap& map);

// Sheet index of a chip value in a sheet of `columns` cells per row (column
// in the low byte, row in the high byte); -1 for no chip.
int chip_index(int value, int columns);
