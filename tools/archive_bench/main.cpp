// archive_bench [DATA_FOLDER]
//
// Prints, in one run:
//  - decode throughput in MB/s of one archived file per stage choice
//    (scrambled, read through the game's stream code), and
//  - the time to open and read every file of a data folder plain (the kit's
//    own table), plain through the archive layer (no archive along the path),
//    and archived through the layer (DAT.DXA beside an empty dat/), with the
//    ratios to the first.
// The data folder defaults to build/run/dat when present, else a synthetic
// folder is generated.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "archive/archive_cache.h"
#include "archive/archive_layer.h"
#include "archive/dxa_archive.h"
#include "archive/dxa_stream.h"
#include "kit/kit_files.h"
#include "tools/dxa/dxa_writer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Elapsed time since t in seconds, taken from the steady clock so a change to the system clock
// during a run cannot distort a timing.
double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Deterministic for a given seed. The output is built in chunks of 16 to 215 bytes, and each chunk
// picks one of eight kinds from the generator state: kinds 0 to 3 give text, 4 to 6 give a run of
// one byte, and 7 gives noise.
std::vector<uint8_t> mixed_data(size_t n, uint32_t seed) {
    // Roughly what a game's data holds: text, runs of one value and noise.
    std::vector<uint8_t> b(n);
    uint32_t x = seed;
    const char* words[] = {"enemy ", "bullet ", "stage ", "boss ", "0 0 0 1 ", "\r\n"};
    size_t i = 0;
    while (i < n) {
        x = x * 1103515245u + 12345u;
        uint32_t kind = (x >> 16) % 8;
        // 16 + (x >> 8) % 200 gives 16..215 bytes, cut to what is left. With 10 bytes left the
        // chunk is 10 bytes long.
        size_t len = std::min<size_t>(n - i, 16 + (x >> 8) % 200);
        for (size_t k = 0; k < len; ++k, ++i) {
            x = x * 1664525u + 1013904223u;
            if (kind < 4) {
                const char* w = words[(x >> 20) % 6];
                // The word is picked again for every byte, so text chunks mix characters from the
                // word list rather than spelling whole words.
                b[i] = uint8_t(w[k % std::strlen(w)]);
            } else if (kind < 7) {
                // A run's value is kind * 40, so a run is 160, 200 or 240 (kind 5 gives 200).
                b[i] = uint8_t(kind * 40);
            } else {
                b[i] = uint8_t(x >> 24);
            }
        }
    }
    return b;
}

// Packs one 8 MB file once per stage choice, opens each image from memory and times five
// whole-file stream reads. It keeps the fastest round and checks every round's bytes against the
// source.
void bench_decoding() {
    // 8u << 20 is 8388608 bytes, printed as 8 MB.
    const size_t size = 8u << 20;
    DxaPackNode root;
    root.directory = true;
    DxaPackNode f;
    f.name = "DATA.BIN";
    f.data = mixed_data(size, 1);
    root.children.push_back(f);
    std::printf("decode throughput, one %zu MB file, scrambled, best of 5:\n", size >> 20);
    std::printf("  %-11s %10s %10s\n", "stages", "stored MB", "MB/s");
    for (const char* s : {"none", "lz", "huff", "lz+huff", "partial", "lz+partial"}) {
        DxaPackOptions o;
        dxa_parse_stages(s, &o.stages);
        o.partial_kb = 64;
        std::vector<uint8_t> image = dxa_pack(root, o);
        // One archive object serves every stage choice. It is zeroed before each open, so nothing
        // from the previous image or its close carries over.
        static DxaArchive a;
        std::memset(static_cast<void*>(&a), 0, sizeof a);
        // A nonzero return means the image did not open; this stage is reported and skipped.
        if (dxa_open_memory(&a, image.data(), image.size(), 0, 1, nullptr, nullptr) != 0) {
            std::printf("  %-11s cannot open\n", s);
            continue;
        }
        // Sized to the whole file, so a single read call can return all of it.
        std::vector<uint8_t> out(size);
        // Starts far above any real time, so the first round always replaces it.
        double best = 1e9;
        for (int round = 0; round < 5; ++round) {
            // The timed span covers stream open, the full read and close, not the decode alone.
            auto t = Clock::now();
            DxaStream st;
            if (dxa_stream_open(&st, &a, "DATA.BIN") != 0) break;
            uint64_t n = dxa_stream_read(&st, out.data(), out.size());
            dxa_stream_close(&st);
            best = std::min(best, seconds_since(t));
            // Checked after the time is taken, so the comparison is not counted. A short read or
            // any differing byte sets best to 0, and the row then prints 0.0 MB/s.
            if (n != size || out != f.data) {
                std::printf("  %-11s wrong result\n", s);
                best = 0;
                break;
            }
        }
        dxa_close(&a);
        // Stored MB is the whole packed image in MiB. MB/s is 8 MiB divided by the best round, so
        // 8 MiB in 0.02 s prints 400.0.
        std::printf("  %-11s %10.2f %10.1f\n", s, double(image.size()) / (1 << 20),
                    best > 0 ? double(size) / (1 << 20) / best : 0.0);
    }
}

// Lists regular files as paths relative to dir with forward slashes. They are sorted so every
// table opens the files in the same order.
std::vector<std::string> files_under(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Opens, reads and closes every file through a table; seconds, or -1 when a
// file fails to open or read whole.
double open_all(const KitFileTable* t, const fs::path& dat, const std::vector<std::string>& files,
                uint64_t* bytes) {
    // Files are read in 64 KiB chunks until read returns 0. bytes totals what was read in this
    // pass only.
    std::vector<uint8_t> buf(1 << 16);
    *bytes = 0;
    auto start = Clock::now();
    for (const std::string& rel : files) {
        std::string path = (dat / rel).string();
        // Each byte of the narrow path becomes one UTF-16 unit.
        std::u16string wide(path.begin(), path.end());
        KitFileId h = t->open_file(wide.c_str(), 0, 0, 0);
        // One file that fails to open fails the whole pass with -1.
        if (!h) return -1;
        uint64_t n;
        while ((n = t->read(buf.data(), 1, buf.size(), h)) > 0) *bytes += n;
        t->close_file(h);
    }
    return seconds_since(start);
}

// Writes 5 folders of 40 files each. music files are 400000 bytes and the rest are 2000 + i*1500
// bytes; for example img/board file3 is 6500 bytes with seed 103.
fs::path make_synthetic(const fs::path& where) {
    fs::path dat = where / "synthetic";
    const char* dirs[] = {"img", "img/board", "img/map/stage1", "se", "music"};
    for (int d = 0; d < 5; ++d) {
        fs::create_directories(dat / dirs[d]);
        for (int i = 0; i < 40; ++i) {
            size_t n = d == 4 ? 400000 : 2000 + size_t(i) * 1500;
            std::vector<uint8_t> data = mixed_data(n, uint32_t(d * 100 + i));
            FILE* f = std::fopen((dat / dirs[d] / ("file" + std::to_string(i) + ".bin")).string().c_str(), "wb");
            // A file that cannot be created is skipped, and files_under only lists what exists.
            if (!f) continue;
            std::fwrite(data.data(), 1, data.size(), f);
            std::fclose(f);
        }
    }
    return dat;
}

void bench_opening(fs::path data) {
    // The process id in the name keeps runs started at the same time out of each other's folders.
    fs::path work = fs::temp_directory_path() / ("velkaris-archive-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    if (data.empty()) data = make_synthetic(work);
    std::vector<std::string> files = files_under(data);
    fs::path plain_dat = work / "plain" / "dat";
    fs::path packed = work / "packed";
    // Only the parent is created, because a recursive copy creates the dat folder itself.
    fs::create_directories(plain_dat.parent_path());
    fs::copy(data, plain_dat, fs::copy_options::recursive);
    fs::create_directories(packed / "dat");
    std::string error;
    struct Row {
        const char* what;
        DxaStages stages;
    } packs[] = {{"archived, stored as is", DxaStages::None}, {"archived, auto stages", DxaStages::Auto}};

    std::printf("\nopening and reading every file of %s (%zu files), best of 5:\n", data.string().c_str(),
                files.size());
    // Shared with best_of and overwritten by every pass. It is reported only for the base row.
    uint64_t bytes = 0;
    // Keeps the fastest of five passes. Any failed pass makes the whole result -1.
    auto best_of = [&](const KitFileTable* t, const fs::path& dat) {
        double best = 1e9;
        for (int round = 0; round < 5; ++round) {
            double s = open_all(t, dat, files, &bytes);
            if (s < 0) return -1.0;
            best = std::min(best, s);
        }
        return best;
    };
    // The kit table on plain files is the reference. Later rows print time / base, so 12 ms
    // against a base of 8 ms prints x1.50.
    double base = best_of(kit_plain_file_table(), plain_dat);
    std::printf("  %-34s %9.2f ms  x%.2f  (%.1f MB)\n", "plain files (kit table)", base * 1e3, 1.0,
                double(bytes) / (1 << 20));
    double layer_plain = best_of(archive_file_table(), plain_dat);
    std::printf("  %-34s %9.2f ms  x%.2f\n", "plain files through the layer", layer_plain * 1e3, layer_plain / base);
    for (const Row& r : packs) {
        DxaPackOptions o;
        o.stages = r.stages;
        // Each row rewrites DAT.DXA with its own stages; on failure error holds the message and
        // the row is skipped.
        if (!dxa_pack_directory(data, packed / "DAT.DXA", o, &error)) {
            std::printf("  %s: %s\n", r.what, error.c_str());
            continue;
        }
        archive_release_unused();
        uint64_t size = fs::file_size(packed / "DAT.DXA");
        // Reads are aimed at packed/dat, which stays empty, so any file that opens is served from
        // DAT.DXA beside it.
        double s = best_of(archive_file_table(), packed / "dat");
        if (s < 0) {
            std::printf("  %-34s failed\n", r.what);
            continue;
        }
        std::printf("  %-34s %9.2f ms  x%.2f  (archive %.1f MB)\n", r.what, s * 1e3, s / base,
                    double(size) / (1 << 20));
    }
    archive_release_unused();
    // Deletes the copies, the archive and any synthetic folder.
    fs::remove_all(work);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path data;
    if (argc > 1) {
        data = argv[1];
    } else if (fs::is_directory("build/run/dat")) {
        data = "build/run/dat";
    }
    // A path that does not exist or is not a folder ends the run with status 2 before anything is
    // timed.
    if (!data.empty() && !fs::is_directory(data)) {
        std::fprintf(stderr, "archive_bench: %s is not a folder\n", data.string().c_str());
        return 2;
    }
    if (!data.empty()) data = fs::absolute(data);
    bench_decoding();
    bench_opening(data);
    return 0;
}
