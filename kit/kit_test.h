// Seams for tests and headless runs: injected input, clock, random seed and
// question-box answer, pixel read-back, the offline mixer and handle counts.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/kit.h"

// Keyboard: replaces the device state until cleared with null.
void kit_test_set_keys(const unsigned char* dik256);
// Pad: use != 0 replaces the device mask by mask until called with use == 0.
void kit_test_set_joypad(int use, uint32_t mask);
// Clock: use 0 = the real clock; use 1 = kit_now_ms returns ms (masked to 31
// bits); use 2 = starts at ms and advances by 1 on every kit_now_ms call, so a
// busy wait on the clock ends without real time passing; use 3 = likewise but
// by 17 (a whole frame) per call, so the frame wait ends at its first read.
void kit_test_set_clock(int use, int ms);
// Null drawing: on = clears, draws and presentation are accepted and skip all
// pixel work (the draw log still records), for headless runs at full speed.
void kit_test_set_null_drawing(int on);
void kit_test_seed_random(uint32_t seed);
// Question box: answer >= 0 is returned without showing anything; -1 shows it.
void kit_test_set_message_box_answer(int answer);
// Closes the window as the user would (the next kit_process_messages sees it).
void kit_test_request_close();

// The bytes the PNG reader allocated while decoding the last PNG picture
// (its pixels not counted).
uint64_t kit_test_png_heap_bytes();

// Saved files: hook is called once, by the next save, with the name of its
// written and synced temporary file just before the rename; a nonzero result
// fails the save there. Null clears it.
void kit_test_before_saved_rename(int (*hook)(const char* temp_path));

// The bytes of a loaded Ogg sound's image that its decoder is shown (the
// image up to the end of its last page); -1 for a handle of no Ogg sound.
int64_t kit_test_ogg_stream_bytes(KitHandle h);

int kit_test_live_handles();  // graphics + sounds + files alive now
int kit_test_live_graphics();
int kit_test_live_sounds();
int kit_test_live_files();

// Back buffer read-back as 0x00RRGGBB; 0 on success.
int kit_test_read_pixels(int x, int y, int w, int h, uint32_t* out);
uint32_t kit_test_pixel(int x, int y);

// The mixer as a pure function: mixes frames of interleaved stereo float at
// the mixer's rate, advancing every voice as the device would.
void kit_test_mix(float* out, int frames);
int kit_test_mixer_rate();

// Draw recording: while on, every draw call is logged as the game made it
// (valid handle or not), so tests can check what a screen asks to draw.
enum class KitDrawOp { Graphic, Mirrored, Rotated, Quad, Box, Text };
struct KitDrawCall {
    KitDrawOp op;
    int x, y;        // top-left, centre (Rotated), first corner (Quad, Box)
    int x2, y2;      // third corner (Quad), second corner (Box)
    KitHandle handle;
    int transparent;
    double scale, radians;
    unsigned color;
    int blend_mode, blend_param;
};
void kit_test_record_draws(int on);  // turning it on clears the log
const std::vector<KitDrawCall>& kit_test_draw_calls();
