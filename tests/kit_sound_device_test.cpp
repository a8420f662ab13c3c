// The sound device. Without any device the silent mixer still lets sounds
// start and end in real time (the test waits, with a generous limit, only to
// see them end); under SDL's dummy driver only the test seam moves the voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/kit_test.h"
#include "tests/support/audio_fixtures.h"

namespace {

using audio_fixtures::make_wav16;
using audio_fixtures::write_temp_file;

KitHandle load_frames(const char* name, int frames) {
    std::vector<int16_t> s(static_cast<size_t>(frames), 3000);
    return kit_load_sound(write_temp_file(name, make_wav16(s, 1, 44100)).c_str(), 3, -1);
}

// True once the sound has stopped, polling for at most five seconds.
bool ends_within_seconds(KitHandle h) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < limit) {
        if (kit_sound_playing(h) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void run_device_cycle() {
    ASSERT_EQ(kit_audio_open(), 0);
    EXPECT_EQ(kit_audio_open(), 0);  // a second open changes nothing
    KitHandle once = load_frames("short.wav", 441);  // 10 ms
    KitHandle loop = load_frames("loop.wav", 441);
    ASSERT_GT(once, 0);
    kit_play_sound(loop, KIT_PLAY_LOOP, 1);
    kit_play_sound(once, KIT_PLAY_BACKGROUND, 1);
    EXPECT_TRUE(ends_within_seconds(once));
    EXPECT_EQ(kit_sound_playing(loop), 1);

    // While paused (the window inactive) nothing advances.
    KitHandle longer = load_frames("longer.wav", 4410);  // 100 ms
    kit_play_sound(longer, KIT_PLAY_BACKGROUND, 1);
    kit_audio_pause(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(kit_sound_playing(longer), 1);
    kit_audio_pause(0);
    EXPECT_TRUE(ends_within_seconds(longer));

    kit_audio_close();  // the kit's end releases every sound
    EXPECT_EQ(kit_test_live_sounds(), 0);
    EXPECT_EQ(kit_sound_playing(loop), 0);
}

// SDL's disk driver stands in for a sound card: the callback runs in real time
// and what the mixer gives ends up in a file.
TEST(SoundDevice, DeviceCallbackPullsFromTheMixer) {
    std::string raw = audio_fixtures::temp_dir() + "/device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    run_device_cycle();
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> written;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) written.push_back(v);
    EXPECT_GT(written.size(), 4410u);
    EXPECT_NE(std::find(written.begin(), written.end(), 3000 / 32768.0f), written.end());
    for (float x : written) ASSERT_TRUE(x >= -1.0f && x <= 1.0f);
}

TEST(SoundDevice, NoDeviceRunsASilentMixer) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    run_device_cycle();
}

TEST(SoundDevice, DummyDriverLeavesTheVoicesToTheTestSeam) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(kit_audio_open(), 0);
    KitHandle h = load_frames("headless.wav", 10);
    kit_play_sound(h, KIT_PLAY_BACKGROUND, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(kit_sound_playing(h), 1);  // no time-driven mixing
    std::vector<float> out(20);
    kit_test_mix(out.data(), 10);
    EXPECT_EQ(out[0], 3000 / 32768.0f);
    EXPECT_EQ(kit_sound_playing(h), 0);
    kit_audio_pause(1);
    kit_audio_pause(0);
    kit_audio_close();
    EXPECT_EQ(kit_test_live_sounds(), 0);
}

}  // namespace
