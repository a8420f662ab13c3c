// Fuzz target: the kit's picture loader (PNG and BMP) through its file layer,
// whole and cut into tiles. Headers of any size reach the loader: its own
// limits must refuse the large ones before allocating (the memory limit of the
// run fails any that does not).
#include <cstdint>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (fuzz::runs_jobs_only(argc, argv)) return 0;
    fuzz::start_headless_kit();
    kit_set_transparent_color(255, 0, 255);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
