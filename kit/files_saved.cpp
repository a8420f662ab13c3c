// The game's own small files: option values, scores, progress, the
// screenshot number and replays. They are plain files beside the data (never
// sought in archives), found whatever the case of their names. Only a regular
// file is read, so that a pipe or a device named like one cannot stall the
// game; a file is replaced through a fresh file of the writer's own beside it
// that is synced and renamed over the old one, then the folder is synced, so
// that neither a crash, a power loss nor a second game saving the same file
// at the same moment ever leaves it cut or mixed.
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "kit/files_internal.h"
#include "kit/kit.h"
#include "kit/kit_files.h"
#include "kit/kit_test.h"
#include "kit/win_calls.h"

namespace {

constexpr int PATH_SIZE = 4096;

// The native path of a program path, its folders and name found whatever
// their case; a missing last name keeps its spelling under its found folder.
bool native_saved_path(const char* path, std::string* out) {
    char found[PATH_SIZE];
    if (!path || !win_find_path(path, found, PATH_SIZE)) return false;
    *out = found;
    return true;
}

// How many names a save tries for its own temporary file before it gives up.
constexpr int TEMP_NAME_TRIES = 100;

unsigned g_temp_serial;  // this process's count of temporary names tried
int (*g_before_rename)(const char*);

// A new regular file beside target, of this writer's own: the name carries
// the process and a count, and is made exclusively, so a file, a link or a
// pipe that stands at a name (another game's save in progress among them) is
// passed over, never opened, written through or removed. -1 when no name
// could be made; *temp holds the name made.
int create_own_temp(const std::string& target, std::string* temp) {
    const long pid = static_cast<long>(::getpid());
    for (int tries = 0; tries < TEMP_NAME_TRIES; ++tries) {
        *temp = target + "." + std::to_string(pid) + "." + std::to_string(g_temp_serial++) + ".tmp";
        int fd;
        do fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// The folder that holds path, synced so the rename into it is on the disk.
int sync_folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd;
    do fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    int result;
    do result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    ::close(fd);
    return result == 0 ? 0 : -1;
}

}  // namespace

int64_t kit_read_saved_file(const char* path, void* buf, uint64_t max_bytes) {
    std::u16string wide;
    if (!path || !kit_program_path_to_wide(path, &wide) || wide.empty()) return -1;
    // The plain layer opens regular files only and never waits on the open.
    KitPlainFile* f = kit_plain_file_open(wide.c_str(), 0, 1, 0);
    if (!f) return -1;
    const uint64_t got = buf && max_bytes > 0 ? kit_plain_file_read(buf, 1, max_bytes, f) : 0;
    kit_plain_file_close(f);
    return static_cast<int64_t>(got);
}

int kit_replace_saved_file(const char* path, const void* data, size_t size) {
    std::string target;
    if (!native_saved_path(path, &target) || (size > 0 && !data)) return -1;
    std::string temp;
    const int fd = create_own_temp(target, &temp);
    if (fd < 0) return -1;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        ::unlink(temp.c_str());
        return -1;
    }
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // On the disk before the rename, so the real name never holds a cut file.
    ok = kit_sync_file(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && g_before_rename) {
        int (*hook)(const char*) = g_before_rename;
        g_before_rename = nullptr;  // once: a save made from the hook runs plainly
        ok = hook(temp.c_str()) == 0;
    }
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return -1;
    }
    // The new name is in the folder once the folder is synced; a folder that
    // cannot be synced (some file systems refuse) still holds the whole file.
    sync_folder_of(target);
    return 0;
}

void kit_test_before_saved_rename(int (*hook)(const char* temp_path)) { g_before_rename = hook; }
