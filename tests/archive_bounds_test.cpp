// Archives that claim more than they hold, read through the kit as the game
// reads them: files decoding past what their kind may hold, loop files of any
// claimed size, a header followed by a gigabyte of holes, and an archive that
// cannot be read at all. Each costs the bytes that the reader asks for, not
// the sizes the archive claims.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_cache.h"
#include "archive/archive_layer.h"
#include "archive/dxa_archive.h"
#include "archive/dxa_decoder.h"
#include "archive/dxa_stream.h"
#include "kit/kit.h"
#include "kit/kit_files.h"
#include "kit/kit_test.h"
#include "shell/music.h"
#include "tests/archive_fixture.h"
#include "tests/support/image_fixtures.h"

namespace fs = std::filesystem;
using fixture::Bytes;
using fixture::bytes_of;

namespace {

long peak_rss_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

constexpr long kMemoryBoundKb = 100 * 1024;
constexpr uint64_t kGiB = 1ull << 30;
// What opening and a first read may decode beyond the bytes asked for: the
// first byte decoded at open, and one match past the request, each.
constexpr uint64_t kDecodeSlack = 2 * DXA_DECODE_OVERRUN + 1;

// The kit with the archive layer installed, in a scratch folder holding dat/.
class ArchiveBounds : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        fs::create_directories(dir_ / "dat");
        kit_set_file_table(archive_file_table());
    }
    void TearDown() override {
        kit_delete_all_sounds(0);
        kit_set_file_table(nullptr);
        archive_release_unused();
        KitTest::TearDown();
    }
    std::string dat(const std::string& name) const { return (dir_ / "dat" / name).string(); }
    void archive(const fixture::Entry& tree, const fixture::Options& o = {}) {
        fixture::write_file((dir_ / "DAT.DXA").string(), fixture::build(tree, o).image);
    }
};

Bytes text_head(const std::string& s) { return bytes_of(s); }

}  // namespace

// Each kind of file the kit reads refuses an archived file that decodes to
// more than that kind may hold, from its size alone: nothing of it is decoded.
TEST_F(ArchiveBounds, FilesDecodingPastTheirKindsLimitAreRefusedUndecoded) {
    const Bytes bmp = fixtures::bmp24(2, 1, {0x102030, 0x405060});
    struct Case {
        const char* name;
        uint32_t size;
        int stages;
    } cases[] = {
        {"title.bmp", 256u << 20, fixture::LZ},             // 256 MiB picture
        {"huge.bmp", 0xFFFFFFFFu, fixture::LZ},             // 4 GiB less a byte
        {"over.bmp", (33u << 20) + 1, fixture::BOTH},       // a byte past the picture file limit
        {"se.wav", (64u << 20) + 1, fixture::LZ},           // a byte past the sound file limit
        {"op.txt", (1u << 20) + 1, fixture::BOTH},          // a byte past the script limit
    };
    std::vector<fixture::Entry> files;
    for (const Case& c : cases) files.push_back(fixture::packed_file(c.name, fixture::lz_bomb(bmp, c.size), c.stages));
    files.push_back(fixture::file("fine.bmp", bmp, fixture::BOTH));
    archive(fixture::dir("", files));

    const long rss_before = peak_rss_kb();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = dxa_decoded_total();
        const std::string path = dat(c.name);
        if (path.ends_with(".bmp")) {
            EXPECT_EQ(kit_load_graphic(path.c_str(), 0), -1);
        } else if (path.ends_with(".wav")) {
            EXPECT_EQ(kit_load_sound(path.c_str(), 3, -1), -1);
        } else {
            EXPECT_EQ(kit_open_file(path.c_str(), 0), 0);
        }
        EXPECT_LE(dxa_decoded_total() - before, kDecodeSlack);
    }
    EXPECT_LT(peak_rss_kb() - rss_before, kMemoryBoundKb);
    // A picture within the limits, stored the same way, loads.
    KitHandle fine = kit_load_graphic(dat("fine.bmp").c_str(), 0);
    EXPECT_GT(fine, 0);
    kit_delete_handle(fine, 0);
    EXPECT_EQ(archive_open_count(), 0);
}

// A loop file is read only at its start (4 KiB): whatever size its archived
// copy claims, only that much of it is decoded.
TEST_F(ArchiveBounds, ALoopFileDecodesOnlyTheStartItsReaderTakes) {
    const Bytes head = text_head("LOOPSTART=100\r\nLOOPLENGTH=50\r\n");
    archive(fixture::dir("", {
        fixture::packed_file("lz_loop.txt", fixture::lz_bomb(head, 256u << 20)),
        fixture::packed_file("both_loop.txt", fixture::lz_bomb(head, 0xFFFFFFFFu), fixture::BOTH),
    }));
    fixture::Options partial;
    partial.huffman_kb = 1;  // Huffman head and tail of 1 KiB, the raw middle between
    fs::create_directories(dir_ / "p" / "dat");
    fixture::write_file((dir_ / "p" / "DAT.DXA").string(),
                        fixture::build(fixture::dir("", {fixture::packed_file("part_loop.txt",
                                                                              fixture::lz_bomb(head, 64u << 20),
                                                                              fixture::BOTH)}),
                                       partial)
                            .image);
    const long rss_before = peak_rss_kb();
    for (const std::string& path : {dat("lz_loop.txt"), dat("both_loop.txt"), (dir_ / "p" / "dat" / "part_loop.txt").string()}) {
        SCOPED_TRACE(path);
        const uint64_t before = dxa_decoded_total();
        int64_t start = -1, end = -1;
        ASSERT_EQ(read_loop_file(path.c_str(), &start, &end), 0);
        EXPECT_EQ(start, 100);
        EXPECT_EQ(end, 150);
        EXPECT_LE(dxa_decoded_total() - before, 4096 + kDecodeSlack);
    }
    EXPECT_LT(peak_rss_kb() - rss_before, kMemoryBoundKb);
}

// A valid 64-byte header and a gigabyte of holes: the header block is read
// only as far as its decoding goes (or, beyond the largest block, not at all),
// and the game's files come from the plain folder.
TEST_F(ArchiveBounds, AHeaderFollowedByAGigabyteOfHolesIsReadOnlyAsFarAsItDecodes) {
    struct Case {
        const char* what;
        uint32_t block_size;
        uint32_t flags;
    } cases[] = {
        {"compressed block of 1 KiB", 1024, 0},
        {"compressed block of the largest size", uint32_t(DXA_MAX_BLOCK_SIZE), 0},
        {"compressed block past the largest size", uint32_t(DXA_MAX_BLOCK_SIZE) + 1, 0},
        {"raw block of almost a gigabyte", uint32_t(kGiB - 128), DXA_FLAG_HEADER_RAW},
        {"compressed block, nothing scrambled", 4096, DXA_FLAG_NO_KEY},
    };
    const Bytes bmp = fixtures::bmp24(1, 1, {0x102030});
    fixture::write_file(dat("title.bmp"), bmp);
    const long rss_before = peak_rss_kb();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes header(64, 0);
        fixture::put16(header, 0, DXA_MAGIC);
        fixture::put16(header, 2, DXA_VERSION);
        fixture::put32(header, 4, c.block_size);
        fixture::put64(header, 8, 64);   // data area
        fixture::put64(header, 16, 64);  // stored block: the holes
        fixture::put32(header, 40, 932);
        fixture::put32(header, 44, c.flags);
        header[48] = 255;
        fixture::write_file((dir_ / "DAT.DXA").string(), header);
        fs::resize_file(dir_ / "DAT.DXA", kGiB);
        archive_release_unused();
        KitHandle g = kit_load_graphic(dat("title.bmp").c_str(), 0);
        EXPECT_GT(g, 0) << "the plain file";
        kit_delete_handle(g, 0);
    }
    EXPECT_LT(peak_rss_kb() - rss_before, kMemoryBoundKb);
}

// A valid archive whose compressed header block is followed by a gigabyte of
// holes still opens: the block is read as far as it decodes, not to the end.
TEST_F(ArchiveBounds, AnArchivePaddedWithAGigabyteOfHolesStillReads) {
    fixture::Options o;
    o.raw_header = false;  // the compressed block is stored last
    archive(fixture::dir("", {fixture::file("title.bmp", fixtures::bmp24(1, 1, {0x102030}), fixture::BOTH)}), o);
    fs::resize_file(dir_ / "DAT.DXA", fs::file_size(dir_ / "DAT.DXA") + kGiB);
    const long rss_before = peak_rss_kb();
    KitFileId h = archive_open_file((dir_ / "dat" / "title.bmp").u16string().c_str(), 0, 0, 0);
    ASSERT_NE(h, 0);
    EXPECT_EQ(archive_file_kind(h), 1) << "read from the archive";
    archive_close_file(h);
    EXPECT_LT(peak_rss_kb() - rss_before, kMemoryBoundKb);
}

// An archive file that is there but cannot be read is read once, not for
// every file looked up under it, until the unused archives are released; a
// missing archive is looked for every time, so one put in place is found.
TEST_F(ArchiveBounds, AnArchiveThatCannotBeReadIsReadOnce) {
    for (int i = 0; i < 20; ++i) fixture::write_file(dat("f" + std::to_string(i) + ".txt"), bytes_of("plain"));
    Bytes broken(64, 0);
    fixture::put16(broken, 0, DXA_MAGIC);
    fixture::put16(broken, 2, DXA_VERSION);
    fixture::put32(broken, 4, 4096);
    fixture::put64(broken, 16, 64);
    fixture::write_file((dir_ / "DAT.DXA").string(), broken);
    fs::resize_file(dir_ / "DAT.DXA", kGiB);
    auto open_all = [this] {
        for (int i = 0; i < 20; ++i) {
            KitFileId h = archive_open_file((dir_ / "dat" / ("f" + std::to_string(i) + ".txt")).u16string().c_str(), 0, 0, 0);
            ASSERT_NE(h, 0);
            EXPECT_EQ(archive_file_kind(h), 0);
            archive_close_file(h);
        }
    };
    const int reads = archive_cache_reads();
    open_all();
    EXPECT_EQ(archive_cache_reads() - reads, 1);
    archive_release_unused();  // forgets the refusal: one more read
    open_all();
    EXPECT_EQ(archive_cache_reads() - reads, 2);

    // Missing, then put in place: the next lookup finds it.
    fs::remove(dir_ / "DAT.DXA");
    archive_release_unused();
    open_all();
    EXPECT_EQ(archive_cache_reads() - reads, 2);
    archive(fixture::dir("", {fixture::file("f0.txt", bytes_of("archived"))}));
    KitFileId h = archive_open_file((dir_ / "dat" / "f0.txt").u16string().c_str(), 0, 0, 0);
    ASSERT_NE(h, 0);
    EXPECT_EQ(archive_file_kind(h), 1);
    archive_close_file(h);
}

namespace {

struct MemoryArchive {
    DxaArchive a{};
    Bytes image;
    explicit MemoryArchive(Bytes img) : image(std::move(img)) {
        EXPECT_EQ(dxa_open_memory(&a, image.data(), image.size(), 0, 1, nullptr, nullptr), 0);
    }
    ~MemoryArchive() { dxa_close(&a); }
};

}  // namespace

// For every choice of stages, a read decodes up to its end and no further,
// and reads in pieces of any size give the file exactly.
TEST(ArchiveStreams, ReadsDecodeOnlyAsFarAsTheyReach) {
    const Bytes data = fixture::text_data(300000, 5);
    struct Case {
        const char* what;
        int stages;
        uint8_t huffman_kb;
    } cases[] = {
        {"LZ", fixture::LZ, 255},
        {"Huffman", fixture::HUFF, 255},
        {"Huffman over LZ", fixture::BOTH, 255},
        {"partial Huffman", fixture::HUFF, 2},
        {"partial Huffman over LZ", fixture::BOTH, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::Options o;
        o.huffman_kb = c.huffman_kb;
        MemoryArchive m(fixture::build(fixture::dir("", {fixture::file("DATA.BIN", data, c.stages)}), o).image);
        DxaStream s;
        ASSERT_EQ(dxa_stream_open(&s, &m.a, "DATA.BIN"), 0);
        EXPECT_LE(dxa_stream_decoded(&s), 1 + DXA_DECODE_OVERRUN) << "open decodes the first byte";
        Bytes got(data.size());
        ASSERT_EQ(dxa_stream_read(&s, got.data(), 100), 100u);
        EXPECT_LE(dxa_stream_decoded(&s), 100 + DXA_DECODE_OVERRUN);
        // Past the raw middle of a partial stage, into its coded tail.
        ASSERT_EQ(dxa_stream_seek(&s, -3000, 2), 0);
        ASSERT_EQ(dxa_stream_read(&s, got.data() + data.size() - 3000, 10), 10u);
        EXPECT_EQ(dxa_stream_decoded(&s), data.size() - 3000 + 10) << "up to the bytes read (these streams hold no matches)";
        dxa_stream_seek(&s, 100, 0);
        uint64_t at = 100;
        for (uint64_t piece = 1; at < data.size(); piece = piece * 3 + 1) {
            uint64_t n = dxa_stream_read(&s, got.data() + at, piece);
            ASSERT_GT(n, 0u) << "at " << at;
            at += n;
        }
        EXPECT_EQ(got, data);
        EXPECT_EQ(dxa_stream_decoded(&s), data.size());
        dxa_stream_close(&s);
    }
}

// A compressed file broken far from its start opens (its start decodes) and
// reads up to the damage; from there on it reads nothing.
TEST(ArchiveStreams, AFileBrokenPartWayReadsNoFurther) {
    const Bytes head = fixture::noise_data(50000, 6);
    // The last code copies from before the start of the output.
    Bytes broken = fixture::lz_stream(head, 0xFE, 100, 60000);
    MemoryArchive m(fixture::build(fixture::dir("", {fixture::packed_file("BROKEN.BIN", broken),
                                                     fixture::file("FINE.BIN", head, fixture::LZ)}))
                        .image);
    DxaStream s;
    ASSERT_EQ(dxa_stream_open(&s, &m.a, "BROKEN.BIN"), 0);
    Bytes got(head.size() + 100);
    ASSERT_EQ(dxa_stream_read(&s, got.data(), 1000), 1000u);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 1000, head.begin()));
    EXPECT_EQ(dxa_stream_read(&s, got.data() + 1000, got.size() - 1000), 0u);
    EXPECT_EQ(dxa_stream_read(&s, got.data(), 1), 0u) << "and nothing after";
    EXPECT_EQ(dxa_stream_eof(&s), 0) << "damage is not the end of the file";
    dxa_stream_close(&s);
    ASSERT_EQ(dxa_stream_open(&s, &m.a, "FINE.BIN"), 0);
    EXPECT_EQ(dxa_stream_read(&s, got.data(), got.size()), head.size());
    dxa_stream_close(&s);
}

// An empty compressed file reads as empty; one whose LZ stream says empty
// but still holds codes is broken, and refused at open.
TEST(ArchiveStreams, EmptyCompressedFiles) {
    Bytes codes_left = fixture::lz_stream(bytes_of("x"), 0xFE);
    fixture::put32(codes_left, 0, 0);
    MemoryArchive m(fixture::build(fixture::dir("", {fixture::file("LZ", {}, fixture::LZ),
                                                     fixture::file("HUFF", {}, fixture::HUFF),
                                                     fixture::file("BOTH", {}, fixture::BOTH),
                                                     fixture::packed_file("LEFT", codes_left)}))
                        .image);
    for (const char* path : {"LZ", "HUFF", "BOTH"}) {
        DxaStream s;
        ASSERT_EQ(dxa_stream_open(&s, &m.a, path), 0) << path;
        uint8_t b;
        EXPECT_EQ(dxa_stream_read(&s, &b, 1), 0u) << path;
        EXPECT_EQ(dxa_stream_eof(&s), -1) << path;
        dxa_stream_close(&s);
    }
    DxaStream s;
    EXPECT_EQ(dxa_stream_open(&s, &m.a, "LEFT"), -1);
}
