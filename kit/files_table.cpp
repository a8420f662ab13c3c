// The file-function table through which the kit opens every file it reads for
// the game, and its default: the plain-file table. Plain files and listings
// get ids from counters that never repeat, so a stale id finds nothing.
#include <atomic>
#include <mutex>
#include <new>
#include <unordered_map>

#include "kit/files_internal.h"
#include "kit/kit_files.h"
#include "kit/kit_internal.h"

namespace {

// One lock guards both maps and both counters. Ids start at 1, so 0, the failure value of
// plain_open, never names a file, and because the counters only count up, a closed id is never
// issued again.
std::mutex g_ids_mutex;
std::unordered_map<KitFileId, KitPlainFile*> g_files;
std::unordered_map<KitFindId, KitPlainFind*> g_finds;
KitFileId g_next_file = 1;
KitFindId g_next_find = 1;

// Null means no table was set; kit_get_file_table then hands out the plain table. The table is
// held by pointer, so one passed to kit_set_file_table must stay alive while in use.
std::atomic<const KitFileTable*> g_table{nullptr};

// An unknown or closed id gives null, which each kit_plain_file_* call turns into its failure
// value: -1 for tell, seek and eof, 0 for read.
KitPlainFile* file_of(KitFileId id) {
    std::lock_guard<std::mutex> guard(g_ids_mutex);
    auto it = g_files.find(id);
    return it == g_files.end() ? nullptr : it->second;
}

KitPlainFind* find_of(KitFindId id) {
    std::lock_guard<std::mutex> guard(g_ids_mutex);
    auto it = g_finds.find(id);
    return it == g_finds.end() ? nullptr : it->second;
}

// The blocking flag is always passed as 1, whatever the caller gives.
KitFileId plain_open(const char16_t* path, int cache, int, int async) {
    KitPlainFile* f = kit_plain_file_open(path, cache, 1, async);
    if (!f) return 0;
    std::lock_guard<std::mutex> guard(g_ids_mutex);
    KitFileId id = g_next_file++;
    g_files[id] = f;
    return id;
}

// The id leaves the map under the lock before the file is closed, so a second close of the same id
// finds nothing and returns -1.
int plain_close(KitFileId id) {
    KitPlainFile* f;
    {
        std::lock_guard<std::mutex> guard(g_ids_mutex);
        auto it = g_files.find(id);
        if (it == g_files.end()) return -1;
        f = it->second;
        g_files.erase(it);
    }
    return kit_plain_file_close(f);
}

int64_t plain_tell(KitFileId id) { return kit_plain_file_tell(file_of(id)); }

int plain_seek(KitFileId id, int64_t offset, int origin) {
    return kit_plain_file_seek(file_of(id), offset, origin);
}

uint64_t plain_read(void* buf, uint64_t size, uint64_t count, KitFileId id) {
    return kit_plain_file_read(buf, size, count, file_of(id));
}

// A stale id and a file at its end both give -1.
int plain_eof(KitFileId id) { return kit_plain_file_eof(file_of(id)); }

int plain_idle_check(KitFileId id) {
    KitPlainFile* f = file_of(id);
    return f ? kit_plain_file_idle_check(f) : -1;
}

// Every live plain file reports kind 0; a stale id reports -1.
int plain_file_kind(KitFileId id) { return file_of(id) ? 0 : -1; }

int plain_set_current_dir(const char16_t* path) { return kit_set_current_dir(path); }

int plain_get_current_dir(char16_t* buf) { return kit_get_current_dir(buf, KIT_MAX_PATH_CHARS); }

// The byte size becomes a count of UTF-16 units: 520 bytes give 260, and an odd last byte is
// dropped.
int plain_get_current_dir_sized(char16_t* buf, size_t size_bytes) {
    return kit_get_current_dir(buf, size_bytes / sizeof(char16_t));
}

// Failure gives -1 here, not 0 as for files; find ids come from their own counter.
KitFindId plain_find_first(const char16_t* pattern, KitFindData* d) {
    KitPlainFind* f = kit_plain_find_first(pattern, d);
    if (!f) return -1;
    std::lock_guard<std::mutex> guard(g_ids_mutex);
    KitFindId id = g_next_find++;
    g_finds[id] = f;
    return id;
}

int plain_find_next(KitFindId id, KitFindData* d) {
    KitPlainFind* f = find_of(id);
    return f ? kit_plain_find_next(f, d) : -1;
}

int plain_find_close(KitFindId id) {
    KitPlainFind* f;
    {
        std::lock_guard<std::mutex> guard(g_ids_mutex);
        auto it = g_finds.find(id);
        if (it == g_finds.end()) return -1;
        f = it->second;
        g_finds.erase(it);
    }
    return kit_plain_find_close(f);
}

int plain_init() { return 0; }
int plain_end() { return 0; }

// Positional aggregate initialisation: the numbered slots must stay in the member order of
// KitFileTable.
const KitFileTable kPlainTable = {
    plain_open,                   // 0
    plain_close,                  // 1
    plain_tell,                   // 2
    plain_seek,                   // 3
    plain_read,                   // 4
    plain_eof,                    // 5
    plain_idle_check,             // 6
    plain_file_kind,              // 7
    plain_set_current_dir,        // 8
    plain_get_current_dir,        // 9
    plain_get_current_dir_sized,  // 10
    plain_find_first,             // 11
    plain_find_next,              // 12
    plain_find_close,             // 13
    plain_init,
    plain_end,
};

}  // namespace

void kit_set_file_table(const KitFileTable* table) { g_table.store(table); }

const KitFileTable* kit_get_file_table() {
    const KitFileTable* t = g_table.load();
    return t ? t : &kPlainTable;
}

const KitFileTable* kit_plain_file_table() { return &kPlainTable; }

// Starts whichever table is current; a table without init needs no start.
int kit_files_start() {
    const KitFileTable* t = kit_get_file_table();
    return t->init ? t->init() : 0;
}

// Ends the table current now, which is the one that opened the scripts only if it has not been
// replaced since start.
void kit_files_end() {
    // Scripts still open are closed through the table that opened them
    // before that table ends.
    kit_textfile_close_all();
    const KitFileTable* t = kit_get_file_table();
    if (t->end) t->end();
}

namespace {

// Reads the whole file (whole_only) or its first max_bytes into out.
int read_file(const char* path, std::vector<unsigned char>* out, uint64_t max_bytes, bool whole_only) {
    if (!out) return -1;
    out->clear();
    std::u16string wide;
    if (!kit_program_path_to_wide(path, &wide) || wide.empty()) return -1;
    // Seeking to the end (origin 2) and telling gives the size. With 1000 bytes and max_bytes 256,
    // a whole read fails (size -1) and a start read takes 256 bytes.
    const KitFileTable* t = kit_get_file_table();
    KitFileId h = t->open_file(wide.c_str(), 0, 0, 0);
    if (h == 0) return -1;
    int result = -1;
    if (t->seek(h, 0, 2) == 0) {
        int64_t size = t->tell(h);
        // The size is checked before anything of it is allocated.
        if (size >= 0 && static_cast<uint64_t>(size) > max_bytes) {
            if (!whole_only) size = static_cast<int64_t>(max_bytes);
            else size = -1;
        }
        // Sizes beyond what the vector can hold fail here, and bad_alloc from resize is caught, so
        // a huge file returns -1 instead of throwing.
        if (size >= 0 && t->seek(h, 0, 0) == 0 && static_cast<uint64_t>(size) <= out->max_size()) {
            try {
                out->resize(static_cast<size_t>(size));
                // An empty file skips the read and succeeds with an empty vector; any short read
                // fails.
                uint64_t n = size > 0 ? t->read(out->data(), 1, static_cast<uint64_t>(size), h) : 0;
                if (n == static_cast<uint64_t>(size)) result = 0;
            } catch (const std::bad_alloc&) {
            }
        }
    }
    // Closed on every path once opened; on failure out is emptied, so a caller never sees part of
    // a file.
    t->close_file(h);
    if (result != 0) out->clear();
    return result;
}

}  // namespace

int kit_read_whole_file(const char* path, std::vector<unsigned char>* out, uint64_t max_bytes) {
    return read_file(path, out, max_bytes, true);
}

int kit_read_file_start(const char* path, std::vector<unsigned char>* out, uint64_t max_bytes) {
    return read_file(path, out, max_bytes, false);
}
