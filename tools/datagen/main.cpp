// velkaris-datagen [--labels] OUTDIR: writes the game's data folder OUTDIR/dat.
// --labels prints each sheet's name and cell number on its cells, to trace a
// sprite seen on screen back to its sheet; the game's own data has none.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tools/datagen/manifest.h"

int main(int argc, char** argv) {
    bool labels = false, bad = false;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--labels") == 0) labels = true;
        else if (!out && argv[i][0] != '-') out = argv[i];
        else bad = true;
    }
    if (!out || bad) {
        std::fprintf(stderr, "usage: velkaris-datagen [--labels] OUTDIR\n");
        return 2;
    }
    int threads = int(std::thread::hardware_concurrency());
    if (threads < 1) threads = 1;
    if (threads > 4) threads = 4;
    if (const char* t = std::getenv("VELKARIS_DATAGEN_THREADS")) threads = std::atoi(t);
    auto t0 = std::chrono::steady_clock::now();
    datagen::GenerateResult r = datagen::generate_data(out, threads, labels);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!r.ok) {
        std::fprintf(stderr, "velkaris-datagen: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("velkaris-datagen: %zu files, %.1f MB in %.2f s (%d threads)%s\n", r.files, r.bytes / 1e6, secs, threads,
                labels ? " with debug labels" : "");
    return 0;
}
