// Links between the kit's window, graphics, text and input modules: the SDL
// objects that live between kit_init and kit_shutdown and the current draw state.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

#include "kit/kit.h"
#include "kit/kit_test.h"

// Window, renderer and the 640x480 back buffer all drawing goes to.
struct KitVideo {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* back = nullptr;
    bool up = false;  // between a successful kit_init and kit_shutdown
};
KitVideo& kit_video();

// The picture's place in a window of out_w x out_h pixels: the largest
// 4:3 rectangle, centred.
SDL_Rect kit_letterbox(int out_w, int out_h);

// The state every later draw uses.
struct KitDrawState {
    int blend_mode = KIT_BLEND_NONE;
    int blend_param = 255;
    int bright_r = 255, bright_g = 255, bright_b = 255;
    int filter = KIT_FILTER_NEAREST;
    SDL_Rect clip{0, 0, KIT_SCREEN_WIDTH, KIT_SCREEN_HEIGHT};
};
KitDrawState& kit_draw_state();
void kit_draw_state_reset();  // the initial state; also applies the clip

// Module start and end, called by kit_init and kit_shutdown.
void kit_graphics_release_all();  // every graphic handle released
void kit_text_start();
void kit_text_end();               // fonts closed, rendered text dropped
void kit_pads_start();
void kit_pads_end();
void kit_pads_device_event();      // a pad was plugged in or pulled out

// 8-bit text of the program's code page (932) as UTF-8; bytes that do not
// convert are dropped.
std::string kit_cp932_to_utf8(const char* text, size_t bytes);
std::string kit_cp932_to_utf8(const char* text);

// True while null drawing is on (kit_test_set_null_drawing).
bool kit_null_drawing();

// Appends one call to the draw log while recording is on.
void kit_record_draw(const KitDrawCall& call);
