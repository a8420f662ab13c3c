// The dialogue player: portrait and face digits, pages every 600 frames,
// SHOT and JUMP, where each dialogue leads, and missing or cut scripts.
#include <gtest/gtest.h>

#include <string>

#include "shell_cutscene_fixture.h"

using namespace cutscene_test;

namespace {

class DialoguePlayerTest : public CutsceneTest {
protected:
    void start_dialogue(int stage) {
        current_stage = static_cast<short>(stage);
        game_state = STATE_DIALOGUE;
        state_frame = 0;
        dialogue_loaded = 1;
    }
    static void frame() {
        update_dialogue_script();
        draw_dialogue_scene();
    }
    static std::string page(const std::string& code, const std::string& a, const std::string& b,
                            const std::string& c, const std::string& speaker) {
        return crlf({code, "-", a, b, c, speaker, "-"});
    }
};

bool balloon_up(const std::vector<KitDrawCall>& calls) { return find_handle(calls, BALLOON_HANDLE) != nullptr; }

TEST_F(DialoguePlayerTest, PagesTurnEvery600FramesFromFrame10AndTheLastLeadsToTheStage) {
    open_raw_script(crlf({"025", "-"}) + page("613", "one", "two", "three", "100") +
                    page("127", "four", "five", "six", "10") + crlf({"9999"}));
    start_dialogue(3);
    frame();  // the first call reads the first page
    EXPECT_EQ(state_frame, 10);
    EXPECT_EQ(dialogue_portraits[0], 0);
    EXPECT_EQ(dialogue_portraits[1], 2);
    EXPECT_EQ(dialogue_portraits[2], 5);
    EXPECT_EQ(dialogue_faces[0], 6);
    EXPECT_EQ(dialogue_faces[1], 1);
    EXPECT_EQ(dialogue_faces[2], 3);
    EXPECT_EQ(dialogue_faces[3], 0);
    EXPECT_STREQ(dialogue_lines[0], "one");
    EXPECT_STREQ(dialogue_lines[2], "three");
    EXPECT_EQ(dialogue_speaker, 100);
    for (int f = 11; f < 610; ++f) frame();
    EXPECT_STREQ(dialogue_lines[0], "one");
    frame();
    EXPECT_EQ(state_frame, 610);
    EXPECT_STREQ(dialogue_lines[1], "five");
    EXPECT_EQ(dialogue_faces[2], 7);
    EXPECT_EQ(dialogue_speaker, 10);
    for (int f = 611; f < 1210; ++f) frame();
    EXPECT_EQ(game_state, STATE_DIALOGUE);
    const auto calls = record(frame);  // frame 1210: 9999
    EXPECT_EQ(game_state, STATE_STAGE_START);
    EXPECT_EQ(state_frame, 0);
    EXPECT_EQ(dialogue_loaded, 0);
    EXPECT_EQ(script_file, 0);
    EXPECT_TRUE(calls.empty());  // nothing is drawn once the dialogue has ended
}

// SHOT hides the balloon for 10 frames and then shows the next page.
TEST_F(DialoguePlayerTest, ShotTurnsThePageTenFramesLater) {
    open_raw_script(crlf({"012", "-"}) + page("111", "first", "", "", "1") + page("222", "second", "", "", "1") +
                    crlf({"9999"}));
    start_dialogue(3);
    for (int f = 10; f < 59; ++f) frame();
    press(PAD_SHOT);
    auto calls = record(frame);
    release_buttons();
    EXPECT_EQ(state_frame, 600);
    EXPECT_FALSE(balloon_up(calls));
    for (int f = 601; f < 610; ++f) {
        calls = record(frame);
        EXPECT_FALSE(balloon_up(calls)) << f;
        EXPECT_STREQ(dialogue_lines[0], "first");
    }
    calls = record(frame);
    EXPECT_EQ(state_frame, 610);
    EXPECT_TRUE(balloon_up(calls));
    EXPECT_STREQ(dialogue_lines[0], "second");
    // A held SHOT turns nothing.
    button_hold[PAD_SHOT] = 2;
    frame();
    EXPECT_EQ(state_frame, 611);
}

struct EndCase {
    int stage;
    bool jump;  // else the script is missing
    int next_state;
};

// JUMP, or a script that is not there, ends the dialogue: the run goes on
// with the next stage, or after the final dialogue with the ending.
// JUMP ends every dialogue, a missing script too: without lines it shows
// empty pages (page code 0) every 600 frames until then.
TEST_F(DialoguePlayerTest, JumpEndsTheDialogueAndAMissingScriptShowsEmptyPages) {
    const EndCase cases[] = {
        {3, true, STATE_STAGE_START},  {6, true, STATE_STAGE_START},  {7, true, STATE_ENDING_LOAD},
        {3, false, STATE_STAGE_START}, {7, false, STATE_ENDING_LOAD},
    };
    for (const EndCase& c : cases) {
        script_file = 0;
        if (c.jump) open_raw_script(crlf({"0123", "-"}) + page("11111", "a", "b", "c", "1") + crlf({"9999"}));
        start_dialogue(c.stage);
        const int frames = c.jump ? 300 : 1900;  // a missing script outlasts three pages
        for (int f = 10; f < frames; ++f) frame();
        ASSERT_EQ(game_state, STATE_DIALOGUE) << c.stage << c.jump;
        if (!c.jump) {
            for (const auto& line : dialogue_lines) EXPECT_STREQ(line, "");
            EXPECT_EQ(dialogue_faces[0], 0);
            EXPECT_EQ(dialogue_speaker, 0);
        }
        press(PAD_JUMP);
        const auto calls = record(frame);
        release_buttons();
        EXPECT_EQ(game_state, c.next_state) << c.stage << c.jump;
        EXPECT_EQ(state_frame, 0);
        EXPECT_EQ(dialogue_loaded, 0);
        EXPECT_EQ(script_file, 0);
        EXPECT_TRUE(calls.empty());
    }
}

// A script cut short reads on as empty lines: the dialogue shows empty pages
// until JUMP. A text line longer than 63 characters spills into the next
// line of the page.
TEST_F(DialoguePlayerTest, CutScriptsShowEmptyPagesAndLongLinesSpill) {
    const std::string long_line = std::string(63, 'A') + "BBB";
    open_raw_script(crlf({"012", "-", "100", "-", long_line, "second", "third", "10", "-"}));
    start_dialogue(3);
    frame();
    EXPECT_EQ(std::string(dialogue_lines[0]), std::string(63, 'A'));
    EXPECT_STREQ(dialogue_lines[1], "BBB");
    EXPECT_STREQ(dialogue_lines[2], "second");
    EXPECT_EQ(dialogue_speaker, 0);  // "third"
    // The rest of the page went off by one line: "10" was skipped, "-" is
    // the next page code (0), then the file ends inside that page.
    for (int f = 11; f < 610; ++f) frame();
    EXPECT_EQ(game_state, STATE_DIALOGUE);
    frame();
    EXPECT_EQ(game_state, STATE_DIALOGUE);
    EXPECT_EQ(dialogue_faces[0], 0);
    for (int f = 611; f < 2410; ++f) frame();
    EXPECT_EQ(game_state, STATE_DIALOGUE);  // three more pages, all empty
    for (const auto& line : dialogue_lines) EXPECT_STREQ(line, "");
    press(PAD_JUMP);
    frame();
    release_buttons();
    EXPECT_EQ(game_state, STATE_STAGE_START);
}

TEST_F(DialoguePlayerTest, TheFinalDialogueReadsFourPortraitsAndFiveFaceDigits) {
    open_raw_script(crlf({"0234", "-"}) + page("12345", "", "", "", "1000") + page("-1", "", "", "", "7") +
                    crlf({"9999"}));
    start_dialogue(7);
    frame();
    const short portraits[4] = {0, 2, 3, 4};
    const short faces[5] = {1, 2, 3, 5, 4};  // entry 4: slot 3's face sheet
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dialogue_portraits[i], portraits[i]) << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dialogue_faces[i], faces[i]) << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dialogue_alpha[i], 255) << i;
    for (int f = 11; f <= 610; ++f) frame();
    // A negative code gives no face a cell.
    EXPECT_LE(dialogue_faces[3], 0);
    EXPECT_EQ(dialogue_speaker, 7);
    EXPECT_EQ(game_state, STATE_DIALOGUE);
}

}  // namespace
