// The Windows file stand-ins: the replay listing (order, folders, wildcard,
// case) and the map reads (exact counts, short reads, read-only opens).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/win_calls.h"

namespace fs = std::filesystem;

namespace {

class KitWinCallsTest : public testing::Test {
protected:
    fs::path dir, saved;
    void SetUp() override {
        // mkdtemp fills in the trailing six X characters in place, so it needs a writable buffer;
        // tmpl.data() gives it one, and the folder it returns becomes the test's working folder.
        std::string tmpl = (fs::temp_directory_path() / "kitwinXXXXXX").string();
        dir = mkdtemp(tmpl.data());
        saved = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        // The old working folder comes back before remove_all, so the process is never left
        // standing in a folder that has been deleted.
        fs::current_path(saved);
        fs::remove_all(dir);
    }
    static void write(const fs::path& p, const std::string& bytes) {
        // Making the parent folders first lets a test write a nested replay or dat path in one
        // call.
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

    // One listing result; the defaulted == lets a whole listing be checked against an expected
    // vector with a single EXPECT_EQ.
    struct Entry {
        std::string name;
        bool directory;
        uint64_t size;
        bool operator==(const Entry&) const = default;
    };
    // Walks a listing from FindFirstFileA through FindNextFileA to its end and keeps the entries
    // in the order the calls give them; an invalid first handle yields an empty vector and skips
    // the handle checks.
    static std::vector<Entry> list(const char* pattern) {
        std::vector<Entry> out;
        WinFindDataA d;
        WinHandle h = FindFirstFileA(pattern, &d);
        if (h == WIN_INVALID_HANDLE) return out;
        do {
            // cFileName must be NUL-terminated, and lstrlenA must agree with std::string's length
            // for it.
            EXPECT_EQ(lstrlenA(d.cFileName), static_cast<int>(std::string(d.cFileName).size()));
            out.push_back({d.cFileName, (d.dwFileAttributes & WIN_FILE_ATTRIBUTE_DIRECTORY) != 0, d.nFileSizeBytes});
        } while (FindNextFileA(h, &d));
        // The end of a listing lasts: once FindNextFileA has returned 0, asking again still
        // returns 0.
        EXPECT_EQ(FindNextFileA(h, &d), 0);
        EXPECT_EQ(FindClose(h), 1);
        EXPECT_EQ(FindClose(h), 0);  // closed handles are refused
        return out;
    }
};

}  // namespace

TEST_F(KitWinCallsTest, ListsReplaysInNameOrderWithFoldersFlagged) {
    write("replay/normal/normal_000001000.rpy", "1000");
    write("replay/normal/normal_000000500.rpy", "500");
    write("replay/normal/Old.RPY", "x");
    write("replay/normal/notes.txt", "notes");
    fs::create_directories("replay/normal/folder.rpy");
    write("replay/normal/\xE3\x83\x86.rpy", "te");  // a Japanese name comes in code page 932

    const std::vector<Entry> want = {
        {"folder.rpy", true, 0},
        {"normal_000000500.rpy", false, 3},
        {"normal_000001000.rpy", false, 4},
        {"Old.RPY", false, 1},
        {"\x83\x65.rpy", false, 2},
    };
    // The order the test expects ignores case: "folder" < "normal" < "Old", and the name made of
    // high bytes comes last. notes.txt is left out, Old.RPY matches ".rpy" whatever its case, and
    // the folder is listed with its flag set and size 0.
    EXPECT_EQ(list("replay/normal/*.rpy"), want);
    // Backslashes and other letter cases in the folder part lead to the same folder.
    EXPECT_EQ(list("Replay\\NORMAL\\*.rpy"), want);
    // A missing folder gives an invalid handle, which list() turns into an empty result.
    EXPECT_TRUE(list("replay/hard/*.rpy").empty());
    EXPECT_TRUE(list("replay/normal/*.wav").empty());

    WinFindDataA d;
    // Null names and invalid or null handles are refused with the invalid handle or 0.
    EXPECT_EQ(FindFirstFileA(nullptr, &d), WIN_INVALID_HANDLE);
    EXPECT_EQ(FindNextFileA(WIN_INVALID_HANDLE, &d), 0);
    EXPECT_EQ(FindNextFileA(nullptr, &d), 0);
    EXPECT_EQ(FindClose(WIN_INVALID_HANDLE), 0);
    EXPECT_EQ(lstrlenA(nullptr), 0);
}

TEST_F(KitWinCallsTest, ReadFileReportsTheExactCount) {
    std::string map = "FMF_";
    // Bytes 0 to 15 include a zero byte, so a read that stopped at NUL would fail the count
    // checks. The file is 4 + 16 + 10 = 30 bytes.
    for (int i = 0; i < 16; ++i) map.push_back(static_cast<char>(i));
    map += "0123456789";
    write("dat/img/map/stage1/map1.fmf", map);

    // The file on disk uses slashes and lower case; it is opened here with backslashes and mixed
    // case.
    WinHandle h = CreateFileA("dat\\IMG\\map\\Stage1\\MAP1.FMF", WIN_GENERIC_READ, WIN_FILE_SHARE_READ, nullptr,
                              WIN_OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, WIN_INVALID_HANDLE);
    char header[20];
    // 99 is set first so the test can tell that ReadFile wrote the count.
    uint32_t got = 99;
    EXPECT_EQ(ReadFile(h, header, 20, &got, nullptr), 1);
    EXPECT_EQ(got, 20u);
    EXPECT_EQ(std::string(header, 4), "FMF_");
    char data[64];
    // After the 20-byte header only 10 of the 30 bytes remain, so a 64-byte request reports 10.
    EXPECT_EQ(ReadFile(h, data, 64, &got, nullptr), 1);  // a short read is still a success
    EXPECT_EQ(got, 10u);
    EXPECT_EQ(std::string(data, 10), "0123456789");
    // At the end of the file a read still returns 1 and reports 0 bytes.
    EXPECT_EQ(ReadFile(h, data, 64, &got, nullptr), 1);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(ReadFile(h, data, 0, &got, nullptr), 1);
    EXPECT_EQ(CloseHandle(h), 1);
    EXPECT_EQ(CloseHandle(h), 0);
    // Once the handle is closed, reads on it fail.
    EXPECT_EQ(ReadFile(h, data, 4, &got, nullptr), 0);
    EXPECT_EQ(got, 0u);
}

TEST_F(KitWinCallsTest, CreateFileOpensOnlyExistingFilesForReading) {
    write("dat/a.fmf", "abc");
    const uint32_t R = WIN_GENERIC_READ, S = WIN_FILE_SHARE_READ, E = WIN_OPEN_EXISTING;
    // Only an existing regular file opened with WIN_GENERIC_READ and WIN_OPEN_EXISTING gets a
    // handle. A missing file, a folder, another access mask, another creation mode, a null name or
    // an empty name each give the invalid handle.
    EXPECT_EQ(CreateFileA("dat/none.fmf", R, S, nullptr, E, 0, nullptr), WIN_INVALID_HANDLE);
    EXPECT_EQ(CreateFileA("dat", R, S, nullptr, E, 0, nullptr), WIN_INVALID_HANDLE);
    EXPECT_EQ(CreateFileA("dat/a.fmf", 0x40000000u, S, nullptr, E, 0, nullptr), WIN_INVALID_HANDLE);
    EXPECT_EQ(CreateFileA("dat/a.fmf", R, S, nullptr, 2, 0, nullptr), WIN_INVALID_HANDLE);
    EXPECT_EQ(CreateFileA(nullptr, R, S, nullptr, E, 0, nullptr), WIN_INVALID_HANDLE);
    EXPECT_EQ(CreateFileA("", R, S, nullptr, E, 0, nullptr), WIN_INVALID_HANDLE);
    EXPECT_EQ(CloseHandle(WIN_INVALID_HANDLE), 0);
    EXPECT_EQ(CloseHandle(nullptr), 0);

    // A listing handle is not a file handle, nor the other way round.
    WinFindDataA d;
    WinHandle find = FindFirstFileA("dat/*", &d);
    ASSERT_NE(find, WIN_INVALID_HANDLE);
    WinHandle file = CreateFileA("dat/a.fmf", R, S, nullptr, E, 0, nullptr);
    ASSERT_NE(file, WIN_INVALID_HANDLE);
    char buf[4];
    uint32_t got = 0;
    EXPECT_EQ(ReadFile(find, buf, 4, &got, nullptr), 0);
    // The refused CloseHandle must leave the listing handle open, since FindClose on it still
    // returns 1 below.
    EXPECT_EQ(CloseHandle(find), 0);
    EXPECT_EQ(FindNextFileA(file, &d), 0);
    EXPECT_EQ(FindClose(file), 0);
    EXPECT_EQ(FindClose(find), 1);
    EXPECT_EQ(CloseHandle(file), 1);
}
