// FMF map files made by the tests: a builder of 8- or 16-bit maps and the
// smallest stage that the stage loader accepts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

constexpr uint16_t kNoChip16 = 0xFFFF;

struct FmfFile {
    uint32_t width = 0, height = 0;
    int layers = 0;
    int bits = 16;
    std::vector<uint16_t> chips;  // layer by layer, row by row

    FmfFile(uint32_t w, uint32_t h, int layer_count, int bits_per_chip = 16, uint16_t fill = kNoChip16);
    void set(int layer, uint32_t x, uint32_t y, uint16_t value);
    // A code or sheet index k of a 16-column sheet as a 16-bit chip value.
    void set_code(int layer, uint32_t x, uint32_t y, int k) { set(layer, x, y, uint16_t((k / 16) << 8 | (k % 16))); }
    // The file bytes; data_size_override < 0 writes the true data size.
    std::vector<unsigned char> bytes(int64_t data_size_override = -1) const;
};

// Writes a background map and a main map for `stage` (and stage 4's second
// background map) under `root`/dat/img/map/stageN: a floor row, the start
// code above it. True when written.
bool write_minimal_stage_maps(const std::string& root, int stage);

}  // namespace fixtures
