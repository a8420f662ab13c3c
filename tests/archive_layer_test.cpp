// The archive-aware file layer on real files: the lookup order, the shallowest
// archive, the fast path, reference counts and release, the open-file limit,
// element reads, empty slots, listings, and hostile archives on disk that
// leave the plain file in charge.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_cache.h"
#include "archive/archive_layer.h"
#include "kit/kit.h"
#include "kit/kit_files.h"
#include "tests/archive_fixture.h"

namespace fs = std::filesystem;
using fixture::Bytes;
using fixture::bytes_of;

namespace {

// Widens byte by byte, so only ASCII paths come out right. Every path in these tests is ASCII.
std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A fresh folder with lower-case parents, made the working folder for the test.
class ArchiveLayer : public ::testing::Test {
protected:
    // Each test gets a folder named from the process id and a counter, ending in game/dat/img. It
    // becomes the working folder, so relative paths resolve inside it.
    void SetUp() override {
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("velkaris-archive-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)) / "game";
        fs::create_directories(root_ / "dat" / "img");
        saved_cwd_ = fs::current_path();
        fs::current_path(root_);
    }
    // The working folder is restored before the tree is removed. Releasing unused archives stops
    // cache entries from this test from showing up in the next test's counts.
    void TearDown() override {
        fs::current_path(saved_cwd_);
        archive_release_unused();
        fs::remove_all(root_.parent_path());
    }

    void plain(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        fixture::write_file((root_ / rel).string(), bytes_of(text));
    }
    void archive(const std::string& rel, const fixture::Entry& tree, const fixture::Options& o = {}) {
        fixture::write_file((root_ / rel).string(), fixture::build(tree, o).image);
    }

    // Opens a path through the layer: its kind (-1 when it fails) and contents.
    int open_read(const std::string& path, std::string* text = nullptr) {
        // The layer returns 0 on failure. Its kind is 1 for an archived file and 0 for a plain
        // one, as the tests below expect.
        KitFileId h = archive_open_file(wide(path).c_str(), 0, 0, 0);
        if (!h) return -1;
        int kind = archive_file_kind(h);
        std::string out;
        // A 7-byte buffer forces many reads per file. The 215-byte title, for example, takes 31
        // reads, and the last one is short.
        char buf[7];
        uint64_t n;
        while ((n = archive_read(buf, 1, sizeof buf, h)) > 0) out.append(buf, size_t(n));
        if (text) *text = out;
        EXPECT_EQ(archive_close_file(h), 0);
        return kind;
    }

    fs::path root_;
    fs::path saved_cwd_;
};

// title.bmp is 15 + 200 = 215 bytes, the size the listing test expects. a.b.bmp tests the
// wildcard's handling of dots.
fixture::Entry dat_tree() {
    using fixture::dir;
    using fixture::file;
    return dir("", {
        file("font.png", bytes_of("archived font")),
        dir("img", {
            file("title.bmp", bytes_of("archived title " + std::string(200, 't')), fixture::BOTH),
            file("ten.bin", bytes_of("0123456789"), fixture::LZ),
            file("a.b.bmp", bytes_of("dots")),
        }),
    });
}

}  // namespace

TEST_F(ArchiveLayer, ArchivedCopyFirstThenThePlainFile) {
    plain("dat/img/title.bmp", "plain title");
    plain("dat/only_plain.txt", "plain only");
    // DAT.DXA stands in for the dat folder even though the letter case differs. Both files exist,
    // so the archived copy wins.
    archive("DAT.DXA", dat_tree());  // upper case beside a lower-case folder
    std::string text;
    EXPECT_EQ(open_read("dat/img/title.bmp", &text), 1);
    EXPECT_EQ(text, "archived title " + std::string(200, 't'));
    EXPECT_EQ(open_read((root_ / "dat" / "font.png").string(), &text), 1) << "absolute paths too";
    EXPECT_EQ(text, "archived font");

    // Not in the archive: the plain file, and the lookup's reference comes back.
    KitFileId held = archive_open_file(u"dat/font.png", 0, 0, 0);
    // While held is open, it keeps one reference on the archive's cache entry. That makes the
    // reference count observable.
    int index = archive_file_archive_index(held);
    ASSERT_GE(index, 0);
    EXPECT_EQ(archive_cache_refs(index), 1);
    EXPECT_EQ(open_read("dat/only_plain.txt", &text), 0);
    EXPECT_EQ(text, "plain only");
    // The lookup found the archive but not the file, and the count is still 1. So falling back to
    // the plain file gave back the reference the lookup took.
    EXPECT_EQ(archive_cache_refs(index), 1);
    EXPECT_EQ(open_read("dat/missing.txt"), -1);
    EXPECT_EQ(archive_cache_refs(index), 1);
    archive_close_file(held);
    EXPECT_EQ(archive_cache_refs(index), 0);
}

TEST_F(ArchiveLayer, ShallowestArchiveWinsAndTheFastPathKeepsItsArchive) {
    using fixture::dir;
    using fixture::file;
    fs::create_directories(root_ / "deep" / "dat");
    archive("deep/DAT.DXA", dir("", {file("a.txt", bytes_of("from dat")), file("b.txt", bytes_of("b from dat"))}));
    std::string text;
    EXPECT_EQ(open_read("deep/dat/a.txt", &text), 1);
    EXPECT_EQ(text, "from dat");

    // A shallower archive appears: the remembered directory still goes to
    // DAT.DXA without a new walk...
    archive("DEEP.DXA", dir("", {dir("dat", {file("a.txt", bytes_of("from deep"))}), file("c.txt", bytes_of("c"))}));
    // DEEP.DXA covers deep/, but the archive remembered for deep/dat is still used. b.txt exists
    // only in DAT.DXA, so the text proves it.
    EXPECT_EQ(open_read("deep/dat/b.txt", &text), 1);
    EXPECT_EQ(text, "b from dat");
    // ...while a path outside it walks again and finds DEEP.DXA first.
    EXPECT_EQ(open_read("deep/c.txt", &text), 1);
    EXPECT_EQ(text, "c");
    // Now DEEP.DXA is remembered and wins for deep/dat as well; a file that
    // it lacks is not sought in DAT.DXA.
    EXPECT_EQ(open_read("deep/dat/a.txt", &text), 1);
    EXPECT_EQ(text, "from deep");
    // The remembered DEEP.DXA lacks b.txt and no plain file exists yet, so the open fails. It is
    // not retried in DAT.DXA.
    EXPECT_EQ(open_read("deep/dat/b.txt", &text), -1);
    plain("deep/dat/b.txt", "plain b");
    EXPECT_EQ(open_read("deep/dat/b.txt", &text), 0);
    EXPECT_EQ(text, "plain b");
}

TEST_F(ArchiveLayer, OneCacheEntryPerArchiveReleasedWhenUnused) {
    archive("DAT.DXA", dat_tree());
    int before = archive_cache_count();
    KitFileId a = archive_open_file(u"dat/font.png", 0, 0, 0);
    KitFileId b = archive_open_file(u"dat/img/title.bmp", 0, 0, 0);
    int index = archive_file_archive_index(a);
    EXPECT_EQ(archive_file_archive_index(b), index);
    // Two files from one archive share a single cache entry, and it holds two references.
    EXPECT_EQ(archive_cache_count(), before + 1);
    EXPECT_EQ(archive_cache_refs(index), 2);
    archive_close_file(a);
    archive_close_file(b);
    EXPECT_EQ(archive_cache_refs(index), 0);
    EXPECT_EQ(open_read("dat/font.png"), 1);
    EXPECT_EQ(archive_cache_count(), before + 1) << "still cached at count 0";
    EXPECT_EQ(archive_cache_refs(index), 0);
    archive_release_unused();
    // Once an entry is released, its index reports -1 references.
    EXPECT_EQ(archive_cache_refs(index), -1) << "released";
    EXPECT_EQ(archive_cache_count(), 0);
    EXPECT_EQ(open_read("dat/font.png"), 1) << "opened anew after a release";
}

TEST_F(ArchiveLayer, ThirtyTwoThousandSevenHundredAndSixtyEightOpenFiles) {
    archive("DAT.DXA", dat_tree());
    std::vector<KitFileId> handles;
    // The loop fills every slot, which also makes every handle a reference on the same cache
    // entry.
    for (int i = 0; i < ARCHIVE_MAX_OPEN_FILES; ++i) {
        KitFileId h = archive_open_file(u"dat/img/ten.bin", 0, 0, 0);
        ASSERT_NE(h, 0) << i;
        handles.push_back(h);
    }
    EXPECT_EQ(archive_open_count(), ARCHIVE_MAX_OPEN_FILES);
    // One open past the limit returns 0 instead of a handle.
    EXPECT_EQ(archive_open_file(u"dat/img/ten.bin", 0, 0, 0), 0);
    EXPECT_EQ(archive_close_file(handles[1234]), 0);
    KitFileId again = archive_open_file(u"dat/img/ten.bin", 0, 0, 0);
    // Freeing slot 1234 and opening again gives back the identical handle value.
    EXPECT_EQ(again, handles[1234]) << "the freed slot is taken again";
    int index = archive_file_archive_index(again);
    EXPECT_EQ(archive_cache_refs(index), ARCHIVE_MAX_OPEN_FILES);
    for (KitFileId h : handles) archive_close_file(h);
    EXPECT_EQ(archive_open_count(), 0);
    EXPECT_EQ(archive_cache_refs(index), 0);
}

TEST_F(ArchiveLayer, ElementReadsAndQueries) {
    archive("DAT.DXA", dat_tree());
    KitFileId h = archive_open_file(u"dat/img/ten.bin", 0, 0, 0);
    ASSERT_NE(h, 0);
    uint32_t words[100] = {};
    // Of the 100 four-byte elements asked for, 10 bytes make 2 whole elements, so 2 is returned.
    // All 10 bytes are still copied.
    EXPECT_EQ(archive_read(words, 4, 100, h), 2u);  // the 10 bytes are copied
    EXPECT_EQ(0, std::memcmp(words, "0123456789", 10));
    EXPECT_EQ(archive_eof(h), 0);
    EXPECT_EQ(archive_read(words, 4, 100, h), 0u);
    // At position 10, eof was 0. It turns -1 only after a read comes back empty.
    EXPECT_EQ(archive_eof(h), -1);
    EXPECT_EQ(archive_tell(h), 10);
    EXPECT_EQ(archive_idle_check(h), 1);
    // Whence 2 seeks from the end: 10 − 3 gives position 7, and the end-of-file state is cleared.
    EXPECT_EQ(archive_seek(h, -3, 2), 0);
    EXPECT_EQ(archive_eof(h), 0);
    // Whence 1 seeks from the current position: 7 − 100 would be negative, and position 0 is
    // expected.
    EXPECT_EQ(archive_seek(h, -100, 1), 0);
    EXPECT_EQ(archive_tell(h), 0);
    EXPECT_EQ(archive_read(words, 0, 5, h), 0u) << "element size 0";
    EXPECT_EQ(archive_read(words, 1, 0, h), 0u);
    // UINT64_MAX / 2 times 4 overflows. The request is capped, so the rest of the file is read
    // (position back at 10), yet no whole element fits.
    EXPECT_EQ(archive_read(words, UINT64_MAX / 2, 4, h), 0u) << "size x count wraps: capped, not wrapped";
    EXPECT_EQ(archive_tell(h), 10);
    // The tag bits can be left off; a slot beyond the table is empty.
    KitFileId bare = h & ARCHIVE_SLOT_MASK;
    EXPECT_EQ(archive_file_kind(bare), 1);
    EXPECT_EQ(archive_file_kind(KitFileId(ARCHIVE_HANDLE_TAG | 40000)), -1);
    // Closing through the bare handle frees the slot, so every call on h below reaches an empty
    // slot.
    EXPECT_EQ(archive_close_file(bare), 0);

    // Every operation on an empty slot: -1, and no elements from a read.
    EXPECT_EQ(archive_read(words, 1, 10, h), 0u);
    EXPECT_EQ(archive_close_file(h), -1);
    EXPECT_EQ(archive_tell(h), -1);
    EXPECT_EQ(archive_seek(h, 0, 0), -1);
    EXPECT_EQ(archive_eof(h), -1);
    EXPECT_EQ(archive_idle_check(h), -1);
    EXPECT_EQ(archive_file_kind(h), -1);

    // Plain files forward.
    plain("dat/p.txt", "plain!");
    KitFileId p = archive_open_file(u"dat/p.txt", 0, 0, 0);
    ASSERT_NE(p, 0);
    EXPECT_EQ(archive_file_kind(p), 0);
    char c[8];
    // The plain file has 6 bytes, which make 3 two-byte elements. Reading to the end sets eof to
    // -1, the same as for an archived file.
    EXPECT_EQ(archive_read(c, 2, 4, p), 3u);
    EXPECT_EQ(archive_eof(p), -1);
    EXPECT_EQ(archive_seek(p, 1, 0), 0);
    EXPECT_EQ(archive_tell(p), 1);
    archive_close_file(p);
}

TEST_F(ArchiveLayer, ListingsComeFromTheArchiveWithDotEntries) {
    archive("DAT.DXA", dat_tree());
    KitFindData d;
    KitFindId f = archive_find_first(u"dat/img/*.bmp", &d);
    ASSERT_NE(f, -1);
    std::vector<std::u16string> names{d.name};
    EXPECT_EQ(d.attributes, KIT_FILE_ATTR_NORMAL);
    // title.bmp's size: 15 + 200 = 215.
    EXPECT_EQ(d.size, 215u);
    // Converts 100-nanosecond ticks counted from 1601 into Unix seconds: divide by 10^7, then
    // subtract 11644473600, the seconds between the two epochs.
    EXPECT_EQ(d.last_write_time, 133000000000000000ull / 10000000ull - 11644473600ull);
    while (archive_find_next(f, &d) == 0) names.push_back(d.name);
    EXPECT_EQ(names, std::vector<std::u16string>({u"title.bmp"})) << "a.b.bmp: the star stops at the first dot";
    EXPECT_EQ(archive_find_close(f), 0);

    f = archive_find_first(u"dat/*", &d);
    ASSERT_NE(f, -1);
    names = {d.name};
    std::vector<uint32_t> attrs{d.attributes};
    while (archive_find_next(f, &d) == 0) names.push_back(d.name), attrs.push_back(d.attributes);
    // The archive's own entries come first, then the dot entries. The listing of dat has only "."
    // but no "..", while img's listing ends with "..".
    EXPECT_EQ(names, std::vector<std::u16string>({u"font.png", u"img", u"."}));
    EXPECT_EQ(attrs[1], KIT_FILE_ATTR_DIRECTORY);
    archive_find_close(f);
    f = archive_find_first(u"dat/img/*", &d);
    names = {d.name};
    while (archive_find_next(f, &d) == 0) names.push_back(d.name);
    EXPECT_EQ(names.back(), u"..");
    archive_find_close(f);

    // A name longer than the find data holds is left out, not cut.
    fs::create_directories(root_ / "list2" / "dat");
    // The 300-character name is longer than the find data's name field holds.
    archive("list2/DAT.DXA", fixture::dir("", {fixture::file("a.txt", bytes_of("a")),
                                               fixture::file(std::string(300, 'n'), bytes_of("long")),
                                               fixture::file("z.txt", bytes_of("z"))}));
    f = archive_find_first(u"list2/dat/*", &d);
    ASSERT_NE(f, -1);
    names = {d.name};
    while (archive_find_next(f, &d) == 0) names.push_back(d.name);
    EXPECT_EQ(names, std::vector<std::u16string>({u"a.txt", u"z.txt", u"."}));
    archive_find_close(f);

    // A missing directory inside the archive: no listing (and no plain one).
    fs::create_directories(root_ / "dat" / "nope");
    plain("dat/nope/x.txt", "x");
    // The directory exists on disk but not in the archive. Once the archive covers the path, the
    // plain listing is not used.
    EXPECT_EQ(archive_find_first(u"dat/nope/*", &d), -1);
    // No archive along the path: the plain listing.
    plain("other/y.txt", "y");
    f = archive_find_first(u"other/*.txt", &d);
    ASSERT_NE(f, -1);
    EXPECT_EQ(std::u16string(d.name), u"y.txt");
    archive_find_close(f);
    // -1 is never a valid find id, so both calls refuse it.
    EXPECT_EQ(archive_find_next(-1, &d), -1);
    EXPECT_EQ(archive_find_close(-1), -1);
}

TEST_F(ArchiveLayer, HostileArchivesOnDiskLeaveThePlainFile) {
    using fixture::dir;
    using fixture::file;
    auto tree = dir("", {dir("img", {dir("sub", {file("deep.txt", fixture::text_data(300, 3), fixture::BOTH)}),
                                     file("lz.bin", fixture::text_data(500, 1), fixture::LZ),
                                     file("huff.bin", fixture::noise_data(900, 2), fixture::HUFF)}),
                         file("title.bmp", bytes_of("archived"))});
    // keyed is true by default. Only the LZ case builds without a key, because it writes stream
    // bytes straight into the image.
    struct Case {
        const char* what;
        const char* path;
        std::function<void(fixture::Built&, const fixture::Options&)> damage;
        bool keyed = true;
    } cases[] = {
        {"file table past the block", "dat/title.bmp",
         [](fixture::Built& b, const fixture::Options&) { fixture::put64(b.image, 24, b.block_size); }},
        {"data offset past the file", "dat/title.bmp",
         [](fixture::Built& b, const fixture::Options& o) {
             fixture::patch_block64(b, o, b.file_table + b.file_entry.at("title.bmp") + 40, 1ull << 40);
         }},
        {"looping parent chain", "dat/img/sub/deep.txt",
         [](fixture::Built& b, const fixture::Options& o) {
             uint64_t sub = b.dir_entry.at("img\\sub");
             fixture::patch_block64(b, o, b.dir_table + sub + 8, sub);
         }},
        {"LZ distance before the output", "dat/img/lz.bin",
         [](fixture::Built& b, const fixture::Options&) {
             size_t at = size_t(b.data_at.at("img\\lz.bin"));
             b.image[at + 9] = 0xFE, b.image[at + 10] = 0, b.image[at + 11] = 5;
         }, false},
        {"Huffman size above the buffer", "dat/img/huff.bin",
         [](fixture::Built& b, const fixture::Options& o) {
             // huff.bin holds 900 bytes. A recorded size of 800 is smaller than what the stream
             // decodes.
             fixture::patch_block64(b, o, b.file_table + b.file_entry.at("img\\huff.bin") + 48, 800);
         }},
        {"name without its NUL", "dat/title.bmp",
         [](fixture::Built& b, const fixture::Options& o) {
             fixture::patch_block(b, o, b.name_at.at("title.bmp") + 4, Bytes(12, 'X'));
         }},
        {"archive cut by one byte", "dat/title.bmp",
         [](fixture::Built& b, const fixture::Options&) { b.image.pop_back(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case in its own folder: the fast path of the last one must not
        // carry over.
        std::string base = "case" + std::to_string(++n) + "/";
        fixture::Options o;
        o.no_key = !c.keyed;
        // Only the cut case uses a packed header. With a raw header, a one-byte cut costs only the
        // last stored file and title.bmp would still come from the archive, as the previous file's
        // cut test shows.
        o.raw_header = std::string(c.what) != "archive cut by one byte";
        fixture::Built b = fixture::build(tree, o);
        c.damage(b, o);
        fs::create_directories(root_ / (base + "dat"));
        fixture::write_file((root_ / (base + "DAT.DXA")).string(), b.image);
        std::string rel = base + c.path;
        plain(rel, "the plain file");
        std::string text;
        // Kind 0 means the plain file was opened. Whatever went wrong in the archive did not block
        // the fallback.
        EXPECT_EQ(open_read(rel, &text), 0);
        EXPECT_EQ(text, "the plain file");
    }
}

TEST_F(ArchiveLayer, CodePagesAndPathsThatDoNotFit) {
    fixture::Options o;
    o.codepage = 437;
    archive("DAT.DXA", dat_tree(), o);
    KitFileId h = archive_open_file(u"dat/font.png", 0, 0, 0);
    ASSERT_NE(h, 0);
    // The archive is built with code page 437, yet the cached archive reports 932. The long-path
    // check below depends on that.
    EXPECT_EQ(archive_cache_archive(archive_file_archive_index(h))->codepage, 932);
    int index = archive_file_archive_index(h);
    archive_close_file(h);

    // An in-archive path longer than 1535 bytes in the archive's code page
    // fails the lookup (and gives its reference back) instead of being cut
    // into another name.
    std::u16string longer = u"dat";
    // Ten segments of 80 characters, at two bytes each in code page 932, give 1600 bytes plus 9
    // separators, 1609 in all, which is more than 1535.
    for (int i = 0; i < 10; ++i) longer += u"/" + std::u16string(80, u'\u3042');
    char in_archive[DXA_PATTERN_BYTES];
    int found = -1;
    EXPECT_EQ(archive_lookup_path(longer.c_str(), &found, in_archive, sizeof in_archive), -1);
    // The failed lookup must not keep the archive's reference.
    EXPECT_EQ(archive_cache_refs(index), 0);
    EXPECT_EQ(archive_open_file(longer.c_str(), 0, 0, 0), 0);
    std::u16string fits = u"dat/" + std::u16string(80, u'\u3042');
    EXPECT_EQ(archive_lookup_path(fits.c_str(), &found, in_archive, sizeof in_archive), 0);
    EXPECT_EQ(std::string(in_archive).size(), 160u) << "two bytes a character in code page 932";
    // A successful lookup takes a reference, which is given back here.
    archive_cache_release(found);

    // A working folder deeper than an archive path may be: the plain file.
    fs::path deep = root_;
    // Five segments of 220 characters make the working folder too deep to be combined into an
    // archive path.
    for (int i = 0; i < 5; ++i) deep /= std::string(220, char('p' + i));
    fs::create_directories(deep / "dat");
    fixture::write_file((deep / "DAT.DXA").string(), fixture::build(dat_tree()).image);
    fixture::write_file((deep / "dat" / "font.png").string(), bytes_of("deep plain"));
    std::string text;
    EXPECT_EQ(open_read((deep / "dat" / "font.png").string(), &text), 0);
    EXPECT_EQ(text, "deep plain");
}

TEST_F(ArchiveLayer, TheKitReadsThroughTheInstalledTable) {
    using fixture::dir;
    using fixture::file;
    archive("DAT.DXA", dir("", {file("op.txt", bytes_of("first line\r\nsecond\r\n"), fixture::LZ),
                               file("blob.bin", fixture::noise_data(4000, 8), fixture::HUFF),
                               dir("only_archived", {})}));
    // Installs the layer's table, so the kit's own file calls below go through archive lookup.
    kit_set_file_table(archive_file_table());
    std::vector<unsigned char> blob;
    EXPECT_EQ(kit_read_whole_file("dat/blob.bin", &blob, 1 << 20), 0);
    EXPECT_EQ(Bytes(blob.begin(), blob.end()), fixture::noise_data(4000, 8));
    KitHandle t = kit_open_file("dat/op.txt", 0);
    ASSERT_NE(t, 0);
    char line[64];
    // The line is read without its CRLF ending.
    EXPECT_EQ(kit_read_text_line(line, 64, t), 0);
    EXPECT_STREQ(line, "first line");
    kit_close_file(t);
    kit_set_file_table(nullptr);
    // The folder exists only inside the archive. Setting the working folder reaches only real
    // folders.
    EXPECT_EQ(archive_set_current_dir(u"dat/only_archived"), -1) << "not archive-aware: only a real folder";
    fs::create_directories(root_ / "dat" / "real");
    EXPECT_EQ(archive_set_current_dir(u"dat/real"), 0);
    char16_t cwd[KIT_MAX_PATH_CHARS];
    EXPECT_EQ(archive_get_current_dir(cwd), 0);
    // The nine characters "\dat\real" end the path, with backslash separators.
    EXPECT_EQ(std::u16string(cwd).substr(std::u16string(cwd).size() - 9), u"\\dat\\real");
    char16_t small[4];
    // sizeof small is 8 bytes, or four char16_t, which is too small for the working folder's path,
    // so the call returns -1.
    EXPECT_EQ(archive_get_current_dir_sized(small, sizeof small), -1);
}
