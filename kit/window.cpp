// The window: settings stored before kit_init, start-up and shutdown, the
// message pump with its pause while the window is inactive, the sticky close
// and the presentation of the 640x480 back buffer scaled to the window.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

#include "kit/gfx_internal.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/kit_test.h"

namespace {

struct WindowSettings {
    std::string title = "";  // code page 932
    bool windowed = false;   // full screen unless asked
    bool resizable = false;
};

WindowSettings g_settings;
KitVideo g_video;
bool g_log_enabled = true;

// Message pump state, reset by kit_init.
bool g_closed = false;
bool g_close_requested = false;
bool g_focus_lost = false;
bool g_minimized = false;

void destroy_video() {
    if (g_video.back) SDL_DestroyTexture(g_video.back);
    if (g_video.renderer) SDL_DestroyRenderer(g_video.renderer);
    if (g_video.window) SDL_DestroyWindow(g_video.window);
    g_video = KitVideo{};
}

SDL_Renderer* create_renderer(SDL_Window* window) {
    SDL_Renderer* r = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    return r;
}

// Notes what an event means for the window's activity, its life and the pads.
void handle_event(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_QUIT: g_closed = true; break;
    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE: g_closed = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: g_focus_lost = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: g_focus_lost = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: g_minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: g_minimized = false; break;
        default: break;  // SHOWN, HIDDEN and the rest do not pause
        }
        break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED: kit_pads_device_event(); break;
    default: break;
    }
}

void drain_events() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) handle_event(ev);
    if (g_close_requested) {
        g_close_requested = false;
        g_closed = true;
    }
}

bool same_name(const char* a, size_t n, const char* b) {
    return SDL_strlen(b) == n && SDL_strncasecmp(a, b, n) == 0;
}

// Says why the game stops, on stderr and in a box where one can still be shown.
void report_no_display(const char* driver) {
    const std::string msg = std::string("Velkaris cannot open its window: no display was found, and the video system "
                                        "fell back to its windowless \"") + driver +
                            "\" driver, where the game would run unseen. Start it from a desktop session "
                            "(or set SDL_VIDEODRIVER to run it without a window on purpose).";
    std::fprintf(stderr, "%s\n", msg.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Velkaris", msg.c_str(), nullptr);
}

}  // namespace

bool kit_headless_driver_unasked(const char* chosen, const char* requested) {
    if (!chosen) return false;
    if (SDL_strcasecmp(chosen, "dummy") != 0 && SDL_strcasecmp(chosen, "offscreen") != 0) return false;
    for (const char* p = requested; p && *p;) {
        const char* end = SDL_strchr(p, ',');
        const size_t n = end ? size_t(end - p) : SDL_strlen(p);
        if (same_name(p, n, chosen)) return false;
        p = end ? end + 1 : nullptr;
    }
    return true;
}

SDL_Rect kit_letterbox(int out_w, int out_h) {
    SDL_Rect r{0, 0, out_w, out_h};
    if (out_w <= 0 || out_h <= 0) return r;
    if (static_cast<long long>(out_w) * KIT_SCREEN_HEIGHT > static_cast<long long>(out_h) * KIT_SCREEN_WIDTH) {
        r.w = static_cast<int>(static_cast<long long>(out_h) * KIT_SCREEN_WIDTH / KIT_SCREEN_HEIGHT);
        r.x = (out_w - r.w) / 2;
    } else {
        r.h = static_cast<int>(static_cast<long long>(out_w) * KIT_SCREEN_HEIGHT / KIT_SCREEN_WIDTH);
        r.y = (out_h - r.h) / 2;
    }
    r.w = SDL_max(r.w, 1);
    r.h = SDL_max(r.h, 1);
    return r;
}

KitVideo& kit_video() { return g_video; }

int kit_set_window_title(const char* title) {
    g_settings.title = title ? title : "";
    if (g_video.window) SDL_SetWindowTitle(g_video.window, kit_cp932_to_utf8(g_settings.title.c_str()).c_str());
    return 0;
}

int kit_set_windowed(int windowed) {
    g_settings.windowed = windowed != 0;
    return 0;
}

int kit_set_window_resizable(int resizable, int) {
    g_settings.resizable = resizable != 0;
    return 0;
}

int kit_set_log_enabled(int enabled) {
    g_log_enabled = enabled != 0;
    return 0;
}

bool kit_log_is_enabled() { return g_log_enabled; }

int kit_init() {
    if (g_video.up) return 0;
    g_closed = false;
    g_close_requested = false;
    g_focus_lost = false;
    g_minimized = false;

    // Pads keep reporting while another window has the focus (the pause on
    // focus loss already keeps the game from reading them then).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
        // Without pads the game still runs on the keyboard.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return -1;
    }
    // When the window system cannot be reached SDL may settle on a driver
    // that shows nothing; the game would then run invisibly at full speed.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (kit_headless_driver_unasked(driver, SDL_getenv("SDL_VIDEODRIVER"))) {
        report_no_display(driver);
        SDL_Quit();
        return -1;
    }

    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!g_settings.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    else if (g_settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    std::string title = kit_cp932_to_utf8(g_settings.title.c_str());
    g_video.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      KIT_SCREEN_WIDTH, KIT_SCREEN_HEIGHT, flags);
    if (g_video.window) g_video.renderer = create_renderer(g_video.window);
    if (g_video.renderer)
        g_video.back = SDL_CreateTexture(g_video.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         KIT_SCREEN_WIDTH, KIT_SCREEN_HEIGHT);
    if (!g_video.back) {
        destroy_video();
        SDL_Quit();
        return -1;
    }
    // The game takes no mouse input: no pointer over the full-screen picture.
    SDL_ShowCursor(g_settings.windowed ? SDL_ENABLE : SDL_DISABLE);
    SDL_SetTextureBlendMode(g_video.back, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(g_video.back, SDL_ScaleModeLinear);
    g_video.up = true;

    SDL_SetRenderTarget(g_video.renderer, g_video.back);
    kit_draw_state_reset();
    kit_clear_screen();
    if (TTF_WasInit() == 0) TTF_Init();
    kit_text_start();
    kit_pads_start();

    kit_files_start();
    kit_audio_open();  // no device: the kit runs with a silent mixer
    return 0;
}

int kit_set_screen_mode(int width, int height, int, int) {
    // The picture is always 640x480; the window scales it.
    return (width == KIT_SCREEN_WIDTH && height == KIT_SCREEN_HEIGHT) ? 0 : -1;
}

int kit_process_messages() {
    if (g_closed) return -1;
    if (!g_video.up) {
        if (g_close_requested) {
            g_close_requested = false;
            g_closed = true;
        }
        return g_closed ? -1 : 0;
    }
    drain_events();
    if ((g_focus_lost || g_minimized) && !g_closed) {
        kit_audio_pause(1);
        while ((g_focus_lost || g_minimized) && !g_closed) {
            SDL_Event ev;
            if (SDL_WaitEventTimeout(&ev, 100)) handle_event(ev);
            if (g_close_requested) {
                g_close_requested = false;
                g_closed = true;
            }
        }
        kit_audio_pause(0);
    }
    return g_closed ? -1 : 0;
}

int kit_present_frame() {
    if (!g_video.up) return -1;
    if (kit_null_drawing()) return 0;
    SDL_Renderer* r = g_video.renderer;
    int out_w = 0, out_h = 0;
    SDL_SetRenderTarget(r, nullptr);
    SDL_GetRendererOutputSize(r, &out_w, &out_h);
    SDL_Rect dst = kit_letterbox(out_w, out_h);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, g_video.back, nullptr, &dst);
    SDL_RenderPresent(r);
    SDL_SetRenderTarget(r, g_video.back);
    SDL_RenderSetClipRect(r, &kit_draw_state().clip);
    return 0;
}

int kit_shutdown() {
    if (!g_video.up) return 0;
    kit_audio_close();
    kit_files_end();
    // Every texture goes before the renderer that owns it.
    kit_graphics_release_all();
    kit_text_end();
    kit_pads_end();
    if (TTF_WasInit()) TTF_Quit();
    destroy_video();
    SDL_Quit();
    return 0;
}

void kit_test_request_close() { g_close_requested = true; }
