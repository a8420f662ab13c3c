// Placeholder bodies of the text-file operations, listings and the Windows
// file calls until they land.
#include <cstring>

#include "kit/files_internal.h"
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
void kit_textfile_close_all() {}


WinHandle FindFirstFileA(const char*, WinFindDataA*) { return WIN_INVALID_HANDLE; }
int FindNextFileA(WinHandle, WinFindDataA*) { return 0; }
int FindClose(WinHandle) { return 1; }
int lstrlenA(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }
WinHandle CreateFileA(const char*, uint32_t, uint32_t, void*, uint32_t, uint32_t, WinHandle) { return WIN_INVALID_HANDLE; }
int ReadFile(WinHandle, void*, uint32_t, uint32_t* read, void*) { if (read) *read = 0; return 0; }
int CloseHandle(WinHandle) { return 0; }
