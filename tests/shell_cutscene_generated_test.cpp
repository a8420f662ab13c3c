// The generated cut-scene scripts play through the players from start to
// end: the opening reaches the title in the main loop, the ending reaches
// the game-clear screen, every dialogue shows each of its pages and leads on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "shell/cutscene_script.h"
#include "shell/music.h"
#include "shell/resources.h"
#include "shell/se_service.h"
#include "shell/states.h"
#include "shell_test_util.h"

using namespace shell_test;

namespace {

namespace fs = std::filesystem;

// The generated scripts sit under the build tree's run/dat folder; the tests reach them through
// relative paths starting with "dat".
const fs::path kData = fs::path(VELKARIS_BINARY_DIR) / "run" / "dat";

// Stops early if the opening script is absent, then links "dat" in the current folder to the
// generated data so that "dat/img/..." paths resolve.
void link_generated_data() {
    ASSERT_TRUE(fs::exists(kData / "img" / "op" / "op.txt")) << "no generated data folder";
    fs::create_directory_symlink(kData, "dat");
}

// Splits only on CR LF, so a bare LF stays inside a line, and a last piece with no CR LF is still
// kept: "a\r\nb" gives {"a", "b"}.
std::vector<std::string> script_lines(const std::string& path) {
    const std::string text = read_file(path);
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    if (at < text.size()) lines.push_back(text.substr(at));
    return lines;
}

struct Event {
    int picture, effect, duration;
};

std::vector<Event> script_events(const std::string& path) {
    const auto lines = script_lines(path);
    std::vector<Event> events;
    for (size_t i = 1; i + 3 < lines.size() && std::atoi(lines[i].c_str()) != 9999; i += 4)
        events.push_back({std::atoi(lines[i].c_str()), std::atoi(lines[i + 1].c_str()), std::atoi(lines[i + 2].c_str())});
    return events;
}

// The first event starts at frame 10, so durations 30 and 20 give 60, the frame on which 9999 is
// read.
int total_frames(const std::vector<Event>& events) {
    int frames = 10;
    for (const Event& e : events) frames += e.duration;
    return frames;
}

// The data must be linked before the loop's own set-up runs, because the boot frame goes on to
// load op.txt.
class GeneratedOpening : public LoopTest {
protected:
    void SetUp() override {
        link_generated_data();
        LoopTest::SetUp();
    }
};

TEST_F(GeneratedOpening, PlaysFromItsLoadToTheTitle) {
    // The first frame only boots; the next one loads the opening and opens its script.
    ASSERT_TRUE(frame());  // boot
    ASSERT_EQ(game_state, STATE_OPENING_LOAD);
    const auto events = script_events("dat/img/op/op.txt");
    ASSERT_GE(events.size(), 2u);
    ASSERT_TRUE(frame());
    ASSERT_EQ(game_state, STATE_OPENING);
    ASSERT_NE(script_file, 0);

    int frames = 0;
    std::set<KitHandle> strips;
    bool music = false;
    while (game_state == STATE_OPENING && frames < 20000) {
        kit_test_record_draws(1);
        ASSERT_TRUE(frame());
        ++frames;
        if (game_state != STATE_OPENING) break;
        bool picture = false;
        for (const KitDrawCall& c : kit_test_draw_calls()) {
            // A picture counts only if something is drawn at the picture position with a nonzero
            // handle.
            if (c.x == 0 && c.y == 110) picture = picture || c.handle > 0;
            // Distinct handles drawn at the strip position, collected across the whole opening.
            if (c.x == 130 && c.y == 315) strips.insert(c.handle);
        }
        EXPECT_TRUE(picture) << "frame " << frames << ": picture " << script_picture;
        // Music is expected once the second event has begun, and not before.
        music = music || (script_event_count >= 1 && bgm_current == 0);
    }
    kit_test_record_draws(0);
    EXPECT_EQ(game_state, STATE_TITLE_RESET);
    EXPECT_EQ(frames, total_frames(events));
    EXPECT_EQ(script_event_count, static_cast<int>(events.size()));
    // The first event shows no strip, and each later event is expected to show a different one.
    EXPECT_EQ(strips.size(), events.size() - 1);  // one per event but the first
    for (KitHandle h : strips) EXPECT_GT(h, 0);
    EXPECT_TRUE(music);
    EXPECT_EQ(opening_loaded, 0);
    EXPECT_EQ(script_file, 0);
    // After the opening hands over, one more frame moves the title reset on to its intro.
    ASSERT_TRUE(frame());
    EXPECT_EQ(game_state, STATE_TITLE_INTRO);
}

// The rest runs the states straight, without the kit's window: the scripts
// are what is checked here, over every frame of them.
class GeneratedScenes : public ::testing::Test {
protected:
    void SetUp() override {
        reset_shell_globals();
        link_generated_data();
    }
    void TearDown() override {
        unload_dialogue_resources();
        unload_ending_resources();
        select_bgm_set(-1);
        reset_shell_globals();
    }
    // Clears the sound requests, runs the state, then services the requests, in the same order as
    // the main loop, so the requests read afterwards come from this frame.
    static void state_frame_of_main_loop() {
        clear_se_requests();
        run_game_state();
        service_se_requests();
    }
    TempFolder folder;
};

TEST_F(GeneratedScenes, TheEndingReachesTheGameClearScreen) {
    const auto events = script_events("dat/img/ed/ed.txt");
    ASSERT_GE(events.size(), 2u);
    for (const Event& e : events) {
        // Every ending picture must be in 0..5 and every event must last at least one frame, or
        // the frame total below would not hold.
        EXPECT_TRUE(e.picture >= 0 && e.picture <= 5) << e.picture;
        EXPECT_GE(e.duration, 1);
    }
    EXPECT_LE(events.size(), 13u);  // strips 0..11
    game_state = STATE_ENDING_LOAD;
    run_game_state();
    ASSERT_EQ(game_state, STATE_ENDING);
    int frames = 0;
    while (game_state == STATE_ENDING && frames < 20000) {
        state_frame_of_main_loop();
        ++frames;
    }
    EXPECT_EQ(game_state, STATE_GAME_CLEAR);
    EXPECT_EQ(frames, total_frames(events));
    EXPECT_EQ(ending_loaded, 0);
}

// One dialogue page: its portrait and face code and its three text lines.
struct Page {
    int code;
    std::string lines[3];
};

// Face digits a page may use for character c: none, its leave digit, or a
// cell of its face sheet (3 cells for character 1, 8 for the others).
bool face_fits(int c, int e) {
    // Character 1 has no leave digit (-1), so only 0 or cells 1..3 fit it; for character 2, 7 fits
    // as its leave digit, but 9 does not.
    static const int leave[6] = {9, -1, 7, 7, 9, 7};
    return e == 0 || e == leave[c] || (e >= 1 && e <= (c == 1 ? 3 : 8));
}

TEST_F(GeneratedScenes, EveryDialogueShowsItsPagesAndLeadsOn) {
    for (int stage : {3, 6, 7}) {
        for (int pair = 0; pair < 6; ++pair) {
            SCOPED_TRACE("demo" + std::to_string(stage) + "_" + std::to_string(pair));
            const bool final_dialogue = stage == 7;
            const auto lines = script_lines("dat/img/demo/demo" + std::to_string(stage) + "_" + std::to_string(pair) + ".txt");
            ASSERT_GE(lines.size(), 3u);
            std::vector<Page> pages;
            // Pages start after the header code and its "-", and take seven lines each: code, "-",
            // three text lines, speaker, "-".
            for (size_t i = 2; i + 6 < lines.size() && std::atoi(lines[i].c_str()) != 9999; i += 7)
                pages.push_back({std::atoi(lines[i].c_str()), {lines[i + 2], lines[i + 3], lines[i + 4]}});
            ASSERT_FALSE(pages.empty());

            current_stage = static_cast<short>(stage);
            weapon_pair = static_cast<short>(pair);
            game_state = STATE_DIALOGUE_LOAD;
            run_game_state();
            ASSERT_EQ(game_state, STATE_DIALOGUE);
            int frames = 0, shown = 0, jet = 0;
            while (game_state == STATE_DIALOGUE && frames < 20000) {
                state_frame_of_main_loop();
                ++frames;
                jet += se_request[44];
                // A page is read when state_frame is 10, 610, 1210 and so on, so its lines are
                // checked only on those frames.
                if (game_state != STATE_DIALOGUE || state_frame % 600 != 10) continue;
                ASSERT_LT(shown, int(pages.size()));
                const Page& p = pages[shown++];
                for (int k = 0; k < 3; ++k) EXPECT_EQ(dialogue_lines[k], p.lines[k]) << "page " << shown;
                for (int slot = 0; slot < (final_dialogue ? 4 : 3); ++slot) {
                    const int c = dialogue_portraits[slot];
                    ASSERT_TRUE(c >= 0 && c <= 5) << "slot " << slot;
                    EXPECT_TRUE(face_fits(c, dialogue_faces[slot])) << "page " << shown << " slot " << slot;
                }
            }
            EXPECT_EQ(game_state, final_dialogue ? STATE_ENDING_LOAD : STATE_STAGE_START);
            EXPECT_EQ(shown, int(pages.size()));
            // The first frame moves state_frame straight to 10, so two pages end on the 1201st
            // call: 1 + 600 × 2.
            EXPECT_EQ(frames, 600 * int(pages.size()) + 1);
            EXPECT_EQ(dialogue_loaded, 0);
            if (final_dialogue) {
                // Sound request 44 is counted over the final dialogue only, and it must fire
                // exactly once.
                EXPECT_EQ(jet, 1);  // slot 3 flies off
                EXPECT_GE(dialogue_alpha[3], 1600);
            } else {
                EXPECT_EQ(jet, 0);
            }
        }
    }
}

}  // namespace
