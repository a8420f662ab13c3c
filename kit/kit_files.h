// The kit's file layer: every file the kit opens for the game (images, sounds,
// loop files, scripts) is read through a table of fourteen file functions. The
// kit installs a plain-file table by default; the archive layer installs its
// own. Paths in the table are UTF-16; '\\' and '/' both separate.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t KIT_FILE_ATTR_DIRECTORY = 0x10;
constexpr uint32_t KIT_FILE_ATTR_NORMAL = 0x80;
constexpr int KIT_FIND_NAME_CHARS = 260;

struct KitFindData {
    uint32_t attributes;
    uint64_t creation_time;    // seconds since the epoch
    uint64_t last_write_time;  // seconds since the epoch
    uint64_t size;
    char16_t name[KIT_FIND_NAME_CHARS];  // NUL terminated
};

using KitFileId = int64_t;  // a handle of the table; 0 means failure
using KitFindId = int64_t;  // a listing of the table; -1 means failure

// The fourteen slots in order, plus the start-up and shutdown hooks.
struct KitFileTable {
    KitFileId (*open_file)(const char16_t* path, int cache, int unused, int async);  // 0
    int (*close_file)(KitFileId h);                                   // 1
    int64_t (*tell)(KitFileId h);                                     // 2
    int (*seek)(KitFileId h, int64_t offset, int origin);             // 3: 0 start, 1 current, 2 end
    uint64_t (*read)(void* buf, uint64_t size, uint64_t count, KitFileId h);  // 4: whole elements
    int (*eof)(KitFileId h);                                          // 5: -1 once a read met the end
    int (*idle_check)(KitFileId h);                                   // 6
    int (*file_kind)(KitFileId h);                                    // 7: 1 archived, 0 plain, -1 none
    int (*set_current_dir)(const char16_t* path);                     // 8
    int (*get_current_dir)(char16_t* buf);                            // 9: buf of KIT_MAX_PATH_CHARS
    int (*get_current_dir_sized)(char16_t* buf, size_t size_bytes);   // 10
    KitFindId (*find_first)(const char16_t* pattern, KitFindData* d); // 11
    int (*find_next)(KitFindId f, KitFindData* d);                    // 12: 0, or -1 at the end
    int (*find_close)(KitFindId f);                                   // 13
    int (*init)();  // called by kit_init
    int (*end)();   // called by kit_shutdown
};

constexpr size_t KIT_MAX_PATH_CHARS = 1536;

void kit_set_file_table(const KitFileTable* table);  // null: the plain table
const KitFileTable* kit_get_file_table();
const KitFileTable* kit_plain_file_table();

// --- Plain files (the fallback of the archive layer) ---------------------------
// Paths are resolved ignoring case component by component when the exact path
// does not exist.
struct KitPlainFile;
KitPlainFile* kit_plain_file_open(const char16_t* path, int cache, int blocking, int async);
int kit_plain_file_close(KitPlainFile* f);
int64_t kit_plain_file_tell(KitPlainFile* f);
int kit_plain_file_seek(KitPlainFile* f, int64_t offset, int origin);
uint64_t kit_plain_file_read(void* buf, uint64_t size, uint64_t count, KitPlainFile* f);
int kit_plain_file_eof(KitPlainFile* f);
int kit_plain_file_idle_check(KitPlainFile* f);
uint64_t kit_plain_file_size(KitPlainFile* f);

struct KitPlainFind;
KitPlainFind* kit_plain_find_first(const char16_t* pattern, KitFindData* d);  // null when none
int kit_plain_find_next(KitPlainFind* f, KitFindData* d);
int kit_plain_find_close(KitPlainFind* f);

int kit_set_current_dir(const char16_t* path);
int kit_get_current_dir(char16_t* buf, size_t buf_chars);

// --- Heap, log, lock ---------------------------------------------------------
void* kit_alloc(size_t bytes);
void kit_free(void* p);
void kit_log(const char* text);  // dropped while the log is switched off
struct KitLock;
KitLock* kit_lock_create();
void kit_lock_enter(KitLock* lock);
void kit_lock_leave(KitLock* lock);
void kit_lock_delete(KitLock* lock);

// --- Paths and characters --------------------------------------------------
// Absolute path with '\\' separators, "." and ".." resolved, a relative path
// joined to the current directory. Length in chars, or -1 when it does not fit.
int kit_full_path_wide(char16_t* out, size_t out_chars, const char16_t* path);
int kit_wide_stricmp(const char16_t* a, const char16_t* b);  // folds a-z only
int kit_memcmp(const void* a, const void* b, size_t n);
size_t kit_wide_len(const char16_t* s);

constexpr int KIT_CODEPAGE_PROGRAM = 932;
// Converts 8-bit text of a code page (932, 936, 949, 950, 1252, 65001, ...) to
// UTF-16 and back. Result: chars (or bytes) written without the terminator,
// -1 when the code page is unknown or the output does not fit. Always terminates.
int kit_to_wide(int codepage, const char* src, size_t src_bytes, char16_t* out, size_t out_chars);
int kit_from_wide(int codepage, const char16_t* src, size_t src_chars, char* out, size_t out_bytes);
