// Helpers shared by the shell tests: a temporary working folder, injected
// keys and pad, a fresh set of shell globals and a probe for the real kit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "common/game_state.h"
#include "common/replay_buffer.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/screenshot.h"
#include "shell/se_service.h"

namespace shell_test {

namespace fs = std::filesystem;

// Runs the test inside a fresh empty folder, so Option/ files are fixtures.
class TempFolder {
public:
    TempFolder() {
        old_ = fs::current_path();
        // Tests run in parallel processes: a random name per folder.
        std::random_device rd;
        do {
            dir_ = fs::temp_directory_path() /
                   ("velkaris_shell_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        } while (!fs::create_directories(dir_));
        fs::current_path(dir_);
    }
    ~TempFolder() {
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& path() const { return dir_; }

private:
    fs::path old_, dir_;
};

inline void write_file(const std::string& path, const std::string& text) {
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The injected keyboard and pad.
class Input {
public:
    Input() { apply(); }
    ~Input() {
        kit_test_set_keys(nullptr);
        kit_test_set_joypad(0, 0);
    }
    void key(int code, bool down) {
        keys_[code] = down ? 1 : 0;
        apply();
    }
    void pad(int bit, bool down) {
        if (down) mask_ |= 1u << bit;
        else mask_ &= ~(1u << bit);
        apply();
    }
    void release_all() {
        std::memset(keys_, 0, sizeof keys_);
        mask_ = 0;
        apply();
    }

private:
    void apply() {
        kit_test_set_keys(keys_);
        kit_test_set_joypad(1, mask_);
    }
    unsigned char keys_[256] = {};
    uint32_t mask_ = 0;
};

// Every shell global the tests touch, back to its start value.
inline void reset_shell_globals() {
    std::memset(key_hold, 0, sizeof key_hold);
    std::memset(button_hold, 0, sizeof button_hold);
    std::memset(button_assign, 0, sizeof button_assign);
    std::memset(key_assign, 0, sizeof key_assign);
    std::memset(se_request, 0, sizeof se_request);
    std::memset(se_cooldown, 0, sizeof se_cooldown);
    std::memset(menu_cursor, 0, sizeof menu_cursor);
    game_state = STATE_BOOT;
    state_frame = 0;
    menu_page = 0;
    demo_playback = 0;
    replay_frame = 0;
    fast_forward = 0;
    frame_skip = 0;
    quit_playback = 0;
    fps_frames = 0;
    fps_time = 0;
    fps_value = 0;
    frame_time = 0;
    screenshot_counter = 0;
}

// True when the kit in the build really writes screenshots (the SDL kit);
// the placeholder kit writes nothing. Call after kit_init, inside a TempFolder.
inline bool kit_writes_screenshots() {
    const char* probe = "kit_probe.bmp";
    kit_save_screen_area(0, 0, KIT_SCREEN_WIDTH, KIT_SCREEN_HEIGHT, probe, KIT_SAVE_BMP, 80, 1, -1);
    const bool wrote = fs::exists(probe);
    std::error_code ec;
    fs::remove(probe, ec);
    return wrote;
}

}  // namespace shell_test

namespace shell_test {

// A started game in a temporary folder, driven frame by frame with the clock
// advancing by itself so that the pacing wait ends at once.
class LoopTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override {
        stop();
        kit_test_set_clock(0, 0);
        kit_test_set_message_box_answer(-1);
        reset_shell_globals();
    }
    void start() {
        reset_shell_globals();
        kit_test_set_clock(2, 5000);
        kit_test_set_message_box_answer(WIN_IDNO_ANSWER);
        ASSERT_EQ(game_startup(), 0);
        running_ = true;
    }
    void stop() {
        if (running_) game_shutdown();
        running_ = false;
    }
    // One main-loop iteration; when the loop ends, the shutdown follows.
    bool frame() {
        const bool go = game_run_frame();
        if (!go) stop();
        return go;
    }
    // Runs frames until game_state is state; false when it never came.
    bool run_until(int state, int max_frames = 2000) {
        for (int i = 0; i < max_frames && game_state != state; ++i)
            if (!frame()) return false;
        return game_state == state;
    }
    bool running() const { return running_; }

    static constexpr int WIN_IDNO_ANSWER = 7;
    TempFolder folder;
    Input in;

private:
    bool running_ = false;
};

}  // namespace shell_test
