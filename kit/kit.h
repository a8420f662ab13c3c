// The multimedia kit: window, 2-D drawing, sound, input, clock and text files.
// The game calls only these operations, always from the main thread. Strings
// are 8-bit text in the program's code page (932). Handles are KitHandle ints:
// 0 and -1 are never valid, and a released handle never becomes valid again.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

using KitHandle = int;

constexpr int KIT_SCREEN_BACK = -2;

constexpr int KIT_BLEND_NONE = 0;
constexpr int KIT_BLEND_ALPHA = 1;
constexpr int KIT_BLEND_ADD = 2;

constexpr int KIT_FILTER_NEAREST = 0;
constexpr int KIT_FILTER_BILINEAR = 1;

constexpr int KIT_SAVE_BMP = 0;

constexpr int KIT_SOUND_STORAGE_MEMORY_STREAM = 2;

constexpr int KIT_PLAY_BACKGROUND = 1;
constexpr int KIT_PLAY_LOOP = 3;

constexpr int KIT_SCREEN_WIDTH = 640;
constexpr int KIT_SCREEN_HEIGHT = 480;

struct KitRect {
    int x1, y1, x2, y2;  // x1 <= x < x2, y1 <= y < y2
};

// --- Window, start-up and frame ---------------------------------------------
int kit_set_window_title(const char* title);            // before kit_init
int kit_set_windowed(int windowed);                     // before kit_init
int kit_set_window_resizable(int resizable, int scale); // before kit_init
int kit_set_log_enabled(int enabled);
// 0 when up; -1 on failure (no window or renderer, or only a windowless video
// driver that nobody asked for through SDL_VIDEODRIVER: a message says so).
int kit_init();
int kit_set_screen_mode(int width, int height, int bits, int refresh);
int kit_set_transparent_color(int r, int g, int b);
// Handles window messages; -1 once the window was closed (and ever after).
// While the window is inactive it returns only when active again or closed.
int kit_process_messages();
int kit_clear_screen_rect(const KitRect* rect = nullptr);  // null: whole target
int kit_clear_screen();
int kit_set_draw_target(int target);  // KIT_SCREEN_BACK; resets the clip area
int kit_present_frame();
int kit_now_ms(int unused);   // 31-bit millisecond clock
// Gives the processor away for about ms milliseconds (the frame wait uses it
// for all but the last moments). Returns at once while a test clock is set.
void kit_sleep_ms(int ms);
int kit_random(int max);      // 0..max inclusive, the kit's own generator
int kit_shutdown();

// --- Input --------------------------------------------------------------------
int kit_read_all_keys(unsigned char* keys256);  // 1/0 per DirectInput scan code
int kit_key_down(int dik_code);
// Bit 0 down, 1 left, 2 right, 3 up, bits 4..27 buttons 1..24; 0 without a pad.
int kit_read_joypad(int pad);

// --- Graphics -------------------------------------------------------------------
KitHandle kit_load_graphic(const char* path, int unused);  // -1 on failure
// Cells are taken row by row; cell k goes to out[k]. 0, or -1 (every entry -1)
// when the file is missing or a taken cell lies outside the image.
int kit_load_graphic_tiles(const char* path, int count, int columns, int rows,
                           int cell_w, int cell_h, KitHandle* out, int unused1,
                           int unused2, int unused3);
KitHandle kit_derive_graphic(int x, int y, int w, int h, KitHandle source);
int kit_delete_handle(KitHandle handle, int unused);  // graphics, sounds, files

int kit_draw_graphic(int x, int y, KitHandle h, int transparent);
int kit_draw_graphic_mirrored(int x, int y, KitHandle h, int transparent);
// Scaled and turned clockwise about the image centre (integer halves) at (cx, cy).
int kit_draw_graphic_rotated(int cx, int cy, double scale, double radians,
                             KitHandle h, int transparent, int unused1 = 0,
                             int unused2 = 0);
// Corners top-left, top-right, bottom-right, bottom-left.
int kit_draw_graphic_quad(int x1, int y1, int x2, int y2, int x3, int y3,
                          int x4, int y4, KitHandle h, int transparent);
int kit_draw_box(int x1, int y1, int x2, int y2, unsigned color, int fill);
int kit_draw_text(int x, int y, const char* text, unsigned color, int unused);
int kit_set_font_size(int pixels);
int kit_set_font_thickness(int thickness);  // 0..9
unsigned kit_make_color(int r, int g, int b);
int kit_set_blend_mode(int mode, int param);
int kit_set_draw_brightness(int r, int g, int b);
int kit_set_texture_filter(int filter);
int kit_set_clip_area(int x1, int y1, int x2, int y2);
// The back buffer area written as a 24-bit BMP file into a new file; the
// folder is not created and nothing that stands at the path is ever replaced
// or written through. 0 when saved, KIT_SAVE_NAME_TAKEN when something exists
// at the path (nothing is read back then), -1 on any other failure.
constexpr int KIT_SAVE_NAME_TAKEN = -2;
int kit_save_screen_area(int x1, int y1, int x2, int y2, const char* path,
                         int type, int quality, int unused1, int unused2);

// --- Sound ------------------------------------------------------------------------
int kit_set_sound_storage_mode(int mode);
KitHandle kit_load_sound(const char* path, int buffers, int unused);  // -1 on failure
int kit_play_sound(KitHandle h, int type, int from_start);
int kit_stop_sound(KitHandle h, int unused);
int kit_sound_playing(KitHandle h);
int kit_set_sound_volume(int volume, KitHandle h);  // volume first
int kit_delete_all_sounds(int unused);

// The sound loader's hooks into the game: the loop points of Ogg comments and
// of companion loop files. The game installs them before loading any sound.
struct KitSoundContext;  // an Ogg stream being opened by the sound loader
struct KitSoundHooks {
    // Opens the Ogg stream of ctx (kit_sound_ctx_open_ogg) and sets the loop
    // region from its comments. 0 when open, -1 when it cannot be opened.
    int (*open_ogg_with_loop_tags)(KitSoundContext* ctx);
    // Name of a sound's companion loop file; 0 on success, -1 when it does not fit.
    int (*build_loop_file_name)(const char* sound_path, char* out, int out_size);
    // 0 and the region [start, end) when the file gives a valid loop, else -1.
    int (*read_loop_file)(const char* loop_path, int64_t* start, int64_t* end);
};
void kit_set_sound_hooks(const KitSoundHooks* hooks);  // null: no hooks
int kit_sound_ctx_open_ogg(KitSoundContext* ctx);      // 0 or -1
int kit_sound_ctx_comment_count(KitSoundContext* ctx);
// Comment i as raw bytes (not NUL terminated); null when out of range.
const char* kit_sound_ctx_comment(KitSoundContext* ctx, int i, int* length);
int64_t kit_sound_ctx_total_samples(KitSoundContext* ctx);
// Sets (start < end) or clears (start < 0) the loop region of the sound.
void kit_sound_ctx_set_loop(KitSoundContext* ctx, int64_t start, int64_t end);

// --- Text files -------------------------------------------------------------------
KitHandle kit_open_file(const char* path, int unused);  // 0 on failure
// Next line without its CR LF, at most size-1 bytes (the rest comes next call),
// in the program's code page; -1 (and an empty buffer) at the end of the file.
int kit_read_text_line(char* buffer, int size, KitHandle h);
int kit_close_file(KitHandle h);

// Reads a whole file through the kit's file layer (archives apply). 0, or -1
// when it is missing, unreadable or larger than max_bytes (then nothing of it
// is read).
int kit_read_whole_file(const char* path, std::vector<unsigned char>* out, uint64_t max_bytes);
// Reads at most the first max_bytes of a file: 0 or -1.
int kit_read_file_start(const char* path, std::vector<unsigned char>* out, uint64_t max_bytes);

// --- Written files ------------------------------------------------------------
// Pushes what was written to the stream through to the disk: the stream's
// buffer, then the system's cache of the file. A file about to replace another
// by a rename is synced first, so a power loss cannot leave it empty or cut
// under the real name. 0, or -1 when either step fails (the write is lost).
int kit_sync_file(std::FILE* f);

// --- The game's own files (options, scores, progress, replays) ------------------
// Plain files, never sought in archives; paths in the program's code page with
// '/' or '\\' separators, found whatever the case of their letters.
// Reads at most the first max_bytes of the file into buf, only when it is a
// regular file (or a link to one): a pipe, device or folder at the path is
// refused without waiting on it. The bytes read, or -1 when it is missing or
// refused.
int64_t kit_read_saved_file(const char* path, void* buf, uint64_t max_bytes);
// Writes size bytes as the file at path: into a fresh file at path + ".tmp",
// made anew whatever stood at that name (a link there is removed, never
// followed), synced and renamed over the old file. 0, or -1 when the old file
// stays as it was (a missing folder, a folder in the file's place, a failed
// write).
int kit_replace_saved_file(const char* path, const void* data, size_t size);
