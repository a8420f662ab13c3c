// Replay files: names, saving and loading, and the files a load refuses.
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>

#include "kit/kit_test.h"
#include "tests/shell_results_test_util.h"
#include "tests/support/pipe_fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace results_test;

// Fills the replay buffer with byte i = (7i + seed) & 0x7F, so the values stay in 0 to 127. With
// seed 3, bytes 0 and 1 are 3 and 10.
void fill_pattern(int seed) {
    for (int i = 0; i < REPLAY_INPUT_SIZE; ++i) replay_input[i] = static_cast<uint8_t>((i * 7 + seed) & 0x7F);
}

// True only if every byte of the replay buffer equals the given byte.
bool buffer_all(uint8_t byte) {
    for (uint8_t b : replay_input)
        if (b != byte) return false;
    return true;
}

class ReplayFiles : public RunTest {};

// The save path is replay/<difficulty>/<difficulty>_<score as nine digits>.rpy for difficulties 0
// to 3, easy, normal, hard and super. For example, 42 becomes 000000042.
TEST_F(ReplayFiles, SaveNamesByDifficultyAndNineDigitScore) {
    struct Case {
        int d, score;
        const char* path;
    };
    const Case cases[] = {
        {0, 99999999, "replay/easy/easy_099999999.rpy"},
        {1, 1234500, "replay/normal/normal_001234500.rpy"},
        {2, 42, "replay/hard/hard_000000042.rpy"},
        {3, 0, "replay/super/super_000000000.rpy"},
    };
    for (const Case& c : cases) {
        char out[64];
        ASSERT_TRUE(format_replay_save_path(c.d, c.score, out, sizeof out)) << c.path;
        EXPECT_STREQ(out, c.path);
    }
    char out[64];
    // Difficulties outside 0 to 3 have no folder, so no path is made.
    EXPECT_FALSE(format_replay_save_path(4, 0, out, sizeof out));
    EXPECT_FALSE(format_replay_save_path(-1, 0, out, sizeof out));
    char small[20];
    // "replay/normal/normal_000000000.rpy" needs 35 bytes with its terminator, more than the 20
    // given.
    EXPECT_FALSE(format_replay_save_path(1, 0, small, sizeof small));  // would not fit
}

TEST_F(ReplayFiles, SavedReplayLoadsBackByteForByte) {
    fs::create_directories("replay/super");
    difficulty = 3;
    score = 0;
    fill_pattern(3);
    ASSERT_TRUE(write_replay_file());
    const char* path = "replay/super/super_000000000.rpy";
    // The file is the bare buffer, exactly REPLAY_INPUT_SIZE bytes with nothing before or after
    // it.
    EXPECT_EQ(fs::file_size(path), static_cast<uintmax_t>(REPLAY_INPUT_SIZE));
    // Only the replay itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator("replay/super"), fs::directory_iterator()), 1);
    const std::vector<uint8_t> written(replay_input, replay_input + REPLAY_INPUT_SIZE);
    // The buffer is zeroed so only the read can bring the pattern back. Byte 0 of pattern 3 is 3,
    // not 0.
    std::memset(replay_input, 0, sizeof replay_input);
    ASSERT_TRUE(read_replay_file(path));
    EXPECT_TRUE(std::equal(written.begin(), written.end(), replay_input));
}

// A three-byte file of the same name is replaced by a full-size replay holding the current buffer.
TEST_F(ReplayFiles, SavingReplacesAReplayOfTheSameName) {
    shell_test::write_file("replay/normal/normal_000000500.rpy", "old");
    difficulty = 1;
    score = 500;
    fill_pattern(9);
    ASSERT_TRUE(write_replay_file());
    const std::string saved = shell_test::read_file("replay/normal/normal_000000500.rpy");
    ASSERT_EQ(saved.size(), static_cast<size_t>(REPLAY_INPUT_SIZE));
    EXPECT_EQ(0, std::memcmp(saved.data(), replay_input, REPLAY_INPUT_SIZE));
}

// The folders are found whatever their case, as the replay list finds them,
// and a missing one is made; the replay is then read back through the path
// the list gives (written in lower case).
TEST_F(ReplayFiles, FoldersAreFoundWhateverTheirCaseAndMadeWhenMissing) {
    // The table gives the folders that exist before the save, the file the save must make, and any
    // folders it must not create.
    struct Case {
        const char* what;
        std::vector<const char*> folders;  // made before the save
        const char* written;               // where the file must land
        std::vector<const char*> absent;   // folders that must not appear
    };
    // Where a folder of any case already exists, the file lands in it and no lower-case twin is
    // made. A missing folder is made in lower case.
    const Case cases[] = {
        {"no folder at all", {}, "replay/normal/normal_000000005.rpy", {}},
        {"only another difficulty's", {"replay/easy"}, "replay/normal/normal_000000005.rpy", {}},
        {"mis-cased folders", {"Replay/NORMAL"}, "Replay/NORMAL/normal_000000005.rpy", {"replay", "Replay/normal"}},
        {"mis-cased root only", {"REPLAY"}, "REPLAY/normal/normal_000000005.rpy", {"replay"}},
    };
    for (const Case& c : cases) {
        // All three casings of the root are removed, so each case starts from only the folders it
        // lists.
        fs::remove_all("replay"), fs::remove_all("Replay"), fs::remove_all("REPLAY");
        for (const char* f : c.folders) fs::create_directories(f);
        difficulty = 1;
        score = 5;
        fill_pattern(3);
        EXPECT_TRUE(write_replay_file()) << c.what;
        ASSERT_TRUE(fs::is_regular_file(c.written)) << c.what;
        EXPECT_EQ(fs::file_size(c.written), static_cast<uintmax_t>(REPLAY_INPUT_SIZE)) << c.what;
        for (const char* a : c.absent) EXPECT_FALSE(fs::exists(a)) << c.what << ": " << a;
        // The lower-case path must reach the file even when the folders on disk are in other
        // cases. A different pattern fills the buffer first, so a read that changes nothing would
        // show.
        fill_pattern(9);
        EXPECT_TRUE(read_replay_file("replay/normal/normal_000000005.rpy")) << c.what;
        // The expected bytes are pattern 3 again. The second read must reproduce exactly what was
        // saved.
        fill_pattern(3);
        std::vector<uint8_t> expected(replay_input, replay_input + REPLAY_INPUT_SIZE);
        EXPECT_TRUE(read_replay_file("replay/normal/normal_000000005.rpy"));
        EXPECT_EQ(0, std::memcmp(expected.data(), replay_input, REPLAY_INPUT_SIZE)) << c.what;
    }
    fs::remove_all("Replay"), fs::remove_all("REPLAY");
}

// When the folder can be neither found nor made the save fails, and says so.
TEST_F(ReplayFiles, ASaveThatCannotBeMadeIsReportedNotSilent) {
    // A regular file named "replay" blocks the folder, so it can be neither found nor made.
    shell_test::write_file("replay", "a file where the folder should be");
    difficulty = 1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(write_replay_file());
    const std::string said = testing::internal::GetCapturedStderr();
    // The message names the replay it could not save and says "not saved".
    EXPECT_NE(said.find("normal_"), std::string::npos) << said;
    EXPECT_NE(said.find("not saved"), std::string::npos) << said;
    fs::remove("replay");
}

TEST_F(ReplayFiles, AFailedSaveLeavesTheOldReplayWhole) {
    shell_test::write_file("replay/hard/hard_000000007.rpy", "previous replay");
    // The save fails once its new file is written, before the rename.
    kit_test_before_saved_rename([](const char*) { return 1; });
    difficulty = 2;
    score = 7;
    fill_pattern(1);
    EXPECT_FALSE(write_replay_file());
    // The hook is cleared so later saves rename normally.
    kit_test_before_saved_rename(nullptr);
    EXPECT_EQ(shell_test::read_file("replay/hard/hard_000000007.rpy"), "previous replay");
    // Only the old replay is left in the folder, so the written new file did not remain beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator("replay/hard"), fs::directory_iterator()), 1);
}

// A read of any size succeeds, even an empty file. Bytes past the file's end become '0'
// characters, and bytes past REPLAY_INPUT_SIZE are dropped.
TEST_F(ReplayFiles, ShortFilesArePaddedWithZeroCharactersAndLongOnesCut) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{10}, size_t{REPLAY_INPUT_SIZE - 1}, size_t{REPLAY_INPUT_SIZE},
                        size_t{REPLAY_INPUT_SIZE + 1}, size_t{2 * REPLAY_INPUT_SIZE}}) {
        shell_test::write_file("any.rpy", std::string(size, '\x11'));
        fill_pattern(5);
        EXPECT_TRUE(read_replay_file("any.rpy")) << size;
        const size_t kept = std::min(size, size_t{REPLAY_INPUT_SIZE});
        size_t wrong = 0;
        for (size_t n = 0; n < REPLAY_INPUT_SIZE; ++n)
            wrong += replay_input[n] != (n < kept ? 0x11 : '0');
        EXPECT_EQ(wrong, 0u) << size;
    }
}

// A missing file, a folder, an empty path and a null path all fail. Each also leaves the buffer
// all '0', not the pattern that was there.
TEST_F(ReplayFiles, MissingFilesAndFoldersReadAsUnreadable) {
    fs::create_directories("folder.rpy");
    for (const char* path : {"missing.rpy", "folder.rpy", ""}) {
        fill_pattern(2);
        EXPECT_FALSE(read_replay_file(path)) << path;
        EXPECT_TRUE(buffer_all('0')) << path;
    }
    fill_pattern(2);
    EXPECT_FALSE(read_replay_file(nullptr));
    EXPECT_TRUE(buffer_all('0'));
}

// A pipe named like a replay reads as a file that cannot be opened, at once;
// a link planted at the temporary name of a save is not written through.
TEST_F(ReplayFiles, PipesAndPlantedLinksAreNeverUsed) {
    // A FIFO stands where a replay file would be.
    ASSERT_TRUE(fixtures::make_fifo("replay/normal/normal_000000001.rpy"));
    fill_pattern(2);
    bool read = true;
    ASSERT_TRUE(fixtures::returns_within([&] { read = read_replay_file("replay/normal/normal_000000001.rpy"); },
                                         {"replay/normal/normal_000000001.rpy"}))
        << "the read waited on a pipe";
    // The pipe counts as unreadable, and the buffer is filled with '0' as for a missing file.
    EXPECT_FALSE(read);
    EXPECT_TRUE(buffer_all('0'));

    shell_test::write_file("elsewhere/victim.txt", "untouched");
    // A symlink to a file outside the replay folder sits at the temporary name of the score-2
    // save. A FIFO sits at that of the score-3 save.
    fs::create_symlink(fs::absolute("elsewhere/victim.txt"), "replay/normal/normal_000000002.rpy.tmp");
    ASSERT_TRUE(fixtures::make_fifo("replay/normal/normal_000000003.rpy.tmp"));
    difficulty = 1;
    for (int s : {2, 3}) {
        score = s;
        fill_pattern(s);
        bool written = false;
        ASSERT_TRUE(fixtures::returns_within([&] { written = write_replay_file(); },
                                             {"replay/normal/normal_000000003.rpy.tmp"}))
            << "the save waited on a pipe";
        EXPECT_TRUE(written) << s;
        // Padding with eight zeros gives nine digits only for single-digit scores, which is all
        // this loop uses.
        const std::string name = "replay/normal/normal_00000000" + std::to_string(s) + ".rpy";
        // symlink_status does not follow links, so the saved name must be a real regular file, not
        // a link.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << name;
        EXPECT_EQ(fs::file_size(name), static_cast<uintmax_t>(REPLAY_INPUT_SIZE)) << name;
    }
    // The planted names stand as they were, and the saves left nothing else.
    EXPECT_TRUE(fs::is_symlink("replay/normal/normal_000000002.rpy.tmp"));
    EXPECT_TRUE(fs::is_fifo("replay/normal/normal_000000003.rpy.tmp"));
    // Five entries remain: the FIFO replay for score 1, the two planted temporary names, and the
    // two saved replays.
    EXPECT_EQ(std::distance(fs::directory_iterator("replay/normal"), fs::directory_iterator()), 5);
    EXPECT_EQ(shell_test::read_file("elsewhere/victim.txt"), "untouched");
    fs::remove_all("replay");
}

}  // namespace
