// The game's own small files: option values, scores, progress, the
// screenshot number and replays. They are plain files beside the data (never
// sought in archives), found whatever the case of their names. Only a regular
// file is read, so that a pipe or a device named like one cannot stall the
// game; a file is replaced through a fresh file beside it that is synced and
// renamed over the old one, so that a crash never leaves it cut.
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "kit/files_internal.h"
#include "kit/kit.h"
#include "kit/kit_files.h"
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

// A new regular file at path, made here and now: whatever stood at the name
// before (a leftover of a failed save, a link, a pipe) is removed, never
// opened, so a link there is not followed and a pipe not waited on. -1 when
// the name cannot be freed (a folder stands there) or the file not made.
int create_fresh(const std::string& path) {
    ::unlink(path.c_str());
    int fd;
    do fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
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
    const std::string temp = target + ".tmp";
    const int fd = create_fresh(temp);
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
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok ? 0 : -1;
}
