// The sound device: SDL's audio callback pulls from the mixer. When no device
// can be opened the kit runs a silent mixer instead, advanced by the clock on
// every sound call, so sounds still start, end and report as they would.
// Before kit_audio_open, and under SDL's dummy driver (headless runs and
// tests), nothing advances the voices but kit_test_mix, so that what a test
// hears does not depend on timing.
#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "kit/kit_internal.h"
#include "kit/kit_test.h"
#include "kit/sound_internal.h"

namespace {

enum class DeviceMode { Offline, Headless, Device, Silent };

using Clock = std::chrono::steady_clock;

DeviceMode g_mode = DeviceMode::Offline;
SDL_AudioDeviceID g_device = 0;
bool g_paused = false;
Clock::time_point g_silent_origin;
int64_t g_silent_done = 0;  // frames mixed since g_silent_origin

constexpr int kDeviceFrames = 1024;
constexpr int64_t kMaxCatchUpFrames = SOUND_MIX_RATE;  // a longer stall is skipped

void SDLCALL audio_callback(void*, Uint8* stream, int len) {
    kit_test_mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void start_silent_clock() {
    g_silent_origin = Clock::now();
    g_silent_done = 0;
}

}  // namespace

void sound_device_catch_up() {
    if (g_mode != DeviceMode::Silent || g_paused) return;
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - g_silent_origin);
    int64_t target = elapsed.count() * SOUND_MIX_RATE / 1000000;
    if (target - g_silent_done > kMaxCatchUpFrames) g_silent_done = target - kMaxCatchUpFrames;
    static float scratch[kDeviceFrames * 2];
    std::lock_guard<std::mutex> lock(sound_mutex());
    while (g_silent_done < target) {
        int n = static_cast<int>(std::min<int64_t>(kDeviceFrames, target - g_silent_done));
        sound_mix_locked(scratch, n);
        g_silent_done += n;
    }
}

int kit_audio_open() {
    if (g_mode != DeviceMode::Offline) return 0;
    g_paused = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        const char* driver = SDL_GetCurrentAudioDriver();
        if (driver && SDL_strcmp(driver, "dummy") == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            g_mode = DeviceMode::Headless;
            return 0;
        }
        SDL_AudioSpec want{};
        want.freq = SOUND_MIX_RATE;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kDeviceFrames;
        want.callback = audio_callback;
        g_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (g_device != 0) {
            g_mode = DeviceMode::Device;
            SDL_PauseAudioDevice(g_device, 0);
            return 0;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // No sound card is no reason to stop the game: mix in silence.
    g_mode = DeviceMode::Silent;
    start_silent_clock();
    return 0;
}

void kit_audio_close() {
    if (g_mode == DeviceMode::Device) {
        SDL_CloseAudioDevice(g_device);  // waits for a running callback
        g_device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    g_mode = DeviceMode::Offline;
    g_paused = false;
    kit_delete_all_sounds(0);
}

void kit_audio_pause(int paused) {
    bool pause = paused != 0;
    if (pause == g_paused) return;
    if (g_mode == DeviceMode::Device) SDL_PauseAudioDevice(g_device, pause ? 1 : 0);
    if (g_mode == DeviceMode::Silent) {
        if (pause) sound_device_catch_up();
        else start_silent_clock();
    }
    g_paused = pause;
}
