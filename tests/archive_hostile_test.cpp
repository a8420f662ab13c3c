// Hostile and damaged archives: every offset, size and count is outside data.
// They are refused (the archive, or the one file) without reading or writing
// out of bounds and without looping.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "archive/dxa_archive.h"
#include "archive/dxa_stream.h"
#include "archive/dxa_walk.h"
#include "tests/archive_fixture.h"

using fixture::Bytes;
using fixture::bytes_of;

namespace {

// Each file uses a different packing (none, LZ, Huffman or both), so damage can target each
// decoder. LAST.BIN is never damaged, and the tests use it as the file that must stay readable.
fixture::Entry tree() {
    using fixture::dir;
    using fixture::file;
    return dir("", {
        file("TITLE.BMP", bytes_of("plain title")),
        dir("IMG", {
            file("LZ.BIN", fixture::text_data(2000, 1), fixture::LZ),
            file("HUFF.BIN", fixture::noise_data(5000, 2), fixture::HUFF),
            dir("SUB", {file("DEEP.TXT", fixture::text_data(300, 3), fixture::BOTH)}),
        }),
        file("LAST.BIN", fixture::noise_data(50, 4)),
    });
}

// Holds its own copy of the image, so a damaged fixture::Built can be opened several times without
// one open changing the bytes the next one sees.
struct Archive {
    DxaArchive a;
    Bytes image;
    int result;
    Archive(const Bytes& img, int keep) : image(img) {
        // The struct is zeroed before the open, so it starts from a known state, and the
        // destructor's dxa_close runs on that state even when result is -1.
        std::memset(static_cast<void*>(&a), 0, sizeof a);
        result = dxa_open_memory(&a, image.data(), image.size(), 1, keep, nullptr, nullptr);
    }
    ~Archive() { dxa_close(&a); }
    // Counts a file as readable only if the stream opens and a single read returns exactly the
    // stream's size. A short read from a cut or broken stream therefore also counts as refused.
    bool readable(const char* path) {
        DxaStream s;
        if (dxa_stream_open(&s, &a, path) != 0) return false;
        Bytes buf(size_t(dxa_stream_size(&s)));
        uint64_t n = dxa_stream_read(&s, buf.data(), buf.size());
        dxa_stream_close(&s);
        return n == buf.size();
    }
};

// Gives the absolute block offset of a byte field inside a path's record. Going by the case names
// below, field 0 is the name offset, 40 the data or directory offset, 48 the size, 56 the LZ size
// and 64 the Huffman size.
uint64_t entry(const fixture::Built& b, const char* path, int field) {
    return b.file_table + b.file_entry.at(path) + uint64_t(field);
}

}  // namespace

// Damage that ruins the whole archive: the open fails.
TEST(ArchiveHostile, DamagedHeadersAndTablesRefuseTheArchive) {
    // Each case damages a freshly built, default image in one place, and the open must then return
    // -1.
    struct Case {
        const char* what;
        std::function<void(fixture::Built&, const fixture::Options&)> damage;
    } cases[] = {
        {"file table past the block", [](fixture::Built& b, const fixture::Options&) {
             // Header offset 24 holds the file table's position. One past the block means no
             // record can fit.
             fixture::put64(b.image, 24, b.block_size + 1);
         }},
        {"directory table at the block's end", [](fixture::Built& b, const fixture::Options&) {
             // Header offset 32 holds the directory table's position. Eight bytes before the end
             // leaves too little room for a directory record.
             fixture::put64(b.image, 32, b.block_size - 8);
         }},
        {"stored block past the file", [](fixture::Built& b, const fixture::Options&) {
             fixture::put64(b.image, 16, b.image.size() + 1);
         }},
        {"block size past the file", [](fixture::Built& b, const fixture::Options&) {
             fixture::put32(b.image, 4, uint32_t(b.image.size()));
         }},
        {"root lists a million entries", [](fixture::Built& b, const fixture::Options& o) {
             // patch_block64 writes through the options, so the patched value is stored the way
             // the build stored the block. Offset 16 in the root's directory record is its entry
             // count.
             fixture::patch_block64(b, o, b.dir_table + 16, 1000000);
         }},
        {"root's entries start past the table", [](fixture::Built& b, const fixture::Options& o) {
             fixture::patch_block64(b, o, b.dir_table + 24, b.block_size);
         }},
    };
    // The archive is rebuilt for every case, so one case's damage never carries into the next.
    for (const auto& c : cases) {
        fixture::Options o;
        fixture::Built b = fixture::build(tree(), o);
        c.damage(b, o);
        EXPECT_EQ(Archive(b.image, 1).result, -1) << c.what;
    }
    // A compressed block cut by one byte, and one whose stored offset lies
    // past the end (its length would wrap).
    fixture::Options packed;
    packed.raw_header = false;
    fixture::Built b = fixture::build(tree(), packed);
    // The undamaged packed image must open first, so the two refusals below come from the damage
    // alone.
    EXPECT_EQ(Archive(b.image, 0).result, 0);
    EXPECT_EQ(Archive(Bytes(b.image.begin(), b.image.end() - 1), 0).result, -1);
    fixture::put64(b.image, 16, b.image.size() + 100);
    EXPECT_EQ(Archive(b.image, 0).result, -1);
}

// Damage to one record: that file is refused, the others still read.
TEST(ArchiveHostile, DamagedRecordsRefuseTheirFileOnly) {
    // The record flag separates damage that a full check of the tables can see from damage that
    // only shows up while one stream is decoded.
    struct Case {
        const char* what;
        const char* victim;
        std::function<void(fixture::Built&, const fixture::Options&)> damage;
        bool record = true;  // a table record, not the stream it points to
    } cases[] = {
        {"name without its NUL", "TITLE.BMP", [](fixture::Built& b, const fixture::Options& o) {
             // The 12 'X' bytes overwrite the terminator that follows the short name.
             fixture::patch_block(b, o, b.name_at.at("TITLE.BMP") + 4, Bytes(12, 'X'));
         }},
        {"name units past the block", "TITLE.BMP", [](fixture::Built& b, const fixture::Options& o) {
             fixture::patch_block(b, o, b.name_at.at("TITLE.BMP"), {0xFF, 0xFF});
         }},
        {"name offset past the block", "TITLE.BMP", [](fixture::Built& b, const fixture::Options& o) {
             // A value just under 2^64 makes the offset plus any length wrap around, so a plain
             // "offset + length > size" check would pass.
             fixture::patch_block64(b, o, entry(b, "TITLE.BMP", 0), ~0ull - 2);
         }},
        {"data offset past the file", "TITLE.BMP", [](fixture::Built& b, const fixture::Options& o) {
             fixture::patch_block64(b, o, entry(b, "TITLE.BMP", 40), b.image.size());
         }},
        {"size past the file", "TITLE.BMP", [](fixture::Built& b, const fixture::Options& o) {
             fixture::patch_block64(b, o, entry(b, "TITLE.BMP", 48), ~0ull - 5);
         }},
        {"directory with a million entries", "IMG\\LZ.BIN", [](fixture::Built& b, const fixture::Options& o) {
             fixture::patch_block64(b, o, b.dir_table + b.dir_entry.at("IMG") + 16, 1000000);
         }},
        {"directory entry past the table", "IMG\\LZ.BIN", [](fixture::Built& b, const fixture::Options& o) {
             // Directories have file records too. IMG's field 40 points into the directory table,
             // and it is moved to the block's end here.
             fixture::patch_block64(b, o, entry(b, "IMG", 40), b.block_size);
         }},
        {"parent chain that loops", "IMG\\SUB\\DEEP.TXT", [](fixture::Built& b, const fixture::Options& o) {
             uint64_t sub = b.dir_entry.at("IMG\\SUB");
             // Offset 8 of a directory record is its parent. Pointing SUB at itself makes the
             // parent walk go round forever unless it is bounded.
             fixture::patch_block64(b, o, b.dir_table + sub + 8, sub);
         }},
        {"LZ size of 8", "IMG\\LZ.BIN", [](fixture::Built& b, const fixture::Options& o) {
             fixture::patch_block64(b, o, entry(b, "IMG\\LZ.BIN", 56), 8);
         }, false},
        {"LZ decoded size no stream yields", "IMG\\LZ.BIN", [](fixture::Built& b, const fixture::Options& o) {
             fixture::patch_block64(b, o, entry(b, "IMG\\LZ.BIN", 48), 1ull << 40);
         }, false},
        {"Huffman output above the file's size", "IMG\\HUFF.BIN", [](fixture::Built& b, const fixture::Options& o) {
             // HUFF.BIN holds 5000 bytes, so a recorded size of 4000 is smaller than what the
             // Huffman stream yields. At 145, 6000 is larger.
             fixture::patch_block64(b, o, entry(b, "IMG\\HUFF.BIN", 48), 4000);
         }, false},
        {"Huffman output below the file's size", "IMG\\HUFF.BIN", [](fixture::Built& b, const fixture::Options& o) {
             fixture::patch_block64(b, o, entry(b, "IMG\\HUFF.BIN", 48), 6000);
         }, false},
        {"Huffman size past the file", "IMG\\HUFF.BIN", [](fixture::Built& b, const fixture::Options& o) {
             fixture::patch_block64(b, o, entry(b, "IMG\\HUFF.BIN", 64), b.image.size());
         }},
        {"LZ distance before the output", "IMG\\LZ.BIN", [](fixture::Built& b, const fixture::Options&) {
             // The stream's first code becomes a match 6 bytes back (no key).
             size_t at = size_t(b.data_at.at("IMG\\LZ.BIN"));
             b.image[at + 9] = 0xFE, b.image[at + 10] = 0, b.image[at + 11] = 5;
         }, false},
    };
    for (const auto& c : cases) {
        for (bool keyed : {false, true}) {
            if (!keyed && std::string(c.what) == "parent chain that loops") continue;  // only keys walk parents
            if (keyed && std::string(c.what) == "LZ distance before the output") continue;
            SCOPED_TRACE(std::string(c.what) + (keyed ? ", keyed" : ", no key"));
            fixture::Options o;
            o.no_key = !keyed;
            fixture::Built b = fixture::build(tree(), o);
            c.damage(b, o);
            Archive ar(b.image, 1);  // kept scrambled: files are decoded one by one
            // ASSERT stops the iteration when the open fails, since the per-file checks need an
            // open archive.
            ASSERT_EQ(ar.result, 0);
            EXPECT_FALSE(ar.readable(c.victim));
            EXPECT_TRUE(ar.readable("LAST.BIN"));
            // Descrambling the whole tree at open checks every record (not
            // the streams inside) before a byte changes.
            if (keyed && c.record) {
                EXPECT_EQ(Archive(b.image, 0).result, -1);
            }
        }
    }
}

TEST(ArchiveHostile, RefusedInPlaceImageIsLeftAsItWas) {
    // The last file's record is damaged: the runs of the files before it are
    // already collected when the walk fails, and none may be applied.
    fixture::Options o;
    fixture::Built b = fixture::build(tree(), o);
    // A data offset of 2^40 lies past any image. DEEP.TXT is the last file reached, so the walk
    // fails only after the earlier files are collected.
    fixture::patch_block64(b, o, entry(b, "IMG\\SUB\\DEEP.TXT", 40), 1ull << 40);
    Bytes image = b.image;
    DxaArchive a;
    std::memset(static_cast<void*>(&a), 0, sizeof a);
    // Opened with 0 for both the fourth and the keep argument. A copy is passed so the image can
    // be compared with the untouched b.image afterwards.
    EXPECT_EQ(dxa_open_memory(&a, image.data(), image.size(), 0, 0, nullptr, nullptr), -1);
    EXPECT_TRUE(image == b.image);
    // After a refused open, in_use must still be 0.
    EXPECT_EQ(a.in_use, 0);
}

TEST(ArchiveHostile, ArchiveCutByOneByteRefusesTheFileItCuts) {
    fixture::Built b = fixture::build(tree());  // raw header first, data area last
    Bytes cut(b.image.begin(), b.image.end() - 1);
    Archive ar(cut, 1);
    ASSERT_EQ(ar.result, 0);
    EXPECT_FALSE(ar.readable("IMG\\SUB\\DEEP.TXT"));  // stored last
    EXPECT_TRUE(ar.readable("TITLE.BMP"));
    // With keep 0 the whole tree is checked at open, so the same cut that costs one file above
    // refuses the whole archive here.
    EXPECT_EQ(Archive(cut, 0).result, -1);
}

TEST(ArchiveHostile, TreeWalkRefusesCycles) {
    fixture::Options o;
    o.no_key = true;
    // Counts the callback's calls through the int passed as context. It returns 0 for every entry.
    auto count = [](void* n, const DxaDirInfo*, const DxaFileInfo*, const char*) {
        ++*static_cast<int*>(n);
        return 0;
    };
    {
        fixture::Built b = fixture::build(tree(), o);
        Archive ar(b.image, 1);
        int n = 0;
        ASSERT_EQ(dxa_walk(&ar.a, count, &n), 0);
        // The seven visits are TITLE.BMP, IMG, LZ.BIN, HUFF.BIN, SUB, DEEP.TXT and LAST.BIN. The
        // root is not counted.
        EXPECT_EQ(n, 7);
    }
    {
        // IMG\SUB points back at IMG's directory entry: a cycle.
        fixture::Built b = fixture::build(tree(), o);
        fixture::patch_block64(b, o, entry(b, "IMG\\SUB", 40), b.dir_entry.at("IMG"));
        Archive ar(b.image, 1);
        int n = 0;
        EXPECT_EQ(dxa_walk(&ar.a, count, &n), -1);
        // An upper bound on the visits shows the walk stopped rather than following the cycle for
        // a long time.
        EXPECT_LT(n, 100);
    }
    {
        // IMG lists the root's entries, IMG among them: it would contain itself.
        fixture::Built b = fixture::build(tree(), o);
        uint64_t img = b.dir_table + b.dir_entry.at("IMG");
        // Read straight from the block, which works here because the build had no key (no_key).
        // Offset 24 of the root's directory record is where its entries start.
        uint64_t root_first = dxa_load64(b.image.data() + b.block_at + b.dir_table + 24);
        fixture::patch_block64(b, o, img + 24, root_first);
        Archive ar(b.image, 1);
        int n = 0;
        EXPECT_EQ(dxa_walk(&ar.a, count, &n), -1);
    }
}
