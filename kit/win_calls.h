// Small stand-ins for the three Windows services the game calls directly: the
// start-up question box, the listing of replay files and the reading of stage
// maps. Same meaning as the originals, our own minimal types.
#pragma once

#include <cstdint>

using WinHandle = void*;
inline WinHandle const WIN_INVALID_HANDLE = reinterpret_cast<WinHandle>(-1);

// Question box.
constexpr unsigned WIN_MB_YESNO = 0x04;
constexpr unsigned WIN_MB_ICONQUESTION = 0x20;
constexpr int WIN_IDYES = 6;
constexpr int WIN_IDNO = 7;
int MessageBoxA(WinHandle owner, const char* text, const char* caption, unsigned type);

// Directory listing.
constexpr uint32_t WIN_FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr int WIN_MAX_PATH = 260;
struct WinFindDataA {
    uint32_t dwFileAttributes;
    uint64_t nFileSizeBytes;
    char cFileName[WIN_MAX_PATH];
};
// Pattern "folder/*.ext" (one wildcard component); entries in name order.
WinHandle FindFirstFileA(const char* pattern, WinFindDataA* data);  // WIN_INVALID_HANDLE when none
int FindNextFileA(WinHandle find, WinFindDataA* data);              // nonzero while entries remain
int FindClose(WinHandle find);
int lstrlenA(const char* s);
// Windows finds a file whatever the case of its letters. The game's own file
// streams (replays) go through this to name a path as it stands on disk, the
// way the listing above finds its folder: as written when that exists, else
// component by component ignoring ASCII case. A missing last component keeps
// its spelling under its found folder (a file about to be made). 1 and the
// path in out, or 0 when a folder on the way is missing or out is too small.
int win_find_path(const char* path, char* out, int out_size);

// Read-only file access for the stage maps.
constexpr uint32_t WIN_GENERIC_READ = 0x80000000u;
constexpr uint32_t WIN_FILE_SHARE_READ = 0x1;
constexpr uint32_t WIN_OPEN_EXISTING = 3;
WinHandle CreateFileA(const char* path, uint32_t access, uint32_t share, void* security,
                      uint32_t disposition, uint32_t flags, WinHandle templ);
int ReadFile(WinHandle file, void* buffer, uint32_t to_read, uint32_t* read, void* overlapped);
int CloseHandle(WinHandle h);
