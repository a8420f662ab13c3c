// The replay file list: one heap node per listed file, in listing order.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/game_state.h"
#include "kit/win_calls.h"
#include "shell/replay_files.h"

ReplayListEntry* replay_list_head;
ReplayListEntry* replay_list_tail;
int replay_count;

int replay_list_top;
int replay_list_rows;
short replay_list_slide;

namespace {

// A file name the list takes: 4 to 28 characters with ".rpy" in it.
bool listable(const char* name, int length) {
    return length >= REPLAY_NAME_MIN && length <= REPLAY_NAME_MAX && std::strstr(name, ".rpy");
}

// Appends a node for a name of length characters; false when no memory is left.
bool append(const char* name, int length, int index) {
    ReplayListEntry* node = new (std::nothrow) ReplayListEntry{};
    if (!node) return false;
    const size_t n = std::min(static_cast<size_t>(length), sizeof node->name - 1);
    std::memcpy(node->name, name, n);
    node->name[n] = 0;
    node->index = index;
    node->prev = replay_list_tail;
    node->next = nullptr;
    if (replay_list_tail) replay_list_tail->next = node;
    else replay_list_head = node;
    replay_list_tail = node;
    return true;
}

// Lists the folder's replays into the (empty) list; the number of nodes.
int list_folder(const char* folder) {
    char pattern[64];
    const int n = std::snprintf(pattern, sizeof pattern, "replay/%s/*.rpy", folder);
    if (n <= 0 || n >= static_cast<int>(sizeof pattern)) return 0;
    WinFindDataA entry;
    WinHandle find = FindFirstFileA(pattern, &entry);
    if (find == WIN_INVALID_HANDLE) return 0;
    int nodes = 0;
    do {
        if (entry.dwFileAttributes & WIN_FILE_ATTRIBUTE_DIRECTORY) continue;
        entry.cFileName[WIN_MAX_PATH - 1] = 0;
        const int length = lstrlenA(entry.cFileName);
        if (listable(entry.cFileName, length)) {
            if (!append(entry.cFileName, length, nodes)) break;
            ++nodes;
        }
        if (nodes >= REPLAY_LIST_MAX) break;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return nodes;
}

}  // namespace

void free_replay_file_list() {
    ReplayListEntry* e = replay_list_head;
    while (e) {
        ReplayListEntry* next = e->next;
        delete e;
        e = next;
    }
    replay_list_head = nullptr;
    replay_list_tail = nullptr;
    replay_count = 0;
}

void build_replay_list() {
    replay_list_slide = REPLAY_LIST_SLIDE_START;
    free_replay_file_list();
    const char* folder = replay_folder_name(difficulty);
    replay_count = folder ? list_folder(folder) : 0;
    replay_list_top = 0;
    menu_cursor[MENU_PAGE_REPLAY_LIST] = 0;
    menu_page = MENU_PAGE_REPLAY_LIST;
}
