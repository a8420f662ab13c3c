/*
 * Visits every entry reachable from the root directory depth first. For each entry the visitor
 * receives the entry, the directory holding it and its backslash-joined path. An explicit stack of
 * frames takes the place of recursion. A bitmap of directory offsets and a budget of file-table
 * entries bound the work, so a loop, a shared directory or inflated counts end the walk with -1.
 */
#include "archive/dxa_walk.h"

#include <cstring>

#include "archive/dxa_tables.h"

namespace {

constexpr size_t PATH_TOO_LONG = SIZE_MAX;

struct Frame {
    DxaDirInfo dir;
    uint64_t next;
    size_t path_len;  // of the directory's own path, PATH_TOO_LONG when cut
};

struct Walk {
    const DxaArchive* a;
    Frame* stack;
    uint64_t depth;
    uint64_t stack_capacity;
    uint8_t* seen;  // one bit per byte offset of the directory table
    uint64_t entries_left;
    char path[DXA_PATTERN_BYTES];
};

// Offsets come from dxa_dir_entry, which keeps each below the directory table's size, so offset >>
// 3 stays inside the bitmap.
bool mark_seen(Walk* w, uint64_t offset) {
    uint8_t bit = uint8_t(1u << (offset & 7));
    if (w->seen[offset >> 3] & bit) return false;
    w->seen[offset >> 3] |= bit;
    return true;
}

// The walk stops on a directory met a second time, on a stack already as deep as the table has
// entries, or on counts that add up to more than the file table holds.
bool push(Walk* w, const DxaDirInfo* dir, size_t path_len) {
    if (!mark_seen(w, dir->offset) || w->depth == w->stack_capacity) return false;
    if (dir->count > w->entries_left) return false;
    w->entries_left -= dir->count;
    w->stack[w->depth++] = Frame{*dir, 0, path_len};
    return true;
}

// Appends "name" (after a '\' below the root) to the path; PATH_TOO_LONG when
// it does not fit.
size_t extend_path(Walk* w, size_t len, const DxaNameView* n) {
    // Once a path is cut, every entry below it stays cut.
    if (len == PATH_TOO_LONG) return PATH_TOO_LONG;
    size_t name_len = std::strlen(reinterpret_cast<const char*>(n->original));
    size_t sep = len > 0 ? 1 : 0;
    // This leaves room for the NUL: with len 4 ("DATA") and the name "A.PNG" the path becomes
    // "DATA\A.PNG" and 10 is returned.
    if (len + sep + name_len >= sizeof w->path) return PATH_TOO_LONG;
    if (sep) w->path[len] = '\\';
    std::memcpy(w->path + len + sep, n->original, name_len);
    w->path[len + sep + name_len] = 0;
    return len + sep + name_len;
}

int run(Walk* w, DxaVisit visit, void* ctx) {
    DxaDirInfo root;
    if (dxa_dir_entry(w->a, 0, &root) != 0 || !push(w, &root, 0)) return -1;
    while (w->depth > 0) {
        // The reference stays valid across push because the stack array is fixed and push writes
        // only above it.
        Frame& top = w->stack[w->depth - 1];
        if (top.next == top.dir.count) {
            --w->depth;
            continue;
        }
        DxaFileInfo f;
        DxaNameView n;
        if (dxa_dir_child(w->a, &top.dir, top.next++, &f) != 0 || dxa_name(w->a, f.name_offset, &n) != 0) return -1;
        DxaDirInfo holder = top.dir;
        // Each entry's path is written after its directory's prefix in the shared buffer. Deeper
        // entries write only past that prefix, so it is still in place when the walk returns to a
        // sibling.
        size_t len = extend_path(w, top.path_len, &n);
        // A directory is visited before its contents are listed, and the visitor gets a null path
        // when the path was cut. Any nonzero return aborts the walk.
        if (visit(ctx, &holder, &f, len == PATH_TOO_LONG ? nullptr : w->path) != 0) return -1;
        if (dxa_is_directory(&f)) {
            DxaDirInfo sub;
            if (dxa_dir_entry(w->a, f.data_offset, &sub) != 0 || !push(w, &sub, len)) return -1;
        }
    }
    return 0;
}

}  // namespace

int dxa_walk(const DxaArchive* a, DxaVisit visit, void* ctx) {
    if (!a->in_use && !a->block) return -1;
    uint64_t dir_bytes = a->block_size - a->dir_table;
    Walk* w = static_cast<Walk*>(kit_alloc(sizeof(Walk)));
    if (!w) return -1;
    std::memset(static_cast<void*>(w), 0, sizeof *w);
    w->a = a;
    w->stack_capacity = dir_bytes / DXA_DIR_ENTRY_SIZE;
    w->entries_left = (a->block_size - a->file_table) / DXA_FILE_ENTRY_SIZE;
    w->stack = static_cast<Frame*>(kit_alloc(size_t(w->stack_capacity) * sizeof(Frame)));
    // One bit for each byte offset of the directory table, plus one byte for rounding.
    w->seen = static_cast<uint8_t*>(kit_alloc(size_t(dir_bytes / 8 + 1)));
    int result = -1;
    if (w->stack && w->seen) {
        std::memset(w->seen, 0, size_t(dir_bytes / 8 + 1));
        result = run(w, visit, ctx);
    }
    if (w->stack) kit_free(w->stack);
    if (w->seen) kit_free(w->seen);
    kit_free(w);
    return result;
}
