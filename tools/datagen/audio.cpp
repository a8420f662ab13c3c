/*
 * Renders Tone descriptions into a Mix buffer and turns samples into a 16-bit mono PCM WAV image.
 * Each tone is added at its start offset, so overlapping tones sum and may exceed ±1. normalize
 * and fade_out reshape the whole buffer afterwards, and encode_wav clamps each sample before
 * quantizing.
 */
#include "tools/datagen/audio.h"

#include <algorithm>
#include <cmath>

namespace datagen {

void Mix::add(const Tone& t, uint32_t seed) {
    // With start 0.5 s at 22050 Hz, the tone starts at sample 11025.
    const size_t n0 = size_t(t.start * rate_), n = size_t(t.dur * rate_);
    double phase = 0, lp = 0;
    uint32_t noise = seed * 2654435761u + 12345u;
    double held = 0;
    const double ratio = t.f1 / t.f0;
    const double lp_a = t.lowpass > 0 ? 1 - std::exp(-2 * M_PI * t.lowpass / rate_) : 0;
    // Samples past the end of the buffer are dropped.
    for (size_t i = 0; i < n && n0 + i < buf_.size(); ++i) {
        const double tt = double(i) / rate_;
        const double u = t.dur > 0 ? tt / t.dur : 0;
        // The frequency glides exponentially; with f0 440 and f1 880, at mid tone it is 440·√2 ≈
        // 622 Hz.
        double f = ratio == 1.0 ? t.f0 : t.f0 * std::pow(ratio, u);
        if (t.vibrato_hz > 0) f *= 1 + t.vibrato_depth * std::sin(2 * M_PI * t.vibrato_hz * tt);
        phase += f / rate_;
        phase -= std::floor(phase);
        double s = 0;
        switch (t.wave) {
            case Wave::Sine: s = std::sin(2 * M_PI * phase); break;
            case Wave::Square: s = phase < t.duty ? 1 : -1; break;
            case Wave::Saw: s = 2 * phase - 1; break;
            case Wave::Triangle: s = 4 * std::fabs(phase - 0.5) - 1; break;
            case Wave::Noise: {
                // Sample-and-hold noise at the tone's frequency gives it a pitch.
                if (phase < f / rate_ || i == 0) {
                    // Reached on the sample where phase has just wrapped, so a new value is held
                    // for one cycle. The 24 bits scaled by 2^-23 give a value in [-1, 1).
                    noise = noise * 1664525u + 1013904223u;
                    held = double(noise >> 8) / 8388608.0 - 1.0;
                }
                s = held;
                break;
            }
        }
        if (t.lowpass > 0) {
            lp += lp_a * (s - lp);
            s = lp;
        }
        double env = 1;
        if (tt < t.attack) env = tt / t.attack;
        double rel_start = t.dur - t.release;
        if (tt > rel_start && t.release > 0) env *= std::max(0.0, (t.dur - tt) / t.release);
        if (t.decay > 0) env *= std::exp(-t.decay * tt);
        // In the second half of each tremolo period the level drops to 0.35.
        if (t.tremolo_hz > 0 && std::fmod(tt * t.tremolo_hz, 1.0) > 0.5) env *= 0.35;
        buf_[n0 + i] += float(s * env * t.amp);
    }
}

void Mix::normalize(double peak) {
    float m = 0;
    for (float s : buf_) m = std::max(m, std::fabs(s));
    // A silent buffer is left as is, which also avoids dividing by zero.
    if (m <= 0) return;
    const float k = float(peak / m);
    for (float& s : buf_) s *= k;
}

void Mix::fade_out(double seconds) {
    const size_t n = std::min(buf_.size(), size_t(seconds * rate_));
    // i counts back from the end: the last sample gets 0 and sample n back gets (n-1)/n.
    for (size_t i = 0; i < n; ++i) buf_[buf_.size() - 1 - i] *= float(double(i) / n);
}

std::vector<uint8_t> encode_wav(const std::vector<float>& samples, int rate) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t x) { for (int k = 0; k < 4; ++k) out.push_back(uint8_t(x >> (8 * k))); };
    auto u16 = [&](uint32_t x) { out.push_back(uint8_t(x)); out.push_back(uint8_t(x >> 8)); };
    const uint32_t data = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(uint32_t(rate));
    u32(uint32_t(rate) * 2);
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(data);
    for (float s : samples) {
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        // Cast through int16_t so negative values are written as two's complement, low byte first.
        u16(uint32_t(uint16_t(int16_t(v))));
    }
    return out;
}

}  // namespace datagen
