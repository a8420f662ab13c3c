/*
 * Prepares the surroundings the fuzz targets run in and cuts their inputs. enter_scratch_folder
 * moves the process into a folder of its own, named by its process id, so relative paths given to
 * write_file land there. split_input turns one input into several byte ranges, and
 * start_headless_kit enters the scratch folder before it starts the kit.
 */
#include "tests/fuzz/fuzz_common.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "kit/kit.h"
#include "kit/kit_test.h"

namespace fuzz {

bool runs_jobs_only(int* argc, char*** argv) {
    if (!argc || !argv) return false;
    for (int i = 1; i < *argc; ++i) {
        const std::string arg = (*argv)[i];
        // rfind with position 0 is a prefix test: "-jobs=4" matches, but "x-jobs=4" does not.
        if (arg.rfind("-jobs=", 0) == 0 || arg.rfind("-workers=", 0) == 0) return true;
    }
    return false;
}

void enter_scratch_folder() {
    static bool entered = false;
    if (entered) return;
    // The flag is set before any work, so a call after a failed first attempt also does nothing.
    entered = true;
    const char* base = std::getenv("FUZZ_SCRATCH");
    std::error_code ec;
    std::filesystem::path root = base ? std::filesystem::path(base) : std::filesystem::temp_directory_path(ec);
    // The process id keeps parallel fuzzing processes out of each other's files.
    const std::filesystem::path dir = root / ("velkaris_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    std::filesystem::current_path(dir, ec);
}

bool write_file(const std::string& path, const uint8_t* data, size_t size) {
    const std::filesystem::path p(path);
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // An empty write skips fwrite, so data may be null when size is 0.
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // Buffered bytes can still fail to reach the file at fclose, so its result counts too.
    return std::fclose(f) == 0 && ok;
}

size_t split_input(const uint8_t* data, size_t size, Piece* pieces, size_t max) {
    size_t n = 0, start = 0;
    // The test n + 1 < max keeps the last slot for the tail. With max 2, "ab\xFFcd\xFF" gives "ab"
    // and then "cd\xFF".
    for (size_t i = 0; i < size && n + 1 < max; ++i) {
        if (data[i] != 0xFF) continue;
        pieces[n++] = {data + start, i - start};
        start = i + 1;
    }
    // A trailing 0xFF leaves an empty last piece. When max is 0, the function returns 0.
    if (n < max) pieces[n++] = {data + start, size - start};
    return n;
}

void start_headless_kit() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    enter_scratch_folder();
    kit_test_set_message_box_answer(7);
    kit_set_windowed(1);
    kit_set_log_enabled(0);
    if (kit_init() != 0) std::abort();
}

}  // namespace fuzz
