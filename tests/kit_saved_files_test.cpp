// The game's own small files through the kit: only regular files are read,
// without waiting on a pipe, and a file is replaced through a fresh
// temporary file, whatever stands at the temporary name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kit/kit.h"
#include "tests/shell_test_util.h"
#include "tests/support/pipe_fixtures.h"

namespace {

namespace fs = std::filesystem;
using shell_test::read_file;
using shell_test::write_file;

class SavedFiles : public ::testing::Test {
protected:
    shell_test::TempFolder folder;
};

int64_t read_saved(const std::string& path, std::string* text) {
    char buf[64];
    const int64_t got = kit_read_saved_file(path.c_str(), buf, sizeof buf);
    if (got >= 0) text->assign(buf, static_cast<size_t>(got));
    return got;
}

// A regular file (or a link to one) reads, at most the bytes asked for;
// whatever else stands at the name reads as missing, and a pipe does so at
// once, with no writer ever coming.
TEST_F(SavedFiles, OnlyRegularFilesAreRead) {
    write_file("Option/plain.dat", "12\r\n");
    write_file("Option/long.dat", std::string(100, '7'));
    fs::create_symlink("plain.dat", "Option/link.dat");
    fs::create_symlink("nowhere.dat", "Option/dangling.dat");
    fs::create_directories("Option/folder.dat");
    ASSERT_TRUE(fixtures::make_fifo("Option/pipe.dat"));
    fs::create_symlink("pipe.dat", "Option/link_to_pipe.dat");
    struct Case {
        const char* path;
        int64_t got;
        const char* text;
    } cases[] = {
        {"Option/plain.dat", 4, "12\r\n"},
        {"OPTION/Plain.DAT", 4, "12\r\n"},  // found whatever its case
        {"Option/link.dat", 4, "12\r\n"},
        {"Option/long.dat", 64, nullptr},
        {"Option/missing.dat", -1, nullptr},
        {"Option/dangling.dat", -1, nullptr},
        {"Option/folder.dat", -1, nullptr},
        {"Option/pipe.dat", -1, nullptr},
        {"Option/link_to_pipe.dat", -1, nullptr},
        {"/dev/null", -1, nullptr},
        {"", -1, nullptr},
    };
    for (const Case& c : cases) {
        std::string text;
        int64_t got = 0;
        ASSERT_TRUE(fixtures::returns_within([&] { got = read_saved(c.path, &text); }, {"Option/pipe.dat"}))
            << c.path << ": the read waited on a pipe";
        EXPECT_EQ(got, c.got) << c.path;
        if (c.text) EXPECT_EQ(text, c.text) << c.path;
    }
    EXPECT_EQ(kit_read_saved_file(nullptr, nullptr, 4), -1);
}

// Whatever stands at the temporary name is replaced by a fresh file, never
// written through: a link there leaves the file it points to as it was, a
// pipe there is never waited on. The new content lands under the real name
// and nothing is left at the temporary one.
TEST_F(SavedFiles, TheTemporaryNameIsMadeAnewWhateverStandsThere) {
    enum Kind { Nothing, StaleFile, LinkToFile, DanglingLink, Pipe };
    const struct Case {
        const char* what;
        Kind kind;
    } cases[] = {
        {"nothing", Nothing},       {"a stale file", StaleFile}, {"a link to another file", LinkToFile},
        {"a dangling link", DanglingLink}, {"a pipe", Pipe},
    };
    for (const Case& c : cases) {
        fs::remove_all("Option");
        fs::remove_all("elsewhere");
        write_file("Option/savess.dat", "3\r\n");
        write_file("elsewhere/victim.txt", "untouched");
        const std::string temp = "Option/savess.dat.tmp";
        switch (c.kind) {
            case Nothing: break;
            case StaleFile: write_file(temp, "left over from a crash, and longer"); break;
            case LinkToFile: fs::create_symlink(fs::absolute("elsewhere/victim.txt"), temp); break;
            case DanglingLink: fs::create_symlink(fs::absolute("elsewhere/made_by_the_save.txt"), temp); break;
            case Pipe: ASSERT_TRUE(fixtures::make_fifo(temp)); break;
        }
        int result = -9;
        ASSERT_TRUE(fixtures::returns_within([&] { result = kit_replace_saved_file("Option/savess.dat", "4\r\n", 3); },
                                             {temp}))
            << c.what << ": the write waited on a pipe";
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(read_file("Option/savess.dat"), "4\r\n") << c.what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("Option/savess.dat"))) << c.what;
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp))) << c.what;
        EXPECT_EQ(read_file("elsewhere/victim.txt"), "untouched") << c.what;
        EXPECT_FALSE(fs::exists("elsewhere/made_by_the_save.txt")) << c.what;
    }
}

// The real name is replaced whatever it is, a link or a pipe included (the
// link itself, never the file it names); the folder's case is found. A
// missing folder or a folder in the file's place fails and keeps what was
// there.
TEST_F(SavedFiles, TheRealNameIsReplacedOrKept) {
    write_file("elsewhere/victim.txt", "untouched");
    write_file("OPTION/conf0.dat", "1\r\n");
    fs::create_symlink(fs::absolute("elsewhere/victim.txt"), "OPTION/conf1.dat");
    ASSERT_TRUE(fixtures::make_fifo("OPTION/conf2.dat"));
    fs::create_directories("OPTION/conf3.dat/inside");
    for (const char* name : {"Option/conf0.dat", "Option/conf1.dat", "Option/conf2.dat"}) {
        int result = -9;
        ASSERT_TRUE(fixtures::returns_within([&] { result = kit_replace_saved_file(name, "9\r\n", 3); },
                                             {"OPTION/conf2.dat"}))
            << name;
        EXPECT_EQ(result, 0) << name;
    }
    for (const char* name : {"OPTION/conf0.dat", "OPTION/conf1.dat", "OPTION/conf2.dat"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << name;
        EXPECT_EQ(read_file(name), "9\r\n") << name;
    }
    EXPECT_EQ(read_file("elsewhere/victim.txt"), "untouched");

    EXPECT_EQ(kit_replace_saved_file("Option/conf3.dat", "9\r\n", 3), -1);
    EXPECT_TRUE(fs::is_directory("OPTION/conf3.dat/inside"));
    EXPECT_EQ(kit_replace_saved_file("Nowhere/conf0.dat", "9\r\n", 3), -1);
    EXPECT_FALSE(fs::exists("Nowhere"));
    // A folder at the temporary name cannot be made a file: the old file stays.
    fs::create_directories("OPTION/conf0.dat.tmp");
    EXPECT_EQ(kit_replace_saved_file("Option/conf0.dat", "5\r\n", 3), -1);
    EXPECT_EQ(read_file("OPTION/conf0.dat"), "9\r\n");
    EXPECT_TRUE(fs::is_directory("OPTION/conf0.dat.tmp"));
}

}  // namespace
