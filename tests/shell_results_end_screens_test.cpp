// Game over, game clear and "GAME END": their timing, the SAVE REPLAY?
// choice, the high score, the end music and what each screen draws.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "shell/results.h"
#include "shell/states.h"
#include "tests/shell_results_test_util.h"

namespace {

namespace fs = std::filesystem;
using namespace results_test;

// Test fixture built on RunTest that drives the end-screen state one frame at a time.
class EndScreen : public RunTest {
protected:
    // One frame of the state as the main loop runs it: update, then the draw
    // of the state left in place. Button presses last one frame.
    void frame() {
        // Requests are cleared before the state runs and serviced after it, so se_request shows
        // only what this frame asked for.
        clear_se_requests();
        run_end_screen_state();
        service_se_requests();
        release_buttons();
    }
    // Runs frames until the state changes; the number of frames run.
    int frames_until_left(int state, int max_frames = 7000) {
        for (int f = 1; f <= max_frames; ++f) {
            frame();
            if (game_state != state) return f;
        }
        return -1;
    }
    static Expected save_choice(int cursor) {
        Expected e;
        // The ">" marker's y is 423 + 20 × cursor, putting it beside YES at 423 for cursor 0 and
        // beside NO at 443 for cursor 1.
        e.text(360, 423, "SAVE REPLAY?").text(576, 423, "YES").text(576, 443, "NO").text(548, 423 + 20 * cursor, ">");
        return e;
    }
    // True when the recorded draws contain the expected draws as a run, in order.
    static bool drew(const Expected& e) { return contains_run(recorded_draws(), e.draws()); }
};

TEST_F(EndScreen, RunsOutsideANormalRunEndAfter121FramesWithoutAChoice) {
    struct Case {
        const char* what;
        int state;
        short run;
        uint8_t demo;
    };
    const Case cases[] = {
        {"practice clear", STATE_GAME_END, RUN_PRACTICE, 0},
        {"replay past the last stage", STATE_GAME_END, RUN_REPLAY, 0},
        {"attract demo past the last stage", STATE_GAME_END, RUN_GAME, 1},
        {"practice game over", STATE_GAME_OVER, RUN_PRACTICE, 0},
        {"replay game over", STATE_GAME_OVER, RUN_REPLAY, 0},
    };
    for (const Case& c : cases) {
        reset_run();
        give_named_handles();
        game_state = c.state;
        run_mode = c.run;
        demo_playback = c.demo;
        score = 5000;  // above the high score, which only a normal run keeps
        bool choice_shown = false;
        kit_test_record_draws(1);
        // For 120 frames the state holds and the choice never appears. GAME END must never set
        // game_over_loaded.
        for (int f = 1; f <= 120; ++f) {
            frame();
            ASSERT_EQ(game_state, c.state) << c.what << " frame " << f;
            choice_shown = choice_shown || drew(save_choice(1));
            if (c.state == STATE_GAME_END) {
                ASSERT_EQ(game_over_loaded, 0) << c.what;
            }
        }
        // The state is left on the 121st frame. se_request[26] staying 0 shows the SHOT press
        // there is not taken as a choice.
        press(BUTTON_SHOT);
        frame();
        EXPECT_EQ(game_state, STATE_OPENING_LOAD) << c.what;
        EXPECT_EQ(state_frame, 0) << c.what;
        EXPECT_FALSE(choice_shown) << c.what;
        EXPECT_EQ(se_request[26], 0) << c.what;
        EXPECT_EQ(high_score[1], 0) << c.what;
        EXPECT_EQ(game_over_loaded, 0) << c.what;
        EXPECT_FALSE(fs::exists("Option/score_normal.dat")) << c.what;
    }
}

TEST_F(EndScreen, GameEndDrawsItsTextAndScoresAndStaysSilent) {
    game_state = STATE_GAME_END;
    run_mode = RUN_PRACTICE;
    score = 1234;
    high_score[1] = 900;
    bgm_set = 3;
    bgm_current = 1;
    kit_test_record_draws(1);
    frame();
    Expected want;
    // Exactly these draws, in this order. HI-SCORE shows 1234 because the score beats the stored
    // 900.
    want.text(259, 210, "GAME END")
        .text(240, 5, "HI-SCORE+")
        .number(240, 5, 1234, 17, 14)  // the larger of score and high score
        .text(5, 5, "SCORE+")
        .number(5, 5, 1234, 14, 14);
    EXPECT_EQ(recorded_draws(), want.draws());
    // GAME END stops the music (bgm_current -1) and leaves bgm_set as it was.
    EXPECT_EQ(bgm_current, -1);
    EXPECT_EQ(bgm_set, 3);  // no end music is loaded
}

TEST_F(EndScreen, GameOverDrawsPictureCellsScoresAndChoice) {
    game_state = STATE_GAME_OVER;
    score = 500;
    high_score[1] = 900;
    yes_no_cursor = 1;
    // Frames 120 and 121 bracket the point where the save choice starts to be drawn; it is added
    // only when state_frame > 120.
    for (int f : {120, 121}) {
        state_frame = f;
        kit_test_record_draws(1);
        draw_end_screen();
        Expected want;
        want.graphic(0, 110, 6400, 0)
            .graphic(0, 110, 6302, 0)
            .graphic(91, 326, 6303, 0)
            .text(240, 5, "HI-SCORE+")
            .number(240, 5, 900, 17, 14)
            .text(5, 5, "SCORE+")
            .number(5, 5, 500, 14, 14);
        if (f > 120) {
            const Expected choice = save_choice(1);
            // Each of the choice's expected draws is re-added as a graphic draw with the same
            // position and handle.
            for (const Draw& d : choice.draws()) want.graphic(d.x, d.y, d.handle, d.transparent);
        }
        EXPECT_EQ(recorded_draws(), want.draws()) << "frame " << f;
    }
}

TEST_F(EndScreen, GameClearDrawsItsPictureOnly) {
    game_state = STATE_GAME_CLEAR;
    state_frame = 3;
    kit_test_record_draws(1);
    draw_end_screen();
    const std::vector<Draw> got = recorded_draws();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], (Draw{KitDrawOp::Graphic, 0, 110, 0, 0, 6400, 0}));
    // The second draw is already the glyph for 'H' of HI-SCORE, so game clear draws no cells
    // between its picture and the scores.
    EXPECT_EQ(got[1].handle, font_glyphs['H']);  // the scores follow at once
}

TEST_F(EndScreen, NormalGameOverKeepsTheHighScoreAndOffersNoByDefault) {
    fs::create_directories("Option");
    fs::create_directories("replay/normal");
    game_state = STATE_GAME_OVER;
    score = 1234500;
    high_score[1] = 1000;
    kit_test_record_draws(1);
    frame();
    EXPECT_EQ(high_score[1], 1234500);
    // The score file holds the decimal score followed by CRLF.
    EXPECT_EQ(shell_test::read_file("Option/score_normal.dat"), "1234500\r\n");
    // Set 8, track 0 is the game-over music.
    EXPECT_EQ(bgm_set, 8);
    EXPECT_EQ(bgm_current, 0);
    for (int f = 2; f <= 120; ++f) frame();
    // The choice is not drawn through frame 120 and first appears on the 121st. The cursor starts
    // at 1, so NO is chosen by default.
    EXPECT_FALSE(drew(save_choice(1)));
    kit_test_record_draws(1);
    frame();  // the 121st
    EXPECT_TRUE(drew(save_choice(1)));
    EXPECT_EQ(game_state, STATE_GAME_OVER);
    press(BUTTON_SHOT);
    frame();
    // Taking NO requests sound 26, returns to the opening, releases the pictures and writes no
    // replay.
    EXPECT_EQ(se_request[26], 1);
    EXPECT_EQ(game_state, STATE_OPENING_LOAD);
    EXPECT_EQ(state_frame, 0);
    EXPECT_EQ(game_over_loaded, 0);
    EXPECT_TRUE(fs::is_empty("replay/normal"));
}

TEST_F(EndScreen, HighScoreOnlyInNormalRunsAndWhenBeaten) {
    fs::create_directories("Option");
    struct Case {
        const char* what;
        short run;
        uint8_t demo;
        int score, high_before, high_after;
        bool written;
    };
    const Case cases[] = {
        {"beaten", RUN_GAME, 0, 2000, 1999, 2000, true},
        {"equalled", RUN_GAME, 0, 2000, 2000, 2000, false},
        {"replay", RUN_REPLAY, 0, 9000, 10, 10, false},
        {"practice", RUN_PRACTICE, 0, 9000, 10, 10, false},
        {"attract demo", RUN_GAME, 1, 9000, 10, 10, false},
    };
    // Checked on difficulty 2, for both game over and game clear. Only a normal, non-demo run with
    // a score strictly above the stored one updates high_score[2] and writes score_hard.dat.
    // high_score[1] must never change.
    for (int state : {STATE_GAME_OVER, STATE_GAME_CLEAR}) {
        for (const Case& c : cases) {
            reset_run();
            fs::remove("Option/score_hard.dat");
            game_state = state;
            difficulty = 2;
            run_mode = c.run;
            demo_playback = c.demo;
            score = c.score;
            high_score[2] = c.high_before;
            frame();
            EXPECT_EQ(high_score[2], c.high_after) << c.what;
            EXPECT_EQ(fs::exists("Option/score_hard.dat"), c.written) << c.what;
            EXPECT_EQ(high_score[1], 0) << c.what;
        }
    }
}

TEST_F(EndScreen, YesWritesTheReplayOfTheRun) {
    fs::create_directories("replay/normal");
    // A recognisable byte pattern, so the saved file can be compared byte for byte.
    for (int i = 0; i < REPLAY_INPUT_SIZE; ++i) replay_input[i] = static_cast<uint8_t>((i * 7 + 3) & 0x7F);
    game_state = STATE_GAME_CLEAR;
    score = 1234500;
    for (int f = 1; f <= 121; ++f) frame();
    ASSERT_EQ(yes_no_cursor, 1);
    press(BUTTON_UP);
    frame();
    EXPECT_EQ(yes_no_cursor, 0);
    // Moving the cursor requests sound 25.
    EXPECT_EQ(se_request[25], 1);
    // UP and DOWN in one frame turn the choice once.
    for (int i = 0; i < 4; ++i) frame();  // the cursor sound's cooldown runs out
    press(BUTTON_UP);
    press(BUTTON_DOWN);
    frame();
    EXPECT_EQ(yes_no_cursor, 1);
    press(BUTTON_DOWN);
    frame();
    ASSERT_EQ(yes_no_cursor, 0);
    kit_test_record_draws(1);
    frame();
    EXPECT_TRUE(drew(save_choice(0)));
    press(BUTTON_SHOT);
    frame();
    EXPECT_EQ(game_state, STATE_OPENING_LOAD);
    // The file name pads the score to nine digits: 1234500 becomes normal_001234500.rpy.
    const std::string saved = shell_test::read_file("replay/normal/normal_001234500.rpy");
    ASSERT_EQ(saved.size(), static_cast<size_t>(REPLAY_INPUT_SIZE));
    EXPECT_EQ(0, std::memcmp(saved.data(), replay_input, REPLAY_INPUT_SIZE));
}

// YES with no replay folder makes it; a save that still fails is answered
// with the cancel sound instead of the decision's.
TEST_F(EndScreen, YesMakesAMissingFolderAndAFailedSaveSoundsTheCancel) {
    struct Case {
        bool blocked;  // a file named "replay" stands where the folder would be
        int sound;
    };
    // Without the block, the folder is made and the save succeeds with sound 26 and nothing on
    // stderr. With the block, the save fails, stderr is written and sound 27 plays instead.
    for (const Case c : {Case{false, 26}, Case{true, 27}}) {
        fs::remove_all("replay");
        if (c.blocked) shell_test::write_file("replay", "not a folder");
        game_state = STATE_GAME_OVER;
        state_frame = 0;
        score = 777;
        // Cooldowns are zeroed so the previous case's sounds cannot suppress this case's request.
        for (short& cd : se_cooldown) cd = 0;
        for (int f = 1; f <= 121; ++f) frame();
        yes_no_cursor = 0;
        press(BUTTON_SHOT);
        testing::internal::CaptureStderr();
        frame();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(game_state, STATE_OPENING_LOAD);
        EXPECT_EQ(se_request[c.sound], 1) << c.blocked;
        EXPECT_EQ(se_request[c.sound == 26 ? 27 : 26], 0) << c.blocked;
        EXPECT_EQ(fs::is_regular_file("replay/normal/normal_000000777.rpy"), !c.blocked);
        EXPECT_EQ(said.empty(), !c.blocked) << said;
    }
    fs::remove_all("replay");
}

TEST_F(EndScreen, WaitingWithoutInputReturnsAfter6000FramesWithoutSaving) {
    fs::create_directories("replay/normal");
    yes_no_cursor = 0;  // even with YES chosen nothing is written
    game_state = STATE_GAME_OVER;
    // With no input the state leaves on frame 6001 and discards the YES choice without writing.
    EXPECT_EQ(frames_until_left(STATE_GAME_OVER), 6001);
    EXPECT_EQ(game_state, STATE_OPENING_LOAD);
    EXPECT_EQ(state_frame, 0);
    EXPECT_TRUE(fs::is_empty("replay/normal"));
    EXPECT_EQ(game_over_loaded, 0);
}

TEST_F(EndScreen, EndMusicReplacesTheStageMusic) {
    for (int state : {STATE_GAME_OVER, STATE_GAME_CLEAR}) {
        reset_run();
        bgm_set = 6;
        bgm_current = 1;
        game_state = state;
        frame();
        EXPECT_EQ(bgm_set, 8);
        // Both end states load music set 8: game over plays track 0, game clear track 1. The
        // second frame leaves the track unchanged.
        EXPECT_EQ(bgm_current, state == STATE_GAME_OVER ? 0 : 1);
        frame();
        EXPECT_EQ(bgm_current, state == STATE_GAME_OVER ? 0 : 1);
    }
}

TEST_F(EndScreen, LeavingReleasesThePictures) {
    game_state = STATE_GAME_OVER;
    run_mode = RUN_REPLAY;
    frame();
    // The first frame loads the pictures. A replay game over then leaves 120 frames later without
    // a choice, with the flag cleared and the picture and its four scene cells zeroed.
    EXPECT_EQ(game_over_loaded, 1);
    EXPECT_EQ(frames_until_left(STATE_GAME_OVER), 120);
    EXPECT_EQ(game_over_loaded, 0);
    EXPECT_EQ(screen_picture, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(scene_images[i], 0) << i;
}

}  // namespace
