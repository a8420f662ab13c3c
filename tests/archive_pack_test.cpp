// Round trips through the archive tool: a generated folder packed with every
// choice of stages and keys, read back byte for byte with `cat` (the game's
// stream code) and through the file layer, and listed with `list`.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "archive/archive_cache.h"
#include "archive/archive_layer.h"
#include "tests/archive_fixture.h"

namespace fs = std::filesystem;
using fixture::Bytes;

namespace {

// Finds the tool under VELKARIS_BINARY_DIR when that variable is set, and otherwise under '..'
// taken from the working directory.
std::string tool() {
    const char* bin = std::getenv("VELKARIS_BINARY_DIR");
    return std::string(bin ? bin : "..") + "/tools/dxa/velkaris-dxa";
}

std::string shell_quoted(const std::string& s) { return "'" + s + "'"; }

// Runs a command and returns its standard output; `status` gets its exit code.
Bytes run(const std::string& command, int* status) {
    Bytes out;
    // popen runs the command through the shell, so redirections such as 2>/dev/null in the callers
    // work; only standard output is captured.
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        *status = -1;
        return out;
    }
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.insert(out.end(), buf, buf + n);
    // pclose gives a wait status: a normal exit yields its exit code, while a process ended by a
    // signal reports -1 rather than any exit code.
    int rc = pclose(p);
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// The folder packed by every case: sizes around the partial Huffman edges,
// empty and tiny files, noise, text, nested folders, and a file whose matches
// repeat one distance at the longest code the previous-distance form allows.
std::map<std::string, Bytes> sample_files() {
    std::map<std::string, Bytes> f;
    f["font.png"] = fixture::noise_data(3000, 1);
    f["Empty.txt"] = {};
    f["one"] = {'x'};
    f["ABCDEFGH.BIN"] = fixture::text_data(2048, 2);
    f["img/title.bmp"] = fixture::text_data(5000, 3);
    f["img/edge.bin"] = fixture::text_data(2049, 4);
    f["img/board/boss_geji.bmp"] = fixture::text_data(300000, 5);
    f["music/noise.ogg"] = fixture::noise_data(70000, 6);
    // The second half copies the first with every 68th byte (indices 67, 135, 203, ...) flipped by
    // 0x55, so it matches the first half at distance 1000 in runs of 67 bytes broken by one
    // changed byte.
    Bytes x = fixture::noise_data(1000, 7), rep = x;
    for (size_t i = 67; i < rep.size(); i += 68) rep[i] ^= 0x55;
    x.insert(x.end(), rep.begin(), rep.end());
    f["img/sub/repeat.bin"] = x;
    // Runs of 0xFF are broken every 97 bytes by the low byte of the index: index 0 gets 0, 97 gets
    // 97 and 291 gets 35.
    Bytes runs(20000, 0xFF);
    for (size_t i = 0; i < runs.size(); i += 97) runs[i] = uint8_t(i);
    f["img/sub/runs.bin"] = runs;
    return f;
}

class ArchivePack : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and a counter shared by all tests give each test its own folder, even
        // when several test processes run at once.
        static int counter = 0;
        base_ = fs::temp_directory_path() /
                ("velkaris-pack-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        files_ = sample_files();
        for (const auto& [path, data] : files_) {
            fs::create_directories((base_ / "dat" / path).parent_path());
            fixture::write_file((base_ / "dat" / path).string(), data);
        }
        // The check comes after the folder is written, so TearDown still removes it; a failure
        // here skips the test body.
        ASSERT_TRUE(fs::exists(tool())) << "build velkaris-dxa first: " << tool();
    }
    void TearDown() override { fs::remove_all(base_); }

    fs::path base_;
    std::map<std::string, Bytes> files_;
};

}  // namespace

TEST_F(ArchivePack, EveryStageChoiceRoundTripsThroughCat) {
    struct Case {
        const char* options;
        const char* read_key;
    } cases[] = {
        {"--stages none", ""},
        {"--stages lz", ""},
        {"--stages huff", ""},
        {"--stages lz+huff", ""},
        {"--stages partial --partial-kb 1", ""},
        {"--stages lz+partial --partial-kb 2", ""},
        {"--stages partial --partial-kb 0", ""},
        {"--no-key", ""},
        {"--key Qx7 --raw-header", "--key Qx7"},
        {"", ""},
    };
    // Every case packs into the same DAT.DXA, replacing the previous one, and read_key hands cat
    // and list the key the pack used, empty where the pack took no key option.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        std::string archive = (base_ / "DAT.DXA").string();
        int status = -1;
        run(tool() + " pack " + shell_quoted((base_ / "dat").string()) + " " + shell_quoted(archive) + " " + c.options, &status);
        ASSERT_EQ(status, 0);
        for (const auto& [path, data] : files_) {
            Bytes out = run(tool() + " cat " + shell_quoted(archive) + " " + shell_quoted(path) + " " + c.read_key, &status);
            EXPECT_EQ(status, 0) << path;
            EXPECT_TRUE(out == data) << path << ": " << out.size() << " bytes, expected " << data.size();
        }
        Bytes listing = run(tool() + " list " + shell_quoted(archive) + " " + c.read_key, &status);
        EXPECT_EQ(status, 0);
        std::string text(listing.begin(), listing.end());
        for (const auto& [path, data] : files_) EXPECT_NE(text.find(path), std::string::npos) << path;
    }
    // The archive left over is the one from the last case, packed with default options, so reading
    // it with another key must fail.
    int status = -1;
    std::string archive = (base_ / "DAT.DXA").string();
    run(tool() + " cat " + shell_quoted(archive) + " font.png --key WRONG 2>/dev/null", &status);
    EXPECT_NE(status, 0) << "another key cannot read the header block";
    run(tool() + " cat " + shell_quoted(archive) + " img/missing.bmp 2>/dev/null", &status);
    EXPECT_NE(status, 0);
    run(tool() + " pack " + shell_quoted((base_ / "nothing").string()) + " " + shell_quoted(archive) + " 2>/dev/null",
        &status);
    EXPECT_NE(status, 0);
    // A link inside img pointing back at the packed folder makes a cycle, and the pack must exit
    // with 1.
    fs::create_symlink(base_ / "dat", base_ / "dat" / "img" / "loop");
    run(tool() + " pack " + shell_quoted((base_ / "dat").string()) + " " + shell_quoted(archive) + " 2>/dev/null",
        &status);
    EXPECT_EQ(status, 1) << "a link back into the folder is refused, not followed for ever";
    // An unknown stage name must exit with 2, which is set apart from the 1 of a refused folder.
    run(tool() + " pack a b --stages sideways 2>/dev/null", &status);
    EXPECT_EQ(status, 2);
}

TEST_F(ArchivePack, PackedFolderReadsThroughTheLayerBesideAnEmptyFolder) {
    fs::create_directories(base_ / "run");
    int status = -1;
    run(tool() + " pack " + shell_quoted((base_ / "dat").string()) + " " + shell_quoted((base_ / "run" / "DAT.DXA").string()),
        &status);
    ASSERT_EQ(status, 0);
    // The dat folder made beside DAT.DXA stays empty, so none of the opened paths exists on disk.
    fs::create_directories(base_ / "run" / "dat");
    for (const auto& [path, data] : files_) {
        std::string full = (base_ / "run" / "dat" / path).string();
        std::u16string wide(full.begin(), full.end());
        KitFileId h = archive_open_file(wide.c_str(), 0, 0, 0);
        ASSERT_NE(h, 0) << path;
        EXPECT_EQ(archive_file_kind(h), 1) << path;
        // The buffer is one byte longer than the file, so a count equal to the file's size shows
        // the read stopped at its end; Empty.txt gets a one-byte buffer and must read 0.
        Bytes out(data.size() + 1);
        EXPECT_EQ(archive_read(out.data(), 1, out.size(), h), data.size()) << path;
        out.pop_back();
        EXPECT_TRUE(out == data) << path;
        archive_close_file(h);
    }
    archive_release_unused();
}
