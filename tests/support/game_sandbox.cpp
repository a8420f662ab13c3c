/*
 * enter makes a throwaway working folder, moves into it and sets the kit's test hooks. leave shuts
 * the game down, resets the hooks, returns to the saved folder and deletes the sandbox. The
 * destructor calls leave, so a test that stops early still cleans up.
 */
#include "game_sandbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <system_error>

#include "kit/kit_test.h"
#include "shell/game_main.h"

namespace fs = std::filesystem;

namespace fixtures {

void GameSandbox::enter(const std::string& prefix) {
    const fs::path run = fs::path(VELKARIS_BINARY_DIR) / "run";
    ASSERT_TRUE(fs::exists(run / "dat"));
    old_ = fs::current_path();
    // A random suffix keeps separate runs from sharing a folder.
    dir_ = fs::temp_directory_path() / (prefix + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "Option");
    // The data is linked, not copied; remove_all removes the link, not the run folder's data.
    fs::create_directory_symlink(run / "dat", dir_ / "dat");
    fs::current_path(dir_);
    entered_ = true;
    kit_test_set_message_box_answer(7);
    kit_test_set_clock(2, 0);
    std::memset(keys, 0, sizeof keys);
    // The kit reads this array itself, so tests press keys by writing to it.
    kit_test_set_keys(keys);
    kit_test_set_joypad(1, 0);
}

void GameSandbox::leave() {
    if (!entered_) return;
    // Cleared first, so a second call, such as from the destructor, does nothing.
    entered_ = false;
    game_shutdown();
    kit_test_set_keys(nullptr);
    kit_test_set_joypad(0, 0);
    kit_test_set_clock(0, 0);
    fs::current_path(old_);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(dir_, ec);
}

}  // namespace fixtures
