// velkaris-datagen OUTDIR: writes the game's data folder OUTDIR/dat.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tools/datagen/manifest.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkaris-datagen OUTDIR\n");
        return 2;
    }
    int threads = int(std::thread::hardware_concurrency());
    if (threads < 1) threads = 1;
    if (threads > 4) threads = 4;
    if (const char* t = std::getenv("VELKARIS_DATAGEN_THREADS")) threads = std::atoi(t);
    auto t0 = std::chrono::steady_clock::now();
    datagen::GenerateResult r = datagen::generate_data(argv[1], threads);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!r.ok) {
        std::fprintf(stderr, "velkaris-datagen: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("velkaris-datagen: %zu files, %.1f MB in %.2f s (%d threads)\n", r.files, r.bytes / 1e6, secs, threads);
    return 0;
}
