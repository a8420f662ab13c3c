// Fuzz target: a replay file and the replay folder's listing. The first piece
// of the input names a file in the folder, the rest is its content. Reading
// fills the whole buffer (the file's bytes, then '0'); listing keeps names of
// the allowed lengths only.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/game_state.h"
#include "common/replay_buffer.h"
#include "shell/replay_files.h"
#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (fuzz::runs_jobs_only(argc, argv)) return 0;
    fuzz::enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Piece pieces[2];
    const size_t n = fuzz::split_input(data, size, pieces, 2);
    const fuzz::Piece body = n > 1 ? pieces[1] : pieces[0];

    fuzz::write_file("replay/normal/normal_000000001.rpy", body.data, body.size);
    if (!read_replay_file("replay/normal/normal_000000001.rpy")) __builtin_trap();
    const size_t kept = body.size < size_t(REPLAY_INPUT_SIZE) ? body.size : size_t(REPLAY_INPUT_SIZE);
    if (kept && std::memcmp(replay_input, body.data, kept) != 0) __builtin_trap();
    for (size_t i = kept; i < size_t(REPLAY_INPUT_SIZE); ++i)
        if (replay_input[i] != '0') __builtin_trap();

    // A file named by the first piece (no separators, no NUL) beside it.
    std::string name;
    if (n > 1)
        for (size_t i = 0; i < pieces[0].size && name.size() < 120; ++i) {
            const char c = char(pieces[0].data[i]);
            if (c != '/' && c != 0) name.push_back(c);
        }
    std::error_code ec;
    if (!name.empty() && name != "." && name != "..") fuzz::write_file("replay/normal/" + name, body.data, body.size);
    difficulty = 1;
    build_replay_list();
    int count = 0;
    for (ReplayListEntry* e = replay_list_head; e; e = e->next) {
        const size_t length = std::strlen(e->name);
        if (length < size_t(REPLAY_NAME_MIN) || length > size_t(REPLAY_NAME_MAX) || e->index != count) __builtin_trap();
        ++count;
    }
    if (count != replay_count) __builtin_trap();
    free_replay_file_list();
    if (!name.empty() && name != "." && name != "..") std::filesystem::remove_all("replay/normal/" + name, ec);
    return 0;
}
