// The sound loader: Ogg and WAV images, the order in which it calls the game's
// hooks, loop regions from comments and loop files, and the files it refuses.
// Ogg output is compared with a straight decode of the same image, so loop
// positions are checked sample by sample despite the lossy coding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "tests/support/audio_fixtures.h"

namespace {

using audio_fixtures::decode_ogg;
using audio_fixtures::expect_mixer_loop;
using audio_fixtures::make_stereo_track;
using audio_fixtures::OggTrack;
using audio_fixtures::make_ogg;
using audio_fixtures::make_wav16;
using audio_fixtures::make_wav_pcm;
using audio_fixtures::tone;
using audio_fixtures::write_temp_file;

// --- Fake game hooks, logging their calls ----------------------------------------
std::vector<std::string> g_calls;
// Maps a loop file's path to the (start, end) region fake_read_loop hands back; a path missing
// from the map makes that read fail. Tests key it by the sound's path plus ".loop", the name
// fake_build_name makes.
std::map<std::string, std::pair<int64_t, int64_t>> g_loop_files;
int g_open_result = 0;      // what the Ogg hook returns
bool g_open_stream = true;  // whether it opens the stream at all

// A plain reading of LOOPSTART= and LOOPLENGTH= (the game's own rules live in
// the game; here only enough to drive the loader).
int64_t tag_value(KitSoundContext* ctx, const char* key) {
    // -1 stands for "no such tag"; since the loop keeps going, the last comment that matches wins.
    int64_t value = -1;
    size_t key_len = std::strlen(key);
    for (int i = 0; i < kit_sound_ctx_comment_count(ctx); ++i) {
        int len = 0;
        const char* c = kit_sound_ctx_comment(ctx, i, &len);
        // The comment must be longer than the key, so at least one character follows the '='; the
        // prefix match is case-sensitive.
        if (static_cast<size_t>(len) > key_len && std::memcmp(c, key, key_len) == 0)
            value = std::stoll(std::string(c + key_len, c + len));
    }
    return value;
}

// Logs "open", then either returns g_open_result without touching the stream or opens it and turns
// the tags into a region. For example, LOOPSTART=4000 with LOOPLENGTH=3000 gives (4000, 7000),
// LOOPSTART=500 alone gives (500, total samples), and LOOPLENGTH=1000 alone gives (0, 1000).
int fake_open_ogg(KitSoundContext* ctx) {
    g_calls.push_back("open");
    if (!g_open_stream) return g_open_result;
    // A stream that fails to open gives -1, whatever g_open_result holds.
    if (kit_sound_ctx_open_ogg(ctx) != 0) return -1;
    int64_t start = tag_value(ctx, "LOOPSTART="), length = tag_value(ctx, "LOOPLENGTH=");
    // The end is not clamped here: the 999999 cases in OggLoopTagsSetTheRegionThroughTheHook rely
    // on the loader to clamp the end or drop the region.
    if (start >= 0) kit_sound_ctx_set_loop(ctx, start, length > 0 ? start + length : kit_sound_ctx_total_samples(ctx));
    else if (length > 0) kit_sound_ctx_set_loop(ctx, 0, length);
    return g_open_result;
}

// Appends ".loop" to the path and returns -1 when the result plus its terminator does not fit. For
// example, "a/b.ogg" becomes "a/b.ogg.loop", 12 characters, which is refused for a size of 10.
int fake_build_name(const char* path, char* out, int size) {
    g_calls.push_back("build");
    std::string name = std::string(path) + ".loop";
    if (static_cast<int>(name.size()) >= size) return -1;
    std::snprintf(out, static_cast<size_t>(size), "%s", name.c_str());
    return 0;
}

// Fills start and end only for a path in g_loop_files; otherwise it returns -1 and leaves both
// untouched.
int fake_read_loop(const char* path, int64_t* start, int64_t* end) {
    g_calls.push_back("read");
    auto it = g_loop_files.find(path);
    if (it == g_loop_files.end()) return -1;
    *start = it->second.first;
    *end = it->second.second;
    return 0;
}

// The hooks in the order the loader calls them for an Ogg: open, build the loop file's name, read
// it.
const KitSoundHooks kHooks = {fake_open_ogg, fake_build_name, fake_read_loop};

// Output is interleaved stereo, two floats per frame, so frame k's left sample is out[2 * k].
std::vector<float> mix(int frames) {
    std::vector<float> out(static_cast<size_t>(2 * frames));
    kit_test_mix(out.data(), frames);
    return out;
}

using OggFixture = OggTrack;

OggFixture make_fixture(int frames, const std::vector<std::string>& comments) {
    return make_stereo_track(frames, comments);
}

void expect_loop(const OggFixture& f, int64_t start, int64_t end, int frames) {
    expect_mixer_loop(f, start, end, frames);
}

// SetUp resets the fake hooks so each test starts with a hook that opens the stream and succeeds;
// TearDown frees every sound and removes the hooks, so the next test starts with no voices and no
// hooks.
class SoundLoad : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_loop_files.clear();
        g_open_result = 0;
        g_open_stream = true;
    }
    void TearDown() override {
        kit_delete_all_sounds(0);
        kit_set_sound_hooks(nullptr);
    }
};

TEST_F(SoundLoad, OggPlaysAsDecodedAndEndsWithTheStream) {
    OggFixture f = make_fixture(20000, {"LOOPSTART=5000"});
    ASSERT_GT(f.frames, 19000);
    KitHandle h = kit_load_sound(write_temp_file("plain.ogg", f.image).c_str(), 3, -1);
    ASSERT_GT(h, 0);
    kit_play_sound(h, KIT_PLAY_BACKGROUND, 1);
    // Mixing one frame short of the stream leaves the sound playing; the single frame mixed next
    // ends it.
    expect_loop(f, 0, f.frames, static_cast<int>(f.frames) - 1);
    EXPECT_EQ(kit_sound_playing(h), 1);
    mix(1);
    EXPECT_EQ(kit_sound_playing(h), 0);
    // Without hooks the comments are not read: a loop repeats the whole sound.
    kit_play_sound(h, KIT_PLAY_LOOP, 1);
    // 3000 frames past the end, so the check covers the wrap back to frame 0.
    expect_loop(f, 0, f.frames, static_cast<int>(f.frames) + 3000);
}

TEST_F(SoundLoad, OggLoopTagsSetTheRegionThroughTheHook) {
    struct Case {
        std::vector<std::string> comments;
        int64_t start, end;  // -1 end: the stream's end
    } cases[] = {
        {{"LOOPSTART=4000", "LOOPLENGTH=3000"}, 4000, 7000},
        {{"LOOPLENGTH=1000"}, 0, 1000},
        {{"LOOPSTART=500"}, 500, -1},
        {{"LOOPSTART=6000", "LOOPLENGTH=999999"}, 6000, -1},  // end clamped to the stream
        {{"LOOPSTART=999999"}, 0, -1},                        // past the stream: no region
    };
    // The hooks are set once for all cases, and each case writes its image under its own file
    // name.
    kit_set_sound_hooks(&kHooks);
    int n = 0;
    for (const Case& c : cases) {
        OggFixture f = make_fixture(12000, c.comments);
        KitHandle h = kit_load_sound(write_temp_file("tags" + std::to_string(n++) + ".ogg", f.image).c_str(), 3, -1);
        ASSERT_GT(h, 0) << c.comments[0];
        kit_play_sound(h, KIT_PLAY_LOOP, 1);
        SCOPED_TRACE(c.comments[0]);
        // 30000 frames cover more than two passes of a 12000-frame stream, so the check crosses
        // the loop's end at least twice.
        expect_loop(f, c.start, c.end < 0 ? f.frames : c.end, 30000);
        // Freeing each handle keeps a single voice in the mix, so the output can be compared with
        // this case's fixture alone.
        kit_delete_handle(h, 0);
    }
}

TEST_F(SoundLoad, LoopFileRegionReplacesTheComments) {
    kit_set_sound_hooks(&kHooks);
    OggFixture f = make_fixture(12000, {"LOOPSTART=1000", "LOOPLENGTH=2000"});
    std::string path = write_temp_file("music.ogg", f.image);
    // The key matches what fake_build_name makes, so the read succeeds and 5000..6000 overrides
    // the tags' 1000..3000.
    g_loop_files[path + ".loop"] = {5000, 6000};
    KitHandle h = kit_load_sound(path.c_str(), 3, -1);
    ASSERT_GT(h, 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"open", "build", "read"}));
    kit_play_sound(h, KIT_PLAY_LOOP, 1);
    expect_loop(f, 5000, 6000, 9000);

    // A loop file the game rejects leaves the comments' region, and so does a
    // loop file whose region starts past the end of the stream.
    for (auto loop_file : {std::optional<std::pair<int64_t, int64_t>>{},
                           std::optional<std::pair<int64_t, int64_t>>{{50000, 60000}}}) {
        g_loop_files.clear();
        // The second pass plants a region starting at 50000, past the end of the 12000-frame
        // stream.
        if (loop_file) g_loop_files[path + ".loop"] = *loop_file;
        KitHandle tagged = kit_load_sound(path.c_str(), 3, -1);
        // The previous handle is freed only after the new load, so exactly one voice plays in the
        // check below.
        kit_delete_handle(h, 0);
        h = tagged;
        kit_play_sound(tagged, KIT_PLAY_LOOP, 1);
        expect_loop(f, 1000, 3000, 9000);
    }
}

TEST_F(SoundLoad, WavSoundsAskForALoopFileToo) {
    kit_set_sound_hooks(&kHooks);
    std::vector<int16_t> s;
    // Frame i holds i * 100, so the mix output shows which source frame played.
    for (int i = 0; i < 100; ++i) s.push_back(static_cast<int16_t>(i * 100));
    std::string path = write_temp_file("effect.wav", make_wav16(s, 1, 44100));
    g_loop_files[path + ".loop"] = {10, 20};
    KitHandle h = kit_load_sound(path.c_str(), 3, -1);
    ASSERT_GT(h, 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"build", "read"}));  // no Ogg hook for a WAV
    kit_play_sound(h, KIT_PLAY_LOOP, 1);
    std::vector<float> out = mix(25);
    // Frame 19 still plays as 1900; frame 20 is the loop's end, so playback wraps to frame 10,
    // which is 1000.
    EXPECT_EQ(out[2 * 19], 1900 / 32768.0f);
    EXPECT_EQ(out[2 * 20], 1000 / 32768.0f);
}

TEST_F(SoundLoad, ContextGivesCommentsAndLengthOnlyOnceOpen) {
    // Static so the capture-free lambda below can reach them.
    static int64_t seen_total;
    static std::vector<std::string> seen_comments;
    static bool closed_was_empty;
    // -5 can never be a stream length, so the later check shows the hook really set it.
    seen_total = -5;
    seen_comments.clear();
    KitSoundHooks hooks = {[](KitSoundContext* ctx) {
                               int len = 7;
                               // Before the open, the context answers empty. len starts at 7 to
                               // show that a null comment still writes 0 to it.
                               closed_was_empty = kit_sound_ctx_comment_count(ctx) == 0 &&
                                                  kit_sound_ctx_total_samples(ctx) == 0 &&
                                                  kit_sound_ctx_comment(ctx, 0, &len) == nullptr && len == 0;
                               if (kit_sound_ctx_open_ogg(ctx) != 0) return -1;
                               EXPECT_EQ(kit_sound_ctx_open_ogg(ctx), 0);  // a second open is harmless
                               for (int i = 0; i < kit_sound_ctx_comment_count(ctx); ++i) {
                                   const char* c = kit_sound_ctx_comment(ctx, i, &len);
                                   seen_comments.emplace_back(c, c + len);
                               }
                               EXPECT_EQ(kit_sound_ctx_comment(ctx, -1, &len), nullptr);
                               EXPECT_EQ(kit_sound_ctx_comment(ctx, kit_sound_ctx_comment_count(ctx), &len), nullptr);
                               seen_total = kit_sound_ctx_total_samples(ctx);
                               kit_sound_ctx_set_loop(ctx, 100, 200);
                               // Clearing the region drops the earlier 100..200, so the loop at
                               // the end runs over the whole stream despite the LOOPSTART and
                               // LOOPLENGTH tags.
                               kit_sound_ctx_set_loop(ctx, -1, 0);  // cleared again
                               return 0;
                           },
                           nullptr, nullptr};
    kit_set_sound_hooks(&hooks);
    // "TITLE=x=y" shows that comments come back raw, with the second '=' kept.
    OggFixture f = make_fixture(5000, {"LOOPSTART=10", "TITLE=x=y", "LOOPLENGTH=20"});
    KitHandle h = kit_load_sound(write_temp_file("ctx.ogg", f.image).c_str(), 3, -1);
    ASSERT_GT(h, 0);
    EXPECT_TRUE(closed_was_empty);
    EXPECT_EQ(seen_comments, (std::vector<std::string>{"LOOPSTART=10", "TITLE=x=y", "LOOPLENGTH=20"}));
    EXPECT_EQ(seen_total, f.frames);
    kit_play_sound(h, KIT_PLAY_LOOP, 1);
    expect_loop(f, 0, f.frames, static_cast<int>(f.frames) + 500);

    // Starts at 3 so the check below shows that a null context writes 0.
    int len = 3;
    EXPECT_EQ(kit_sound_ctx_open_ogg(nullptr), -1);
    EXPECT_EQ(kit_sound_ctx_comment_count(nullptr), 0);
    EXPECT_EQ(kit_sound_ctx_comment(nullptr, 0, &len), nullptr);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(kit_sound_ctx_total_samples(nullptr), 0);
    // No expectation follows; the call just has to return on a null context.
    kit_sound_ctx_set_loop(nullptr, 0, 10);
}

TEST_F(SoundLoad, AFailingOggHookFailsTheLoad) {
    kit_set_sound_hooks(&kHooks);
    OggFixture f = make_fixture(3000, {});
    std::string path = write_temp_file("hook_fails.ogg", f.image);
    struct Case {
        bool open_stream;
        int result;
    } cases[] = {{true, -1}, {false, 0}, {false, -1}};
    for (const Case& c : cases) {
        g_open_stream = c.open_stream;
        g_open_result = c.result;
        EXPECT_EQ(kit_load_sound(path.c_str(), 3, -1), -1) << c.open_stream << " " << c.result;
    }
    // None of the failed loads may leave a sound behind.
    EXPECT_EQ(kit_test_live_sounds(), 0);
}

TEST_F(SoundLoad, MonoOggAtAnotherRateIsResampled) {
    std::vector<float> s = tone(11025, 1, 22050, 300.0, 0.5);
    std::vector<unsigned char> image = make_ogg(s, 1, 22050);
    std::vector<float> ref;
    int channels = 0, rate = 0;
    ASSERT_TRUE(decode_ogg(image, &ref, &channels, &rate));
    KitHandle h = kit_load_sound(write_temp_file("mono.ogg", image).c_str(), 3, -1);
    ASSERT_GT(h, 0);
    kit_play_sound(h, KIT_PLAY_BACKGROUND, 1);
    // Doubling the rate from 22050 to 44100 makes about 2n output frames for n source frames;
    // mixing one fewer leaves the voice playing until the single frame mixed at the end.
    std::vector<float> out = mix(2 * static_cast<int>(ref.size()) - 1);
    for (size_t k = 0; k < ref.size(); k += 97) {
        // Output frame 2k falls on source frame k, and its left sample is at 2 * 2k = 4k.
        EXPECT_NEAR(out[4 * k], ref[k], 1e-6) << k;      // even output frames hit source frames
        EXPECT_EQ(out[4 * k], out[4 * k + 1]) << k;      // mono on both sides
    }
    EXPECT_EQ(kit_sound_playing(h), 1);
    mix(1);
    EXPECT_EQ(kit_sound_playing(h), 0);
}

// What the loader refuses: nothing is left behind and the game gets -1.
TEST_F(SoundLoad, BrokenFilesGiveMinusOne) {
    std::vector<int16_t> samples(200, 1000);
    std::vector<unsigned char> wav = make_wav16(samples, 1, 44100);
    std::vector<unsigned char> ogg = make_ogg(tone(4000, 2, 44100, 440.0, 0.5), 2, 44100);
    auto cut = [](std::vector<unsigned char> v, size_t n) { v.resize(n); return v; };
    // Writes value little-endian into the four bytes starting at `at`.
    auto patched = [](std::vector<unsigned char> v, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) v[at + i] = static_cast<unsigned char>(value >> (8 * i));
        return v;
    };
    std::vector<unsigned char> data_first = wav;  // "data" before "fmt "
    // Offset 12 holds the first chunk's id after the RIFF header.
    std::memcpy(data_first.data() + 12, "data", 4);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"garbage", std::vector<unsigned char>(500, 0x5A)},
        {"riff_only", cut(wav, 12)},
        {"cut_in_fmt", cut(wav, 30)},
        {"cut_before_data", cut(wav, 36)},
        {"fmt_past_end", patched(wav, 16, 1000000)},
        {"data_first", data_first},
        {"float_format", make_wav_pcm(std::vector<unsigned char>(400, 0), 1, 44100, 32, 3)},
        {"24_bit", make_wav_pcm(std::vector<unsigned char>(300, 0), 1, 44100, 24)},
        {"3_channels", make_wav_pcm(std::vector<unsigned char>(600, 0), 3, 44100, 16)},
        {"zero_rate", make_wav_pcm(std::vector<unsigned char>(400, 0), 1, 0, 16)},
        {"bad_block_align", patched(wav, 20, 0x00100004)},
        {"ogg_headers_cut", cut(ogg, 60)},
        {"ogg_magic_then_garbage", [] {
             // The Ogg magic, then filler that is no valid page.
             std::vector<unsigned char> v(300, 0x33);
             std::memcpy(v.data(), "OggS", 4);
             return v;
         }()},
    };
    for (const Case& c : cases) {
        std::string path = write_temp_file(std::string("broken_") + c.name, c.bytes);
        EXPECT_EQ(kit_load_sound(path.c_str(), 3, -1), -1) << c.name;
    }
    EXPECT_EQ(kit_load_sound((audio_fixtures::temp_dir() + "/missing.wav").c_str(), 3, -1), -1);
    // A null path is refused like a missing file.
    EXPECT_EQ(kit_load_sound(nullptr, 3, -1), -1);
    EXPECT_EQ(kit_test_live_sounds(), 0);
}

// A data chunk that claims more than the file holds plays the whole frames
// that are there; chunks before the format (odd-sized, padded) are skipped.
TEST_F(SoundLoad, WavChunksAreBoundedByTheFile) {
    std::vector<int16_t> samples;
    for (int i = 0; i < 10; ++i) samples.push_back(static_cast<int16_t>(1000 * (i + 1)));
    std::vector<unsigned char> wav = make_wav16(samples, 1, 44100);
    // Bytes 40 and 41 are the low half of the data chunk's size, so the size now claims tens of
    // kilobytes more than the file has.
    wav[40] = 0xFF;  // data size far past the end
    wav[41] = 0xFF;
    // Removing one byte of the tenth 16-bit frame leaves nine whole frames.
    wav.pop_back();  // and half of the last frame missing
    // An odd-sized chunk of 3 bytes plus its pad byte, placed before "fmt " so the loader must
    // step over it.
    std::vector<unsigned char> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    wav.insert(wav.begin() + 12, list.begin(), list.end());
    KitHandle h = kit_load_sound(write_temp_file("long_claim.wav", wav).c_str(), 3, -1);
    ASSERT_GT(h, 0);
    kit_play_sound(h, KIT_PLAY_BACKGROUND, 1);
    std::vector<float> out = mix(9);
    // Exactly the nine whole frames play, and the sound has ended after them.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(out[2 * i], 1000 * (i + 1) / 32768.0f) << i;
    EXPECT_EQ(kit_sound_playing(h), 0);
}

TEST_F(SoundLoad, StorageModeIsAccepted) {
    EXPECT_EQ(kit_set_sound_storage_mode(KIT_SOUND_STORAGE_MEMORY_STREAM), 0);
    std::vector<int16_t> samples(50, 100);
    std::string path = write_temp_file("mode.wav", make_wav16(samples, 1, 44100));
    KitHandle a = kit_load_sound(path.c_str(), 3, -1);
    KitHandle b = kit_load_sound(path.c_str(), 3, -1);  // the same file twice: two voices
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    kit_play_sound(a, KIT_PLAY_BACKGROUND, 1);
    kit_play_sound(b, KIT_PLAY_BACKGROUND, 1);
    // Both voices add their 100 on the first frame, giving 200.
    EXPECT_EQ(mix(1)[0], 200 / 32768.0f);
}

}  // namespace
