// Fuzz target: the option, score, progress and screenshot-counter files. The
// input is cut at 0xFF bytes into the contents of the 18 files; the boot reads
// them all, and the values are then used as the game uses them.
#include <cstdint>
#include <filesystem>

#include "common/game_state.h"
#include "shell/input.h"
#include "shell/key_names.h"
#include "shell/save_files.h"
#include "tests/fuzz/fuzz_common.h"

namespace {

const char* const kFiles[] = {
    "Option/conf0.dat",       "Option/conf1.dat",        "Option/conf2.dat",       "Option/conf3.dat",
    "Option/confKey0.dat",    "Option/confKey1.dat",     "Option/confKey2.dat",    "Option/confKey3.dat",
    "Option/confKey4.dat",    "Option/confKey5.dat",     "Option/confKey6.dat",    "Option/confKey7.dat",
    "Option/confKey8.dat",    "Option/score_easy.dat",   "Option/score_normal.dat", "Option/score_hard.dat",
    "Option/score_super.dat", "Option/start0.dat",       "Option/start1.dat",      "Option/start2.dat",
    "Option/start3.dat",      "Option/savess.dat",
};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (fuzz::runs_jobs_only(argc, argv)) return 0;
    fuzz::enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Piece pieces[kFileCount];
    const size_t n = fuzz::split_input(data, size, pieces, kFileCount);
    std::error_code ec;
    std::filesystem::remove_all("Option", ec);
    for (size_t i = 0; i < n; ++i) fuzz::write_file(kFiles[i], pieces[i].data, pieces[i].size);
    init_game();
    for (int d = 0; d < DIFFICULTY_COUNT; ++d)
        if (stage_progress[d] < 1 || stage_progress[d] > 6) __builtin_trap();
    // The values as the game reads them: buttons, key names, a read of every
    // assigned key's hold count.
    for (int b = 0; b < BUTTON_COUNT; ++b) {
        button_count(b);
        key_name(key_code(key_assign[b]));
        assigned_key_count(b);
    }
    save_options();
    save_screenshot_counter();
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) save_high_score(d), save_stage_progress(d);
    return 0;
}
