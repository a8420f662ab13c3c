// Plain files with the meaning the file layer expects of Windows: UTF-16
// paths with '\\' or '/' separators, names matched whatever their case,
// reads of whole elements, an end flag set once a read met the end, and seeks
// clamped to the file. Every read is finished before it returns.
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/files_internal.h"
#include "kit/kit_files.h"

struct KitPlainFile {
    int fd;
    uint64_t size;  // taken at open; grows if reads find more
    uint64_t pos;
    bool at_end;    // a read met the end
};

namespace {

int open_regular(const std::string& path, struct stat* st) {
    int fd;
    do {
        // Non-blocking only so that a FIFO in the way cannot stall the open;
        // it is refused below, and regular files read as usual.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

}  // namespace

// The cache, blocking and asynchronous flags change nothing here: reads are
// always synchronous and go straight to the file.
KitPlainFile* kit_plain_file_open(const char16_t* path, int, int, int) {
    std::string native;
    if (!kit_native_path(path, &native) || native.empty()) return nullptr;
    struct stat st;
    int fd = open_regular(native, &st);
    if (fd < 0) {
        std::string resolved;
        if (errno != ENOENT && errno != ENOTDIR) return nullptr;
        if (!kit_resolve_path(native, &resolved) || resolved == native) return nullptr;
        fd = open_regular(resolved, &st);
        if (fd < 0) return nullptr;
    }
    KitPlainFile* f = new (std::nothrow) KitPlainFile{fd, static_cast<uint64_t>(st.st_size), 0, false};
    if (!f) ::close(fd);
    return f;
}

int kit_plain_file_close(KitPlainFile* f) {
    if (!f) return -1;
    ::close(f->fd);
    delete f;
    return 0;
}

int64_t kit_plain_file_tell(KitPlainFile* f) {
    if (!f) return -1;
    return static_cast<int64_t>(f->pos);
}

int kit_plain_file_seek(KitPlainFile* f, int64_t offset, int origin) {
    if (!f) return -1;
    int64_t base;
    switch (origin) {
    case 0: base = 0; break;
    case 1: base = static_cast<int64_t>(f->pos); break;
    case 2: base = static_cast<int64_t>(f->size); break;
    default: return -1;
    }
    int64_t target;
    if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : INT64_MAX;
    if (target < 0) target = 0;
    f->pos = std::min(static_cast<uint64_t>(target), f->size);
    f->at_end = false;
    return 0;
}

uint64_t kit_plain_file_read(void* buf, uint64_t size, uint64_t count, KitPlainFile* f) {
    if (!f || !buf || size == 0 || count == 0) return 0;
    uint64_t wanted;
    if (__builtin_mul_overflow(size, count, &wanted)) wanted = UINT64_MAX;
    unsigned char* out = static_cast<unsigned char*>(buf);
    uint64_t got = 0;
    constexpr uint64_t kMaxPiece = uint64_t(1) << 30;
    while (got < wanted) {
        size_t piece = static_cast<size_t>(std::min(wanted - got, kMaxPiece));
        ssize_t n = ::pread(f->fd, out + got, piece, static_cast<off_t>(f->pos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the end, or an error that ends the file here
        got += static_cast<uint64_t>(n);
        f->pos += static_cast<uint64_t>(n);
    }
    if (got < wanted) f->at_end = true;
    f->size = std::max(f->size, f->pos);
    return got / size;
}

int kit_plain_file_eof(KitPlainFile* f) {
    if (!f) return -1;
    return f->at_end ? -1 : 0;
}

int kit_plain_file_idle_check(KitPlainFile*) { return 1; }

uint64_t kit_plain_file_size(KitPlainFile* f) { return f ? f->size : 0; }

int kit_set_current_dir(const char16_t* path) {
    std::string native, resolved;
    if (!kit_native_path(path, &native) || native.empty()) return -1;
    if (::chdir(native.c_str()) == 0) return 0;
    if (!kit_resolve_path(native, &resolved) || resolved == native) return -1;
    return ::chdir(resolved.c_str()) == 0 ? 0 : -1;
}
