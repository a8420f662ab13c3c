// Small deterministic synthesizer: oscillators, noise, envelopes and filters
// mixed into a float buffer, and the 16-bit PCM WAV writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen {

inline constexpr int kSoundRate = 22050;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Tone {
    Wave wave = Wave::Sine;
    double f0 = 440, f1 = 440;   // frequency glides exponentially from f0 to f1
    double start = 0, dur = 0.1; // seconds
    double amp = 0.5;
    double attack = 0.005, release = 0.05;  // seconds; the level decays linearly to 0 over the release
    double decay = 0;            // extra exponential decay per second (0 = none)
    double vibrato_hz = 0, vibrato_depth = 0;  // depth as a fraction of the frequency
    double tremolo_hz = 0;       // amplitude chopped by a square LFO
    double lowpass = 0;          // one-pole cutoff in Hz; 0 = off
    double duty = 0.5;           // square wave duty
};

class Mix {
public:
    explicit Mix(double seconds, int rate = kSoundRate) : rate_(rate), buf_(size_t(seconds * rate) + 1, 0.0f) {}
    void add(const Tone& t, uint32_t seed = 1);
    void normalize(double peak);
    void fade_out(double seconds);
    const std::vector<float>& samples() const { return buf_; }
    std::vector<float>& samples() { return buf_; }
    int rate() const { return rate_; }

private:
    int rate_;
    std::vector<float> buf_;
};

std::vector<uint8_t> encode_wav(const std::vector<float>& samples, int rate);

}  // namespace datagen
