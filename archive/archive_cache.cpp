/*
 * Maps full paths to open DXA archives held in a fixed table of heap entries with reference
 * counts, and finds which archive, if any, holds a given path. archive_lookup_path makes the path
 * absolute and upper-case, then tries each directory prefix plus ".DXA" through
 * archive_cache_open, from the root down. archive_cache_open reuses an entry or opens a new one
 * with dxa_open_file. Files that exist but are not archives go into a small ring so they are not
 * read again. archive_release_unused frees entries whose count is 0 and empties that ring;
 * archive_cache_release only lowers counts.
 */
#include "archive/archive_cache.h"

#include <cstring>

#include "archive/dxa_archive.h"

namespace {

// Slots hold heap entries or null; archive_count is the number of non-null slots.
ArchiveCacheEntry* archive_table[ARCHIVE_MAX_ARCHIVES];
int archive_count = 0;

// The last successful walk: the archive's path, the length of the directory
// part it stands for (0 = none) and its index in archive_table.
struct LastArchiveLookup {
    char16_t path[ARCHIVE_LOOKUP_PATH_CHARS + 4];
    size_t dir_chars;
    int index;
};
LastArchiveLookup last_archive_lookup;

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

// Exact, case-sensitive match, used only to check the hint; the table scan compares with
// kit_wide_stricmp instead.
bool same_path(const char16_t* a, const char16_t* b) {
    size_t i = 0;
    for (; a[i] && a[i] == b[i]; ++i) {}
    return a[i] == b[i];
}

// Copies at most out_chars - 1 characters and always ends `out` with a NUL, so a long `in` is cut.
void copy_cut(char16_t* out, size_t out_chars, const char16_t* in) {
    size_t i = 0;
    for (; in[i] && i + 1 < out_chars; ++i) out[i] = in[i];
    out[i] = 0;
}

// Every candidate archive path is a prefix of the full path plus ".DXA".
void make_candidate(char16_t* out, const char16_t* full, size_t chars) {
    // Writes chars + 5 characters in all, the last one being the NUL of ext, so `out` must have
    // room for that many.
    std::memcpy(out, full, chars * sizeof(char16_t));
    const char16_t ext[] = u".DXA";
    std::memcpy(out + chars, ext, sizeof ext);
}

// Archive files that are there but could not be read as archives: each is
// read once, not again for every lookup, until the unused archives are
// released (the layer's start and end). The oldest is forgotten first.
constexpr int kRefusedArchives = 64;
char16_t refused_paths[kRefusedArchives][ARCHIVE_CACHE_PATH_CHARS];
int refused_count = 0;
int refused_next = 0;
int archive_reads = 0;

bool was_refused(const char16_t* path) {
    for (int i = 0; i < refused_count; ++i) {
        if (kit_wide_stricmp(refused_paths[i], path) == 0) return true;
    }
    return false;
}

void remember_refused(const char16_t* path) {
    // A path too long to keep whole could stand for another.
    if (kit_wide_len(path) >= ARCHIVE_CACHE_PATH_CHARS) return;
    copy_cut(refused_paths[refused_next], ARCHIVE_CACHE_PATH_CHARS, path);
    // A ring: once 64 paths are kept, the next one overwrites the oldest.
    refused_next = (refused_next + 1) % kRefusedArchives;
    if (refused_count < kRefusedArchives) ++refused_count;
}

}  // namespace

int archive_cache_open(const char16_t* path, int hint) {
    // A hint that is stale or points at another path is skipped, and the full scan below runs.
    if (hint >= 0 && hint < ARCHIVE_MAX_ARCHIVES && archive_table[hint] && same_path(archive_table[hint]->path, path)) {
        ++archive_table[hint]->refs;
        return hint;
    }
    int empty = -1;
    // The scan runs to the end, so `empty` ends as the highest free slot, or -1 when every slot is
    // in use.
    for (int i = 0; i < ARCHIVE_MAX_ARCHIVES; ++i) {
        ArchiveCacheEntry* e = archive_table[i];
        if (!e) {
            empty = i;
            continue;
        }
        if (kit_wide_stricmp(e->path, path) == 0) {
            ++e->refs;
            return i;
        }
    }
    // Checked only after the scan, so an archive that is already open is never refused.
    if (was_refused(path)) return -1;
    if (archive_count >= ARCHIVE_MAX_ARCHIVES) {
        archive_release_unused();
        if (archive_count >= ARCHIVE_MAX_ARCHIVES) return -1;
    }
    ArchiveCacheEntry* e = static_cast<ArchiveCacheEntry*>(kit_alloc(sizeof(ArchiveCacheEntry)));
    if (!e) return -1;
    std::memset(static_cast<void*>(e), 0, sizeof *e);
    int opened = dxa_open_file(&e->archive, path, nullptr);
    // A result of -1 means no file was opened, so only files that were actually read are counted;
    // only -2 (a file that is there but is not a readable archive) is remembered.
    if (opened != -1) ++archive_reads;
    if (opened != 0) {
        if (opened == -2) remember_refused(path);
        kit_free(e);
        return -1;
    }
    e->refs = 1;
    copy_cut(e->path, ARCHIVE_CACHE_PATH_CHARS, path);
    // If the table was full, archive_release_unused may have freed slots after the scan. count <
    // max then ensures this search stops on a free slot.
    if (empty < 0 || archive_table[empty]) {
        for (empty = 0; archive_table[empty]; ++empty) {}
    }
    archive_table[empty] = e;
    ++archive_count;
    return empty;
}

int archive_release_unused() {
    refused_count = 0;
    refused_next = 0;
    int visited = 0;
    for (int i = 0; i < ARCHIVE_MAX_ARCHIVES; ++i) {
        ArchiveCacheEntry* e = archive_table[i];
        if (!e) continue;
        ++visited;
        if (e->refs < 1) {
            dxa_close(&e->archive);
            kit_free(e);
            archive_table[i] = nullptr;
            --archive_count;
        }
    }
    return visited;
}

void archive_cache_release(int index) {
    if (index < 0 || index >= ARCHIVE_MAX_ARCHIVES || !archive_table[index]) return;
    if (archive_table[index]->refs > 0) --archive_table[index]->refs;
}

DxaArchive* archive_cache_archive(int index) {
    if (index < 0 || index >= ARCHIVE_MAX_ARCHIVES || !archive_table[index]) return nullptr;
    return &archive_table[index]->archive;
}

int archive_cache_count() { return archive_count; }
int archive_cache_reads() { return archive_reads; }

int archive_cache_refs(int index) {
    if (index < 0 || index >= ARCHIVE_MAX_ARCHIVES || !archive_table[index]) return -1;
    return archive_table[index]->refs;
}

int archive_lookup_path(const char16_t* path, int* index, char* in_archive, size_t size) {
    char16_t full[ARCHIVE_LOOKUP_PATH_CHARS];
    int n = kit_full_path_wide(full, ARCHIVE_LOOKUP_PATH_CHARS, path);
    if (n <= 0 || size_t(n) >= ARCHIVE_LOOKUP_PATH_CHARS) return -1;
    full[n] = 0;
    for (int i = 0; i < n; ++i) {
        if (full[i] >= u'a' && full[i] <= u'z') full[i] = char16_t(full[i] - 32);
    }
    LastArchiveLookup& last = last_archive_lookup;
    const char16_t* rest = nullptr;
    int found = -1;
    size_t l = last.dir_chars;
    // Fast path. The new path is inside the directory of the last archive found, for example
    // `C:\GAME\DATA\B.PNG` after `C:\GAME\DATA.DXA` (l = 12). If that archive can no longer be
    // opened, the lookup fails and does not walk the path again.
    if (l > 0 && size_t(n) > l && kit_memcmp(full, last.path, l * sizeof(char16_t)) == 0 && is_separator(full[l])) {
        found = archive_cache_open(last.path, last.index);
        if (found < 0) return -1;
        rest = full + l + 1;
    } else {
        char16_t candidate[ARCHIVE_LOOKUP_PATH_CHARS + 4];
        size_t i = 0;
        if (full[0] == u'\\' && full[1] == u'\\') i = 2;  // a network name
        // For `C:\GAME\DATA\A.PNG` the candidates are `C:.DXA`, then `C:\GAME.DXA`, then
        // `C:\GAME\DATA.DXA`. Reaching `A.PNG` gives -1. The first archive that opens wins, so the
        // outermost one takes precedence.
        for (;;) {
            size_t start = i;
            if (i == 0) ++i;  // the path's first character, even a separator
            while (full[i] && !is_separator(full[i])) ++i;
            if (!full[i] || i == start) return -1;  // the file name itself, or "\\" inside
            make_candidate(candidate, full, i);
            found = archive_cache_open(candidate, -1);
            if (found >= 0) {
                // Copies i + 5 characters: the prefix, the four characters of ".DXA" and the NUL.
                std::memcpy(last.path, candidate, (i + 5) * sizeof(char16_t));
                last.dir_chars = i;
                last.index = found;
                rest = full + i + 1;
                break;
            }
            ++i;
        }
    }
    if (in_archive) {
        const DxaArchive* a = archive_cache_archive(found);
        size_t rest_chars = size_t(n) - size_t(rest - full);
        if (!a || kit_from_wide(a->codepage, rest, rest_chars, in_archive, size) < 0) {
            // Gives back the reference that archive_cache_open took, so a failed lookup leaves the
            // counts unchanged.
            archive_cache_release(found);
            return -1;
        }
    }
    *index = found;
    return 0;
}
