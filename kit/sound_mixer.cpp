// The mixer: one voice per sound handle, mixed into interleaved stereo float at
// a fixed rate. Each voice walks its stream's own sample frames (where the loop
// region lies) and is resampled linearly with a fixed-point phase, so the same
// calls always give the same samples.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "kit/handles.h"
#include "kit/kit_internal.h"
#include "kit/kit_test.h"
#include "kit/sound_internal.h"

namespace {

struct CodecOps {
    int (*decode)(Sound& s, float* stereo, int max_frames);
    int (*seek)(Sound& s, int64_t frame);
};

const CodecOps kCodecs[] = {
    {sound_ogg_decode, sound_ogg_seek},  // SoundCodec::Ogg
    {sound_wav_decode, sound_wav_seek},  // SoundCodec::Wav
};
static_assert(sizeof(kCodecs) / sizeof(kCodecs[0]) == static_cast<size_t>(SoundCodec::Count));

const CodecOps& codec(const Sound& s) { return kCodecs[static_cast<int>(s.codec)]; }

constexpr uint64_t kPhaseOne = uint64_t(1) << 32;

std::mutex g_mutex;
KitHandleTable<std::unique_ptr<Sound>> g_sounds(KitHandleKind::Sound);

Sound* find(KitHandle h) {
    std::unique_ptr<Sound>* p = g_sounds.get(h);
    return p ? p->get() : nullptr;
}

bool has_region(const Sound& s) { return s.loop_start >= 0 && s.loop_start < s.loop_end; }

// Fills the voice's buffer with the next frames in play order: up to the end of
// the loop region (looping with a region) or of the stream, then from the loop
// start (or frame 0) again while looping. False when the voice has no more.
bool refill(Sound& s) {
    SoundVoice& v = s.voice;
    for (int attempt = 0; attempt < 2; ++attempt) {
        int64_t limit = (v.looping && has_region(s)) ? s.loop_end : s.total;
        int64_t want = std::min<int64_t>(SOUND_VOICE_BUFFER_FRAMES, limit - v.src_pos);
        if (want > 0) {
            int n = codec(s).decode(s, v.buf, static_cast<int>(want));
            if (n > 0) {
                v.src_pos += n;
                v.buf_pos = 0;
                v.buf_len = n;
                return true;
            }
        }
        if (!v.looping) return false;
        int64_t start = has_region(s) ? s.loop_start : 0;
        if (codec(s).seek(s, start) != 0) return false;
        v.src_pos = start;
    }
    return false;  // nothing can be decoded even right after the wrap
}

bool next_frame(Sound& s, float* frame) {
    SoundVoice& v = s.voice;
    if (v.buf_pos >= v.buf_len && !refill(s)) {
        frame[0] = frame[1] = 0.0f;
        return false;
    }
    frame[0] = v.buf[2 * v.buf_pos];
    frame[1] = v.buf[2 * v.buf_pos + 1];
    ++v.buf_pos;
    return true;
}

// Adds the voice of s to out; the voice stops when its last frame has passed.
void mix_voice(Sound& s, float* out, int frames) {
    SoundVoice& v = s.voice;
    if (v.restart) {
        v.restart = false;
        v.buf_pos = v.buf_len = 0;
        v.primed = false;
        if (codec(s).seek(s, 0) != 0) {
            v.playing = false;
            return;
        }
        v.src_pos = 0;
    }
    if (!v.primed) {
        if (!next_frame(s, v.cur)) {
            v.playing = false;
            return;
        }
        v.next_valid = next_frame(s, v.next);
        v.phase = 0;
        v.primed = true;
    }
    const float gain = s.gain;
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(static_cast<double>(v.phase) / static_cast<double>(kPhaseOne));
        for (int c = 0; c < 2; ++c) out[2 * i + c] += (v.cur[c] + (v.next[c] - v.cur[c]) * t) * gain;
        v.phase += v.step;
        while (v.phase >= kPhaseOne) {
            v.phase -= kPhaseOne;
            if (!v.next_valid) {
                v.playing = false;
                v.primed = false;
                return;
            }
            v.cur[0] = v.next[0];
            v.cur[1] = v.next[1];
            v.next_valid = next_frame(s, v.next);
        }
    }
}

float volume_gain(int volume) {
    if (volume <= 0) return 0.0f;  // log of 0: silence
    if (volume >= 255) return 1.0f;
    double hundredths_db = std::trunc(5000.0 * std::log10(volume / 255.0));
    return static_cast<float>(std::pow(10.0, hundredths_db / 2000.0));
}

// Mixes every sounding voice into out; the caller holds g_mutex.
void mix_locked(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    g_sounds.for_each([&](KitHandle, std::unique_ptr<Sound>& s) {
        if (s && s->voice.playing) mix_voice(*s, out, frames);
    });
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace

KitHandle sound_register(std::unique_ptr<Sound> s) {
    s->voice.step = (static_cast<uint64_t>(s->rate) << 32) / SOUND_MIX_RATE;
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_sounds.add(std::move(s));
}

void kit_test_mix(float* out, int frames) {
    std::lock_guard<std::mutex> lock(g_mutex);
    mix_locked(out, frames);
}

int kit_test_mixer_rate() { return SOUND_MIX_RATE; }

int kit_play_sound(KitHandle h, int type, int from_start) {
    if (type != KIT_PLAY_BACKGROUND && type != KIT_PLAY_LOOP) return -1;
    std::lock_guard<std::mutex> lock(g_mutex);
    Sound* s = find(h);
    if (!s) return -1;
    SoundVoice& v = s->voice;
    // from_start 0 goes on where the voice was stopped; a finished or new voice
    // always starts from the beginning.
    if (from_start || !v.primed) v.restart = true;
    v.looping = type == KIT_PLAY_LOOP;
    v.playing = true;
    return 0;
}

int kit_stop_sound(KitHandle h, int) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Sound* s = find(h);
    if (!s) return -1;
    s->voice.playing = false;
    return 0;
}

int kit_sound_playing(KitHandle h) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Sound* s = find(h);
    return s && s->voice.playing ? 1 : 0;
}

int kit_set_sound_volume(int volume, KitHandle h) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Sound* s = find(h);
    if (!s) return -1;
    s->gain = volume_gain(volume);
    return 0;
}

int kit_sound_delete(KitHandle h) {
    std::unique_ptr<Sound> doomed;  // freed after the lock is released
    std::lock_guard<std::mutex> lock(g_mutex);
    std::unique_ptr<Sound>* p = g_sounds.get(h);
    if (!p) return -1;
    doomed = std::move(*p);
    g_sounds.remove(h);
    return 0;
}

int kit_delete_all_sounds(int) {
    std::vector<std::unique_ptr<Sound>> doomed;
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<KitHandle> handles;
    g_sounds.for_each([&](KitHandle h, std::unique_ptr<Sound>& s) {
        doomed.push_back(std::move(s));
        handles.push_back(h);
    });
    for (KitHandle h : handles) g_sounds.remove(h);
    return 0;
}

int64_t kit_test_ogg_stream_bytes(KitHandle h) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Sound* s = find(h);
    if (!s || !s->ogg) return -1;
    return static_cast<int64_t>(s->ogg->size);
}

int kit_test_live_sounds() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_sounds.live();
}
