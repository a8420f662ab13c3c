// The sound loader: reads the whole file through the kit's file layer (so
// archives apply), keeps that image in memory and opens a decoder over it. Ogg
// Vorbis goes through the game's loop-tag hook when one is installed; what the
// Ogg path cannot open is tried as WAV. Every sound then asks the game for a
// companion loop file, whose region replaces the one from the comments.
#include <cstring>

#include "kit/kit_internal.h"
#include "kit/load_limits.h"
#include "kit/sound_internal.h"

namespace {

bool g_have_hooks = false;
KitSoundHooks g_hooks{};

constexpr int kLoopNameSize = 4096;

bool looks_like_ogg(const std::vector<unsigned char>& img) {
    return img.size() >= 4 && std::memcmp(img.data(), "OggS", 4) == 0;
}

// Opens the image as Ogg Vorbis, through the game's hook when installed (it
// also sets the region from the comments). False leaves s without a decoder.
bool open_ogg(Sound& s) {
    auto ogg = std::make_unique<OggStream>();
    ogg->data = s.image.data();
    ogg->size = s.image.size();
    KitSoundContext ctx;
    ctx.ogg = ogg.get();
    int result;
    if (g_have_hooks && g_hooks.open_ogg_with_loop_tags) result = g_hooks.open_ogg_with_loop_tags(&ctx);
    else result = sound_ogg_open(ogg.get());
    if (result != 0 || !ogg->open) return false;  // ~OggStream closes a half-done open
    s.codec = SoundCodec::Ogg;
    s.channels = ogg->channels;
    s.rate = ogg->rate;
    s.total = ogg->total;
    s.loop_start = ctx.loop_start;
    s.loop_end = ctx.loop_end;
    s.ogg = std::move(ogg);
    return true;
}

void apply_loop_file(const char* path, Sound& s) {
    if (!g_have_hooks || !g_hooks.build_loop_file_name || !g_hooks.read_loop_file) return;
    char name[kLoopNameSize];
    if (g_hooks.build_loop_file_name(path, name, kLoopNameSize) != 0) return;
    name[kLoopNameSize - 1] = '\0';
    int64_t start = -1, end = -1;
    if (g_hooks.read_loop_file(name, &start, &end) != 0) return;
    // A loop file region that does not start inside the stream is ignored like
    // a malformed loop file, so the comments' region still applies.
    if (start < 0 || start >= end || start >= s.total) return;
    s.loop_start = start;
    s.loop_end = end;
}

// A region is kept only when it starts inside the stream; its end is clamped to
// the stream's length, so a loop never asks for frames that do not exist.
void settle_loop_region(Sound& s) {
    if (s.loop_start < 0 || s.loop_start >= s.loop_end || s.loop_start >= s.total) {
        s.loop_start = s.loop_end = -1;
        return;
    }
    if (s.loop_end > s.total) s.loop_end = s.total;
}

}  // namespace

void kit_set_sound_hooks(const KitSoundHooks* hooks) {
    g_have_hooks = hooks != nullptr;
    g_hooks = hooks ? *hooks : KitSoundHooks{};
}

// Every sound is held as its file image and decoded while it plays, which is
// what the game asks for with mode 2; other modes change nothing.
int kit_set_sound_storage_mode(int mode) { return mode < 0 ? -1 : 0; }

KitHandle kit_load_sound(const char* path, int, int) {
    if (!path) return -1;
    auto s = std::make_unique<Sound>();
    // The file is held whole while it plays; a larger one than any sound
    // could sensibly be is not read at all.
    if (kit_read_whole_file(path, &s->image, kKitMaxSoundFileBytes) != 0) return -1;
    bool opened = looks_like_ogg(s->image) && open_ogg(*s);
    if (!opened) opened = sound_wav_parse(*s) == 0;
    if (!opened) return -1;
    apply_loop_file(path, *s);
    settle_loop_region(*s);
    return sound_register(std::move(s));
}
