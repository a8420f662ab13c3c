// Placeholder bodies of the text-file operations, listings and the Windows
// file calls until they land.
#include <cstring>

#include "kit/files_internal.h"
#include "kit/kit.h"
#include "kit/kit_files.h"
#include "kit/kit_internal.h"
#include "kit/kit_test.h"
#include "kit/win_calls.h"



WinHandle FindFirstFileA(const char*, WinFindDataA*) { return WIN_INVALID_HANDLE; }
int FindNextFileA(WinHandle, WinFindDataA*) { return 0; }
int FindClose(WinHandle) { return 1; }
int lstrlenA(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }
WinHandle CreateFileA(const char*, uint32_t, uint32_t, void*, uint32_t, uint32_t, WinHandle) { return WIN_INVALID_HANDLE; }
int ReadFile(WinHandle, void*, uint32_t, uint32_t* read, void*) { if (read) *read = 0; return 0; }
int CloseHandle(WinHandle) { return 0; }
