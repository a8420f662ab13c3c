// Music track sets in four slots, and the loop points read from Ogg comments
// and companion loop files for the kit's sound loader.
#pragma once

#include <cstdint>

#include "kit/kit.h"

extern KitHandle bgm_handles[4];
extern int bgm_play_type[4];
extern short bgm_set;
extern short bgm_current;
extern short bgm_request;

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
