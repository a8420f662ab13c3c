// Links between the kit's own modules (window and graphics, sound, files).
#pragma once

#include "kit/kit.h"

// Release of one handle by its module; -1 when not a live handle of it.
int kit_gfx_delete(KitHandle h);
int kit_sound_delete(KitHandle h);
int kit_textfile_delete(KitHandle h);

// Sound device, opened by kit_init and closed by kit_shutdown. Without a
// device the mixer runs silent: every sound call still behaves.
int kit_audio_open();
void kit_audio_close();
void kit_audio_pause(int paused);  // the window became inactive / active

// File layer start and end (the table's init and end hooks).
int kit_files_start();
void kit_files_end();

// Log switch shared by the modules.
bool kit_log_is_enabled();

// True when SDL settled on a video driver without a window (dummy, offscreen)
// that `requested` (the SDL_VIDEODRIVER setting, a comma-separated list or
// null) does not name: the game would run unseen.
bool kit_headless_driver_unasked(const char* chosen, const char* requested);
