// Syncing a written stream to the disk before a rename.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "kit/kit.h"

namespace {

namespace fs = std::filesystem;

std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What was written, still in the stream's buffer, is in the file once synced,
// before the stream is closed.
TEST(KitSyncFile, BufferedBytesAreInTheFileAfterTheSync) {
    const fs::path path = fs::temp_directory_path() / ("velkaris_sync_" + std::to_string(getpid()) + ".tmp");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::string written;
    for (int i = 0; i < 5000; ++i) written += static_cast<char>('0' + i % 10);
    written += "\r\n";
    ASSERT_EQ(std::fwrite(written.data(), 1, written.size(), f), written.size());
    std::fputs("tail", f);  // left in the buffer by the last write
    EXPECT_EQ(kit_sync_file(f), 0);
    EXPECT_EQ(read_whole(path), written + "tail");
    // Nothing new since: a second sync is harmless.
    EXPECT_EQ(kit_sync_file(f), 0);
    EXPECT_EQ(std::fclose(f), 0);
    fs::remove(path);
}

// A stream that cannot be synced is reported, whichever step fails.
TEST(KitSyncFile, FailuresAreReported) {
    EXPECT_EQ(kit_sync_file(nullptr), -1);

    // The buffer cannot be written out: a full device.
    if (std::FILE* full = std::fopen("/dev/full", "wb")) {
        std::fputs("12345\r\n", full);
        EXPECT_EQ(kit_sync_file(full), -1) << "/dev/full";
        std::fclose(full);
    }

    // The buffer is written but the target has no disk behind it: a pipe.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::FILE* out = fdopen(ends[1], "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("x", out);
    EXPECT_EQ(kit_sync_file(out), -1) << "pipe";
    std::fclose(out);
    close(ends[0]);
}

}  // namespace
