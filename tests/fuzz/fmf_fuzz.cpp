// Fuzz target: a stage map file. The FMF reader alone (every chip it promises
// can be read, every query outside the map answers -1), then the stage loader
// with the input as the main map and as the background map, which copies the
// layers and acts on the special terrain codes.
#include <algorithm>
#include <cstdint>

#include "common/angles.h"
#include "common/map_layers.h"
#include "play/fmf_map.h"
#include "play/stage_map.h"
#include "tests/fuzz/fuzz_common.h"

namespace {

// A background map of 1 x 1 cells and two layers.
const uint8_t kBackground[] = {'F', 'M', 'F', '_', 4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 80, 80, 2, 8, 0, 0, 0, 0};

void walk(const FmfMap& map) {
    const uint32_t w = std::min<uint32_t>(map.width(), 400), h = std::min<uint32_t>(map.height(), 100);
    const int layers = std::min<int>(map.layer_count(), 8);
    for (int l = 0; l < layers; ++l)
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const int chip = fmf_get_chip(map, uint8_t(l), x, y);
                if (chip < -1 || chip > 65535) __builtin_trap();
                chip_index(chip, 16);
            }
    // Outside the layers and the map.
    if (fmf_get_chip(map, map.layer_count(), 0, 0) != -1) __builtin_trap();
    if (fmf_get_chip(map, 0, map.width(), 0) != -1) __builtin_trap();
    if (fmf_get_chip(map, 0, 0, map.height()) != -1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (fuzz::runs_jobs_only(argc, argv)) return 0;
    fuzz::enter_scratch_folder();
    build_angle_tables();
    fuzz::write_file("dat/img/map/stage1/map1b.fmf", kBackground, sizeof kBackground);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_file("m.fmf", data, size);
    FmfMap map;
    if (fmf_load(map, "m.fmf") == 1) walk(map);
    fmf_free(map);
    if (!map.chips.empty()) __builtin_trap();

    // As the main map of stage 1, then as its background map.
    fuzz::write_file("dat/img/map/stage1/map1.fmf", data, size);
    if (load_stage_map(1)) {
        if (map_columns < 0 || map_columns > MAP_MAX_COLUMNS || map_rows < 0 || map_rows > MAP_MAX_ROWS)
            __builtin_trap();
    }
    unload_stage();
    fuzz::write_file("dat/img/map/stage1/map1b.fmf", data, size);
    load_stage_map(1);
    unload_stage();
    fuzz::write_file("dat/img/map/stage1/map1b.fmf", kBackground, sizeof kBackground);
    return 0;
}
