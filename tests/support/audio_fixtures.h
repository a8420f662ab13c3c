// Sound files made by the tests themselves: WAV and Ogg Vorbis images built
// from given samples (and comment tags), a straight Ogg decode to compare the
// mixer against, simple signals, and a per-process temporary folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio_fixtures {

// A RIFF WAVE image around raw PCM bytes; format 1 is PCM. Any field may be
// given a value a loader should refuse.
std::vector<unsigned char> make_wav_pcm(const std::vector<unsigned char>& pcm, int channels, int rate,
                                        int bits, int format = 1);
// 16-bit signed and 8-bit unsigned PCM from interleaved samples.
std::vector<unsigned char> make_wav16(const std::vector<int16_t>& samples, int channels, int rate);
std::vector<unsigned char> make_wav8(const std::vector<uint8_t>& samples, int channels, int rate);

// An Ogg Vorbis image of interleaved samples in -1..1, with comments such as
// "LOOPSTART=1000" in the given order. Empty when the encoder refuses.
std::vector<unsigned char> make_ogg(const std::vector<float>& samples, int channels, int rate,
                                    const std::vector<std::string>& comments = {}, float quality = 0.5f);

// Decodes an Ogg Vorbis image from start to end (interleaved float); false
// when it cannot be opened.
bool decode_ogg(const std::vector<unsigned char>& image, std::vector<float>* samples, int* channels,
                int* rate);

// A sine tone, interleaved, the same on every channel.
std::vector<float> tone(int frames, int channels, int rate, double hz, double amplitude);

// A stereo tone whose channels differ, encoded with the given comments, and
// its reference decode.
struct OggTrack {
    std::vector<unsigned char> image;
    std::vector<float> ref;  // interleaved stereo
    int64_t frames = 0;
};
OggTrack make_stereo_track(int frames, const std::vector<std::string>& comments);

// Mixes `frames` frames and expects the track's frames 0 .. end-1, then
// start .. end-1 over and over (gtest assertions).
void expect_mixer_loop(const OggTrack& t, int64_t start, int64_t end, int frames);

// The test process's own temporary folder (removed at exit) and files in it.
std::string temp_dir();
std::string write_temp_file(const std::string& name, const std::vector<unsigned char>& bytes);
std::string write_temp_text(const std::string& name, const std::string& text);

}  // namespace audio_fixtures
