// Placeholder bodies of the sound operations until the mixer lands.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "kit/kit.h"
#include "kit/kit_files.h"
#include "kit/kit_internal.h"
#include "kit/kit_test.h"
#include "kit/win_calls.h"

// Sound calls that keep no state and play nothing. Loading, playing, stopping, deleting and
// opening an Ogg context report -1 or a null or zero result, while settings and opening the device
// report success. The test hooks report no live sounds, a 44100 rate and silence.
int kit_set_sound_storage_mode(int) { return 0; }
KitHandle kit_load_sound(const char*, int, int) { return -1; }
int kit_play_sound(KitHandle, int, int) { return -1; }
int kit_stop_sound(KitHandle, int) { return -1; }
int kit_sound_playing(KitHandle) { return 0; }
int kit_set_sound_volume(int, KitHandle) { return -1; }
int kit_delete_all_sounds(int) { return 0; }
void kit_set_sound_hooks(const KitSoundHooks*) {}
int kit_sound_ctx_open_ogg(KitSoundContext*) { return -1; }
int kit_sound_ctx_comment_count(KitSoundContext*) { return 0; }
const char* kit_sound_ctx_comment(KitSoundContext*, int, int*) { return nullptr; }
int64_t kit_sound_ctx_total_samples(KitSoundContext*) { return 0; }
void kit_sound_ctx_set_loop(KitSoundContext*, int64_t, int64_t) {}
int kit_sound_delete(KitHandle) { return -1; }
int kit_audio_open() { return 0; }
void kit_audio_close() {}
void kit_audio_pause(int) {}
int kit_test_live_sounds() { return 0; }
// out must hold at least 2 * frames floats; all are zeroed, so 512 frames clear 1024 floats (4096
// bytes).
void kit_test_mix(float* out, int frames) { std::memset(out, 0, sizeof(float) * 2 * frames); }
int kit_test_mixer_rate() { return 44100; }

