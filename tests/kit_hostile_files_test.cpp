// Files that lie about their size, or are far larger than their kind can be:
// each is refused like a broken file (no handle, nothing else changes) before
// anything of the claimed size is allocated.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "play/fmf_map.h"
#include "shell/music.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/image_fixtures.h"

namespace fs = std::filesystem;

namespace {

class HostileFiles : public KitTest {
protected:
    void TearDown() override {
        kit_delete_all_sounds(0);
        KitTest::TearDown();
    }
    // A file of `bytes` bytes that starts with `head` and is a hole after it.
    std::string sparse(const std::string& name, const std::vector<unsigned char>& head, uintmax_t bytes) {
        std::string path = put(name, head);
        fs::resize_file(path, bytes);
        return path;
    }
};

long peak_rss_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

constexpr uintmax_t kTwoGiB = uintmax_t(2) << 30;
constexpr long kMemoryBoundKb = 100 * 1024;

void put_le32(std::vector<unsigned char>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<unsigned char>(x >> (8 * i));
}
void put_be32(std::vector<unsigned char>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<unsigned char>(x >> (24 - 8 * i));
}

// A 24-bit BMP header of 70 bytes (pixels missing) claiming w x h.
std::vector<unsigned char> bmp_header(int32_t w, int32_t h) {
    std::vector<unsigned char> v = fixtures::bmp24(1, 1, {0});
    v.resize(70, 0);
    put_le32(v, 18, static_cast<uint32_t>(w));
    put_le32(v, 22, static_cast<uint32_t>(h));
    return v;
}

// A real PNG of 1 x 1 whose IHDR claims w x h (its CRC no longer fits).
std::vector<unsigned char> png_claiming(uint32_t w, uint32_t h) {
    std::vector<unsigned char> v = fixtures::png_rgba(1, 1, {0xFF102030u});
    put_be32(v, 16, w);
    put_be32(v, 20, h);
    return v;
}

TEST_F(HostileFiles, PicturesClaimingHugeSizesAreRefusedFromTheHeader) {
    const long before = peak_rss_kb();
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"bmp_60000_square.bmp", bmp_header(60000, 60000)},
        {"bmp_60000_top_down.bmp", bmp_header(60000, -60000)},
        {"bmp_height_int_min.bmp", bmp_header(16, INT32_MIN)},
        {"bmp_negative_width.bmp", bmp_header(-16, 16)},
        {"png_16384_square.png", png_claiming(16384, 16384)},
        {"png_4g_wide.png", png_claiming(0xFFFFFFFFu, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit_load_graphic(put(c.name, c.bytes).c_str(), 0), -1) << c.name;
        KitHandle cells[2];
        EXPECT_EQ(kit_load_graphic_tiles(put(c.name, c.bytes).c_str(), 2, 2, 1, 1, 1, cells, 0, 0, 0), -1) << c.name;
    }
    EXPECT_LT(peak_rss_kb() - before, kMemoryBoundKb);
    EXPECT_EQ(kit_test_live_graphics(), 0);
}

// A picture may be 4096 pixels on a side and 8 Mi pixels in all.
TEST_F(HostileFiles, WholePicturesBeyondTheLimitsAreRefused) {
    const uint32_t grey = 0x808080;
    KitHandle wide_bmp = kit_load_graphic(put("4096.bmp", fixtures::bmp24(4096, 1, fixtures::solid(4096, 1, grey))).c_str(), 0);
    KitHandle tall_png = kit_load_graphic(
        put("4096.png", fixtures::png_rgba(1, 4096, fixtures::solid(1, 4096, 0xFF000000u | grey))).c_str(), 0);
    EXPECT_GT(wide_bmp, 0);
    EXPECT_GT(tall_png, 0);
    EXPECT_EQ(kit_load_graphic(put("4097.bmp", fixtures::bmp24(4097, 1, fixtures::solid(4097, 1, grey))).c_str(), 0), -1);
    EXPECT_EQ(kit_load_graphic(
                  put("4097.png", fixtures::png_rgba(1, 4097, fixtures::solid(1, 4097, 0xFF000000u | grey))).c_str(), 0),
              -1);
    // 2897 x 2897 is 8,392,609 pixels, past 8 Mi although each side is short.
    EXPECT_EQ(kit_load_graphic(
                  put("many.png", fixtures::png_rgba(2897, 2897, fixtures::solid(2897, 2897, 0xFF000000u | grey))).c_str(),
                  0),
              -1);
    EXPECT_EQ(kit_test_live_graphics(), 2);
}

TEST_F(HostileFiles, HugeSparseFilesAreNeverRead) {
    const long before = peak_rss_kb();
    // Each starts like a file of its kind, so only its size refuses it.
    std::vector<unsigned char> png = fixtures::png_rgba(1, 1, {0xFF102030u});
    std::vector<unsigned char> bmp = fixtures::bmp24(1, 1, {0x102030});
    std::vector<unsigned char> wav = audio_fixtures::make_wav16(std::vector<int16_t>(8, 100), 1, 44100);
    EXPECT_EQ(kit_load_graphic(sparse("huge.png", png, kTwoGiB).c_str(), 0), -1);
    EXPECT_EQ(kit_load_graphic(sparse("huge.bmp", bmp, kTwoGiB).c_str(), 0), -1);
    EXPECT_EQ(kit_load_sound(sparse("huge.wav", wav, kTwoGiB).c_str(), 3, -1), -1);
    std::vector<unsigned char> ogg = {'O', 'g', 'g', 'S'};
    EXPECT_EQ(kit_load_sound(sparse("huge.ogg", ogg, kTwoGiB).c_str(), 3, -1), -1);
    // A script reads as a missing one.
    std::vector<unsigned char> script = {'t', 'i', 't', 'l', 'e', '\r', '\n'};
    EXPECT_EQ(kit_open_file(sparse("huge.txt", script, kTwoGiB).c_str(), 0), 0);
    std::vector<unsigned char> marked = {0xFF, 0xFE, 't', 0};
    EXPECT_EQ(kit_open_file(sparse("huge_marked.txt", marked, kTwoGiB).c_str(), 0), 0);
    EXPECT_LT(peak_rss_kb() - before, kMemoryBoundKb);
    EXPECT_EQ(kit_test_live_handles(), 0);
}

TEST_F(HostileFiles, FilesJustOverTheirKindsSizeAreRefused) {
    std::vector<unsigned char> bmp = fixtures::bmp24(1, 1, {0x102030});
    std::vector<unsigned char> wav = audio_fixtures::make_wav16(std::vector<int16_t>(8, 100), 1, 44100);
    std::vector<unsigned char> script = {'t', 'i', 't', 'l', 'e', '\r', '\n'};
    // The trailing bytes past the picture, sound or script change nothing else.
    KitHandle p = kit_load_graphic(sparse("pic_at.bmp", bmp, 33u << 20).c_str(), 0);
    KitHandle s = kit_load_sound(sparse("snd_at.wav", wav, 64u << 20).c_str(), 3, -1);
    KitHandle t = kit_open_file(sparse("script_at.txt", script, 1u << 20).c_str(), 0);
    EXPECT_GT(p, 0);
    EXPECT_GT(s, 0);
    EXPECT_GT(t, 0);
    kit_close_file(t);
    EXPECT_EQ(kit_load_graphic(sparse("pic_over.bmp", bmp, (33u << 20) + 1).c_str(), 0), -1);
    EXPECT_EQ(kit_load_sound(sparse("snd_over.wav", wav, (64u << 20) + 1).c_str(), 3, -1), -1);
    EXPECT_EQ(kit_open_file(sparse("script_over.txt", script, (1u << 20) + 1).c_str(), 0), 0);
}

TEST_F(HostileFiles, AWavDataChunkClaimingMoreThanASoundCanHoldIsRefused) {
    std::vector<unsigned char> wav = audio_fixtures::make_wav16(std::vector<int16_t>(8, 100), 1, 44100);
    put_le32(wav, 40, (64u << 20) + 1);
    EXPECT_EQ(kit_load_sound(put("claim.wav", wav).c_str(), 3, -1), -1);
    put_le32(wav, 40, 64u << 20);  // a claim within the limit plays what is there
    EXPECT_GT(kit_load_sound(put("claim_ok.wav", wav).c_str(), 3, -1), 0);
}

TEST_F(HostileFiles, TruncatedFilesAreRefused) {
    std::vector<unsigned char> png = fixtures::png_rgba(8, 8, fixtures::solid(8, 8, 0xFF123456u));
    std::vector<unsigned char> bmp = fixtures::bmp24(8, 8, fixtures::solid(8, 8, 0x123456));
    std::vector<unsigned char> ogg = audio_fixtures::make_ogg(audio_fixtures::tone(4000, 2, 44100, 440.0, 0.5), 2, 44100);
    for (size_t n : {size_t(8), size_t(20), size_t(33)}) {
        EXPECT_EQ(kit_load_graphic(put("cut.png", {png.begin(), png.begin() + n}).c_str(), 0), -1) << n;
        EXPECT_EQ(kit_load_graphic(put("cut.bmp", {bmp.begin(), bmp.begin() + n}).c_str(), 0), -1) << n;
    }
    EXPECT_EQ(kit_load_graphic(put("cut.bmp", {bmp.begin(), bmp.end() - 30}).c_str(), 0), -1);
    EXPECT_EQ(kit_load_sound(put("cut.ogg", {ogg.begin(), ogg.begin() + 100}).c_str(), 3, -1), -1);
    EXPECT_EQ(kit_test_live_handles(), 0);
}

// A stage map claiming more chip data than any map can need is refused
// before its data is read; within the limit only what the file holds is read.
TEST_F(HostileFiles, AStageMapClaimingHugeDataIsRefusedUnread) {
    std::vector<unsigned char> header = {'F', 'M', 'F', '_', 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 16, 16, 1, 8};
    const long before = peak_rss_kb();
    FmfMap map;
    put_le32(header, 4, (16u << 20) + 1);
    EXPECT_EQ(fmf_load(map, sparse("over.fmf", header, kTwoGiB).c_str()), 0);
    put_le32(header, 4, 4);
    std::vector<unsigned char> small = header;
    small.insert(small.end(), {1, 2, 3, 4});
    EXPECT_EQ(fmf_load(map, sparse("small.fmf", small, kTwoGiB).c_str()), 1);
    EXPECT_EQ(map.chips.size(), 4u);
    fmf_free(map);
    EXPECT_LT(peak_rss_kb() - before, kMemoryBoundKb);
}

// The page checksum of Ogg (polynomial 0x04C11DB7, not reflected).
uint32_t ogg_crc(const unsigned char* p, size_t n) {
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= uint32_t(p[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// An Ogg stream whose last page says it ends at sample frame `end`.
std::vector<unsigned char> ogg_ending_at(uint64_t end) {
    std::vector<unsigned char> ogg = audio_fixtures::make_ogg(audio_fixtures::tone(100000, 2, 48000, 440.0, 0.5), 2, 48000);
    size_t last = 0;
    for (size_t i = 0; i + 4 <= ogg.size(); ++i)
        if (std::memcmp(ogg.data() + i, "OggS", 4) == 0) last = i;
    for (int i = 0; i < 8; ++i) ogg[last + 6 + i] = static_cast<unsigned char>(end >> (8 * i));
    put_le32(ogg, last + 22, 0);
    put_le32(ogg, last + 22, ogg_crc(ogg.data() + last, ogg.size() - last));
    return ogg;
}

// 30 minutes at 48 kHz is 86,400,000 sample frames.
TEST_F(HostileFiles, AnOggStreamLongerThanThirtyMinutesIsRefused) {
    EXPECT_GT(kit_load_sound(put("at.ogg", ogg_ending_at(86400000)).c_str(), 3, -1), 0);
    EXPECT_EQ(kit_load_sound(put("over.ogg", ogg_ending_at(86400001)).c_str(), 3, -1), -1);
}

// Only the start of a loop file is read: a huge one still gives its region.
TEST_F(HostileFiles, AHugeLoopFileIsReadOnlyAtItsStart) {
    const std::string text = "LOOPSTART=100\r\nLOOPLENGTH=50\r\n";
    const long before = peak_rss_kb();
    std::string path = sparse("huge_loop.txt", std::vector<unsigned char>(text.begin(), text.end()), kTwoGiB);
    int64_t start = -1, end = -1;
    ASSERT_EQ(read_loop_file(path.c_str(), &start, &end), 0);
    EXPECT_EQ(start, 100);
    EXPECT_EQ(end, 150);
    EXPECT_LT(peak_rss_kb() - before, kMemoryBoundKb);
}

}  // namespace
