// Ogg Vorbis streams decoded from the sound's file image while it plays, and
// the context through which the game's hook opens them and reads the comments.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kit/load_limits.h"
#include "kit/sound_internal.h"

namespace {

size_t mem_read(void* ptr, size_t size, size_t nmemb, void* source) {
    auto* s = static_cast<OggStream*>(source);
    if (size == 0 || nmemb == 0 || s->pos >= s->size) return 0;
    size_t elements = std::min(nmemb, (s->size - s->pos) / size);
    std::memcpy(ptr, s->data + s->pos, elements * size);
    s->pos += elements * size;
    return elements;
}

int mem_seek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<OggStream*>(source);
    ogg_int64_t base;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<ogg_int64_t>(s->pos); break;
    case SEEK_END: base = static_cast<ogg_int64_t>(s->size); break;
    default: return -1;
    }
    if (offset > 0 && base > INT64_MAX - offset) return -1;
    ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(s->size)) return -1;
    s->pos = static_cast<size_t>(target);
    return 0;
}

long mem_tell(void* source) { return static_cast<long>(static_cast<OggStream*>(source)->pos); }

const ov_callbacks kMemoryCallbacks = {mem_read, mem_seek, nullptr, mem_tell};

// Which decoded channels feed left and right (Vorbis channel order: mono; L R;
// L C R; FL FR RL RR; L C R ...).
void stereo_channels(int channels, int* left, int* right) {
    *left = 0;
    if (channels <= 1) *right = 0;
    else if (channels == 2 || channels == 4) *right = 1;
    else *right = 2;
}

}  // namespace

OggStream::~OggStream() {
    if (open) ov_clear(&vf);
}

int sound_ogg_open(OggStream* ogg) {
    if (!ogg) return -1;
    if (ogg->open) return 0;
    ogg->pos = 0;
    // Whatever follows the last page (a junk tail) would only make vorbisfile
    // search backwards through all of it for the last page.
    ogg->size = sound_ogg_pages_end(ogg->data, ogg->size);
    if (ov_open_callbacks(ogg, &ogg->vf, nullptr, 0, kMemoryCallbacks) != 0) return -1;
    vorbis_info* info = ov_info(&ogg->vf, -1);
    ogg_int64_t total = ov_pcm_total(&ogg->vf, -1);
    if (!info || info->channels < 1 || info->rate < 1 || info->rate > 1000000 || total < 0 ||
        total > kKitMaxOggFrames) {
        ov_clear(&ogg->vf);
        return -1;
    }
    ogg->open = true;
    ogg->channels = info->channels;
    ogg->rate = static_cast<int>(info->rate);
    ogg->total = total;
    return 0;
}

int sound_ogg_decode(Sound& s, float* stereo, int max_frames) {
    OggStream* ogg = s.ogg.get();
    if (!ogg || !ogg->open || max_frames <= 0) return 0;
    // A hole in the data is reported once and decoding goes on after it.
    for (int attempt = 0; attempt < 4; ++attempt) {
        float** pcm = nullptr;
        int link = 0;
        long n = ov_read_float(&ogg->vf, &pcm, max_frames, &link);
        if (n == OV_HOLE) continue;
        if (n <= 0) return 0;
        vorbis_info* info = ov_info(&ogg->vf, link);
        int channels = info ? info->channels : ogg->channels;
        int left, right;
        stereo_channels(channels, &left, &right);
        for (long i = 0; i < n; ++i) {
            stereo[2 * i] = pcm[left][i];
            stereo[2 * i + 1] = pcm[right][i];
        }
        return static_cast<int>(n);
    }
    return 0;
}

int sound_ogg_seek(Sound& s, int64_t frame) {
    OggStream* ogg = s.ogg.get();
    if (!ogg || !ogg->open) return -1;
    return ov_pcm_seek(&ogg->vf, frame) == 0 ? 0 : -1;
}

int kit_sound_ctx_open_ogg(KitSoundContext* ctx) {
    if (!ctx) return -1;
    return sound_ogg_open(ctx->ogg);
}

int kit_sound_ctx_comment_count(KitSoundContext* ctx) {
    if (!ctx || !ctx->ogg || !ctx->ogg->open) return 0;
    vorbis_comment* vc = ov_comment(&ctx->ogg->vf, -1);
    return vc ? vc->comments : 0;
}

const char* kit_sound_ctx_comment(KitSoundContext* ctx, int i, int* length) {
    if (length) *length = 0;
    if (i < 0 || i >= kit_sound_ctx_comment_count(ctx)) return nullptr;
    vorbis_comment* vc = ov_comment(&ctx->ogg->vf, -1);
    if (length) *length = vc->comment_lengths[i];
    return vc->user_comments[i];
}

int64_t kit_sound_ctx_total_samples(KitSoundContext* ctx) {
    if (!ctx || !ctx->ogg || !ctx->ogg->open) return 0;
    return ctx->ogg->total;
}

void kit_sound_ctx_set_loop(KitSoundContext* ctx, int64_t start, int64_t end) {
    if (!ctx) return;
    if (start >= 0 && start < end) {
        ctx->loop_start = start;
        ctx->loop_end = end;
    } else {
        ctx->loop_start = -1;  // a negative start clears; an empty region is none
        ctx->loop_end = -1;
    }
}
