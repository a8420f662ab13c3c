// The attract demo, left running: the game boots in a scratch folder over the
// given data folder and waits on the title menu, so the sample replay of each
// difficulty in turn plays as the demo, again and again, until the play
// frames reach the count asked for. The live kit handles (pictures, sounds,
// open files) are printed on the title menu at the start, after every demo
// and at the end; the program fails when the end has more, or when the loop
// stops on its own.
//
//   soak_attract <data folder> [play frames, default 1000000]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "common/game_state.h"
#include "kit/kit_test.h"
#include "shell/game_main.h"

namespace fs = std::filesystem;

namespace {

void print_handles(const char* when) {
    std::printf("%s: live kit handles %d (pictures %d, sounds %d, files %d)\n", when, kit_test_live_handles(),
                kit_test_live_graphics(), kit_test_live_sounds(), kit_test_live_files());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soak_attract <data folder> [play frames]\n");
        return 2;
    }
    const fs::path data = fs::absolute(argv[1]);
    const long target = argc > 2 ? std::atol(argv[2]) : 1000000;
    const fs::path dir = fs::temp_directory_path() / ("velkaris_soak_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Option");
    fs::create_directory_symlink(data, dir / "dat");
    fs::current_path(dir);

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_RENDER_VSYNC", "0", 1);
    kit_test_set_message_box_answer(7);
    kit_test_set_clock(2, 0);
    kit_test_set_joypad(1, 0);
    if (game_startup() != 0) return 1;

    long play_frames = 0, demos = 0, iterations = 0;
    int start_handles = 0;
    bool at_title = false, started = false, ok = true;
    // Without option files SHOT sits on the pad's down direction: it skips
    // the opening and the intro once, and nothing is pressed after that.
    while (true) {
        const bool skip = !started && (game_state == STATE_OPENING || game_state == STATE_TITLE_INTRO) &&
                          iterations % 20 == 10;
        kit_test_set_joypad(1, skip ? 1u : 0u);
        if (!game_run_frame()) {
            std::fprintf(stderr, "the main loop ended after %ld play frames\n", play_frames);
            ok = false;
            break;
        }
        ++iterations;
        if (game_state == STATE_PLAY) ++play_frames;
        const bool title = game_state == STATE_TITLE_MENU;
        if (title && !at_title) {
            if (!started) {
                started = true;
                start_handles = kit_test_live_handles();
                print_handles("start");
            } else {
                ++demos;
                std::printf("demo %ld over, %ld play frames: ", demos, play_frames);
                print_handles("on the title");
                if (play_frames >= target) break;
                difficulty = static_cast<short>((difficulty + 1) % 4);  // the next sample
            }
        }
        at_title = title;
    }
    const int end_handles = kit_test_live_handles();
    print_handles("end");
    std::printf("play frames %ld, demos %ld, main-loop iterations %ld\n", play_frames, demos, iterations);
    game_shutdown();
    print_handles("after shutdown");
    fs::current_path(data);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (end_handles > start_handles) {
        std::fprintf(stderr, "%d kit handles more at the end than at the start\n", end_handles - start_handles);
        ok = false;
    }
    return ok ? 0 : 1;
}
