// Placeholder bodies of the window, graphics and input operations until the
// SDL implementation lands. Everything fails harmlessly.
#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/kit_test.h"
#include "kit/win_calls.h"

// Window, graphics and input calls that open and draw nothing: setters and frame calls return 0,
// graphic loads, deletes and draws return -1, and kit_init starts files then audio while
// kit_shutdown stops them in reverse. Keys, joypad and clock read zero until a test setter turns
// faking on, then return what it stored; the draw record only ever gets cleared here.
int kit_set_window_title(const char*) { return 0; }
int kit_set_windowed(int) { return 0; }
int kit_set_window_resizable(int, int) { return 0; }
int kit_set_log_enabled(int) { return 0; }
bool kit_log_is_enabled() { return false; }
int kit_init() { kit_files_start(); kit_audio_open(); return 0; }
int kit_set_screen_mode(int, int, int, int) { return 0; }
int kit_set_transparent_color(int, int, int) { return 0; }
int kit_process_messages() { return 0; }
int kit_clear_screen_rect(const KitRect*) { return 0; }
int kit_clear_screen() { return 0; }
int kit_set_draw_target(int) { return 0; }
int kit_present_frame() { return 0; }
static bool g_clock_fake = false;
static int g_clock_ms = 0;
static int g_clock_mode = 0;
// Returns 0 while the fake clock is off, else the stored time masked to 31 bits; mode 2 then adds
// 1 per call and wraps, so set_clock(2, 2147483647) reads 2147483647 then 0, while any other mode
// returns the same value each time.
int kit_now_ms(int) {
    if (!g_clock_fake) return 0;
    int v = g_clock_ms & 0x7FFFFFFF;
    if (g_clock_mode == 2) g_clock_ms = static_cast<int>((static_cast<unsigned>(g_clock_ms) + 1u) & 0x7FFFFFFFu);
    return v;
}
int kit_random(int) { return 0; }
int kit_shutdown() { kit_audio_close(); kit_files_end(); return 0; }
static bool g_keys_fake = false;
static unsigned char g_keys[256];
static bool g_pad_fake = false;
static uint32_t g_pad = 0;
// keys must hold 256 bytes; each gets the faked state or 0.
int kit_read_all_keys(unsigned char* keys) { for (int i = 0; i < 256; ++i) keys[i] = g_keys_fake ? g_keys[i] : 0; return 0; }
// Codes outside 0..255 read as 0 instead of indexing past the table.
int kit_key_down(int code) { return (g_keys_fake && code >= 0 && code < 256) ? g_keys[code] : 0; }
int kit_read_joypad(int) { return g_pad_fake ? static_cast<int>(g_pad) : 0; }
KitHandle kit_load_graphic(const char*, int) { return -1; }
// out must have room for count handles, each set to -1.
int kit_load_graphic_tiles(const char*, int count, int, int, int, int, KitHandle* out, int, int, int) {
    for (int i = 0; i < count; ++i) out[i] = -1;
    return -1;
}
KitHandle kit_derive_graphic(int, int, int, int, KitHandle) { return -1; }
int kit_gfx_delete(KitHandle) { return -1; }
int kit_draw_graphic(int, int, KitHandle, int) { return -1; }
int kit_draw_graphic_mirrored(int, int, KitHandle, int) { return -1; }
int kit_draw_graphic_rotated(int, int, double, double, KitHandle, int, int, int) { return -1; }
int kit_draw_graphic_quad(int, int, int, int, int, int, int, int, KitHandle, int) { return -1; }
int kit_draw_box(int, int, int, int, unsigned, int) { return 0; }
int kit_draw_text(int, int, const char*, unsigned, int) { return 0; }
int kit_set_font_size(int) { return 0; }
int kit_set_font_thickness(int) { return 0; }
// Keeps the low 8 bits of each channel: (300, 0, 255) gives red 44, so 0x2C00FF.
unsigned kit_make_color(int r, int g, int b) { return (unsigned(r & 255) << 16) | (unsigned(g & 255) << 8) | unsigned(b & 255); }
int kit_set_blend_mode(int, int) { return 0; }
int kit_set_draw_brightness(int, int, int) { return 0; }
int kit_set_texture_filter(int) { return 0; }
int kit_set_clip_area(int, int, int, int) { return 0; }
int kit_save_screen_area(int, int, int, int, const char*, int, int, int, int) { return -1; }

void kit_test_set_keys(const unsigned char* keys) {
    g_keys_fake = keys != nullptr;
    for (int i = 0; i < 256; ++i) g_keys[i] = keys ? keys[i] : 0;
}
void kit_test_set_joypad(int use, uint32_t mask) { g_pad_fake = use != 0; g_pad = mask; }
// use also becomes the mode kit_now_ms reads: 0 off, 2 ticking, any other value frozen at ms.
void kit_test_set_clock(int use, int ms) { g_clock_fake = use != 0; g_clock_mode = use; g_clock_ms = ms; }
void kit_test_seed_random(uint32_t) {}
void kit_test_set_message_box_answer(int) {}
void kit_test_request_close() {}
int kit_test_live_graphics() { return 0; }
int kit_test_read_pixels(int, int, int, int, uint32_t*) { return -1; }
uint32_t kit_test_pixel(int, int) { return 0; }

int MessageBoxA(WinHandle, const char*, const char*, unsigned) { return WIN_IDNO; }

static std::vector<KitDrawCall> g_draws;
void kit_test_record_draws(int) { g_draws.clear(); }
const std::vector<KitDrawCall>& kit_test_draw_calls() { return g_draws; }
