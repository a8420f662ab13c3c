// The game's own small files through the kit: only regular files are read,
// without waiting on a pipe, and a file is replaced through a fresh
// temporary file of the save's own, whatever stands beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "kit/kit.h"
#include "kit/kit_test.h"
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

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// What stands beside the file, at the name older saves used for their
// temporary file among others, is left as it is: a link there is never
// written through, a pipe never waited on, a stale file never removed. The
// new content lands under the real name and the save leaves nothing else.
TEST_F(SavedFiles, WhatStandsBesideTheFileIsNeverUsed) {
    enum Kind { StaleFile, LinkToFile, DanglingLink, Pipe };
    const struct Case {
        const char* what;
        Kind kind;
    } cases[] = {
        {"a stale file", StaleFile}, {"a link to another file", LinkToFile},
        {"a dangling link", DanglingLink}, {"a pipe", Pipe},
    };
    for (const Case& c : cases) {
        fs::remove_all("Option");
        fs::remove_all("elsewhere");
        write_file("Option/savess.dat", "3\r\n");
        write_file("elsewhere/victim.txt", "untouched");
        const std::string temp = "Option/savess.dat.tmp";
        switch (c.kind) {
            case StaleFile: write_file(temp, "left over from a crash, and longer"); break;
            case LinkToFile: fs::create_symlink(fs::absolute("elsewhere/victim.txt"), temp); break;
            case DanglingLink: fs::create_symlink(fs::absolute("elsewhere/made_by_the_save.txt"), temp); break;
            case Pipe: ASSERT_TRUE(fixtures::make_fifo(temp)); break;
        }
        const fs::file_status planted = fs::symlink_status(temp);
        int result = -9;
        ASSERT_TRUE(fixtures::returns_within([&] { result = kit_replace_saved_file("Option/savess.dat", "4\r\n", 3); },
                                             {temp}))
            << c.what << ": the write waited on a pipe";
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(read_file("Option/savess.dat"), "4\r\n") << c.what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("Option/savess.dat"))) << c.what;
        EXPECT_EQ(fs::symlink_status(temp).type(), planted.type()) << c.what;
        if (c.kind == StaleFile) {
            EXPECT_EQ(read_file(temp), "left over from a crash, and longer");
        }
        EXPECT_EQ(names_in("Option"), (std::set<std::string>{"savess.dat", "savess.dat.tmp"})) << c.what;
        EXPECT_EQ(read_file("elsewhere/victim.txt"), "untouched") << c.what;
        EXPECT_FALSE(fs::exists("elsewhere/made_by_the_save.txt")) << c.what;
    }
}

// Two games saving one file at the same moment: the second save runs while
// the first one's written temporary file waits for its rename. Each writes
// only its own temporary file, both succeed, and the file holds whole the
// bytes of the save that renamed last; nothing is left beside it.
std::string g_first_bytes, g_second_bytes, g_first_temp, g_first_temp_seen;
int g_second_result;

int second_saver(const char* first_temp) {
    g_first_temp = first_temp;
    g_second_result = kit_replace_saved_file("option/REPLAY.rpy", g_second_bytes.data(), g_second_bytes.size());
    g_first_temp_seen = read_file(first_temp);
    return 0;
}

TEST_F(SavedFiles, TwoSavesOfOneFileAtOnceEachKeepTheirOwnBytes) {
    write_file("Option/replay.rpy", "old");
    g_first_bytes.assign(1 << 20, 'A');
    g_second_bytes.assign((1 << 20) + 7, 'B');
    g_second_result = -9;
    kit_test_before_saved_rename(second_saver);
    const int first = kit_replace_saved_file("Option/replay.rpy", g_first_bytes.data(), g_first_bytes.size());
    kit_test_before_saved_rename(nullptr);
    EXPECT_EQ(g_second_result, 0);
    EXPECT_EQ(first, 0);
    // The first save's file beside the real one was its own, untouched by
    // the second save, and it stood in the same folder.
    EXPECT_TRUE(g_first_temp_seen == g_first_bytes);
    EXPECT_EQ(fs::path(g_first_temp).parent_path(), fs::path("Option"));
    EXPECT_TRUE(read_file("Option/replay.rpy") == g_first_bytes);
    EXPECT_EQ(names_in("Option"), std::set<std::string>{"replay.rpy"});
}

// A save that fails once its temporary file is written (the disk full, the
// rename refused) keeps the old file whole and leaves nothing beside it.
TEST_F(SavedFiles, AFailedSaveLeavesTheOldFileWhole) {
    write_file("Option/conf0.dat", "1\r\n");
    kit_test_before_saved_rename([](const char*) { return 1; });
    EXPECT_EQ(kit_replace_saved_file("Option/conf0.dat", "7\r\n", 3), -1);
    EXPECT_EQ(read_file("Option/conf0.dat"), "1\r\n");
    EXPECT_EQ(names_in("Option"), std::set<std::string>{"conf0.dat"});
    // The hook acts once: the next save goes through.
    EXPECT_EQ(kit_replace_saved_file("Option/conf0.dat", "7\r\n", 3), 0);
    EXPECT_EQ(read_file("Option/conf0.dat"), "7\r\n");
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
    // The failed saves left nothing beside the files.
    EXPECT_EQ(names_in("OPTION"), (std::set<std::string>{"conf0.dat", "conf1.dat", "conf2.dat", "conf3.dat"}));
}

}  // namespace
