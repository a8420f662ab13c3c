// Replay files and the replay file list of the replay menu.
#pragma once

struct ReplayListEntry {
    ReplayListEntry* prev;
    ReplayListEntry* next;
    char name[100];  // file name without folder
    int index;       // position in the list from 0
};

extern ReplayListEntry* replay_list_head;
extern ReplayListEntry* replay_list_tail;
extern int replay_count;

// Deletes every node of the list; head and tail become null.
void free_replay_file_list();
