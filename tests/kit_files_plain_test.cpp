// Plain files: names found whatever their case, reads of whole elements, the
// end flag and clamped seeks.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/kit_files.h"

namespace fs = std::filesystem;

namespace {

// Makes a unique folder with mkdtemp and removes it with all contents at scope end. The error_code
// form keeps the destructor from throwing.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "kitplainXXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Missing parent folders are created before the bytes are written.
    void write(const std::string& rel, const std::string& bytes) const {
        fs::path p = path / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

std::u16string wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The whole path in upper case with '\\' separators, as the archive lookup
// builds its candidates.
std::u16string windows_upper(const fs::path& p) {
    std::u16string out;
    for (char c : p.string()) {
        if (c == '/') c = '\\';
        // Upper-cases ASCII letters only, by subtracting 32.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        out.push_back(static_cast<char16_t>(c));
    }
    return out;
}

// The buffer is sized from kit_plain_file_size, and element size 1 makes the count equal the bytes
// read.
std::string read_all(KitPlainFile* f) {
    std::string s(static_cast<size_t>(kit_plain_file_size(f)), '\0');
    kit_plain_file_read(s.data(), 1, s.size(), f);
    return s;
}

}  // namespace

TEST(KitPlainFile, FindsNamesWhateverTheirCase) {
    TempDir t;
    t.write("Game/Dat/Title.BMP", "title");
    // These two names differ only in case, so both exist only on a case-sensitive file system.
    t.write("Game/dat.dxa", "lower");
    t.write("Game/DAT.DXA", "upper");
    // A file Data and a folder data match the same name up to case, so the lookup must choose the
    // folder when more components follow.
    t.write("mix/Data", "a file named like the folder");
    t.write("mix/data/x.txt", "inside the folder");
    const std::string root = t.path.string();

    struct Case {
        std::u16string path;
        const char* content;  // null: the open fails
    };
    // Either separator, any case and "."/".." components are accepted, and an exact-case name
    // beats a case-folded one. A missing file, a folder, a trailing separator and an empty path
    // all fail.
    const Case cases[] = {
        {wide(root + "/Game/Dat/Title.BMP"), "title"},
        {wide(root + "\\game\\DAT\\title.bmp"), "title"},
        {windows_upper(t.path / "Game/Dat/Title.BMP"), "title"},
        {wide(root + "/Game/dat.dxa"), "lower"},   // an exact name wins
        {wide(root + "/Game/DAT.DXA"), "upper"},
        {windows_upper(t.path / "mix/data/x.txt"), "inside the folder"},  // the folder, not the file
        {wide(root + "/Game/./Dat/../DAT/TITLE.bmp"), "title"},
        {wide(root + "/Game/Dat/none.bmp"), nullptr},
        {wide(root + "/Game/Dat"), nullptr},       // a folder is not a file
        {wide(root + "/Game/Dat/Title.BMP/"), nullptr},
        {u"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        KitPlainFile* f = kit_plain_file_open(c.path.c_str(), 0, 1, 0);
        if (!c.content) {
            EXPECT_EQ(f, nullptr);
            // Closes an unexpected handle so that a failing case does not leak it.
            if (f) kit_plain_file_close(f);
            continue;
        }
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(read_all(f), c.content);
        EXPECT_EQ(kit_plain_file_close(f), 0);
    }
}

TEST(KitPlainFile, SeesFilesAddedAfterAFolderWasListed) {
    TempDir t;
    t.write("Data/old.txt", "old");
    std::u16string missing = wide(t.path.string() + "/DATA/NEW.TXT");
    // The failed lookup comes first, so the second open shows that the failure was not remembered
    // once the file exists.
    EXPECT_EQ(kit_plain_file_open(missing.c_str(), 0, 1, 0), nullptr);
    t.write("Data/New.txt", "new");
    KitPlainFile* f = kit_plain_file_open(missing.c_str(), 0, 1, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_all(f), "new");
    kit_plain_file_close(f);
}

TEST(KitPlainFile, CachedListingOfAnOldFolderFollowsItsChanges) {
    TempDir t;
    t.write("Old/First.txt", "first");
    const fs::path folder = t.path / "Old";
    // Back-dates the folder's write time by one hour. The steps below expect the kept listing of
    // such a folder to still notice files that are added or renamed.
    const auto age = [&] { fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1)); };
    const auto content = [&](const char* name) -> std::string {
        std::u16string p = wide((folder / name).string());
        KitPlainFile* f = kit_plain_file_open(p.c_str(), 0, 1, 0);
        if (!f) return "-";
        std::string s = read_all(f);
        kit_plain_file_close(f);
        return s;
    };
    age();
    EXPECT_EQ(content("FIRST.TXT"), "first");  // the listing is now kept
    // Creating a file updates the folder's write time, so the new name must be found despite the
    // kept listing.
    t.write("Old/Second.txt", "second");
    EXPECT_EQ(content("SECOND.TXT"), "second");
    // Aging again makes the listing that includes Second.txt the one that is kept.
    age();
    EXPECT_EQ(content("SECOND.TXT"), "second");
    fs::rename(folder / "Second.txt", folder / "Renamed.txt");
    // "-" is the lambda's marker for a failed open, so the old name must vanish and the new one
    // open with the same content.
    EXPECT_EQ(content("SECOND.TXT"), "-");
    EXPECT_EQ(content("RENAMED.TXT"), "second");
}

TEST(KitPlainFile, ReadsWholeElementsAndFlagsTheEnd) {
    TempDir t;
    t.write("ten.bin", "0123456789");
    std::u16string path = wide((t.path / "ten.bin").string());
    KitPlainFile* f = kit_plain_file_open(path.c_str(), 0, 1, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(kit_plain_file_size(f), 10u);
    EXPECT_EQ(kit_plain_file_idle_check(f), 1);

    char buf[400] = {};
    // Ten bytes over 4-byte elements copies all 10 bytes but counts only 2 complete elements, and
    // the position advances to 10.
    EXPECT_EQ(kit_plain_file_read(buf, 4, 100, f), 2u);  // 10 bytes copied, 2 whole elements
    EXPECT_EQ(std::string(buf, 10), "0123456789");
    EXPECT_EQ(kit_plain_file_tell(f), 10);
    // The short read set the end flag, which is reported as -1.
    EXPECT_EQ(kit_plain_file_eof(f), -1);
    EXPECT_EQ(kit_plain_file_read(buf, 4, 100, f), 0u);
    EXPECT_EQ(kit_plain_file_eof(f), -1);

    // Reading exactly the rest does not meet the end; the next read does.
    ASSERT_EQ(kit_plain_file_seek(f, 6, 0), 0);
    // The seek clears the end flag.
    EXPECT_EQ(kit_plain_file_eof(f), 0);
    EXPECT_EQ(kit_plain_file_read(buf, 1, 4, f), 4u);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(kit_plain_file_eof(f), 0);
    EXPECT_EQ(kit_plain_file_read(buf, 1, 1, f), 0u);
    EXPECT_EQ(kit_plain_file_eof(f), -1);
    // An element size of 0 reads nothing and returns 0.
    EXPECT_EQ(kit_plain_file_read(buf, 0, 5, f), 0u);
    EXPECT_EQ(kit_plain_file_close(f), 0);
}

TEST(KitPlainFile, SeekClampsToTheFile) {
    TempDir t;
    t.write("ten.bin", "0123456789");
    std::u16string path = wide((t.path / "ten.bin").string());
    KitPlainFile* f = kit_plain_file_open(path.c_str(), 0, 1, 0);
    ASSERT_NE(f, nullptr);
    struct Step {
        int64_t offset;
        int origin;
        int result;
        int64_t position;
    };
    // Origins 0, 1 and 2 count from the start, the current position and the end. For example, 2
    // from the position 7 gives 9. A target before 0 or past the 10-byte size is clamped and still
    // succeeds, even at the INT64 extremes, while origins 3 and -1 fail and leave the position at
    // 4.
    const Step steps[] = {
        {-3, 2, 0, 7},          {2, 1, 0, 9},  {100, 1, 0, 10},       {-100, 1, 0, 0},
        {-5, 0, 0, 0},          {20, 0, 0, 10}, {INT64_MAX, 2, 0, 10}, {INT64_MIN, 1, 0, 0},
        {4, 0, 0, 4},           {1, 3, -1, 4}, {1, -1, -1, 4},        {INT64_MAX, 0, 0, 10},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.offset << " from " << s.origin);
        EXPECT_EQ(kit_plain_file_seek(f, s.offset, s.origin), s.result);
        EXPECT_EQ(kit_plain_file_tell(f), s.position);
    }
    char c = 0;
    // One byte back from the end lands on the last byte, '9'.
    ASSERT_EQ(kit_plain_file_seek(f, -1, 2), 0);
    EXPECT_EQ(kit_plain_file_read(&c, 1, 1, f), 1u);
    EXPECT_EQ(c, '9');
    kit_plain_file_close(f);
}

TEST(KitPlainFile, NullFileIsHarmless) {
    char c;
    // With a null file each call returns its failure value: null, -1 or 0.
    EXPECT_EQ(kit_plain_file_open(nullptr, 0, 1, 0), nullptr);
    EXPECT_EQ(kit_plain_file_close(nullptr), -1);
    EXPECT_EQ(kit_plain_file_tell(nullptr), -1);
    EXPECT_EQ(kit_plain_file_seek(nullptr, 0, 0), -1);
    EXPECT_EQ(kit_plain_file_read(&c, 1, 1, nullptr), 0u);
    EXPECT_EQ(kit_plain_file_eof(nullptr), -1);
    EXPECT_EQ(kit_plain_file_size(nullptr), 0u);
}

TEST(KitPlainFile, OpensByJapaneseName) {
    TempDir t;
    t.write("ステージ/マップ.txt", "map");
    // A non-ASCII name written through std::filesystem must be found from its UTF-16 path.
    std::u16string path = wide(t.path.string()) + u"\\ステージ\\マップ.txt";
    KitPlainFile* f = kit_plain_file_open(path.c_str(), 0, 1, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_all(f), "map");
    kit_plain_file_close(f);
    const char16_t lone_surrogate[] = {u'a', 0xD800, u'b', 0};
    // A lone high surrogate cannot be converted, so the open fails.
    EXPECT_EQ(kit_plain_file_open(lone_surrogate, 0, 1, 0), nullptr);
}
