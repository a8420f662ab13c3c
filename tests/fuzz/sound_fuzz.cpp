// Fuzz target: the kit's sound loader (WAV and Ogg Vorbis, held in memory and
// decoded while playing) with the game's loop-point readers installed. The
// input is cut at the first 0xFF byte into the sound file and its loop file;
// the sound is then played looping through the offline mixer, which decodes,
// resamples and seeks back to the loop start.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "shell/music.h"
#include "tests/fuzz/fuzz_common.h"

namespace {
constexpr int kMixFrames = 8192;
float g_mix[kMixFrames * 2];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (fuzz::runs_jobs_only(argc, argv)) return 0;
    fuzz::start_headless_kit();
    install_loop_point_readers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Piece pieces[2];
    const size_t n = fuzz::split_input(data, size, pieces, 2);
    fuzz::write_file("track.ogg", pieces[0].data, pieces[0].size);
    if (n > 1) fuzz::write_file("track_loop.txt", pieces[1].data, pieces[1].size);
    else std::remove("track_loop.txt");
    const KitHandle h = kit_load_sound("track.ogg", 1, 0);
    if (h != -1) {
        kit_play_sound(h, KIT_PLAY_LOOP, 1);
        kit_test_mix(g_mix, kMixFrames);
        for (float v : g_mix)
            if (std::isnan(v)) __builtin_trap();
        kit_stop_sound(h, 0);
        kit_delete_handle(h, 0);
    }
    if (kit_test_live_sounds() != 0) __builtin_trap();
    return 0;
}
