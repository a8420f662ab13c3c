// The sample runs' text: what the search player writes reads back as the
// same buttons, and a malformed file is refused with its line and reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/datagen/run_text.h"

namespace {

using datagen::RunText;

// The run is built with 20 trailing frames without buttons that the text does not show, so this
// test also checks that dropping them does not change the replay bytes.
TEST(RunText, WrittenRunReadsBackAsTheSameReplay) {
    RunText run;
    // Weapon n is bit n-1, so 2 and 4 give 0x02 | 0x08 = 0x0A; in the next test, 1 and 3 give
    // 0x05.
    run.weapons = 0x0A;  // weapons 2 and 4
    run.frames.assign(160, 0);
    run.frames.insert(run.frames.end(), 30, 0x14);       // RIGHT SHOT
    run.frames.insert(run.frames.end(), 14, 0x34);       // RIGHT SHOT JUMP
    run.frames.push_back(0x50);                          // SHOT CHANGE
    run.frames.insert(run.frames.end(), 3, 0x0F);        // all four directions
    run.frames.insert(run.frames.end(), 20, 0);          // trailing frames without buttons
    const std::string text = datagen::format_run_text(run, {"a comment"});
    // Equal frames are grouped as a count and letters, and a frame without buttons is written "-".
    // The 20 trailing empty frames produce no line, so the text ends at "3 LURD".
    EXPECT_EQ(text,
              "# a comment\n"
              "weapons 2 4\n"
              "160 -\n"
              "30 RS\n"
              "14 RSJ\n"
              "1 SC\n"
              "3 LURD\n");

    RunText back;
    std::string error;
    // The text is parsed back into a separate run, so it must carry everything the replay bytes
    // need.
    ASSERT_TRUE(datagen::parse_run_text(text, &back, &error)) << error;
    EXPECT_EQ(back.weapons, 0x0A);
    // The run has 228 frames and the parsed copy has 208, yet the bytes must match, so the shorter
    // run is padded with frames without buttons.
    const std::vector<uint8_t> a = datagen::run_replay_bytes(run), b = datagen::run_replay_bytes(back);
    // 360000 is the weapons byte plus 359999 play frames.
    ASSERT_EQ(a.size(), 360000u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[0], 0x0A);
    // Frame k is byte k+1, so the first RIGHT SHOT frame, frame 160, is byte 161.
    EXPECT_EQ(a[161], 0x14);
    // Frame 204 comes after 160 + 30 + 14 earlier frames, so it is byte 205.
    EXPECT_EQ(a[160 + 30 + 14 + 1], 0x50);
}

TEST(RunText, BlankLinesCommentsAndSpacesAreAllowed) {
    RunText run;
    std::string error;
    // The text mixes CRLF and LF endings, leading and inner spaces, blank lines and comments
    // before and after the weapons line. It also gives "SR" in the opposite order to the written
    // "RS".
    ASSERT_TRUE(datagen::parse_run_text("\n  # top\r\nweapons 1 3\r\n\n  5   SR \n# mid\n2 -\n", &run, &error)) << error;
    EXPECT_EQ(run.weapons, 0x05);
    EXPECT_EQ(run.frames, (std::vector<uint8_t>{0x14, 0x14, 0x14, 0x14, 0x14, 0, 0}));
}

TEST(RunText, MalformedFilesAreRefusedWithLineAndReason) {
    const std::string max_run = "weapons 1 2\n359999 R\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "no weapons line"},
        {"# only a comment\n", "no weapons line"},
        {"10 RS\nweapons 1 2\n", "line 1: the weapons line must come before"},
        {"weapons 1\n", "line 1: weapons takes two weapon numbers"},
        {"weapons 1 2 3\n", "line 1: weapons takes two weapon numbers"},
        {"weapons 0 2\n", "line 1: the weapons must be two different numbers from 1 to 4"},
        {"weapons 2 2\n", "line 1: the weapons must be two different numbers from 1 to 4"},
        {"weapons 1 5\n", "line 1: the weapons must be two different numbers from 1 to 4"},
        {"weapons 1 2\nweapons 3 4\n", "line 2: a second weapons line"},
        {"weapons 1 2\n10 RX\n", "line 2: unknown button 'X'"},
        {"weapons 1 2\n10 rs\n", "line 2: unknown button 'r'"},
        {"weapons 1 2\n10 RR\n", "line 2: button 'R' given twice"},
        {"weapons 1 2\n0 RS\n", "line 2: \"0\" is not a frame count"},
        {"weapons 1 2\n-3 RS\n", "line 2: \"-3\" is not a frame count"},
        {"weapons 1 2\n1x RS\n", "line 2: \"1x\" is not a frame count"},
        {"weapons 1 2\n10\n", "line 2: a frame line is a count and one group of buttons"},
        {"weapons 1 2\n10 R S\n", "line 2: a frame line is a count and one group of buttons"},
        {max_run + "1 -\n", "line 3: the run is longer than the 359999 play frames"},
        {"weapons 1 2\n99999999 R\n", "line 2: \"99999999\" is not a frame count"},
    };
    // Each refused text must report the expected reason and leave the run untouched.
    for (const auto& c : cases) {
        RunText run;
        // 0x77 is not a value any weapons line produces, so it shows whether a refused parse wrote
        // to the run.
        run.weapons = 0x77;
        std::string error;
        EXPECT_FALSE(datagen::parse_run_text(c.text, &run, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << "text:\n" << c.text << "error: " << error;
        EXPECT_EQ(run.weapons, 0x77) << "a refused file leaves the run alone";
    }
    RunText full;
    std::string error;
    EXPECT_TRUE(datagen::parse_run_text(max_run, &full, &error)) << error;
    EXPECT_EQ(full.frames.size(), 359999u);
}

}  // namespace
