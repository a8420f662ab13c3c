// Open-cost benchmark of the sound loader: milliseconds to load an Ogg tune as
// it is and with a junk tail of each kind after its last page (the file read,
// the search for the last page and the decoder's open), and how long the
// search alone takes over the tailed image. Numbers only.
//
//   kit_sound_bench TUNE.ogg [tail MiB = 60] [loads per kind = 3]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/sound_internal.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Repeats `unit` to `bytes` bytes.
Bytes repeated(const Bytes& unit, size_t bytes) {
    Bytes t;
    t.reserve(bytes + unit.size());
    while (t.size() < bytes) t.insert(t.end(), unit.begin(), unit.end());
    t.resize(bytes);
    return t;
}

Bytes page_start(size_t zeros_after) {
    Bytes b = {'O', 'g', 'g', 'S'};
    b.resize(4 + zeros_after, 0);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kit_sound_bench TUNE.ogg [tail MiB] [loads per kind]\n");
        return 2;
    }
    const size_t tail_bytes = static_cast<size_t>(argc > 2 ? std::atof(argv[2]) * (1 << 20) : 60 << 20);
    const int loads = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    Bytes tune;
    {
        std::ifstream in(argv[1], std::ios::binary);
        tune.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (tune.empty()) {
        std::fprintf(stderr, "kit_sound_bench: cannot read %s\n", argv[1]);
        return 1;
    }

    // Headers claiming the largest page (255 segments of 255 bytes), back to back.
    Bytes largest = page_start(22);
    largest.insert(largest.end(), 256, 255);
    Bytes random_tail(tail_bytes);
    std::mt19937 gen(28);
    for (unsigned char& b : random_tail) b = static_cast<unsigned char>(gen());
    struct Kind {
        const char* name;
        Bytes tail;
    } kinds[] = {
        {"no tail", {}},
        {"zeros", Bytes(tail_bytes, 0)},
        {"random", random_tail},
        {"\"OggS\" + 60 zeros", repeated(page_start(60), tail_bytes)},
        {"\"OggS\" + 1 zero", repeated(page_start(1), tail_bytes)},
        {"largest page claims", repeated(largest, tail_bytes)},
    };

    const auto path = std::filesystem::temp_directory_path() / "velkaris_kit_sound_bench.ogg";
    std::printf("tune: %s, %zu bytes; tail: %.1f MiB; best of %d loads\n", argv[1], tune.size(),
                tail_bytes / double(1 << 20), loads);
    std::printf("%-22s %12s %12s %10s\n", "tail", "load ms", "search ms", "ok");
    int status = 0;
    for (const Kind& k : kinds) {
        Bytes image = tune;
        image.insert(image.end(), k.tail.begin(), k.tail.end());
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        double load = 1e300, search = 1e300;
        bool ok = true;
        for (int i = 0; i < loads; ++i) {
            auto t0 = Clock::now();
            KitHandle h = kit_load_sound(path.string().c_str(), 3, -1);
            load = std::min(load, ms_since(t0));
            ok = ok && h > 0;
            kit_delete_all_sounds(0);
            t0 = Clock::now();
            size_t end = sound_ogg_pages_end(image.data(), image.size());
            search = std::min(search, ms_since(t0));
            ok = ok && end == tune.size();
        }
        if (!ok) status = 1;
        std::printf("%-22s %12.1f %12.1f %10s\n", k.name, load, search, ok ? "yes" : "NO");
    }
    std::filesystem::remove(path);
    return status;
}
