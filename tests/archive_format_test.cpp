// Archives built byte by byte to the letter of the format, opened from memory:
// every stage, the tables, name matching, path walking, streams, wildcards,
// and hostile archives that must be refused without reading out of bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "archive/dxa_archive.h"
#include "archive/dxa_find.h"
#include "archive/dxa_stream.h"
#include "archive/dxa_tables.h"
#include "tests/archive_fixture.h"

using fixture::Bytes;
using fixture::bytes_of;

namespace {

// Builds the tree most tests use: root files including NOPE (a file, so no path may pass through
// it) and ABCDEFGH (eight bytes, so its name record needs 8/4+1 = 3 units), and an img directory
// with one file per stage combination, an empty file and a nested sub directory.
fixture::Entry sample_tree() {
    using fixture::dir;
    using fixture::file;
    // The root's own name stays empty; build lays out only its children and writes the root's
    // entry itself.
    return dir("", {
        file("Title.bmp", bytes_of("BM title picture")),
        file("NOPE", bytes_of("a file, not a directory")),
        file("ABCDEFGH", bytes_of("eight-byte name")),
        dir("img", {
            file("title.bmp", fixture::text_data(3000, 1), fixture::LZ),
            file("huff.bin", fixture::noise_data(5000, 2), fixture::HUFF),
            file("both.txt", fixture::text_data(9000, 3), fixture::BOTH),
            file("empty", {}),
            dir("sub", {file("deep.txt", fixture::text_data(100, 4), fixture::BOTH)}),
        }),
    });
}

// Keeps the image next to the archive that reads it; the destructor body runs before the members
// are destroyed, so dxa_close still sees a live image, which matters when an in-place archive
// scrambles the bytes back at close.
struct Opened {
    std::unique_ptr<DxaArchive> archive = std::make_unique<DxaArchive>();
    Bytes image;
    int result = -1;
    ~Opened() { dxa_close(archive.get()); }
};

std::unique_ptr<Opened> open_image(const Bytes& image, int copy = 1, int keep = 0) {
    auto o = std::make_unique<Opened>();
    // The archive is zeroed before every open, so each test starts from an all-zero DxaArchive.
    std::memset(static_cast<void*>(o->archive.get()), 0, sizeof(DxaArchive));
    // The image is copied into the Opened first, so with copy 0 the open rewrites these bytes and
    // not the caller's, and they live as long as the archive.
    o->image = image;
    // No key string is passed here; images built with the fixture's default key open this way.
    o->result = dxa_open_memory(o->archive.get(), o->image.data(), o->image.size(), copy, keep, nullptr, u"mem");
    return o;
}

// The whole file through a stream; -1 in `ok` when it does not open.
Bytes read_all(DxaArchive* a, const char* path, int* ok = nullptr) {
    DxaStream s;
    if (dxa_stream_open(&s, a, path) != 0) {
        if (ok) *ok = -1;
        return {};
    }
    // An empty file and a missing one both return no bytes; only `ok` tells them apart.
    if (ok) *ok = 0;
    Bytes out;
    // A 333-byte buffer makes every sample file take several reads ending in a partial one: 3000
    // bytes is nine full reads and then 3.
    uint8_t buf[333];
    uint64_t n;
    while ((n = dxa_stream_read(&s, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
    dxa_stream_close(&s);
    return out;
}

// Lookups mix upper case, lower case and '/' to show that matching ignores ASCII case and accepts
// either separator; TITLE.BMP exists in two directories with different contents.
void expect_sample_contents(DxaArchive* a) {
    EXPECT_EQ(read_all(a, "TITLE.BMP"), bytes_of("BM title picture"));
    EXPECT_EQ(read_all(a, "IMG\\TITLE.BMP"), fixture::text_data(3000, 1));
    EXPECT_EQ(read_all(a, "img/huff.bin"), fixture::noise_data(5000, 2));
    EXPECT_EQ(read_all(a, "IMG\\BOTH.TXT"), fixture::text_data(9000, 3));
    EXPECT_EQ(read_all(a, "IMG\\SUB\\DEEP.TXT"), fixture::text_data(100, 4));
    int ok = -1;
    EXPECT_EQ(read_all(a, "IMG\\EMPTY", &ok), Bytes{});
    EXPECT_EQ(ok, 0);
}

}  // namespace

// Options fields are given in order no_key, raw_header, huffman_kb; with K = 0 the coded part is a
// Huffman stream of no bytes and the whole stage follows raw.
TEST(ArchiveFormat, IndependentArchivesDecodeInEveryVariant) {
    struct Variant {
        const char* what;
        fixture::Options o;
        int copy, keep;
    } variants[] = {
        {"raw header, copied", {}, 1, 0},
        {"raw header, kept scrambled", {}, 1, 1},
        {"raw header, in place", {}, 0, 0},
        {"compressed header", {false, false}, 1, 0},
        {"no key", {true, false}, 1, 0},
        {"partial Huffman, K = 1", {false, true, 1}, 1, 1},
        {"partial Huffman, K = 0", {false, false, 0}, 1, 0},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        fixture::Built b = fixture::build(sample_tree(), v.o);
        auto o = open_image(b.image, v.copy, v.keep);
        ASSERT_EQ(o->result, 0);
        expect_sample_contents(o->archive.get());
        // With copy 0 the archive works on o->image itself.
        if (!v.copy) {
            // Descrambled in place at open, scrambled back at close.
            EXPECT_NE(o->image, b.image);
            // The explicit close lets the image be checked while the test runs; the destructor
            // closes once more at the end of the loop body.
            dxa_close(o->archive.get());
            EXPECT_EQ(o->image, b.image);
        }
    }
}

// huff.bin is 5000 bytes of noise with Huffman only; with K = 1 its first and last 1024 bytes are
// coded together and the middle 5000 - 2048 = 2952 bytes stay raw, unscrambled because the archive
// has no key.
TEST(ArchiveFormat, PartialHuffmanStoresHeadAndTailCodedAndTheMiddleRaw) {
    fixture::Options o;
    o.huffman_kb = 1;
    o.no_key = true;
    fixture::Built b = fixture::build(sample_tree(), o);
    auto opened = open_image(b.image);
    ASSERT_EQ(opened->result, 0);
    DxaArchive* a = opened->archive.get();
    DxaFileInfo f;
    DxaDirInfo d;
    ASSERT_EQ(dxa_find_file_entry(a, "IMG\\HUFF.BIN", &f, &d), 0);
    uint64_t stored = 0, at = 0, size = 0;
    ASSERT_EQ(dxa_stored_length(a, &f, &stored), 0);
    // Flat coding spends 8 bits on every byte, so any 2048 bytes give a stream of the same size.
    EXPECT_EQ(f.huff_size, fixture::huffman_flat(Bytes(2048)).size());
    EXPECT_EQ(stored, f.huff_size + 2952);
    ASSERT_EQ(dxa_get_file_location(a, "IMG\\HUFF.BIN", &at, &size), 0);
    EXPECT_EQ(size, 5000u);
    Bytes data = fixture::noise_data(5000, 2);
    // The raw middle starts at byte 1024 of the data and sits right after the coded stream.
    EXPECT_EQ(0, std::memcmp(b.image.data() + at + f.huff_size, data.data() + 1024, 2952));
    EXPECT_EQ(dxa_get_image(a), opened->archive->image);
}

TEST(ArchiveFormat, NamesMatchByUnitsChecksumAndUpperCaseBytes) {
    DxaSearchName n;
    ASSERT_EQ(dxa_make_search_name(reinterpret_cast<const uint8_t*>("abcdefgh"), 8, &n), 0);
    // Eight bytes give 8/4+1 = 3 units, 12 bytes of upper-case name with 4 of NUL fill.
    EXPECT_EQ(n.units, 3);  // the NUL fill always holds at least one NUL
    EXPECT_EQ(0, std::memcmp(n.upper, "ABCDEFGH\0\0\0\0", 12));
    EXPECT_EQ(n.checksum, 'A' + 'B' + 'C' + 'D' + 'E' + 'F' + 'G' + 'H');
    ASSERT_EQ(dxa_make_search_name(reinterpret_cast<const uint8_t*>("ab\x82\xa0"), 4, &n), 0);
    // Four bytes give 2 units; bytes outside 'a'..'z' are copied unchanged.
    EXPECT_EQ(0, std::memcmp(n.upper, "AB\x82\xa0\0\0\0\0", 8));  // other bytes stay as they are

    fixture::Built b = fixture::build(sample_tree());
    auto o = open_image(b.image);
    ASSERT_EQ(o->result, 0);
    DxaNameView v;
    // The fixture records each name record's offset, so the archive's view can be checked against
    // the fixture's own units of 3.
    ASSERT_EQ(dxa_name(o->archive.get(), b.name_at["ABCDEFGH"], &v), 0);
    EXPECT_EQ(v.units, 3);
    EXPECT_EQ(read_all(o->archive.get(), "abcdefgh"), bytes_of("eight-byte name"));
}

TEST(ArchiveFormat, PathsInsideTheArchive) {
    fixture::Built b = fixture::build(sample_tree());
    auto o = open_image(b.image);
    ASSERT_EQ(o->result, 0);
    DxaArchive* a = o->archive.get();
    DxaFileInfo f;
    DxaDirInfo d;
    EXPECT_EQ(dxa_find_file_entry(a, "IMG\\TITLE.BMP", &f, &d), 0);
    EXPECT_EQ(f.size, 3000u);
    EXPECT_EQ(dxa_find_file_entry(a, "IMG", &f, &d), -1) << "a directory is not a file";
    EXPECT_EQ(dxa_find_file_entry(a, "IMG\\", &f, &d), -1);
    EXPECT_EQ(dxa_find_file_entry(a, "NOPE\\TITLE.BMP", &f, &d), -1) << "NOPE is a file";
    EXPECT_EQ(dxa_find_file_entry(a, "IMG\\NOPE\\X", &f, &d), -1) << "missing directory in the middle";
    EXPECT_EQ(dxa_find_file_entry(a, "\\IMG\\SUB\\DEEP.TXT", &f, &d), 0) << "leading separator: the root";
    EXPECT_EQ(dxa_find_file_entry(a, "IMG\\\\TITLE.BMP", &f, &d), 0) << "doubled separator: the root";
    // File lookups leave the current directory at 0, the root's directory table offset.
    EXPECT_EQ(a->current_dir, 0u);

    // Changing directories: components, ".", "..", the root.
    ASSERT_EQ(dxa_change_dir(a, "img\\sub", 0, nullptr), 0);
    // Directory offsets follow the fixture's depth-first rows: root 0, img 32, img\sub 64.
    EXPECT_EQ(a->current_dir, b.dir_entry["img\\sub"]);
    EXPECT_EQ(dxa_find_file_entry(a, "DEEP.TXT", &f, &d), 0) << "relative to the current directory";
    EXPECT_EQ(dxa_change_dir(a, ".", 0, nullptr), 0);
    EXPECT_EQ(dxa_change_dir(a, "..", 0, nullptr), 0);
    EXPECT_EQ(a->current_dir, b.dir_entry["img"]);
    size_t stop = 0;
    // With restore set, a failed walk reports where it stopped: index 4 is where MISSING begins,
    // after "SUB\".
    EXPECT_EQ(dxa_change_dir(a, "SUB\\MISSING\\X", 1, &stop), -1);
    EXPECT_EQ(stop, 4u);
    EXPECT_EQ(a->current_dir, b.dir_entry["img"]) << "restored";
    // Without restore, the current directory stays at the last directory reached, SUB.
    EXPECT_EQ(dxa_change_dir(a, "SUB\\MISSING", 0, nullptr), -1);
    EXPECT_EQ(a->current_dir, b.dir_entry["img\\sub"]) << "left where the walk stopped";
    EXPECT_EQ(dxa_change_dir(a, "/", 0, nullptr), 0);
    EXPECT_EQ(a->current_dir, 0u);
    // The root's parent is stored as all ones, so ".." has nowhere to go.
    EXPECT_EQ(dxa_change_dir(a, "..", 0, nullptr), -1) << "no parent above the root";
}

TEST(ArchiveFormat, FileKeyStringRunsFromTheNameUpToBelowTheRoot) {
    fixture::Options opt;
    // Under 4 bytes, so only the archive key adds the built-in string; file key strings such as
    // K3Y plus a name are long enough alone.
    opt.key = "K3Y";
    fixture::Built b = fixture::build(sample_tree(), opt);
    auto o = std::make_unique<Opened>();
    std::memset(static_cast<void*>(o->archive.get()), 0, sizeof(DxaArchive));
    o->image = b.image;
    ASSERT_EQ(dxa_open_memory(o->archive.get(), o->image.data(), o->image.size(), 1, 0, "K3Y", nullptr), 0);
    DxaArchive* a = o->archive.get();
    char buf[DXA_FILE_KEY_BUFFER];
    DxaFileInfo f;
    DxaDirInfo d;
    ASSERT_EQ(dxa_find_file_entry(a, "TITLE.BMP", &f, &d), 0);
    // 3 bytes of key string plus the 9 of TITLE.BMP give the returned length 12.
    ASSERT_EQ(dxa_file_key_string(a, &d, &f, buf), 12);
    EXPECT_STREQ(buf, "K3YTITLE.BMP");
    ASSERT_EQ(dxa_find_file_entry(a, "IMG\\SUB\\DEEP.TXT", &f, &d), 0);
    dxa_file_key_string(a, &d, &f, buf);
    // The upper-case file name comes first, then each directory outward, ending below the
    // empty-named root.
    EXPECT_STREQ(buf, "K3YDEEP.TXTSUBIMG");
    EXPECT_EQ(read_all(a, "IMG\\SUB\\DEEP.TXT"), fixture::text_data(100, 4));
}

TEST(ArchiveFormat, StreamsReadSeekAndMeetTheEnd) {
    fixture::Built b = fixture::build(sample_tree());
    auto o = open_image(b.image, 1, 1);
    ASSERT_EQ(o->result, 0);
    for (const char* path : {"TITLE.BMP", "IMG\\BOTH.TXT"}) {  // stored as is, and decoded
        SCOPED_TRACE(path);
        DxaStream s;
        ASSERT_EQ(dxa_stream_open(&s, o->archive.get(), path), 0);
        const uint64_t size = dxa_stream_size(&s);
        Bytes whole(size), part(8);
        ASSERT_EQ(dxa_stream_read(&s, whole.data(), size + 100), size) << "cut at the end";
        // A read that reaches the end does not set the flag; only the next read, which finds
        // nothing, does.
        EXPECT_EQ(dxa_stream_eof(&s), 0);
        EXPECT_EQ(dxa_stream_read(&s, part.data(), 8), 0u);
        EXPECT_EQ(dxa_stream_eof(&s), -1);
        EXPECT_EQ(dxa_stream_read(&s, part.data(), 8), 0u);
        // Origin 2 counts from the end: TITLE.BMP is 16 bytes, so this lands on 11 and a read of 8
        // returns the last 5.
        EXPECT_EQ(dxa_stream_seek(&s, -5, 2), 0);
        EXPECT_EQ(dxa_stream_eof(&s), 0) << "a seek clears the flag";
        ASSERT_EQ(dxa_stream_read(&s, part.data(), 8), 5u);
        EXPECT_EQ(0, std::memcmp(part.data(), whole.data() + size - 5, 5));
        EXPECT_EQ(dxa_stream_seek(&s, -1000000, 1), 0);
        EXPECT_EQ(dxa_stream_tell(&s), 0u) << "before the start: clamped to 0, not to the end";
        EXPECT_EQ(dxa_stream_seek(&s, INT64_MIN, 1), 0);
        EXPECT_EQ(dxa_stream_tell(&s), 0u);
        // Origin 0 then origin 1 put the position at 3 + 2 = 5.
        EXPECT_EQ(dxa_stream_seek(&s, 3, 0), 0);
        EXPECT_EQ(dxa_stream_seek(&s, 2, 1), 0);
        ASSERT_EQ(dxa_stream_read(&s, part.data(), 3), 3u);
        EXPECT_EQ(0, std::memcmp(part.data(), whole.data() + 5, 3));
        // A huge forward seek clamps to the size, as the huge backward one clamped to 0.
        EXPECT_EQ(dxa_stream_seek(&s, INT64_MAX, 1), 0);
        EXPECT_EQ(dxa_stream_tell(&s), size);
        EXPECT_EQ(dxa_stream_seek(&s, 0, 7), -1);
        dxa_stream_close(&s);
    }
}

TEST(ArchiveFormat, WildcardsMatchWithoutBacktracking) {
    struct Case {
        const char *name, *pattern;
        int result;
    } cases[] = {
        {"TITLE.BMP", "*.BMP", 0},     {"A.B.BMP", "*.BMP", -1},   {"AXBYB", "A*B", -1},
        {"AXB", "A*B", 0},             {"TITLE.BMP", "*", 0},      {"TITLE.BMP", "T?TLE.*", 0},
        {"TITLE.BMP", "T?TLE", -1},    {"AB", "A**B", 0},          {"AXB", "A*?", -1},
        {"AX?", "A*?", 0},             {"", "*", 0},               {"", "?", -1},
        {"ABC", "ABC", 0},             {"ABC", "ABCD", -1},        {"ABCD", "ABC", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(dxa_wildcard_match(c.name, c.pattern), c.result) << c.name << " " << c.pattern;

    char dir[16], name[16];
    // The split falls at the last separator; both parts come back upper-cased, with '/' left as
    // written.
    ASSERT_EQ(dxa_split_find_path("img/sub\\*.bmp", dir, sizeof dir, name, sizeof name), 0);
    EXPECT_STREQ(dir, "IMG/SUB");
    EXPECT_STREQ(name, "*.BMP");
    ASSERT_EQ(dxa_split_find_path("*.bmp", dir, sizeof dir, name, sizeof name), 0);
    EXPECT_STREQ(dir, "");
    ASSERT_EQ(dxa_split_find_path("\\*", dir, sizeof dir, name, sizeof name), 0);
    EXPECT_STREQ(dir, "\\");
    // The 23-byte directory part does not fit a 16-byte buffer with its NUL, so the split fails.
    EXPECT_EQ(dxa_split_find_path("a-rather-long-directory\\x", dir, sizeof dir, name, sizeof name), -1);
}

TEST(ArchiveFormat, WrongMagicOrVersionIsRefused) {
    // Versions on both sides of the fixture's default 8 are refused.
    for (uint16_t version : {7, 9}) {
        fixture::Options o;
        o.version = version;
        EXPECT_EQ(open_image(fixture::build(sample_tree(), o).image)->result, -1) << version;
    }
    Bytes image = fixture::build(sample_tree()).image;
    image[0] = 'X';
    EXPECT_EQ(open_image(image)->result, -1);
    // 63 bytes is one short of the 64-byte header the fixture writes.
    EXPECT_EQ(open_image(Bytes(image.begin(), image.begin() + 63))->result, -1);
}
