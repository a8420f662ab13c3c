// Replay files and the replay file list of the replay menu.
//
// A replay file is replay_input stored whole: exactly REPLAY_INPUT_SIZE bytes,
// byte 0 the run's weapons, byte n the buttons of play frame n. Replays are
// kept per difficulty in "replay/easy", "replay/normal", "replay/hard" and
// "replay/super", found whatever the case of their names (as the listing
// finds them); saving a replay makes its folder when it is missing.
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

// The replay list page's view.
extern int replay_list_top;     // index of the first row shown
extern int replay_list_rows;    // rows shown
extern short replay_list_slide; // x offset of the names while they slide in

constexpr int REPLAY_LIST_ROWS = 29;
constexpr int REPLAY_LIST_MAX = 1000;       // nodes a listing keeps at most
constexpr int REPLAY_NAME_MIN = 4;          // characters of a listed file name
constexpr int REPLAY_NAME_MAX = 28;
constexpr short REPLAY_LIST_SLIDE_START = 1260;

// Folder name of difficulty d ("easy", "normal", "hard", "super"), or null
// when d is not a difficulty.
const char* replay_folder_name(int d);

// "replay/<folder>/<folder>_<score as nine digits>.rpy" for difficulty d into
// out; false when d is not a difficulty or the name does not fit.
bool format_replay_save_path(int d, int score_value, char* out, int out_size);

// Fills replay_input from the file at path (its folders found whatever their
// case): a shorter file is padded with the character '0' (0x30), bytes past
// the buffer are ignored. A file that cannot be opened (missing, a folder, a
// pipe or anything else that is not a regular file) leaves every byte '0' and
// gives false.
bool read_replay_file(const char* path);

// Writes replay_input to the replay file of the run (difficulty and score),
// replacing one of the same name. The file is written beside its final name
// and renamed over it, so a failed write never leaves a partial replay.
// A missing folder is made first. False, with a line on the error stream, when
// nothing was written.
bool write_replay_file();

// Lists the replay folder of the current difficulty into the list and
// switches the title menu to the replay list page.
void build_replay_list();

// Deletes every node of the list; head and tail become null, the count 0.
void free_replay_file_list();
