// The mixer through the offline seam, with WAV sounds whose samples come out
// exactly: once and loop play, restart, loop regions, stop, volume, clipping,
// resampling and the handle rules.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "tests/support/audio_fixtures.h"

namespace {

using audio_fixtures::make_wav16;
using audio_fixtures::make_wav8;
using audio_fixtures::write_temp_file;

struct Region {
    int64_t start, end;
};
std::map<std::string, Region> g_loop_files;  // loop-file name -> region it gives

// Builds the loop-file name by appending "_loop.txt" to the sound's path. It returns -1 when the
// name and its terminating null would not fit in `size` bytes, so `name.size()` must be at most
// `size - 1`.
int fake_build_loop_name(const char* path, char* out, int size) {
    std::string name = std::string(path) + "_loop.txt";
    if (static_cast<int>(name.size()) >= size) return -1;
    std::snprintf(out, static_cast<size_t>(size), "%s", name.c_str());
    return 0;
}

// Returns -1 when no entry exists, which stands for "no loop file". Otherwise it hands back the
// stored region unchecked, so the clamping and dropping in LoopRegionWrapsAtTheExactSample is done
// by the mixer.
int fake_read_loop_file(const char* path, int64_t* start, int64_t* end) {
    auto it = g_loop_files.find(path);
    if (it == g_loop_files.end()) return -1;
    *start = it->second.start;
    *end = it->second.end;
    return 0;
}

// Installed only by the loop-region tests. The fixture's TearDown removes it with
// kit_set_sound_hooks(nullptr).
const KitSoundHooks kLoopFileHooks = {nullptr, fake_build_loop_name, fake_read_loop_file};

// The buffer is interleaved stereo, two floats per frame. It is prefilled with 12345.0f so that
// any slot the mixer leaves unwritten fails the exact comparisons rather than passing as zero.
std::vector<float> mix(int frames) {
    std::vector<float> out(static_cast<size_t>(2 * frames), 12345.0f);
    kit_test_mix(out.data(), frames);
    return out;
}

// Mono ramp 8, 16, 24 ... so that every frame is told apart.
std::vector<int16_t> ramp(int frames) {
    std::vector<int16_t> s;
    // Frame i holds (i+1)*8 and is never zero, so a played frame is never mistaken for silence.
    for (int i = 0; i < frames; ++i) s.push_back(static_cast<int16_t>((i + 1) * 8));
    return s;
}
// The float the mixer must give for a ramp frame, e.g. frame 0 -> 8/32768 = 0.000244140625.
float ramp_value(int frame) { return static_cast<float>((frame + 1) * 8) / 32768.0f; }

KitHandle load_ramp(const std::string& name, int frames, int rate = 44100) {
    return kit_load_sound(write_temp_file(name, make_wav16(ramp(frames), 1, rate)).c_str(), 3, -1);
}

KitHandle load_constant(const std::string& name, int16_t value, int frames) {
    std::vector<int16_t> s(static_cast<size_t>(frames), value);
    return kit_load_sound(write_temp_file(name, make_wav16(s, 1, 44100)).c_str(), 3, -1);
}

// TearDown deletes every sound, removes the hooks and empties g_loop_files, so each test starts
// with no sounds and no loop regions.
class SoundMixer : public ::testing::Test {
protected:
    void TearDown() override {
        kit_delete_all_sounds(0);
        kit_set_sound_hooks(nullptr);
        g_loop_files.clear();
    }
};

TEST_F(SoundMixer, OncePlayGivesEverySampleThenStops) {
    std::vector<int16_t> stereo;
    // Left is i*50 and right is -i*50-1, so the two channels never match and a swapped or
    // duplicated channel shows.
    for (int i = 0; i < 300; ++i) {
        stereo.push_back(static_cast<int16_t>(i * 50));
        stereo.push_back(static_cast<int16_t>(-i * 50 - 1));
    }
    KitHandle h = kit_load_sound(write_temp_file("stereo.wav", make_wav16(stereo, 2, 44100)).c_str(), 3, -1);
    ASSERT_GT(h, 0);
    EXPECT_EQ(kit_sound_playing(h), 0);
    ASSERT_EQ(kit_play_sound(h, KIT_PLAY_BACKGROUND, 1), 0);
    EXPECT_EQ(kit_sound_playing(h), 1);
    // Mixes 299 of the 300 frames, leaving exactly one.
    std::vector<float> out = mix(299);
    for (int i = 0; i < 299; ++i) {
        ASSERT_EQ(out[2 * i], stereo[2 * i] / 32768.0f) << i;
        ASSERT_EQ(out[2 * i + 1], stereo[2 * i + 1] / 32768.0f) << i;
    }
    EXPECT_EQ(kit_sound_playing(h), 1);  // one frame left
    // The last frame is stereo[598] (frame 299, left). Output frames 1 and 2 (slots 2..5) must be
    // silent, and the sound stops within this same call.
    out = mix(3);
    EXPECT_EQ(out[0], stereo[598] / 32768.0f);
    EXPECT_EQ(kit_sound_playing(h), 0);
    for (int i = 2; i < 6; ++i) EXPECT_EQ(out[i], 0.0f);
    out = mix(10);
    for (float v : out) EXPECT_EQ(v, 0.0f);
}

// 16-bit samples divide by 32768. 8-bit samples are unsigned around 128, so 0 -> -1, 64 -> -0.5,
// 128 -> 0, 192 -> 0.5, 255 -> 127/128. Mono is copied to both channels.
TEST_F(SoundMixer, PcmFormatsConvertToStereoFloat) {
    struct Case {
        const char* name;
        std::vector<unsigned char> image;
        float left0, right0, left1, right1;
    } cases[] = {
        {"mono16.wav", make_wav16({-32768, 16384}, 1, 44100), -1.0f, -1.0f, 0.5f, 0.5f},
        {"stereo16.wav", make_wav16({1024, -1024, 32767, 0}, 2, 44100), 1024 / 32768.0f, -1024 / 32768.0f,
         32767 / 32768.0f, 0.0f},
        {"mono8.wav", make_wav8({0, 192}, 1, 44100), -1.0f, -1.0f, 0.5f, 0.5f},
        {"stereo8.wav", make_wav8({128, 64, 255, 0}, 2, 44100), 0.0f, -0.5f, 127 / 128.0f, -1.0f},
    };
    for (const Case& c : cases) {
        KitHandle h = kit_load_sound(write_temp_file(c.name, c.image).c_str(), 3, -1);
        ASSERT_GT(h, 0) << c.name;
        kit_play_sound(h, KIT_PLAY_BACKGROUND, 1);
        // Each image has two frames, so output frame 2 (slot 4) must already be silent.
        std::vector<float> out = mix(3);
        EXPECT_EQ(out[0], c.left0) << c.name;
        EXPECT_EQ(out[1], c.right0) << c.name;
        EXPECT_EQ(out[2], c.left1) << c.name;
        EXPECT_EQ(out[3], c.right1) << c.name;
        EXPECT_EQ(out[4], 0.0f) << c.name;
        EXPECT_EQ(kit_sound_playing(h), 0) << c.name;
        // Deleting each case's sound keeps it out of the next case's mix.
        kit_delete_handle(h, 0);
    }
}

TEST_F(SoundMixer, PlayingASoundingHandleRestartsIt) {
    KitHandle h = load_ramp("restart.wav", 1000);
    kit_play_sound(h, KIT_PLAY_BACKGROUND, 1);
    mix(700);
    // After 700 frames, playing the sounding handle again starts over at frame 0.
    kit_play_sound(h, KIT_PLAY_BACKGROUND, 1);
    std::vector<float> out = mix(5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out[2 * i], ramp_value(i)) << i;
    // A once-played sound that ended starts again from the beginning too.
    mix(2000);
    ASSERT_EQ(kit_sound_playing(h), 0);
    kit_play_sound(h, KIT_PLAY_LOOP, 1);
    EXPECT_EQ(mix(1)[0], ramp_value(0));
}

TEST_F(SoundMixer, LoopWithoutRegionRepeatsTheWholeSound) {
    KitHandle h = load_ramp("whole.wav", 100);
    kit_play_sound(h, KIT_PLAY_LOOP, 1);
    std::vector<float> out = mix(350);
    // The whole sound repeats, e.g. output frame 250 -> ramp frame 50.
    for (int i = 0; i < 350; ++i) ASSERT_EQ(out[2 * i], ramp_value(i % 100)) << i;
    EXPECT_EQ(kit_sound_playing(h), 1);
}

// Loop regions from the loop-file hook, settled against a 100-frame sound: the
// output runs 0 .. end-1, then start .. end-1 over and over.
TEST_F(SoundMixer, LoopRegionWrapsAtTheExactSample) {
    struct Case {
        const char* name;
        Region given;
        int64_t start, end;  // the region that must play
    } cases[] = {
        {"inside", {30, 70}, 30, 70},
        {"single_frame", {99, 100}, 99, 100},
        {"end_past_stream", {30, 5000}, 30, 100},     // end clamped
        {"start_at_end", {100, 120}, 0, 100},         // dropped: whole sound
        {"start_past_stream", {150, 200}, 0, 100},    // dropped
        {"negative_start", {-5, 50}, 0, 100},         // dropped
        {"reversed", {60, 40}, 0, 100},               // dropped
    };
    // The hooks and the g_loop_files entry are in place before kit_load_sound, so the region is
    // there when the sound is loaded.
    kit_set_sound_hooks(&kLoopFileHooks);
    for (const Case& c : cases) {
        std::string path = write_temp_file(std::string(c.name) + ".wav", make_wav16(ramp(100), 1, 44100));
        // The key must equal what fake_build_loop_name makes from this path.
        g_loop_files[path + "_loop.txt"] = c.given;
        KitHandle h = kit_load_sound(path.c_str(), 3, -1);
        ASSERT_GT(h, 0) << c.name;
        kit_play_sound(h, KIT_PLAY_LOOP, 1);
        std::vector<float> out = mix(400);
        int64_t expected = 0;
        for (int i = 0; i < 400; ++i) {
            ASSERT_EQ(out[2 * i], ramp_value(static_cast<int>(expected))) << c.name << " output frame " << i;
            // Worked case "inside" {30,70}: frames 0..69 play, then after frame 69 the counter
            // reaches 70 and goes back to 30.
            if (++expected == c.end) expected = c.start;
        }
        kit_delete_handle(h, 0);
    }
}

// Played once, the sound ignores the loop region: all 100 frames play in order and then it stops.
TEST_F(SoundMixer, OncePlayRunsThroughTheLoopRegionToTheEnd) {
    kit_set_sound_hooks(&kLoopFileHooks);
    std::string path = write_temp_file("once_region.wav", make_wav16(ramp(100), 1, 44100));
    g_loop_files[path + "_loop.txt"] = {20, 40};
    KitHandle h = kit_load_sound(path.c_str(), 3, -1);
    kit_play_sound(h, KIT_PLAY_BACKGROUND, 1);
    std::vector<float> out = mix(100);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(out[2 * i], ramp_value(i)) << i;
    EXPECT_EQ(kit_sound_playing(h), 0);
}

TEST_F(SoundMixer, StopSilencesAtOnceAndPlayFromStartZeroResumes) {
    KitHandle h = load_ramp("stop.wav", 1000);
    kit_play_sound(h, KIT_PLAY_LOOP, 1);
    // Frames 0..9 are used up, so resuming without restart gives frame 10.
    mix(10);
    ASSERT_EQ(kit_stop_sound(h, 0), 0);
    EXPECT_EQ(kit_sound_playing(h), 0);
    for (float v : mix(50)) ASSERT_EQ(v, 0.0f);
    kit_play_sound(h, KIT_PLAY_LOOP, 0);  // goes on where it stopped
    EXPECT_EQ(mix(1)[0], ramp_value(10));
    kit_stop_sound(h, 0);
    kit_play_sound(h, KIT_PLAY_LOOP, 1);
    EXPECT_EQ(mix(1)[0], ramp_value(0));
    EXPECT_EQ(kit_stop_sound(h, 0), 0);
    EXPECT_EQ(kit_stop_sound(h, 0), 0);  // stopping a silent sound is harmless
}

// Volume v attenuates by trunc(5000 log10(v/255)) hundredths of a decibel.
TEST_F(SoundMixer, VolumeGainsFollowTheDecibelRule) {
    struct Case {
        int volume;
        int hundredths_db;
        double gain;  // rounded, for the reader
    } cases[] = {
        {255, 0, 1.0}, {128, -1496, 0.17865}, {96, -2121, 0.08700}, {80, -2517, 0.05514}, {50, -3537, 0.01704},
    };
    // 4000 frames, so one mixed frame per case never reaches the end of the sound. Each case's
    // kit_play_sound restarts it at frame 0.
    KitHandle h = load_constant("half.wav", 16384, 4000);  // 0.5
    for (const Case& c : cases) {
        ASSERT_EQ(kit_set_sound_volume(c.volume, h), 0);
        kit_play_sound(h, KIT_PLAY_BACKGROUND, 1);
        float v = mix(1)[0];
        // Hundredths of a decibel over 2000 is the amplitude exponent. For volume 128:
        // trunc(5000*log10(128/255)) = -1496, and 10^(-0.748) = 0.17865.
        float exact = static_cast<float>(0.5 * std::pow(10.0, c.hundredths_db / 2000.0));
        EXPECT_NEAR(v, exact, 1e-7) << c.volume;
        EXPECT_NEAR(v / 0.5, c.gain, 5e-5) << c.volume;
    }
    kit_set_sound_volume(0, h);
    kit_play_sound(h, KIT_PLAY_BACKGROUND, 1);
    for (float v : mix(20)) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(kit_sound_playing(h), 1);  // silent, yet still sounding
    // A volume change reaches a sound that is already playing.
    kit_set_sound_volume(255, h);
    EXPECT_EQ(mix(1)[0], 0.5f);
}

TEST_F(SoundMixer, VoicesAddUpAndClip) {
    KitHandle a = load_constant("a.wav", 24576, 100);  // 0.75
    KitHandle b = load_constant("b.wav", 24576, 100);
    KitHandle c = load_constant("c.wav", -24576, 100);
    KitHandle d = load_constant("d.wav", -24576, 100);
    kit_play_sound(a, KIT_PLAY_BACKGROUND, 1);
    kit_play_sound(c, KIT_PLAY_BACKGROUND, 1);
    // 0.75 + -0.75 = 0.
    EXPECT_EQ(mix(1)[0], 0.0f);
    kit_play_sound(b, KIT_PLAY_BACKGROUND, 1);
    EXPECT_EQ(mix(1)[0], 0.75f);
    kit_stop_sound(c, 0);
    // With c stopped, a + b = 1.5, which is clipped to 1.0.
    EXPECT_EQ(mix(1)[0], 1.0f);
    kit_stop_sound(a, 0);
    kit_stop_sound(b, 0);
    kit_play_sound(c, KIT_PLAY_BACKGROUND, 1);
    kit_play_sound(d, KIT_PLAY_BACKGROUND, 1);
    std::vector<float> out = mix(1);
    // c + d = -1.5, clipped to -1.0 on both channels.
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_EQ(out[1], -1.0f);
}

TEST_F(SoundMixer, OtherRatesAreResampledLinearly) {
    // At 22050 Hz each source frame covers two output frames. Output frame 2k is source frame k,
    // and frame 2k+1 is the midpoint to k+1. Slots 4k and 4k+2 are the left channels of those two
    // frames.
    KitHandle h = load_ramp("half_rate.wav", 50, 22050);
    kit_play_sound(h, KIT_PLAY_BACKGROUND, 1);
    std::vector<float> out = mix(99);
    for (int k = 0; k < 49; ++k) {
        float a = ramp_value(k), b = ramp_value(k + 1);
        ASSERT_EQ(out[4 * k], a) << k;
        ASSERT_EQ(out[4 * k + 2], a + (b - a) * 0.5f) << k;
    }
    // Output frame 98 is the last source frame, 49. Its following half-frame has no next source
    // frame to blend with.
    EXPECT_EQ(out[4 * 49], ramp_value(49));
    EXPECT_EQ(kit_sound_playing(h), 1);
    mix(1);  // the last half frame fades toward silence
    EXPECT_EQ(kit_sound_playing(h), 0);

    // 48 kHz: 4800 frames last 4410 output frames, give or take one.
    KitHandle fast = load_ramp("fast.wav", 4800, 48000);
    kit_play_sound(fast, KIT_PLAY_BACKGROUND, 1);
    mix(4408);
    EXPECT_EQ(kit_sound_playing(fast), 1);
    mix(4);
    EXPECT_EQ(kit_sound_playing(fast), 0);
}

TEST_F(SoundMixer, BadAndStaleHandlesAreHarmless) {
    KitHandle h = load_ramp("handle.wav", 100);
    ASSERT_GT(h, 0);
    EXPECT_EQ(kit_test_live_sounds(), 1);
    // Only KIT_PLAY_BACKGROUND and KIT_PLAY_LOOP are accepted here, so 2 is refused.
    EXPECT_EQ(kit_play_sound(h, 2, 1), -1);  // no such play type
    kit_play_sound(h, KIT_PLAY_LOOP, 1);
    ASSERT_EQ(kit_delete_handle(h, 0), 0);
    EXPECT_EQ(kit_test_live_sounds(), 0);
    // Deleting a looping sound takes it out of the mix at once.
    for (float v : mix(10)) EXPECT_EQ(v, 0.0f);  // gone from the mix at once
    const KitHandle graphic_like = (1 << 28) | 1;
    // The deleted handle, zero, negatives, a value with bit 28 set, and the largest int all fail.
    // Each call returns -1, or 0 for kit_sound_playing.
    for (KitHandle bad : {h, 0, -1, graphic_like, 0x7FFFFFFF}) {
        EXPECT_EQ(kit_play_sound(bad, KIT_PLAY_BACKGROUND, 1), -1) << bad;
        EXPECT_EQ(kit_stop_sound(bad, 0), -1) << bad;
        EXPECT_EQ(kit_sound_playing(bad), 0) << bad;
        EXPECT_EQ(kit_set_sound_volume(128, bad), -1) << bad;
        EXPECT_EQ(kit_delete_handle(bad, 0), -1) << bad;
    }
    KitHandle again = load_ramp("handle2.wav", 100);
    EXPECT_NE(again, h);  // the released value never names a later sound
    // The stale handle still fails after a new sound is loaded.
    EXPECT_EQ(kit_play_sound(h, KIT_PLAY_BACKGROUND, 1), -1);
}

TEST_F(SoundMixer, DeleteAllReleasesEverySound) {
    std::vector<KitHandle> handles;
    for (int i = 0; i < 5; ++i) handles.push_back(load_ramp("all" + std::to_string(i) + ".wav", 100));
    kit_play_sound(handles[2], KIT_PLAY_LOOP, 1);
    EXPECT_EQ(kit_test_live_sounds(), 5);
    // Releases all five, including the one that is looping. A second call on an empty table still
    // returns 0.
    EXPECT_EQ(kit_delete_all_sounds(0), 0);
    EXPECT_EQ(kit_test_live_sounds(), 0);
    for (KitHandle h : handles) EXPECT_EQ(kit_sound_playing(h), 0);
    for (float v : mix(10)) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(kit_delete_all_sounds(0), 0);
}

}  // namespace
