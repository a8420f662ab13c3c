// Shared between the sound modules: the sound record with its decoder and its
// one voice, and the codec entry points.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/kit.h"

// The mixer's fixed output format: interleaved stereo float.
constexpr int SOUND_MIX_RATE = 44100;

enum class SoundCodec : int { Ogg = 0, Wav = 1, Count = 2 };

// An Ogg Vorbis stream read from the sound's file image in memory. It never
// moves once opened: vorbisfile keeps a pointer to it as its data source.
struct OggStream {
    const unsigned char* data = nullptr;
    size_t size = 0;  // the image; from the open on, up to its last page
    size_t pos = 0;
    OggVorbis_File vf{};
    bool open = false;
    int channels = 0;
    int rate = 0;
    int64_t total = 0;  // sample frames

    OggStream() = default;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;
    ~OggStream();
};

// PCM frames of a RIFF WAVE image, decoded from the image as they play.
struct WavStream {
    size_t data_offset = 0;  // first byte of the first frame in the image
    int channels = 0;        // 1 or 2
    int bits = 0;            // 8 or 16
    int rate = 0;
    int64_t total = 0;       // whole frames present in the image
    int64_t pos = 0;         // next frame to decode
};

// The context the game's loop-tag hook works on while a sound is loaded.
struct KitSoundContext {
    OggStream* ogg = nullptr;
    int64_t loop_start = -1;  // -1: no loop region
    int64_t loop_end = -1;
};

// Frames decoded ahead of the resampler, per voice.
constexpr int SOUND_VOICE_BUFFER_FRAMES = 512;

// The one voice of a sound. Positions are in the stream's own sample frames;
// the resampler walks them with a 32.32 fixed-point phase, so the output is
// the same on every machine.
struct SoundVoice {
    bool playing = false;
    bool looping = false;
    bool restart = false;     // the mixer seeks to frame 0 before the next frame
    bool primed = false;      // cur and next hold the frames around the phase
    bool next_valid = false;
    int64_t src_pos = 0;      // frame the decoder yields next
    uint64_t phase = 0;       // fraction between cur and next, 1.0 = 2^32
    uint64_t step = 0;        // source frames per output frame, 32.32
    float cur[2] = {0, 0};
    float next[2] = {0, 0};
    int buf_pos = 0;
    int buf_len = 0;
    float buf[SOUND_VOICE_BUFFER_FRAMES * 2] = {};
};

struct Sound {
    std::vector<unsigned char> image;  // the file as read; the decoders read it
    SoundCodec codec = SoundCodec::Wav;
    int channels = 0;
    int rate = 0;
    int64_t total = 0;         // sample frames
    int64_t loop_start = -1;   // loop region [start, end), -1 when none
    int64_t loop_end = -1;
    float gain = 1.0f;
    std::unique_ptr<OggStream> ogg;
    WavStream wav;
    SoundVoice voice;
};

// --- Codecs (one row per SoundCodec in the mixer's table) ---------------------
// Decodes up to max_frames frames as interleaved stereo float; 0 at the end or on
// an error. Seeks are sample exact; 0 or -1.
int sound_ogg_decode(Sound& s, float* stereo, int max_frames);
int sound_ogg_seek(Sound& s, int64_t frame);
int sound_wav_decode(Sound& s, float* stereo, int max_frames);
int sound_wav_seek(Sound& s, int64_t frame);

// Opens ogg over its data with memory callbacks; 0 or -1. Bytes after the
// last Ogg page are left out of the stream first.
int sound_ogg_open(OggStream* ogg);
// The end of the last whole Ogg page with a good checksum in the image (pages
// of any stream, any number of them), or 0 when it holds none: the stream
// data all lies before it. One pass over the image.
size_t sound_ogg_pages_end(const unsigned char* data, size_t size);
// Parses a RIFF WAVE image into s (codec, format, frames); 0 or -1.
int sound_wav_parse(Sound& s);

// --- Mixer ------------------------------------------------------------------------
// Adds a loaded sound; its handle, or -1 when the table is full.
KitHandle sound_register(std::unique_ptr<Sound> s);
