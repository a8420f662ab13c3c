// Placeholder bodies of the text-file and file-layer operations until they land.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "kit/kit.h"
#include "kit/kit_files.h"
#include "kit/kit_internal.h"
#include "kit/kit_test.h"
#include "kit/win_calls.h"

KitHandle kit_open_file(const char*, int) { return 0; }
int kit_read_text_line(char* buffer, int size, KitHandle) { if (size > 0) buffer[0] = 0; return -1; }
int kit_close_file(KitHandle) { return -1; }
int kit_textfile_delete(KitHandle) { return -1; }
int kit_test_live_files() { return 0; }
int kit_read_whole_file(const char* path, std::vector<unsigned char>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return 0;
}

int kit_files_start() { return 0; }
void kit_files_end() {}
void kit_set_file_table(const KitFileTable*) {}
const KitFileTable* kit_get_file_table() { return nullptr; }
const KitFileTable* kit_plain_file_table() { return nullptr; }
KitPlainFile* kit_plain_file_open(const char16_t*, int, int, int) { return nullptr; }
int kit_plain_file_close(KitPlainFile*) { return -1; }
int64_t kit_plain_file_tell(KitPlainFile*) { return -1; }
int kit_plain_file_seek(KitPlainFile*, int64_t, int) { return -1; }
uint64_t kit_plain_file_read(void*, uint64_t, uint64_t, KitPlainFile*) { return 0; }
int kit_plain_file_eof(KitPlainFile*) { return -1; }
int kit_plain_file_idle_check(KitPlainFile*) { return 1; }
uint64_t kit_plain_file_size(KitPlainFile*) { return 0; }
KitPlainFind* kit_plain_find_first(const char16_t*, KitFindData*) { return nullptr; }
int kit_plain_find_next(KitPlainFind*, KitFindData*) { return -1; }
int kit_plain_find_close(KitPlainFind*) { return 0; }
int kit_set_current_dir(const char16_t*) { return -1; }
int kit_get_current_dir(char16_t* buf, size_t n) { if (n) buf[0] = 0; return -1; }
void* kit_alloc(size_t bytes) { return std::calloc(1, bytes ? bytes : 1); }
void kit_free(void* p) { std::free(p); }
void kit_log(const char*) {}
KitLock* kit_lock_create() { return nullptr; }
void kit_lock_enter(KitLock*) {}
void kit_lock_leave(KitLock*) {}
void kit_lock_delete(KitLock*) {}
int kit_full_path_wide(char16_t* out, size_t n, const char16_t*) { if (n) out[0] = 0; return -1; }
int kit_wide_stricmp(const char16_t*, const char16_t*) { return 0; }
int kit_memcmp(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n); }
size_t kit_wide_len(const char16_t* s) { size_t n = 0; while (s[n]) ++n; return n; }
int kit_to_wide(int, const char*, size_t, char16_t* out, size_t n) { if (n) out[0] = 0; return -1; }
int kit_from_wide(int, const char16_t*, size_t, char* out, size_t n) { if (n) out[0] = 0; return -1; }

WinHandle FindFirstFileA(const char*, WinFindDataA*) { return WIN_INVALID_HANDLE; }
int FindNextFileA(WinHandle, WinFindDataA*) { return 0; }
int FindClose(WinHandle) { return 1; }
int lstrlenA(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }
WinHandle CreateFileA(const char*, uint32_t, uint32_t, void*, uint32_t, uint32_t, WinHandle) { return WIN_INVALID_HANDLE; }
int ReadFile(WinHandle, void*, uint32_t, uint32_t* read, void*) { if (read) *read = 0; return 0; }
int CloseHandle(WinHandle) { return 0; }
