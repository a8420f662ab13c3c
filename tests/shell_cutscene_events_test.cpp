// The opening and ending event players: event timing, picture, strip and
// effect codes, the fades of the opening's overlays, skips, the end of the
// script and scripts that are missing, cut short or out of range.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "shell/states.h"
#include "shell_cutscene_fixture.h"

using namespace cutscene_test;

namespace {

class EventPlayerTest : public CutsceneTest {
protected:
    void start_opening() {
        game_state = STATE_OPENING;
        state_frame = 0;
        opening_loaded = 1;
    }
    void start_ending() {
        game_state = STATE_ENDING;
        state_frame = 0;
        ending_loaded = 1;
    }
};

bool draws_at(const std::vector<KitDrawCall>& calls, int x, int y) {
    for (const KitDrawCall& c : calls)
        if (c.x == x && c.y == y) return true;
    return false;
}

TEST_F(EventPlayerTest, EventsFollowOneAnotherFromFrame10AndTheSecondStartsTheMusic) {
    open_script({"OPENING", "1", "0", "30", "-", "2", "0", "20", "-", "9999"});
    start_opening();
    for (int f = 1; f <= 60; ++f) {
        const auto calls = record(run_opening_state);
        if (f == 60) {
            // 9999: the title follows, the opening is released, nothing is drawn.
            EXPECT_EQ(game_state, STATE_TITLE_RESET);
            EXPECT_EQ(state_frame, 0);
            EXPECT_EQ(opening_loaded, 0);
            EXPECT_EQ(script_file, 0);
            EXPECT_TRUE(calls.empty());
            break;
        }
        ASSERT_EQ(game_state, STATE_OPENING) << f;
        ASSERT_EQ(state_frame, f);
        const int picture = f < 10 ? 0 : f < 40 ? 1 : 2;
        EXPECT_EQ(script_picture, picture) << f;
        EXPECT_EQ(script_strip, f < 10 ? -2 : f < 40 ? -1 : 0) << f;
        EXPECT_EQ(script_event_count, f < 10 ? -1 : f < 40 ? 0 : 1) << f;
        EXPECT_EQ(script_event_start, f < 39 ? 10 : f < 59 ? 40 : 60) << f;
        EXPECT_EQ(bgm_current, f < 40 ? -1 : 0) << f;
        const KitDrawCall* pic = find_handle(calls, SCENE_BASE + picture);
        ASSERT_NE(pic, nullptr) << f;
        EXPECT_EQ(pic->x, 0);
        EXPECT_EQ(pic->y, 110);
        EXPECT_EQ(pic->transparent, 1);
        // The first event shows no strip; strip 0 from 10 frames into the
        // second, and not on an event's last frame, when the next start is set.
        const KitDrawCall* strip = find_handle(calls, STRIP_BASE + 0);
        EXPECT_EQ(strip != nullptr, f >= 50 && f < 59) << f;
        if (strip) {
            EXPECT_EQ(strip->x, 130);
            EXPECT_EQ(strip->y, 315);
        }
    }
}

struct FadeCheck {
    int frame;
    int step, fade, overlay;
};

// Effect 1 fades in from the event's second frame and out over its last 40;
// effect 0 keeps the step; 15 fades in and never out; 2 resets the levels
// at its start; 5 holds its levels against the falling step.
TEST_F(EventPlayerTest, FadeStepsAndLevelsFollowTheEffectCodes) {
    open_script({"T",                      //
                 "0", "1", "100", "-",     // frames 10-109
                 "0", "0", "50", "-",      // 110-159
                 "0", "15", "100", "-",    // 160-259
                 "0", "2", "60", "-",      // 260-319
                 "0", "5", "100", "-",     // 320-419
                 "9999"});
    const FadeCheck checks[] = {
        {10, 0, 0, -128},   {11, 8, 8, -120},    {42, 8, 255, 128},   {70, 8, 255, 255},  {71, -8, 247, 247},
        {109, -8, 0, -57},  {110, -8, 0, -65},   {118, -8, 0, -128},  {159, -8, 0, -128}, {160, -8, 0, -128},
        {161, 8, 8, -120},  {259, 8, 255, 255},  {260, 0, 0, -128},   {261, 8, 8, -120},  {280, 8, 160, 32},
        {281, -8, 152, 24}, {320, -8, 0, -128},  {321, 8, 8, -120},   {381, -8, 255, 255}, {419, -8, 255, 255},
    };
    start_opening();
    size_t next = 0;
    for (int f = 1; f <= 419 && next < std::size(checks); ++f) {
        run_opening_state();
        ASSERT_EQ(game_state, STATE_OPENING);
        if (f != checks[next].frame) continue;
        const FadeCheck& c = checks[next++];
        EXPECT_EQ(script_fade_step, c.step) << f;
        EXPECT_EQ(script_fade, c.fade) << f;
        EXPECT_EQ(script_overlay_level, c.overlay) << f;
    }
    EXPECT_EQ(next, std::size(checks));
    run_opening_state();
    EXPECT_EQ(game_state, STATE_TITLE_RESET);
}

// The overlay set of the effect's last digit: the first two cells at the
// overlay level (the third cell sliding in while the step rises), the
// middle cell at the fade level.
TEST_F(EventPlayerTest, OverlaysOfTheEffectDrawAtTheirLevels) {
    open_script({"T", "3", "1", "100", "-", "3", "15", "100", "-", "3", "0", "100", "-", "9999"});
    start_opening();
    for (int f = 1; f < 42; ++f) run_opening_state();
    auto calls = record(run_opening_state);  // frame 42: fade 255, overlay 128, rising
    ASSERT_EQ(calls.size(), 4u);
    struct Expected {
        int x, y;
        KitHandle handle;
        int blend_mode, blend_param;
    };
    const Expected expected[] = {
        {0, 110, SCENE_BASE + 3, -1, -1},
        {36, 110, SCENE_BASE + 8, KIT_BLEND_ALPHA, 128},
        {3 * (128 - 161), 110, SCENE_BASE + 24, KIT_BLEND_ALPHA, 128},
        {229, 110, SCENE_BASE + 16, KIT_BLEND_ALPHA, 255},
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].x, expected[i].x) << i;
        EXPECT_EQ(calls[i].y, expected[i].y) << i;
        EXPECT_EQ(calls[i].handle, expected[i].handle) << i;
        EXPECT_EQ(calls[i].transparent, 1) << i;
        if (expected[i].blend_mode < 0) continue;
        EXPECT_EQ(calls[i].blend_mode, expected[i].blend_mode) << i;
        EXPECT_EQ(calls[i].blend_param, expected[i].blend_param) << i;
    }
    for (int f = 43; f < 80; ++f) run_opening_state();
    calls = record(run_opening_state);  // frame 80: falling, the third cell rests at 282
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].x, 282);
    EXPECT_EQ(calls[2].blend_param, script_overlay_level);
    EXPECT_EQ(calls[3].blend_param, script_fade);
    for (int f = 81; f < 130; ++f) run_opening_state();
    calls = record(run_opening_state);  // effect 15: set 5, under strip 0
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_NE(find_handle(calls, SCENE_BASE + 12), nullptr);
    EXPECT_NE(find_handle(calls, SCENE_BASE + 28), nullptr);
    EXPECT_NE(find_handle(calls, SCENE_BASE + 20), nullptr);
    for (int f = 131; f < 230; ++f) run_opening_state();
    calls = record(run_opening_state);  // effect 0: no overlay, blending off
    ASSERT_EQ(calls.size(), 2u);        // picture and strip
    EXPECT_EQ(calls[1].handle, STRIP_BASE + 1);
    EXPECT_EQ(calls[1].blend_mode, KIT_BLEND_NONE);
}

struct SkipCase {
    bool ending;
    int pad_bit;
    int hold;  // 1 = fresh press
    bool ends;
};

TEST_F(EventPlayerTest, AFreshShotOrJumpEndsTheSceneAHeldOneDoesNot) {
    const SkipCase cases[] = {
        {false, PAD_SHOT, 1, true}, {false, PAD_JUMP, 1, true}, {false, PAD_SHOT, 2, false},
        {true, PAD_SHOT, 1, true},  {true, PAD_JUMP, 1, true},  {true, PAD_JUMP, 5, false},
    };
    for (const SkipCase& c : cases) {
        open_script({"T", "1", "0", "500", "-", "9999"});
        if (c.ending) start_ending();
        else start_opening();
        const int own = game_state;
        for (int f = 1; f <= 20; ++f) c.ending ? run_ending_state() : run_opening_state();
        button_hold[c.pad_bit] = c.hold;
        const auto calls = record(c.ending ? run_ending_state : run_opening_state);
        release_buttons();
        if (c.ends) {
            EXPECT_EQ(game_state, c.ending ? STATE_GAME_CLEAR : STATE_TITLE_RESET);
            EXPECT_EQ(state_frame, 0);
            EXPECT_EQ(c.ending ? ending_loaded : opening_loaded, 0);
            EXPECT_EQ(script_file, 0);
            EXPECT_TRUE(calls.empty());
        } else {
            EXPECT_EQ(game_state, own);
            EXPECT_EQ(state_frame, 21);
        }
        if (script_file) kit_close_file(script_file);
        script_file = 0;
    }
}

TEST_F(EventPlayerTest, TheEndingHandsOverToTheGameClearScreenAtTheEndOfItsScript) {
    open_script({"ENDING", "5", "0", "20", "-", "0", "7", "30", "-", "9999"});
    start_ending();
    int f = 0;
    while (game_state == STATE_ENDING && f < 1000) {
        ++f;
        const auto calls = record(run_ending_state);
        if (f == 35) {
            // The ending draws no overlays, whatever the effect code.
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].handle, SCENE_BASE + 0);
        }
        if (f == 40) {
            EXPECT_NE(find_handle(calls, STRIP_BASE + 0), nullptr);
        }
    }
    EXPECT_EQ(f, 60);
    EXPECT_EQ(game_state, STATE_GAME_CLEAR);
    EXPECT_EQ(ending_loaded, 0);
    EXPECT_EQ(script_file, 0);
    EXPECT_EQ(bgm_current, 0);  // the ending's music started with its second event
}

struct ScriptCase {
    const char* name;
    bool missing;  // no script file at all
    std::string text;
    int end_frame;  // -1: still waiting after 1000 frames
    int picture_at_10;
};

// Past the end of the file every line reads as 0: a missing or cut script
// shows picture 0 (or its last whole event) with no end, and so does an
// event of 0 frames or fewer; SHOT or JUMP still leaves. A line longer than
// 63 characters is read in pieces.
TEST_F(EventPlayerTest, MissingCutAndOddScriptsWaitForShotOrJump) {
    const std::string long_title = std::string(63, 'x') + "2";
    const ScriptCase cases[] = {
        {"missing", true, "", -1, 0},
        {"empty file", false, "", -1, 0},
        {"cut inside an event", false, crlf({"T", "3", "1"}), -1, 3},
        {"no 9999", false, crlf({"T", "4", "0", "30", "-"}), -1, 4},
        {"zero duration", false, crlf({"T", "1", "0", "0", "-", "2", "0", "5", "-", "9999"}), -1, 1},
        {"negative duration", false, crlf({"T", "2", "0", "-7", "-", "9999"}), -1, 2},
        {"bare LF: one line", false, "T\n1\n0\n30\n-\n9999\n", -1, 0},
        {"line longer than 63", false, crlf({long_title, "0", "30", "-", "9999"}), 40, 2},
        {"9999 without CR LF", false, crlf({"T", "1", "0", "5", "-"}) + "9999", 15, 1},
        {"numbers with text after them", false, crlf({"T", " +3 pictures", "0x1", "25 frames", "-", "9999"}), 35, 3},
    };
    for (const int leave : {PAD_SHOT, PAD_JUMP}) {
        for (const ScriptCase& c : cases) {
            script_file = 0;
            if (!c.missing) open_raw_script(c.text);
            start_opening();
            int pic10 = -1;
            int end = -1;
            for (int f = 1; f <= 1000 && end < 0; ++f) {
                run_opening_state();
                if (f == 10 && game_state == STATE_OPENING) pic10 = script_picture;
                if (game_state != STATE_OPENING) end = f;
            }
            EXPECT_EQ(end, c.end_frame) << c.name;
            EXPECT_EQ(pic10, c.picture_at_10) << c.name;
            if (end < 0) {
                EXPECT_EQ(game_state, STATE_OPENING) << c.name;
                press(leave);
                run_opening_state();
                release_buttons();
            }
            EXPECT_EQ(game_state, STATE_TITLE_RESET) << c.name;
            EXPECT_EQ(script_file, 0) << c.name;
        }
    }
}

// A duration past the frame counter's range cannot wrap the next start: the
// event lasts as long as the counter allows, then the script ends.
TEST_F(EventPlayerTest, AHugeDurationEndsWhereTheFrameCounterEnds) {
    open_script({"T", "1", "0", "40000", "-", "2", "0", "10", "-", "9999"});
    start_opening();
    int f = 0;
    while (game_state == STATE_OPENING && f < 40000) {
        ++f;
        update_opening_script();
    }
    EXPECT_EQ(f, SHRT_MAX);
    EXPECT_EQ(game_state, STATE_TITLE_RESET);
}

// Codes that name no loaded picture or strip draw nothing.
TEST_F(EventPlayerTest, OutOfRangePictureAndStripCodesDrawNothing) {
    std::string text = crlf({"T", "56", "0", "12", "-", "-3", "0", "12", "-", "70000", "0", "12", "-"});
    for (int e = 0; e < 12; ++e) text += crlf({"1", "0", "12", "-"});  // strips 1..12, the last past the ending's
    text += crlf({"9999"});
    open_raw_script(text);
    start_opening();
    int frames = 0, strips_drawn = 0, past_table = 0;
    while (game_state == STATE_OPENING && frames < 1000) {
        ++frames;
        const auto calls = record(run_opening_state);
        if (game_state != STATE_OPENING) break;
        const bool odd_picture = frames >= 10 && frames < 46;
        EXPECT_EQ(draws_at(calls, 0, 110), !odd_picture) << frames;
        for (const KitDrawCall& c : calls) {
            if (c.x == 130 && c.y == 315) {
                ++strips_drawn;
                if (c.handle < STRIP_BASE || c.handle > STRIP_BASE + 12) ++past_table;
            }
        }
        if (script_strip == 13 && frames >= script_event_start + 10) {
            EXPECT_FALSE(draws_at(calls, 130, 315));
        }
    }
    EXPECT_EQ(game_state, STATE_TITLE_RESET);
    EXPECT_EQ(frames, 10 + 15 * 12);
    EXPECT_GT(strips_drawn, 0);
    EXPECT_EQ(past_table, 0);
}

}  // namespace
