// Music track sets in four slots, and the loop points read from Ogg comments
// and companion loop files for the kit's sound loader.
#pragma once

#include <cstdint>

#include "kit/kit.h"

constexpr int BGM_SLOTS = 4;
constexpr int BGM_SET_COUNT = 11;

extern KitHandle bgm_handles[BGM_SLOTS];
extern int bgm_play_type[BGM_SLOTS];
extern short bgm_set;
extern short bgm_current;
extern short bgm_request;

// One track of a set: its file and how it plays.
struct BgmTrack {
    const char* path;  // null: the slot stays empty
    int play_type;     // KIT_PLAY_LOOP or KIT_PLAY_BACKGROUND
};
// Sets 0-10, slots 0-2 (slot 3 is never filled).
const BgmTrack& bgm_track(int set, int slot);

// Swaps the loaded set; selecting the loaded set does nothing. Starts nothing.
void select_bgm_set(short set);
// Stops the current slot (when one is current and playing) and starts slot.
void start_bgm_slot(int slot);
// Stops the current slot when one is current and playing.
void stop_current_bgm();

int open_ogg_with_loop_tags(KitSoundContext* ctx);
int build_loop_file_name(const char* sound_path, char* out, int out_size);
int read_loop_file(const char* loop_path, int64_t* start, int64_t* end);
// Installs the three loop readers into the kit's sound loader.
void install_loop_point_readers();
