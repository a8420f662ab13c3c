#include "tools/replay/replay_runner.h"
#include "tools/replay/standard_options.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/game_state.h"
#include "common/replay_buffer.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "kit/win_calls.h"
#include "play/stage_map.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/replay_files.h"
#include "shell/title_menu.h"

namespace fs = std::filesystem;

namespace {

// A screen between stages that waits this long for a button gets a press.
constexpr long kStuckIterations = 3600;
constexpr int kMaxPresses = 8;
// No run of 359,999 replay frames and six stages comes near this.
constexpr long kMaxIterations = 3000000;
// The replay's link in the sandbox.
constexpr const char* kSandboxReplay = "replay.rpy";

bool run_is_over(int state) {
    return state == STATE_OPENING_LOAD || state == STATE_TITLE_RESET || state == STATE_QUIT;
}

// Iterates until the state is reached; false when the loop ends first.
bool run_until(int state, long limit) {
    for (long i = 0; i < limit; ++i) {
        if (game_state == state) return true;
        if (!game_run_frame()) return false;
    }
    return game_state == state;
}

}  // namespace

ReplayFileCheck check_replay_file(const std::string& path) {
    ReplayFileCheck c;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        c.error = "replay file not found: " + path;
        return c;
    }
    if (!fs::is_regular_file(st)) {
        c.error = "replay is not a file: " + path;
        return c;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        c.error = "replay file cannot be read: " + path;
        return c;
    }
    c.size = fs::file_size(path, ec);
    if (ec) {
        c.error = "replay file cannot be read: " + path;
        return c;
    }
    c.ok = true;
    return c;
}

std::string missing_data_file(const std::string& data_dir) {
    std::error_code ec;
    if (!fs::is_directory(data_dir, ec)) return data_dir;
    // Without its maps a stage cannot start and the game ends.
    for (int s = 1; s <= LAST_STAGE; ++s) {
        std::vector<std::string> names = {"map" + std::to_string(s) + "b.fmf",
                                          "map" + std::to_string(s) + ".fmf"};
        if (s == 4) names.insert(names.begin() + 1, "map4b2.fmf");
        for (const std::string& n : names) {
            const fs::path p = fs::path(data_dir) / "img" / "map" / ("stage" + std::to_string(s)) / n;
            if (!fs::is_regular_file(p, ec)) return p.string();
        }
    }
    return {};
}

ReplayRun::~ReplayRun() { finish(); }

bool ReplayRun::start(const ReplayRunConfig& config, std::string* error) {
    config_ = config;
    std::error_code ec;
    const std::string missing = missing_data_file(config.data_dir);
    if (!missing.empty()) {
        *error = missing == config.data_dir ? "data folder not found: " + missing
                                            : "data folder lacks a file: " + missing;
        return false;
    }
    ReplayFileCheck rc = check_replay_file(config.replay_path);
    if (!rc.ok) {
        *error = rc.error;
        return false;
    }
    replay_abs_ = fs::absolute(config.replay_path, ec).string();
    const std::string data_abs = fs::absolute(config.data_dir, ec).string();

    // The sandbox: dat/ links to the data folder, Option/ holds the defaults.
    std::string tmpl = (fs::temp_directory_path(ec) / "velkaris-replay-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        *error = "cannot make a temporary folder in " + fs::temp_directory_path(ec).string();
        return false;
    }
    sandbox_ = tmpl;
    fs::create_directory_symlink(data_abs, fs::path(sandbox_) / "dat", ec);
    // An archive beside the data folder (DAT.DXA) is linked in beside it.
    const fs::path parent = fs::path(data_abs).parent_path();
    const std::string archive_name = fs::path(data_abs).filename().string() + ".dxa";
    for (const auto& e : fs::directory_iterator(parent, ec)) {
        std::string n = e.path().filename().string();
        if (n.size() != archive_name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(n[i])) == std::tolower(static_cast<unsigned char>(archive_name[i]));
        if (same) fs::create_symlink(e.path(), fs::path(sandbox_) / "DAT.DXA", ec);
    }
    // The game names its files in its own code page: the replay is read
    // through a plain name in the sandbox, whatever letters its path has.
    fs::create_symlink(replay_abs_, fs::path(sandbox_) / kSandboxReplay, ec);
    if (ec) {
        *error = "cannot link the replay into the temporary folder " + sandbox_;
        return false;
    }
    write_standard_options(fs::path(sandbox_) / "Option");
    old_cwd_ = fs::current_path(ec).string();
    fs::current_path(sandbox_, ec);
    if (ec) {
        *error = "cannot enter the temporary folder " + sandbox_;
        return false;
    }

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    kit_test_set_message_box_answer(WIN_IDNO);
    kit_test_set_clock(3, 0);
    kit_test_seed_random(1);
    static const unsigned char no_keys[256] = {};
    kit_test_set_keys(no_keys);
    kit_test_set_joypad(1, 0);
    kit_test_set_null_drawing(config.null_drawing ? 1 : 0);
    if (game_startup() != 0) {
        *error = "the kit could not start";
        return false;
    }
    up_ = true;
    // The boot: tables, global pictures and sounds, the option files.
    if (!run_until(STATE_OPENING_LOAD, 10)) {
        *error = "the game did not boot";
        return false;
    }
    game_state = STATE_TITLE_RESET;  // the opening is skipped, as a press would
    return begin_run(error);
}

bool ReplayRun::restart(bool null_drawing, std::string* error) {
    if (!up_) {
        *error = "no run to restart";
        return false;
    }
    kit_test_set_null_drawing(null_drawing ? 1 : 0);
    kit_test_set_keys(nullptr);
    static const unsigned char no_keys[256] = {};
    kit_test_set_keys(no_keys);
    kit_test_set_joypad(1, 0);
    if (game_state != STATE_TITLE_RESET) {
        unload_screen_resources();
        game_state = STATE_TITLE_RESET;
    }
    return begin_run(error);
}

bool ReplayRun::begin_run(std::string* error) {
    // The title: reset, then the intro until the menu takes over.
    if (!run_until(STATE_TITLE_MENU, 1000)) {
        *error = "the title menu did not come";
        return false;
    }
    // What the replay page does on SHOT: the file read, the run started.
    difficulty = static_cast<short>(config_.difficulty);
    run_mode = RUN_REPLAY;
    demo_playback = 0;
    menu_page = MENU_PAGE_REPLAY_LIST;
    read_replay_file(kSandboxReplay);
    start_run();

    last_was_play_ = left_play_ = over_ = false;
    play_frames_ = 0;
    cleared_ = 0;
    same_state_iterations_ = 0;
    last_state_ = game_state;
    presses_ = 0;
    pressing_ = false;
    iterations_ = 0;
    error_.clear();
    return true;
}

// A screen that waits for a button gets a fresh press, as a player would
// give it; the press is released in the next frame, before any play.
void ReplayRun::press_if_stuck() {
    if (pressing_) {
        kit_test_set_joypad(1, 0);
        pressing_ = false;
        return;
    }
    if (game_state == STATE_PLAY || same_state_iterations_ < kStuckIterations) return;
    if (++presses_ > kMaxPresses) {
        error_ = "the run is stuck in game state " + std::to_string(game_state);
        over_ = true;
        return;
    }
    // SHOT first; a screen that SHOT only pages through (a dialogue) ends on JUMP.
    const int bit = button_assign[presses_ % 2 == 1 ? BUTTON_SHOT : BUTTON_JUMP];
    if (pad_bit_valid(bit)) kit_test_set_joypad(1, 1u << bit);
    pressing_ = true;
    same_state_iterations_ = 0;
}

bool ReplayRun::step() {
    if (!up_ || over_) return false;
    press_if_stuck();
    if (over_) return false;
    last_was_play_ = game_state == STATE_PLAY;
    const int state_before = game_state;
    const bool looping = game_run_frame();
    ++iterations_;
    if (last_was_play_) ++play_frames_;
    left_play_ = last_was_play_ && game_state != STATE_PLAY;
    if (game_state != last_state_) {
        if (game_state == STATE_STAGE_CLEAR) ++cleared_;
        last_state_ = game_state;
        same_state_iterations_ = 0;
    } else {
        ++same_state_iterations_;
    }
    if (state_before == STATE_STAGE_START && *stage_map_failure() != 0) {
        // A stage whose maps cannot be read sends the game back to the title.
        error_ = "stage " + std::to_string(current_stage) + " could not start: " + stage_map_failure();
    } else if (!looping) {
        error_ = "the main loop ended in game state " + std::to_string(game_state);
    }
    if (!looping || run_is_over(game_state)) over_ = true;
    if (iterations_ >= kMaxIterations) {
        error_ = "the run did not end within " + std::to_string(kMaxIterations) + " frames";
        over_ = true;
    }
    if (over_) left_play_ = last_was_play_;
    return !over_;
}

void ReplayRun::finish() {
    if (up_) {
        game_shutdown();  // its file writes land in the sandbox
        up_ = false;
        kit_test_set_keys(nullptr);
        kit_test_set_joypad(0, 0);
    }
    std::error_code ec;
    if (!old_cwd_.empty()) fs::current_path(old_cwd_, ec);
    if (!sandbox_.empty()) fs::remove_all(sandbox_, ec);  // dat/ is a link: only the link goes
    sandbox_.clear();
    old_cwd_.clear();
}
