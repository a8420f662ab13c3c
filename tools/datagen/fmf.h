// FMF tile maps: a 20-byte header ("FMF_", data size, width, height, chip
// width, chip height, layer count, bits per chip) and the layers' chips.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen {

inline constexpr uint16_t kNoChip = 0xFFFF;

// Chip value naming cell `index` of a sheet `cols` cells wide (column in the
// low byte, row in the high byte).
inline uint16_t chip_value(int index, int cols) { return uint16_t((index / cols) << 8 | (index % cols)); }

class FmfMap {
public:
    FmfMap(int width, int height, int layers, uint16_t fill = kNoChip);
    int width() const { return w_; }
    int height() const { return h_; }
    int layers() const { return layers_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    void set(int layer, int x, int y, uint16_t v);
    uint16_t get(int layer, int x, int y) const;
    // A 16-bit file with the given chip size in its header.
    std::vector<uint8_t> encode(int chip_w, int chip_h) const;
    // Reads a 16-bit file back; false when the header or size is wrong.
    static bool decode(const std::vector<uint8_t>& file, FmfMap* out);

private:
    int w_, h_, layers_;
    std::vector<uint16_t> chips_;
};

}  // namespace datagen
