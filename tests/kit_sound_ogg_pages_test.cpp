// Ogg images with bytes after their last page. The decoder is shown each image
// only up to the end of its last page, so a junk tail costs one pass at open
// instead of vorbisfile's backward search through all of it; the tune itself
// (length, loop tags, loop seeks) stays that of the clean file. Junk between
// pages and chained streams are left to the decoder as before.
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "kit/sound_internal.h"
#include "shell/music.h"
#include "tests/support/audio_fixtures.h"
#include "tools/datagen/ogg_writer.h"

namespace {

using namespace audio_fixtures;
using Bytes = std::vector<unsigned char>;

// Where the pages of an image end, as libogg's own sync finds them walking
// forward (an independent reading to hold the kit's scan against).
std::vector<size_t> page_ends(const Bytes& image) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(image.size()));
    if (!image.empty()) std::memcpy(buffer, image.data(), image.size());  // libogg's buffer is null for 0
    ogg_sync_wrote(&sync, static_cast<long>(image.size()));
    std::vector<size_t> ends;
    size_t at = 0;
    ogg_page page;
    for (long n; (n = ogg_sync_pageseek(&sync, &page)) != 0;) {
        at += static_cast<size_t>(n < 0 ? -n : n);
        if (n > 0) ends.push_back(at);
    }
    ogg_sync_clear(&sync);
    return ends;
}

// The junk tails: zeros, random bytes, a page header with no body over and
// over, "OggS" every five bytes (each a possible page start claiming a body),
// and headers claiming the largest body, one every 282 bytes.
enum class Tail { Zeros, Random, EmptyPageHeaders, DenseCaptures, LargestClaims };

Bytes tail(Tail kind, size_t bytes) {
    Bytes t;
    switch (kind) {
    case Tail::Zeros: t.assign(bytes, 0); break;
    case Tail::Random: {
        std::mt19937 gen(28);
        for (size_t i = 0; i < bytes; ++i) t.push_back(static_cast<unsigned char>(gen()));
        break;
    }
    case Tail::EmptyPageHeaders:
        while (t.size() < bytes) {
            t.insert(t.end(), {'O', 'g', 'g', 'S'});
            t.insert(t.end(), 60, 0);
        }
        break;
    case Tail::DenseCaptures:
        while (t.size() < bytes) t.insert(t.end(), {'O', 'g', 'g', 'S', 0});
        break;
    case Tail::LargestClaims:
        while (t.size() < bytes) {
            t.insert(t.end(), {'O', 'g', 'g', 'S'});
            t.insert(t.end(), 22, 0);
            t.insert(t.end(), 256, 255);  // 255 segments of 255 bytes
        }
        break;
    }
    t.resize(bytes);
    return t;
}

// Noise codes into many pages even when short.
Bytes noise_ogg(int frames, int serial) {
    std::mt19937 gen(static_cast<unsigned>(serial));
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    std::vector<float> s(static_cast<size_t>(2 * frames));
    for (float& v : s) v = sample(gen);
    const std::vector<uint8_t> image = datagen::encode_ogg_vorbis(s, 2, 44100, serial, {}, 0.5f);
    return Bytes(image.begin(), image.end());
}

Bytes joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Tail kTails[] = {Tail::Zeros, Tail::Random, Tail::EmptyPageHeaders, Tail::DenseCaptures, Tail::LargestClaims};
const char* const kTailNames[] = {"zeros", "random", "empty_page_headers", "dense_captures", "largest_claims"};

TEST(OggPagesEnd, EndsAtTheLastPageWhateverFollows) {
    const Bytes clean = noise_ogg(20000, 0x5EED);
    const std::vector<size_t> ends = page_ends(clean);
    ASSERT_GE(ends.size(), 5u);
    ASSERT_EQ(ends.back(), clean.size());
    const size_t last_start = ends[ends.size() - 2];

    Bytes cut = clean;
    cut.resize(clean.size() - 1);
    Bytes bad_checksum = clean;
    bad_checksum[last_start + 22] ^= 1;
    Bytes bad_body = clean;
    bad_body.back() ^= 0x80;
    // A page lost in the middle (its bytes turned to junk) leaves a hole, which
    // the decoder reports and passes; everything after it is still stream data.
    Bytes hole = clean;
    std::memset(hole.data() + ends[2], 0x5A, ends[3] - ends[2]);
    const Bytes second = noise_ogg(3000, 0x7A11);
    Bytes magic_only(300, 0x33);
    std::memcpy(magic_only.data(), "OggS", 4);

    struct Case {
        const char* name;
        Bytes image;
        size_t end;
    } cases[] = {
        {"clean", clean, clean.size()},
        {"last_page_cut", cut, last_start},
        {"last_page_checksum", bad_checksum, last_start},
        {"last_page_body", bad_body, last_start},
        {"junk_between_pages", joined(joined(Bytes(clean.begin(), clean.begin() + ends[1]), tail(Tail::Random, 5000)),
                                      Bytes(clean.begin() + ends[1], clean.end())),
         clean.size() + 5000},
        {"lost_page", hole, clean.size()},
        {"lost_page_then_zeros", joined(hole, tail(Tail::Zeros, 5000)), clean.size()},
        {"chained_streams", joined(clean, second), clean.size() + second.size()},
        {"chained_then_junk", joined(joined(clean, second), tail(Tail::EmptyPageHeaders, 5000)),
         clean.size() + second.size()},
        {"magic_only", magic_only, 0},
        {"empty", {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sound_ogg_pages_end(c.image.data(), c.image.size()), c.end) << c.name;
        // libogg's sync finds its last page at the same place.
        const std::vector<size_t> found = page_ends(c.image);
        EXPECT_EQ(found.empty() ? 0 : found.back(), c.end) << c.name;
    }
    for (size_t k = 0; k < std::size(kTails); ++k) {
        for (size_t bytes : {size_t{1}, size_t{26}, size_t{27}, size_t{300}, size_t{200000}}) {
            const Bytes image = joined(clean, tail(kTails[k], bytes));
            EXPECT_EQ(sound_ogg_pages_end(image.data(), image.size()), clean.size())
                << kTailNames[k] << " tail of " << bytes;
        }
    }
}

// A page of our own making with a good checksum: `segments` entries of
// `lacing` bytes each, the body all 0x11.
Bytes hand_page(int segments, unsigned char lacing) {
    Bytes header = {'O', 'g', 'g', 'S'};
    header.resize(26, 0);
    header.push_back(static_cast<unsigned char>(segments));
    header.insert(header.end(), static_cast<size_t>(segments), lacing);
    Bytes body(static_cast<size_t>(segments) * lacing, 0x11);
    ogg_page page{header.data(), static_cast<long>(header.size()), body.data(), static_cast<long>(body.size())};
    ogg_page_checksum_set(&page);
    return joined(header, body);
}

// Pages are pages whatever they hold: empty ones, and ones with the longest
// segment table, also as the very last bytes of the image; a header cut short
// after them is not one.
TEST(OggPagesEnd, HandMadePagesCount) {
    const OggTrack t = make_stereo_track(3000, {});
    const Bytes pages = joined(joined(hand_page(0, 0), hand_page(255, 1)), hand_page(0, 0));
    const size_t end = t.image.size() + 27 + (27 + 255 + 255) + 27;
    struct Case {
        Bytes image;
        size_t end;
    } cases[] = {
        {joined(t.image, pages), end},
        {joined(joined(t.image, pages), {'O', 'g', 'g', 'S', 0, 0}), end},
        {joined(t.image, hand_page(255, 1)), t.image.size() + 27 + 255 + 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sound_ogg_pages_end(c.image.data(), c.image.size()), c.end) << c.image.size();
        EXPECT_EQ(page_ends(c.image).back(), c.end);
    }
}

class OggTail : public ::testing::Test {
protected:
    void SetUp() override { install_loop_point_readers(); }
    void TearDown() override {
        kit_delete_all_sounds(0);
        kit_set_sound_hooks(nullptr);
    }
};

// Loaded with the game's loop-tag reader, a tune with any tail keeps its loop
// region (start from the tags, end at the clean stream's end) and seeks back
// to the loop start; the decoder sees only the clean file's bytes.
TEST_F(OggTail, TuneWithAJunkTailPlaysAsTheCleanFile) {
    const OggTrack t = make_stereo_track(12000, {"LOOPSTART=5000"});
    for (size_t k = 0; k < std::size(kTails); ++k) {
        SCOPED_TRACE(kTailNames[k]);
        const Bytes image = joined(t.image, tail(kTails[k], 1 << 20));
        const KitHandle h = kit_load_sound(write_temp_file(std::string("tail_") + kTailNames[k] + ".ogg", image).c_str(), 3, -1);
        ASSERT_GT(h, 0);
        EXPECT_EQ(kit_test_ogg_stream_bytes(h), static_cast<int64_t>(t.image.size()));
        kit_play_sound(h, KIT_PLAY_LOOP, 1);
        expect_mixer_loop(t, 5000, t.frames, 30000);
        kit_delete_handle(h, 0);
    }
}

TEST_F(OggTail, LoopLengthTagAndOncePlayWithATail) {
    const OggTrack t = make_stereo_track(12000, {"LOOPSTART=2000", "LOOPLENGTH=3000"});
    const Bytes image = joined(t.image, tail(Tail::EmptyPageHeaders, 1 << 16));
    const KitHandle h = kit_load_sound(write_temp_file("tail_length.ogg", image).c_str(), 3, -1);
    ASSERT_GT(h, 0);
    kit_play_sound(h, KIT_PLAY_LOOP, 1);
    expect_mixer_loop(t, 2000, 5000, 20000);
    // Played once it ends with the clean stream.
    kit_play_sound(h, KIT_PLAY_BACKGROUND, 1);
    expect_mixer_loop(t, 0, t.frames, static_cast<int>(t.frames));
    std::vector<float> one(2);
    kit_test_mix(one.data(), 1);
    EXPECT_EQ(kit_sound_playing(h), 0);
}

// Two chained streams, or a stream that lost a page in the middle, followed
// by a tail: every link is played and the lost page is passed over, as in the
// file without the tail.
TEST_F(OggTail, ChainsAndLostPagesWithATailPlayAsWithout) {
    Bytes lost = noise_ogg(20000, 0x5EED);
    const std::vector<size_t> ends = page_ends(lost);
    ASSERT_GE(ends.size(), 5u);
    std::memset(lost.data() + ends[2], 0x5A, ends[3] - ends[2]);
    struct Case {
        const char* name;
        std::vector<Bytes> links;  // one after the other in the file
    } cases[] = {{"chained", {noise_ogg(6000, 0x5EED), noise_ogg(4000, 0x7A11)}}, {"lost_page", {lost}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What each link decodes to on its own, one after the other.
        OggTrack without;
        for (const Bytes& link : c.links) {
            std::vector<float> ref;
            int channels = 0, rate = 0;
            ASSERT_TRUE(decode_ogg(link, &ref, &channels, &rate));
            without.image = joined(without.image, link);
            without.ref.insert(without.ref.end(), ref.begin(), ref.end());
        }
        without.frames = static_cast<int64_t>(without.ref.size() / 2);
        const Bytes image = joined(without.image, tail(Tail::EmptyPageHeaders, 1 << 16));
        const KitHandle h = kit_load_sound(write_temp_file(std::string(c.name) + ".ogg", image).c_str(), 3, -1);
        ASSERT_GT(h, 0);
        EXPECT_EQ(kit_test_ogg_stream_bytes(h), static_cast<int64_t>(without.image.size()));
        kit_play_sound(h, KIT_PLAY_BACKGROUND, 1);
        expect_mixer_loop(without, 0, without.frames, static_cast<int>(without.frames));
        std::vector<float> one(2);
        kit_test_mix(one.data(), 1);
        EXPECT_EQ(kit_sound_playing(h), 0);
        kit_delete_handle(h, 0);
    }
}

TEST_F(OggTail, OtherFilesWithATail) {
    std::vector<int16_t> samples(100, 500);
    const KitHandle wav = kit_load_sound(write_temp_file("tail.wav", joined(make_wav16(samples, 1, 44100),
                                                                            tail(Tail::EmptyPageHeaders, 4096)))
                                             .c_str(),
                                         3, -1);
    ASSERT_GT(wav, 0);
    EXPECT_EQ(kit_test_ogg_stream_bytes(wav), -1);
    EXPECT_EQ(kit_test_ogg_stream_bytes(-1), -1);
    // "OggS" then no page at all: refused, as before.
    EXPECT_EQ(kit_load_sound(write_temp_file("no_page.ogg", tail(Tail::EmptyPageHeaders, 4096)).c_str(), 3, -1), -1);
}

}  // namespace
