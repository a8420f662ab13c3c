// The file layer's heap, log and lock. The log goes to standard error (as
// UTF-8) and only while the log is switched on.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "kit/files_internal.h"
#include "kit/kit_files.h"
#include "kit/kit_internal.h"

void* kit_alloc(size_t bytes) { return std::calloc(1, bytes ? bytes : 1); }

void kit_free(void* p) { std::free(p); }

namespace {
std::mutex g_log_mutex;
}

void kit_log(const char* text) {
    if (!text || !kit_log_is_enabled()) return;
    size_t bytes = std::strlen(text);
    std::u16string wide(bytes + 1, u'\0');
    int chars = kit_to_wide(KIT_CODEPAGE_PROGRAM, text, bytes, wide.data(), wide.size());
    if (chars < 0) return;
    std::string utf8(static_cast<size_t>(chars) * 3 + 1, '\0');
    int n = kit_from_wide(65001, wide.data(), static_cast<size_t>(chars), utf8.data(), utf8.size());
    if (n < 0) return;
    std::lock_guard<std::mutex> guard(g_log_mutex);
    std::fwrite(utf8.data(), 1, static_cast<size_t>(n), stderr);
    std::fflush(stderr);
}

// A critical section: the thread holding it may take it again.
struct KitLock {
    std::recursive_mutex mutex;
};

KitLock* kit_lock_create() { return new (std::nothrow) KitLock; }

void kit_lock_enter(KitLock* lock) {
    if (lock) lock->mutex.lock();
}

void kit_lock_leave(KitLock* lock) {
    if (lock) lock->mutex.unlock();
}

void kit_lock_delete(KitLock* lock) { delete lock; }
