// Reading and writing replay files.
#include "shell/replay_files.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/game_state.h"
#include "common/replay_buffer.h"
#include "kit/kit.h"
#include "kit/win_calls.h"

namespace {

const char* const kReplayFolders[DIFFICULTY_COUNT] = {"easy", "normal", "hard", "super"};

// The byte an unread replay holds everywhere: '0', which plays as weapon 0
// alone and SHOT and JUMP held.
constexpr unsigned char UNREAD_BYTE = '0';


constexpr int PATH_SIZE = 512;

// The path as it stands on disk, whatever the case of its folders (the same
// rule as the listing); as written when nothing better is found.
std::string on_disk(const std::string& path) {
    char found[PATH_SIZE];
    return win_find_path(path.c_str(), found, PATH_SIZE) ? std::string(found) : path;
}

// The folder as it stands on disk, made when it is missing; empty when it can
// be neither found nor made.
std::string find_or_make_folder(const std::string& path) {
    const std::string found = on_disk(path);
    std::error_code ec;
    if (std::filesystem::is_directory(found, ec)) return found;
    if (std::filesystem::create_directory(found, ec) || std::filesystem::is_directory(found, ec)) return found;
    return {};
}

void report_unsaved(const char* name, const char* why) {
    std::fprintf(stderr, "Velkaris: the replay %s was not saved (%s)\n", name, why);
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
    // Only a regular file is read: a folder or a pipe named like a replay
    // reads as missing, without waiting on it.
    const int64_t got = path ? kit_read_saved_file(path, replay_input, sizeof replay_input) : -1;
    // A shorter file is padded with '0' bytes and plays as such; bytes past
    // the buffer are ignored (sample replays rely on both).
    const size_t kept = got > 0 ? static_cast<size_t>(got) : 0;
    std::memset(replay_input + kept, UNREAD_BYTE, sizeof replay_input - kept);
    return got >= 0;
}

bool write_replay_file() {
    char name[128];
    if (!format_replay_save_path(difficulty, score, name, sizeof name)) return false;
    // The folders are found whatever their case and made when missing, so a
    // run is not lost for want of its difficulty's folder.
    const std::string root = find_or_make_folder("replay");
    const std::string folder = root.empty() ? root : find_or_make_folder(root + "/" + replay_folder_name(difficulty));
    if (folder.empty()) {
        report_unsaved(name, "its folder can be neither found nor made");
        return false;
    }
    // Written beside its final name and renamed over it, never through a
    // link or a pipe that stands at the temporary name.
    if (kit_replace_saved_file(name, replay_input, sizeof replay_input) != 0) {
        report_unsaved(name, "it could not be written whole");
        return false;
    }
    return true;
}
