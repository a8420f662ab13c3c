// Fuzz target: the kit's picture loader (PNG and BMP) through its file layer,
// whole and cut into tiles. Pictures whose header asks for more than four
// million pixels are passed over: they are legal, only slow to fuzz.
#include <cstdint>
#include <cstdlib>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "tests/fuzz/fuzz_common.h"

namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
int32_t le32(const uint8_t* p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }

bool too_large(const uint8_t* data, size_t size) {
    constexpr uint64_t kMaxPixels = 1 << 22;
    if (size >= 24 && data[0] == 0x89 && data[1] == 'P') return uint64_t(be32(data + 16)) * be32(data + 20) > kMaxPixels;
    if (size >= 26 && data[0] == 'B' && data[1] == 'M') {
        const int64_t w = le32(data + 18), h = le32(data + 22);
        return uint64_t(w < 0 ? -w : w) * uint64_t(h < 0 ? -h : h) > kMaxPixels;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_headless_kit();
    kit_set_transparent_color(255, 0, 255);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (too_large(data, size)) return -1;
    const int before = kit_test_live_handles();
    fuzz::write_file("picture.img", data, size);
    const KitHandle h = kit_load_graphic("picture.img", 0);
    if (h != -1) {
        kit_draw_graphic(0, 0, h, 1);
        kit_delete_handle(h, 0);
    }
    KitHandle cells[12];
    if (kit_load_graphic_tiles("picture.img", 12, 4, 3, 8, 8, cells, 0, 0, 0) == 0)
        for (KitHandle c : cells) kit_delete_handle(c, 0);
    if (kit_test_live_handles() != before) __builtin_trap();  // nothing leaks a handle
    return 0;
}
