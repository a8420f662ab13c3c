// Listings: wildcards, directory flag, sizes, times and name order, through
// the plain calls and through the plain table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit_files.h"

namespace fs = std::filesystem;

namespace {

// Copies each byte into a char16_t, which is only correct for 7-bit input; every name used here is
// ASCII.
std::u16string wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Stops at the terminator and writes '#' for anything outside ASCII, so a mismatch still prints
// readably.
std::string narrow(const char16_t* s) {
    std::string out;
    for (; *s; ++s) out.push_back(*s < 0x80 ? static_cast<char>(*s) : '#');
    return out;
}

class KitFindTest : public testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "kitfindXXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX with a unique suffix and creates that folder.
        dir = mkdtemp(tmpl.data());
        // sub.rpy is made a folder so that patterns ending in .rpy must also return a directory
        // entry.
        fs::create_directories(dir / "Replay/Normal/sub.rpy");
        // Each file holds its own name as content, which lets list() compare the reported size
        // with the name's length.
        for (const char* name : {"normal_000000100.rpy", "B.RPY", "a.rpy", "c.rpyx", "ab", "a.b.txt"})
            std::ofstream(dir / "Replay/Normal" / name, std::ios::binary) << name;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Names listed for a pattern under the temp folder, marking folders with '/'.
    std::vector<std::string> list(const std::string& pattern) {
        std::vector<std::string> out;
        KitFindData d;
        // The pattern is appended to the temp path unchanged, so cases can use either separator
        // style.
        std::u16string p = wide(dir.string()) + wide(pattern);
        KitPlainFind* f = kit_plain_find_first(p.c_str(), &d);
        // A null first result means nothing matched, which gives an empty list.
        if (!f) return out;
        do {
            std::string name = narrow(d.name);
            if (d.attributes & KIT_FILE_ATTR_DIRECTORY) {
                name += "/";
                EXPECT_EQ(d.size, 0u);
            } else {
                EXPECT_EQ(d.attributes, KIT_FILE_ATTR_NORMAL);
                EXPECT_EQ(d.size, name.size());  // each file holds its own name
            }
            // Only a lower bound is checked, since the files were just written. Creation time is
            // expected to equal the write time.
            EXPECT_GT(d.last_write_time, 1600000000u);
            EXPECT_EQ(d.creation_time, d.last_write_time);
            out.push_back(name);
        } while (kit_plain_find_next(f, &d) == 0);
        EXPECT_EQ(kit_plain_find_next(f, &d), -1);
        EXPECT_EQ(kit_plain_find_close(f), 0);
        return out;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(KitFindTest, MatchesWildcardsInNameOrder) {
    struct Case {
        const char* pattern;
        Names names;
    };
    // Expected lists are in case-insensitive name order, so a.rpy precedes B.RPY. "*.*" also
    // matches names without a dot such as ab, "?" matches exactly one character, and matching
    // ignores case. A missing folder, a bare trailing separator or a file used as a folder each
    // yield nothing.
    const Case cases[] = {
        {"/Replay/Normal/*.rpy", {"a.rpy", "B.RPY", "normal_000000100.rpy", "sub.rpy/"}},
        {"\\REPLAY\\normal\\*.RPY", {"a.rpy", "B.RPY", "normal_000000100.rpy", "sub.rpy/"}},
        {"/Replay/Normal/*", {"a.b.txt", "a.rpy", "ab", "B.RPY", "c.rpyx", "normal_000000100.rpy", "sub.rpy/"}},
        {"/Replay/Normal/*.*", {"a.b.txt", "a.rpy", "ab", "B.RPY", "c.rpyx", "normal_000000100.rpy", "sub.rpy/"}},
        {"/Replay/Normal/?.rpy*", {"a.rpy", "B.RPY", "c.rpyx"}},
        {"/Replay/Normal/a*", {"a.b.txt", "a.rpy", "ab"}},
        {"/Replay/Normal/*b*t", {"a.b.txt"}},
        {"/Replay/Normal/AB", {"ab"}},
        {"/Replay/Normal/??", {"ab"}},
        {"/Replay/Normal/*.wav", {}},
        {"/Replay/Missing/*.rpy", {}},
        {"/Replay/Normal/", {}},
        {"/Replay/Normal/ab/*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(list(c.pattern), c.names);
    }
}

TEST_F(KitFindTest, ListsARelativePatternFromTheCurrentFolder) {
    fs::path saved = fs::current_path();
    fs::current_path(dir / "Replay");
    std::vector<std::string> names;
    KitFindData d;
    // A relative pattern is resolved from the current folder set above; the backslash and the
    // lower-case folder name still find B.RPY.
    KitPlainFind* f = kit_plain_find_first(u"normal\\b*", &d);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(narrow(d.name), "B.RPY");
    kit_plain_find_close(f);
    // N* matches the Normal folder itself, reported in its on-disk case with only the directory
    // attribute.
    f = kit_plain_find_first(u"N*", &d);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(narrow(d.name), "Normal");
    EXPECT_EQ(d.attributes, KIT_FILE_ATTR_DIRECTORY);
    kit_plain_find_close(f);
    fs::current_path(saved);
}

TEST_F(KitFindTest, PlainTableSlotsListToo) {
    // The table form returns integer ids with -1 for failure in place of pointers.
    const KitFileTable* t = kit_plain_file_table();
    KitFindData d;
    std::u16string p = wide(dir.string()) + u"/replay/normal/*.RPY";
    KitFindId id = t->find_first(p.c_str(), &d);
    ASSERT_NE(id, -1);
    std::vector<std::string> names = {narrow(d.name)};
    while (t->find_next(id, &d) == 0) names.push_back(narrow(d.name));
    EXPECT_EQ(names, (Names{"a.rpy", "B.RPY", "normal_000000100.rpy", "sub.rpy"}));
    EXPECT_EQ(t->find_close(id), 0);
    // After close the id is dead: both next and a second close return -1.
    EXPECT_EQ(t->find_next(id, &d), -1);
    EXPECT_EQ(t->find_close(id), -1);
    EXPECT_EQ(t->find_first((wide(dir.string()) + u"/*.none").c_str(), &d), -1);
}

TEST(KitFind, NullArgumentsAreHarmless) {
    KitFindData d;
    EXPECT_EQ(kit_plain_find_first(nullptr, &d), nullptr);
    EXPECT_EQ(kit_plain_find_first(u"*", nullptr), nullptr);
    EXPECT_EQ(kit_plain_find_next(nullptr, &d), -1);
    EXPECT_EQ(kit_plain_find_close(nullptr), -1);
}
