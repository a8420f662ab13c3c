/*
 * Lists the entries of one archive directory that match a name pattern, one match per call.
 * dxa_find_first splits the pattern, resolves its directory part through the archive's current
 * directory, then stores the listed directory and the upper-cased name pattern in a new record.
 * dxa_find_next walks the record's `next` index through try_entry. try_entry yields the
 * directory's children, then ".", then ".." except at the root, and skips entries that do not
 * match. Matching is done against each entry's upper-cased name, so the pattern and the names are
 * both folded.
 */
#include "archive/dxa_find.h"

#include <cstring>

#include "archive/dxa_tables.h"

namespace {

bool is_split_char(char c) { return c == '\\' || c == '/' || c == ':'; }

int copy_upper(const char* src, size_t n, char* out, size_t out_size) {
    // Fails unless the n characters and the terminator fit, so n equal to out_size is refused.
    if (n >= out_size) return -1;
    for (size_t i = 0; i < n; ++i) out[i] = char(dxa_upper(uint8_t(src[i])));
    out[n] = 0;
    return 0;
}

// FILETIME (100 ns steps since 1601) to seconds since 1970; earlier is 0.
uint64_t to_epoch_seconds(uint64_t filetime) {
    constexpr uint64_t EPOCH_DIFF = 11644473600ull;
    uint64_t s = filetime / 10000000ull;
    // A FILETIME of exactly the start of 1970 gives 0 too, the same as any earlier time.
    return s > EPOCH_DIFF ? s - EPOCH_DIFF : 0;
}

void fill_dot(KitFindData* d, const char16_t* name) {
    std::memset(d, 0, sizeof *d);
    d->attributes = KIT_FILE_ATTR_DIRECTORY;
    // The terminator comes from the memset above.
    for (int i = 0; name[i]; ++i) d->name[i] = name[i];
}

// Fills the find data from entry `index` of the listing if it matches the
// pattern: 1 filled, 0 not a match (or a name that cannot be shown), -1 out
// of entries.
int try_entry(DxaFindRecord* f, const DxaDirInfo* dir, uint64_t index, KitFindData* d) {
    const char* pattern = reinterpret_cast<const char*>(f->pattern);
    const DxaArchive* a = f->archive;
    if (index < dir->count) {
        DxaFileInfo e;
        DxaNameView n;
        // An entry that cannot be read counts as a non-match, so the listing goes on past it
        // instead of ending.
        if (dxa_dir_child(a, dir, index, &e) != 0 || dxa_name(a, e.name_offset, &n) != 0) return 0;
        if (dxa_wildcard_match(reinterpret_cast<const char*>(n.upper), pattern) != 0) return 0;
        const char* original = reinterpret_cast<const char*>(n.original);
        std::memset(d, 0, sizeof *d);
        // A name that does not fit the find data is left out of the listing.
        if (kit_to_wide(a->codepage, original, std::strlen(original), d->name, KIT_FIND_NAME_CHARS) < 0) return 0;
        d->attributes = dxa_is_directory(&e) ? KIT_FILE_ATTR_DIRECTORY : KIT_FILE_ATTR_NORMAL;
        d->size = e.size;
        d->creation_time = to_epoch_seconds(e.creation_time);
        d->last_write_time = to_epoch_seconds(e.write_time);
        return 1;
    }
    // Past the children, index count is "." and count + 1 is ".." outside the root. With 3
    // children in a subdirectory, indexes 0 to 2 are entries, 3 is ".", 4 is "..", and 5 ends the
    // listing.
    const bool root = dir->offset == 0 || dir->parent == DXA_NONE;
    if (index == dir->count) {
        if (dxa_wildcard_match(".", pattern) != 0) return 0;
        fill_dot(d, u".");
        return 1;
    }
    if (index == dir->count + 1 && !root) {
        if (dxa_wildcard_match("..", pattern) != 0) return 0;
        fill_dot(d, u"..");
        return 1;
    }
    return -1;
}

}  // namespace

int dxa_split_find_path(const char* pattern, char* dir, size_t dir_size, char* name, size_t name_size) {
    size_t len = std::strlen(pattern);
    size_t split = len;
    // Scanning from the end makes the last separator win: "A\B\*.TXT" splits at index 3 into "A\B"
    // and "*.TXT".
    for (size_t i = len; i > 0; --i) {
        if (is_split_char(pattern[i - 1])) {
            split = i - 1;
            break;
        }
    }
    if (split == len) {
        if (dir_size == 0) return -1;
        dir[0] = 0;
        return copy_upper(pattern, len, name, name_size);
    }
    if (split == 0) {  // directly under the root
        // Keeps the lone separator as the directory part, since an empty part would mean the
        // current directory.
        if (copy_upper(pattern, 1, dir, dir_size) != 0) return -1;
    } else if (copy_upper(pattern, split, dir, dir_size) != 0) {
        return -1;
    }
    return copy_upper(pattern + split + 1, len - split - 1, name, name_size);
}

int dxa_wildcard_match(const char* name, const char* pattern) {
    const char* n = name;
    const char* p = pattern;
    for (;;) {
        if (*p == 0) return *n == 0 ? 0 : -1;
        if (*p == '*') {
            while (*p == '*') ++p;
            if (*p == 0) return 0;
            // The character after the star, '?' included, is sought literally
            // at its first occurrence only.
            const char* at = std::strchr(n, *p);
            if (!at) return -1;
            n = at + 1;
            ++p;
            continue;
        }
        if (*n == 0) return -1;
        if (*p != '?' && *p != *n) return -1;
        ++p;
        ++n;
    }
}

DxaFindRecord* dxa_find_first(DxaArchive* a, const char* pattern, KitFindData* data) {
    if (!a->in_use) return nullptr;
    char dir_part[DXA_PATTERN_BYTES];
    char name_part[DXA_PATTERN_BYTES];
    if (dxa_split_find_path(pattern, dir_part, sizeof dir_part, name_part, sizeof name_part) != 0) return nullptr;
    const uint64_t start = a->current_dir;
    // Resolving moves the current directory; the lines below read the result and then restore the
    // starting directory.
    if (dir_part[0] && dxa_change_dir(a, dir_part, 1, nullptr) != 0) return nullptr;
    uint64_t listed = a->current_dir;
    a->current_dir = start;
    DxaFindRecord* f = static_cast<DxaFindRecord*>(kit_alloc(sizeof(DxaFindRecord)));
    if (!f) return nullptr;
    std::memset(static_cast<void*>(f), 0, sizeof *f);
    f->archive = a;
    std::memcpy(f->pattern, name_part, std::strlen(name_part) + 1);
    f->dir = listed;
    // The first match is sought here, so a listing with no match frees the record and returns
    // null.
    if (dxa_find_next(f, data) != 0) {
        kit_free(f);
        return nullptr;
    }
    return f;
}

int dxa_find_next(DxaFindRecord* f, KitFindData* data) {
    DxaDirInfo dir;
    if (!f || dxa_dir_entry(f->archive, f->dir, &dir) != 0) return -1;
    for (;;) {
        int r = try_entry(f, &dir, f->next, data);
        if (r < 0) return -1;
        // The index moves past every tried entry, match or not, so the next call resumes after the
        // last match.
        ++f->next;
        if (r == 1) return 0;
    }
}

void dxa_find_close(DxaFindRecord* f) {
    if (f) kit_free(f);
}
