// The play frame through the replay runner: the scripted run of stage 1 as a
// replay file, played by velkaris-replay in fresh processes, gives the same
// whole-state hash in every play frame each time; one input bit flipped
// changes the hashes from that frame on, and they never meet again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/replay_buffer.h"
#include "play_scripted_run.h"
#include "shell/input.h"
#include "shell_test_util.h"

namespace fs = std::filesystem;

namespace {

using namespace scripted_run;

const std::string kRunner = VELKARIS_BINARY_DIR "/tools/replay/velkaris-replay";
const std::string kData = VELKARIS_BINARY_DIR "/run/dat";
constexpr int kFrames = 900;

// The scripted input as a replay: byte 0 every weapon, byte n the buttons of
// play frame n, which runs with stage frame n - 1.
std::string scripted_replay() {
    std::string bytes(REPLAY_INPUT_SIZE, '\0');
    bytes[0] = 0x0F;
    for (int n = 1; n <= kFrames + 10; ++n) bytes[n] = static_cast<char>(replay_byte(scripted_pad(n - 1)));
    return bytes;
}

// The hash of every play frame, as the runner logs them ("frame hash").
std::vector<std::string> runner_hashes(const fs::path& replay, const fs::path& log) {
    const std::string cmd = kRunner + " --data '" + kData + "' --frames " + std::to_string(kFrames) + " --hashes '" +
                            log.string() + "' '" + replay.string() + "' > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::vector<std::string> hashes;
    std::ifstream in(log);
    long frame = 0;
    std::string hash;
    while (in >> frame >> hash) {
        EXPECT_EQ(frame, static_cast<long>(hashes.size()) + 1);
        hashes.push_back(hash);
    }
    return hashes;
}

TEST(PlayFrameReplayRunner, TheSameInputGivesTheSameHashesAndAFlippedBitChangesThemFromItsFrame) {
    ASSERT_TRUE(fs::exists(kRunner));
    ASSERT_TRUE(fs::exists(kData));
    const fs::path dir = fs::temp_directory_path() / ("velkaris_order_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    std::string bytes = scripted_replay();
    shell_test::write_file((dir / "run.rpy").string(), bytes);
    constexpr int kFlipped = 200;  // a frame that walks right: LEFT held too wins
    bytes[kFlipped] = static_cast<char>(bytes[kFlipped] ^ (1 << BUTTON_LEFT));
    shell_test::write_file((dir / "flipped.rpy").string(), bytes);

    const std::vector<std::string> first = runner_hashes(dir / "run.rpy", dir / "a.log");
    const std::vector<std::string> second = runner_hashes(dir / "run.rpy", dir / "b.log");
    ASSERT_EQ(first.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(first, second);

    const std::vector<std::string> changed = runner_hashes(dir / "flipped.rpy", dir / "c.log");
    ASSERT_EQ(changed.size(), static_cast<size_t>(kFrames));
    int differ = 0;
    while (differ < kFrames && changed[differ] == first[differ]) ++differ;
    EXPECT_EQ(differ + 1, kFlipped);  // play frame 200 (log line 200) is the first to differ
    int met_again = 0;
    for (int i = differ; i < kFrames; ++i) met_again += changed[i] == first[i];
    EXPECT_EQ(met_again, 0);

    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
