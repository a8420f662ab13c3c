// The archives opened by lookups, kept for reuse with reference counts, and
// the lookup that finds which archive, if any, holds a path.
#pragma once

#include <cstddef>

#include "archive/dxa_records.h"

constexpr int ARCHIVE_MAX_ARCHIVES = 4096;
constexpr size_t ARCHIVE_CACHE_PATH_CHARS = 520;   // 1040 bytes with the NUL
constexpr size_t ARCHIVE_LOOKUP_PATH_CHARS = 1536; // 3072 bytes with the NUL

struct ArchiveCacheEntry {
    int refs;
    DxaArchive archive;
    char16_t path[ARCHIVE_CACHE_PATH_CHARS];
};

// The index of the open archive with this path (its count raised by 1),
// opening it when needed; -1 when it cannot be opened or the table is full.
// A hint is tried first and taken when its entry's path is exactly `path`.
// A file that is there but is no readable archive is remembered and not read
// again until the next archive_release_unused.
int archive_cache_open(const char16_t* path, int hint);

// Closes and frees every entry whose count is below 1, and forgets the files
// refused as archives; the entries visited.
int archive_release_unused();

// Gives back one reference (never below 0); the archive stays cached.
void archive_cache_release(int index);

// The archive of a cache entry in use, or null.
DxaArchive* archive_cache_archive(int index);

// Which archive holds `path` (UTF-16, as the kit received it): 0 with its
// index (one reference taken for the caller) and, when a buffer is given, the
// rest of the path converted to the archive's code page; -1 when no archive
// holds it or that rest does not fit in `size` bytes.
int archive_lookup_path(const char16_t* path, int* index, char* in_archive, size_t size);

// State views for tests and tools.
int archive_cache_count();
int archive_cache_reads();  // archive files found and read, since the start
int archive_cache_refs(int index);  // -1 for an empty slot
