// Reading and writing replay files.
#include "shell/replay_files.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/game_state.h"
#include "common/replay_buffer.h"

namespace {

const char* const kReplayFolders[DIFFICULTY_COUNT] = {"easy", "normal", "hard", "super"};

// The byte an unread replay holds everywhere: '0', which plays as weapon 0
// alone and SHOT and JUMP held.
constexpr unsigned char UNREAD_BYTE = '0';

void fill_unread() { std::memset(replay_input, UNREAD_BYTE, sizeof replay_input); }

// A regular file, so that a folder or a pipe named like a replay is refused
// before it is opened.
bool is_regular_file(const char* path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

const char* replay_folder_name(int d) {
    return d >= 0 && d < DIFFICULTY_COUNT ? kReplayFolders[d] : nullptr;
}

bool format_replay_save_path(int d, int score_value, char* out, int out_size) {
    const char* folder = replay_folder_name(d);
    if (!folder || !out || out_size <= 0) return false;
    const int n = std::snprintf(out, static_cast<size_t>(out_size), "replay/%s/%s_%09d.rpy", folder, folder,
                                score_value);
    return n > 0 && n < out_size;
}

bool read_replay_file(const char* path) {
    if (!path || !is_regular_file(path)) {
        fill_unread();
        return false;
    }
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        fill_unread();
        return false;
    }
    // A shorter file is padded with '0' bytes and plays as such; bytes past
    // the buffer are ignored (sample replays rely on both).
    const size_t got = std::fread(replay_input, 1, sizeof replay_input, f);
    std::fclose(f);
    for (size_t n = got; n < sizeof replay_input; ++n) replay_input[n] = '0';
    return true;
}

bool write_replay_file() {
    char path[128];
    if (!format_replay_save_path(difficulty, score, path, sizeof path)) return false;
    const std::string temp = std::string(path) + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;  // the folder is missing: the replay is lost
    bool ok = std::fwrite(replay_input, 1, sizeof replay_input, f) == sizeof replay_input;
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}
