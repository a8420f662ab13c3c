// The sound device: SDL's audio callback pulls from the mixer. When no device
// can be opened the kit runs a silent mixer instead, a thread that mixes into
// nothing every 10 ms, so sounds still start, end and report as they would.
// Before kit_audio_open, and under SDL's dummy driver (headless runs and
// tests), nothing advances the voices but kit_test_mix, so that what a test
// hears does not depend on timing.
#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kit/kit_internal.h"
#include "kit/kit_test.h"
#include "kit/sound_internal.h"

namespace {

enum class DeviceMode { Offline, Headless, Device, Silent };

using Clock = std::chrono::steady_clock;

constexpr int kDeviceFrames = 1024;
constexpr int kSilentFrames = SOUND_MIX_RATE / 100;  // one 10 ms period

DeviceMode g_mode = DeviceMode::Offline;
SDL_AudioDeviceID g_device = 0;
bool g_paused = false;

// The silent mixer's thread and what it shares with the main thread.
std::thread g_silent_thread;
std::mutex g_silent_mutex;
std::condition_variable g_silent_wake;
bool g_silent_stop = false;
bool g_silent_paused = false;

void SDLCALL audio_callback(void*, Uint8* stream, int len) {
    kit_test_mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void silent_mixer() {
    static float scratch[kSilentFrames * 2];
    auto period = std::chrono::microseconds(1000000LL * kSilentFrames / SOUND_MIX_RATE);
    auto next = Clock::now();
    std::unique_lock<std::mutex> lock(g_silent_mutex);
    while (!g_silent_stop) {
        if (g_silent_paused) {
            g_silent_wake.wait(lock, [] { return g_silent_stop || !g_silent_paused; });
            next = Clock::now();
            continue;
        }
        lock.unlock();
        kit_test_mix(scratch, kSilentFrames);
        lock.lock();
        next += period;
        auto now = Clock::now();
        if (next < now - std::chrono::seconds(1)) next = now;  // after a stall, do not rush to catch up
        g_silent_wake.wait_until(lock, next, [] { return g_silent_stop || g_silent_paused; });
    }
}

void start_silent_mixer() {
    {
        std::lock_guard<std::mutex> lock(g_silent_mutex);
        g_silent_stop = false;
        g_silent_paused = false;
    }
    g_silent_thread = std::thread(silent_mixer);
}

void stop_silent_mixer() {
    {
        std::lock_guard<std::mutex> lock(g_silent_mutex);
        g_silent_stop = true;
    }
    g_silent_wake.notify_all();
    if (g_silent_thread.joinable()) g_silent_thread.join();
}

}  // namespace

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
        g_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // SDL converts to the card
        if (g_device != 0) {
            g_mode = DeviceMode::Device;
            SDL_PauseAudioDevice(g_device, 0);
            return 0;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // No sound card is no reason to stop the game: mix in silence.
    g_mode = DeviceMode::Silent;
    start_silent_mixer();
    return 0;
}

void kit_audio_close() {
    if (g_mode == DeviceMode::Device) {
        SDL_CloseAudioDevice(g_device);  // waits for a running callback
        g_device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if (g_mode == DeviceMode::Silent) {
        stop_silent_mixer();
    }
    g_mode = DeviceMode::Offline;
    g_paused = false;
    kit_delete_all_sounds(0);
}

void kit_audio_pause(int paused) {
    bool pause = paused != 0;
    if (pause == g_paused) return;
    g_paused = pause;
    if (g_mode == DeviceMode::Device) SDL_PauseAudioDevice(g_device, pause ? 1 : 0);
    if (g_mode == DeviceMode::Silent) {
        {
            std::lock_guard<std::mutex> lock(g_silent_mutex);
            g_silent_paused = pause;
        }
        g_silent_wake.notify_all();
    }
}
