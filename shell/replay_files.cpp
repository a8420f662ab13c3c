// Replay files and the replay list; reading, writing and listing land here.
#include "shell/replay_files.h"

ReplayListEntry* replay_list_head;
ReplayListEntry* replay_list_tail;
int replay_count;

void free_replay_file_list() {
    ReplayListEntry* e = replay_list_head;
    while (e) {
        ReplayListEntry* next = e->next;
        delete e;
        e = next;
    }
    replay_list_head = nullptr;
    replay_list_tail = nullptr;
}
