// Stand-ins for the Windows file calls the game makes itself: the replay
// listing and the reading of stage maps. They use the plain files directly,
// never the file table, so archives do not apply. Paths are code page 932
// with '\\' or '/' separators and are found whatever their case.
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>

#include "kit/files_internal.h"
#include "kit/kit_files.h"
#include "kit/win_calls.h"

namespace {

enum class WinKind { Find, File };

struct WinObject {
    WinKind kind;
    KitPlainFind* find;
    KitPlainFile* file;
};

// Live handles, so that a closed or foreign handle is refused, not followed.
std::mutex g_win_mutex;
std::unordered_set<WinObject*> g_win_live;

WinHandle track(WinKind kind, KitPlainFind* find, KitPlainFile* file) {
    WinObject* o = new (std::nothrow) WinObject{kind, find, file};
    if (!o) return WIN_INVALID_HANDLE;
    std::lock_guard<std::mutex> guard(g_win_mutex);
    g_win_live.insert(o);
    return o;
}

WinObject* lookup(WinHandle h, WinKind kind) {
    std::lock_guard<std::mutex> guard(g_win_mutex);
    auto it = g_win_live.find(static_cast<WinObject*>(h));
    return it != g_win_live.end() && (*it)->kind == kind ? *it : nullptr;
}

WinObject* release(WinHandle h, WinKind kind) {
    std::lock_guard<std::mutex> guard(g_win_mutex);
    auto it = g_win_live.find(static_cast<WinObject*>(h));
    if (it == g_win_live.end() || (*it)->kind != kind) return nullptr;
    WinObject* o = *it;
    g_win_live.erase(it);
    return o;
}

// The entry with its name in code page 932; false when the name is too long.
bool fill(const KitFindData& d, WinFindDataA* out) {
    WinFindDataA data{};
    data.dwFileAttributes = d.attributes;
    data.nFileSizeBytes = d.size;
    if (kit_from_wide(KIT_CODEPAGE_PROGRAM, d.name, kit_wide_len(d.name), data.cFileName, WIN_MAX_PATH) < 0)
        return false;
    *out = data;
    return true;
}

// The next entry that fits the record; false at the end.
bool next_entry(KitPlainFind* find, WinFindDataA* out) {
    KitFindData d;
    while (kit_plain_find_next(find, &d) == 0)
        if (fill(d, out)) return true;
    return false;
}

}  // namespace

WinHandle FindFirstFileA(const char* pattern, WinFindDataA* data) {
    std::u16string wide;
    if (!data || !kit_program_path_to_wide(pattern, &wide)) return WIN_INVALID_HANDLE;
    KitFindData d;
    KitPlainFind* find = kit_plain_find_first(wide.c_str(), &d);
    if (!find) return WIN_INVALID_HANDLE;
    if (!fill(d, data) && !next_entry(find, data)) {
        kit_plain_find_close(find);
        return WIN_INVALID_HANDLE;
    }
    WinHandle h = track(WinKind::Find, find, nullptr);
    if (h == WIN_INVALID_HANDLE) kit_plain_find_close(find);
    return h;
}

int FindNextFileA(WinHandle find, WinFindDataA* data) {
    WinObject* o = lookup(find, WinKind::Find);
    if (!o || !data) return 0;
    return next_entry(o->find, data) ? 1 : 0;
}

int FindClose(WinHandle find) {
    WinObject* o = release(find, WinKind::Find);
    if (!o) return 0;
    kit_plain_find_close(o->find);
    delete o;
    return 1;
}

int lstrlenA(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

int win_find_path(const char* path, char* out, int out_size) {
    if (!path || !out || out_size <= 0) return 0;
    std::u16string wide;
    std::string native;
    if (!kit_program_path_to_wide(path, &wide) || wide.empty() || !kit_native_path(wide.c_str(), &native)) return 0;
    std::string found;
    if (!kit_resolve_path(native, &found)) {
        const size_t cut = native.find_last_of('/');
        const std::string name = cut == std::string::npos ? native : native.substr(cut + 1);
        if (name.empty()) return 0;
        std::string folder;
        if (cut != std::string::npos && !kit_resolve_path(native.substr(0, cut == 0 ? 1 : cut), &folder)) return 0;
        found = folder.empty() ? name : (folder.back() == '/' ? folder + name : folder + "/" + name);
    }
    if (found.size() >= static_cast<size_t>(out_size)) return 0;
    std::memcpy(out, found.c_str(), found.size() + 1);
    return 1;
}

// Only what the map loader asks for: reading a file that exists.
WinHandle CreateFileA(const char* path, uint32_t access, uint32_t, void*, uint32_t disposition, uint32_t,
                      WinHandle) {
    if (access != WIN_GENERIC_READ || disposition != WIN_OPEN_EXISTING) return WIN_INVALID_HANDLE;
    std::u16string wide;
    if (!kit_program_path_to_wide(path, &wide) || wide.empty()) return WIN_INVALID_HANDLE;
    KitPlainFile* file = kit_plain_file_open(wide.c_str(), 0, 1, 0);
    if (!file) return WIN_INVALID_HANDLE;
    WinHandle h = track(WinKind::File, nullptr, file);
    if (h == WIN_INVALID_HANDLE) kit_plain_file_close(file);
    return h;
}

int ReadFile(WinHandle file, void* buffer, uint32_t to_read, uint32_t* read, void*) {
    if (read) *read = 0;
    WinObject* o = lookup(file, WinKind::File);
    if (!o || (!buffer && to_read > 0)) return 0;
    uint64_t n = to_read > 0 ? kit_plain_file_read(buffer, 1, to_read, o->file) : 0;
    if (read) *read = static_cast<uint32_t>(n);
    return 1;
}

int CloseHandle(WinHandle h) {
    WinObject* o = release(h, WinKind::File);
    if (!o) return 0;
    kit_plain_file_close(o->file);
    delete o;
    return 1;
}
