/*
 * Implements the kit's file table. Each open or find first asks archive_lookup_path whether an
 * archive holds the path. If one does, the call reads through a DxaStream or DxaFind record. If
 * not, or if the stream cannot open, it falls back to the kit's plain file functions. Open files
 * live in a fixed slot table under a lock. A handle is the slot number with ARCHIVE_HANDLE_TAG
 * set, so a valid handle is never 0. Find handles are heap pointers. Each archived record holds
 * one cache reference, which is given back when the record is closed.
 */
#include "archive/archive_layer.h"

#include <cstring>

#include "archive/archive_cache.h"
#include "archive/dxa_find.h"
#include "archive/dxa_stream.h"

namespace {

constexpr int KIND_PLAIN = 0;
constexpr int KIND_ARCHIVED = 1;

// `kind` is -1 while the record is being built, then KIND_PLAIN or KIND_ARCHIVED. Only the member
// that matches `kind` is used.
struct OpenFileRecord {
    int kind;
    KitPlainFile* plain_file;
    int archive_index;
    DxaStream stream;
};

struct ArchiveFindHandle {
    int kind;
    int archive_index;
    KitPlainFind* plain;
    DxaFindRecord* archived;
};

// open_count counts the non-null slots. It lets archive_open_file reject a full table before it
// searches for a free slot.
OpenFileRecord* open_file_table[ARCHIVE_MAX_OPEN_FILES];
int open_count = 0;
KitLock* archive_layer_lock = nullptr;
int initialised = 0;

// The record of a handle; the tag bits are ignored and a slot beyond the
// table is an empty slot.
OpenFileRecord* record_of(KitFileId h) {
    // Example: 0xF0000005 masks to slot 5. The tag is not checked, so any value with the same low
    // bits picks the same slot.
    uint64_t slot = uint64_t(h) & ARCHIVE_SLOT_MASK;
    if (slot >= uint64_t(ARCHIVE_MAX_OPEN_FILES)) return nullptr;
    return open_file_table[slot];
}

ArchiveFindHandle* find_of(KitFindId f) {
    // 0 and -1 are the failure values that archive_find_first can hand out, so neither can name a
    // find handle.
    if (f == 0 || f == -1) return nullptr;
    return reinterpret_cast<ArchiveFindHandle*>(static_cast<intptr_t>(f));
}

}  // namespace

KitFileId archive_open_file(const char16_t* path, int cache, int, int async) {
    // The first open initialises the layer on its own, creating the lock before it is entered.
    if (!initialised) archive_layer_init();
    // The lock covers the slot table and also the archive lookup, including archive_cache_open and
    // its shared cache state.
    kit_lock_enter(archive_layer_lock);
    if (open_count >= ARCHIVE_MAX_OPEN_FILES) {
        kit_lock_leave(archive_layer_lock);
        kit_log("同時に開けるファイルの数が限界を超えました\n");
        return 0;
    }
    int slot = 0;
    while (open_file_table[slot]) ++slot;
    OpenFileRecord* rec = static_cast<OpenFileRecord*>(kit_alloc(sizeof(OpenFileRecord)));
    if (!rec) {
        kit_lock_leave(archive_layer_lock);
        kit_log("ファイルの情報を格納するメモリの確保に失敗しました\n");
        return 0;
    }
    std::memset(static_cast<void*>(rec), 0, sizeof *rec);
    rec->kind = -1;
    char in_archive[DXA_PATTERN_BYTES];
    int index = -1;
    // An archive is tried first. Only when no archive holds the path, or the named file cannot be
    // opened from it, is the plain file opened instead.
    if (archive_lookup_path(path, &index, in_archive, sizeof in_archive) == 0) {
        if (dxa_stream_open(&rec->stream, archive_cache_archive(index), in_archive) == 0) {
            rec->kind = KIND_ARCHIVED;
            rec->archive_index = index;
        } else {
            // The lookup took a reference for this record. A failed stream open must give it back,
            // or the archive could never be released.
            archive_cache_release(index);
        }
    }
    if (rec->kind != KIND_ARCHIVED) {
        // The third parameter of this function is ignored; the plain open always gets 1.
        rec->plain_file = kit_plain_file_open(path, cache, 1, async);
        if (rec->plain_file) rec->kind = KIND_PLAIN;
    }
    if (rec->kind < 0) {
        kit_free(rec);
        kit_lock_leave(archive_layer_lock);
        return 0;
    }
    open_file_table[slot] = rec;
    ++open_count;
    kit_lock_leave(archive_layer_lock);
    return KitFileId(uint32_t(slot) | ARCHIVE_HANDLE_TAG);
}

int archive_close_file(KitFileId h) {
    kit_lock_enter(archive_layer_lock);
    OpenFileRecord* rec = record_of(h);
    if (!rec) {
        kit_lock_leave(archive_layer_lock);
        return -1;
    }
    if (rec->kind == KIND_ARCHIVED) {
        // Only lowers the count. The archive stays cached until archive_release_unused finds its
        // count at 0.
        archive_cache_release(rec->archive_index);
        dxa_stream_close(&rec->stream);
    } else {
        kit_plain_file_close(rec->plain_file);
    }
    kit_free(rec);
    open_file_table[uint64_t(h) & ARCHIVE_SLOT_MASK] = nullptr;
    --open_count;
    kit_lock_leave(archive_layer_lock);
    return 0;
}

int64_t archive_tell(KitFileId h) {
    OpenFileRecord* rec = record_of(h);
    if (!rec) return -1;
    if (rec->kind == KIND_ARCHIVED) return int64_t(dxa_stream_tell(&rec->stream));
    return kit_plain_file_tell(rec->plain_file);
}

int archive_seek(KitFileId h, int64_t offset, int origin) {
    OpenFileRecord* rec = record_of(h);
    if (!rec) return -1;
    if (rec->kind == KIND_ARCHIVED) return dxa_stream_seek(&rec->stream, offset, origin);
    return kit_plain_file_seek(rec->plain_file, offset, origin);
}

uint64_t archive_read(void* buffer, uint64_t size, uint64_t count, KitFileId h) {
    OpenFileRecord* rec = record_of(h);
    if (!rec) return 0;  // no elements, never -1 taken for a count
    if (rec->kind != KIND_ARCHIVED) return kit_plain_file_read(buffer, size, count, rec->plain_file);
    if (size == 0 || count == 0) return 0;
    // The stream cuts the request at what remains of the file.
    uint64_t want = count > UINT64_MAX / size ? UINT64_MAX : size * count;
    // Only whole elements are counted. For example, with size 4, count 10 and 38 bytes left, the
    // stream reads 38 bytes and the call returns 9.
    return dxa_stream_read(&rec->stream, buffer, want) / size;
}

int archive_eof(KitFileId h) {
    OpenFileRecord* rec = record_of(h);
    if (!rec) return -1;
    if (rec->kind == KIND_ARCHIVED) return dxa_stream_eof(&rec->stream);
    return kit_plain_file_eof(rec->plain_file);
}

int archive_idle_check(KitFileId h) {
    OpenFileRecord* rec = record_of(h);
    if (!rec) return -1;
    if (rec->kind == KIND_ARCHIVED) return 1;  // archived reads finish before they return
    return kit_plain_file_idle_check(rec->plain_file);
}

int archive_file_kind(KitFileId h) {
    OpenFileRecord* rec = record_of(h);
    return rec ? rec->kind : -1;
}

int archive_set_current_dir(const char16_t* path) { return kit_set_current_dir(path); }

int archive_get_current_dir(char16_t* buffer) { return kit_get_current_dir(buffer, KIT_MAX_PATH_CHARS); }

int archive_get_current_dir_sized(char16_t* buffer, size_t size_bytes) {
    // The size is given in bytes and converted to characters: 100 bytes allow 50.
    return kit_get_current_dir(buffer, size_bytes / sizeof(char16_t));
}

KitFindId archive_find_first(const char16_t* pattern, KitFindData* data) {
    ArchiveFindHandle* h = static_cast<ArchiveFindHandle*>(kit_alloc(sizeof(ArchiveFindHandle)));
    if (!h) return -1;
    std::memset(static_cast<void*>(h), 0, sizeof *h);
    char in_archive[DXA_PATTERN_BYTES];
    int index = -1;
    if (archive_lookup_path(pattern, &index, in_archive, sizeof in_archive) == 0) {
        h->kind = KIND_ARCHIVED;
        h->archive_index = index;
        // The find record reads from the cached archive, so the reference taken by the lookup is
        // held until archive_find_close.
        h->archived = dxa_find_first(archive_cache_archive(index), in_archive, data);
        if (!h->archived) {
            archive_cache_release(index);
            kit_free(h);
            return -1;
        }
    } else {
        h->kind = KIND_PLAIN;
        h->plain = kit_plain_find_first(pattern, data);
        if (!h->plain) {
            kit_free(h);
            return -1;
        }
    }
    return KitFindId(reinterpret_cast<intptr_t>(h));
}

int archive_find_next(KitFindId f, KitFindData* data) {
    ArchiveFindHandle* h = find_of(f);
    if (!h) return -1;
    if (h->kind == KIND_ARCHIVED) return dxa_find_next(h->archived, data);
    return kit_plain_find_next(h->plain, data);
}

int archive_find_close(KitFindId f) {
    ArchiveFindHandle* h = find_of(f);
    if (!h) return -1;
    if (h->kind == KIND_ARCHIVED) {
        dxa_find_close(h->archived);
        // Closes the find record before giving back its archive's reference.
        archive_cache_release(h->archive_index);
    } else {
        kit_plain_find_close(h->plain);
    }
    kit_free(h);
    return 0;
}

int archive_layer_init() {
    // A second call fails, so the lock is created only once.
    if (initialised) return -1;
    archive_layer_lock = kit_lock_create();
    // Also empties the list of refused archive files, so files refused before are read again.
    archive_release_unused();
    initialised = 1;
    return 0;
}

int archive_layer_end() {
    if (!initialised) return -1;
    // Entries still referenced by open files or finds stay in the cache; only those with count 0
    // are closed.
    archive_release_unused();
    kit_lock_delete(archive_layer_lock);
    archive_layer_lock = nullptr;
    initialised = 0;
    return 0;
}

int archive_open_count() { return open_count; }

int archive_file_archive_index(KitFileId h) {
    OpenFileRecord* rec = record_of(h);
    return rec && rec->kind == KIND_ARCHIVED ? rec->archive_index : -1;
}

const KitFileTable* archive_file_table() {
    // Entries must follow the kit's slot numbers shown. The two hooks follow the fourteen file
    // functions.
    static const KitFileTable table = {
        archive_open_file,              // 0
        archive_close_file,             // 1
        archive_tell,                   // 2
        archive_seek,                   // 3
        archive_read,                   // 4
        archive_eof,                    // 5
        archive_idle_check,             // 6
        archive_file_kind,              // 7
        archive_set_current_dir,        // 8
        archive_get_current_dir,        // 9
        archive_get_current_dir_sized,  // 10
        archive_find_first,             // 11
        archive_find_next,              // 12
        archive_find_close,             // 13
        archive_layer_init,
        archive_layer_end,
    };
    return &table;
}
