/*
 * Keeps a layered grid of 16-bit chips and writes or reads it as a 20-byte header ("FMF_", payload
 * byte count, width, height as little-endian 32-bit values, then chip width, chip height, layer
 * count and the value 16) followed by every chip as two little-endian bytes, stored layer by layer
 * and row by row.
 */
#include "tools/datagen/fmf.h"

#include <cstring>

namespace datagen {

FmfMap::FmfMap(int w, int h, int layers, uint16_t fill) : w_(w), h_(h), layers_(layers), chips_(size_t(w) * h * layers, fill) {}

void FmfMap::set(int layer, int x, int y, uint16_t v) {
    if (layer >= 0 && layer < layers_ && inside(x, y)) chips_[(size_t(layer) * h_ + y) * w_ + x] = v;
}

uint16_t FmfMap::get(int layer, int x, int y) const {
    // Out-of-range layers or cells read as kNoChip rather than failing.
    if (layer < 0 || layer >= layers_ || !inside(x, y)) return kNoChip;
    return chips_[(size_t(layer) * h_ + y) * w_ + x];
}

std::vector<uint8_t> FmfMap::encode(int chip_w, int chip_h) const {
    std::vector<uint8_t> out;
    out.reserve(20 + chips_.size() * 2);
    auto u32 = [&](uint32_t x) { for (int k = 0; k < 4; ++k) out.push_back(uint8_t(x >> (8 * k))); };
    for (char c : {'F', 'M', 'F', '_'}) out.push_back(uint8_t(c));
    u32(uint32_t(chips_.size() * 2));
    u32(uint32_t(w_));
    u32(uint32_t(h_));
    out.push_back(uint8_t(chip_w));
    out.push_back(uint8_t(chip_h));
    out.push_back(uint8_t(layers_));
    out.push_back(16);
    for (uint16_t c : chips_) {
        out.push_back(uint8_t(c));
        out.push_back(uint8_t(c >> 8));
    }
    return out;
}

bool FmfMap::decode(const std::vector<uint8_t>& f, FmfMap* out) {
    if (f.size() < 20 || std::memcmp(f.data(), "FMF_", 4) != 0 || f[19] != 16) return false;
    auto u32 = [&](size_t o) { return uint32_t(f[o]) | uint32_t(f[o + 1]) << 8 | uint32_t(f[o + 2]) << 16 | uint32_t(f[o + 3]) << 24; };
    uint32_t size = u32(4), w = u32(8), h = u32(12), layers = f[18];
    // The payload must equal w·h·layers·2 bytes and the file must end right after it; zero-sized
    // or wider than 4096 grids are refused.
    if (w == 0 || h == 0 || w > 4096 || h > 4096 || size != w * h * layers * 2 || f.size() != 20 + size_t(size)) return false;
    FmfMap m{int(w), int(h), int(layers)};
    for (size_t i = 0; i < m.chips_.size(); ++i) m.chips_[i] = uint16_t(f[20 + 2 * i] | f[21 + 2 * i] << 8);
    *out = std::move(m);
    return true;
}

}  // namespace datagen
