/*
 * Builds FMF map files in memory and writes the smallest set of stage maps. FmfFile keeps every
 * chip of every layer in one flat vector; set and set_code write into it, and bytes serialises a
 * header followed by the chips little-endian. write_minimal_stage_maps uses it for a background
 * map and a main map with a floor row.
 */
#include "map_fixtures.h"

#include <filesystem>
#include <fstream>

#include "image_fixtures.h"

namespace fixtures {

FmfFile::FmfFile(uint32_t w, uint32_t h, int layer_count, int bits_per_chip, uint16_t fill)
    : width(w), height(h), layers(layer_count), bits(bits_per_chip), chips(size_t(w) * h * layer_count, fill) {}

void FmfFile::set(int layer, uint32_t x, uint32_t y, uint16_t value) {
    // Coordinates outside the map are ignored without any effect.
    if (layer < 0 || layer >= layers || x >= width || y >= height) return;
    // The index is layer first, then row, then column.
    chips[(size_t(layer) * height + y) * width + x] = value;
}

std::vector<unsigned char> FmfFile::bytes(int64_t data_size_override) const {
    std::vector<unsigned char> out;
    auto u32 = [&](uint32_t v) { for (int k = 0; k < 4; ++k) out.push_back((unsigned char)(v >> (8 * k))); };
    for (char c : {'F', 'M', 'F', '_'}) out.push_back((unsigned char)c);
    // Chips take one byte each at 8 bits and two otherwise. For example, 20 x 4 x 4 chips at 16
    // bits give 640.
    const uint32_t true_size = uint32_t(chips.size() * (bits == 8 ? 1 : 2));
    // The override lets a test write a header size that disagrees with the chip data that follows.
    u32(data_size_override < 0 ? true_size : uint32_t(data_size_override));
    u32(width);
    u32(height);
    out.push_back(40);
    out.push_back(40);
    out.push_back((unsigned char)layers);
    out.push_back((unsigned char)bits);
    for (uint16_t c : chips) {
        // At 8 bits only the low byte of each chip is written.
        out.push_back((unsigned char)c);
        if (bits != 8) out.push_back((unsigned char)(c >> 8));
    }
    return out;
}

bool write_minimal_stage_maps(const std::string& root, int stage) {
    const std::filesystem::path dir = std::filesystem::path(root) / "dat/img/map" / ("stage" + std::to_string(stage));
    const std::string base = "map" + std::to_string(stage);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    FmfFile bg(8, 6, 2);
    FmfFile main_map(20, 4, 4);
    // Code 1 fills the bottom row of layer 2 across all 20 columns.
    for (uint32_t x = 0; x < 20; ++x) main_map.set_code(2, x, 3, 1);
    // Code 16 is placed one row above the floor at column 2.
    main_map.set_code(2, 2, 2, 16);
    // The && stops at the first failed write, leaving the later files unwritten.
    bool ok = write_file(dir / (base + "b.fmf"), bg.bytes()) && write_file(dir / (base + ".fmf"), main_map.bytes());
    // Stage 4 also needs its second background map.
    if (stage == 4) ok = ok && write_file(dir / (base + "b2.fmf"), bg.bytes());
    return ok;
}

}  // namespace fixtures
