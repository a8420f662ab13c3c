// The attract demo, left running: the game boots in a scratch folder over the
// given data folder, with the standard key and pad assignment, and waits on
// the title menu, so the sample replay of each difficulty in turn plays as
// the demo, a whole run each time, until the play frames reach the count
// asked for (the run under way is finished). After every run it prints the
// stages cleared, how the run ended and the live kit handles (pictures,
// sounds, open files) back on the title menu. It fails when the loop stops on
// its own, when the handles on the title menu change from one run to the
// next, or when a run clears fewer stages than asked.
//
//   soak_attract <data folder> [play frames, default 1000000] [stages each run must clear, default 1]
//
// SOAK_DRAW=1 draws every frame for real; by default the pixel work is
// skipped (the game's drawing code still runs every frame).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "common/game_state.h"
#include "kit/kit_test.h"
#include "kit/win_calls.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "tools/replay/standard_options.h"

namespace fs = std::filesystem;

namespace {

const char* const kDifficultyNames[] = {"easy", "normal", "hard", "super"};

// A screen other than play and the title menu that waits this long gets a
// press of SHOT.
constexpr long kStuckIterations = 3600;

void print_handles(const char* when) {
    std::printf("%s: live kit handles %d (pictures %d, sounds %d, files %d)\n", when, kit_test_live_handles(),
                kit_test_live_graphics(), kit_test_live_sounds(), kit_test_live_files());
    std::fflush(stdout);
}

const char* ending_name(int state) {
    switch (state) {
    case STATE_GAME_OVER: return "GAME OVER";
    case STATE_GAME_CLEAR: return "GAME CLEAR";
    case STATE_ENDING_LOAD:
    case STATE_ENDING: return "the ending";
    default: return "the end of the demo";
    }
}

uint32_t shot_mask() {
    const int bit = button_assign[BUTTON_SHOT];
    return bit >= 0 && bit < 32 ? 1u << bit : 0u;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soak_attract <data folder> [play frames] [stages each run must clear]\n");
        return 2;
    }
    const fs::path data = fs::absolute(argv[1]);
    const long target = argc > 2 ? std::atol(argv[2]) : 1000000;
    const int min_cleared = argc > 3 ? std::atoi(argv[3]) : 1;
    const bool draw = std::getenv("SOAK_DRAW") && std::string(std::getenv("SOAK_DRAW")) == "1";
    if (!fs::is_directory(data)) {
        std::fprintf(stderr, "no data folder %s\n", data.c_str());
        return 2;
    }
    const fs::path dir = fs::temp_directory_path() / ("velkaris_soak_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::create_directory_symlink(data, dir / "dat");
    if (!write_standard_options(dir / "Option")) {
        std::fprintf(stderr, "cannot write the option files into %s\n", (dir / "Option").c_str());
        return 2;
    }
    fs::current_path(dir);

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_RENDER_VSYNC", "0", 1);
    kit_test_set_message_box_answer(WIN_IDNO);
    kit_test_set_clock(2, 0);
    static const unsigned char no_keys[256] = {};
    kit_test_set_keys(no_keys);
    kit_test_set_joypad(1, 0);
    kit_test_set_null_drawing(draw ? 0 : 1);
    if (game_startup() != 0) return 1;

    long play_frames = 0, runs = 0, iterations = 0, same_state = 0;
    const long max_iterations = 40 * target + 2000000;
    int start_handles = -1, last_state = -1, run_cleared = 0, run_end = -1, run_difficulty = 0;
    long run_frames = 0, total_cleared = 0;
    bool at_title = false, in_run = false, ok = true;
    while (true) {
        // SHOT skips the opening and the intro once; later it only moves a
        // screen that waits for it.
        const bool skip = start_handles < 0 && (game_state == STATE_OPENING || game_state == STATE_TITLE_INTRO) &&
                          iterations % 20 == 10;
        const bool stuck = game_state != STATE_TITLE_MENU && game_state != STATE_PLAY &&
                           same_state >= kStuckIterations && same_state % 20 == 0;
        kit_test_set_joypad(1, skip || stuck ? shot_mask() : 0u);
        if (!game_run_frame()) {
            std::fprintf(stderr, "the main loop ended after %ld play frames\n", play_frames);
            ok = false;
            break;
        }
        ++iterations;
        same_state = game_state == last_state ? same_state + 1 : 0;
        if (game_state != last_state) {
            if (game_state == STATE_STAGE_CLEAR) ++run_cleared;
            if (game_state == STATE_GAME_OVER || game_state == STATE_GAME_CLEAR || game_state == STATE_ENDING_LOAD)
                run_end = game_state;
        }
        last_state = game_state;
        if (game_state == STATE_PLAY) {
            ++play_frames;
            ++run_frames;
            if (!in_run) {
                in_run = true;
                run_difficulty = difficulty;
            }
        }
        const bool title = game_state == STATE_TITLE_MENU;
        if (title && !at_title) {
            if (start_handles < 0) {
                start_handles = kit_test_live_handles();
                print_handles("start, on the title");
            } else if (in_run) {
                ++runs;
                total_cleared += run_cleared;
                std::printf("run %ld (%s): %d stages cleared, ended with %s, %ld play frames; ", runs,
                            kDifficultyNames[run_difficulty & 3], run_cleared, ending_name(run_end), run_frames);
                print_handles("on the title");
                if (kit_test_live_handles() != start_handles) {
                    std::fprintf(stderr, "the title has %d live kit handles after run %ld, %d at the start\n",
                                 kit_test_live_handles(), runs, start_handles);
                    ok = false;
                }
                if (run_cleared < min_cleared) {
                    std::fprintf(stderr, "run %ld cleared %d stages, fewer than %d\n", runs, run_cleared, min_cleared);
                    ok = false;
                }
                in_run = false;
                run_cleared = 0;
                run_frames = 0;
                run_end = -1;
                if (play_frames >= target || !ok) break;
                difficulty = static_cast<short>((difficulty + 1) % 4);  // the next sample
            }
        }
        at_title = title;
        if (iterations >= max_iterations) {
            std::fprintf(stderr, "no run ended within %ld main-loop iterations\n", iterations);
            ok = false;
            break;
        }
    }
    print_handles("end");
    std::printf("play frames %ld, runs %ld, stages cleared %ld, main-loop iterations %ld\n", play_frames, runs,
                total_cleared, iterations);
    game_shutdown();
    print_handles("after shutdown");
    fs::current_path(data);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (runs == 0) {
        std::fprintf(stderr, "no whole run was played\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
