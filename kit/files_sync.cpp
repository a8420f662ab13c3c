// Syncing a written file to the disk before it replaces an older one.
#include <cerrno>
#include <cstdio>

#include <unistd.h>

#include "kit/kit.h"

int kit_sync_file(std::FILE* f) {
    if (!f || std::fflush(f) != 0) return -1;
    const int fd = fileno(f);
    if (fd < 0) return -1;
    int result = 0;
    do result = fsync(fd);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : -1;
}
