// Placeholder: music track sets and loop-point readers land here.
#include "shell/music.h"

KitHandle bgm_handles[4];
int bgm_play_type[4];
short bgm_set = -1;
short bgm_current = -1;
short bgm_request = -1;

// Each of these does nothing, and the readers give -1.
void select_bgm_set(short) {}
void start_bgm_slot(int) {}
void stop_current_bgm() {}
int open_ogg_with_loop_tags(KitSoundContext*) { return -1; }
// Gives -1, and an empty string when out has room, so a caller reading out finds no unset bytes.
int build_loop_file_name(const char*, char* out, int out_size) { if (out_size > 0) out[0] = 0; return -1; }
int read_loop_file(const char*, int64_t*, int64_t*) { return -1; }
void install_loop_point_readers() {}
