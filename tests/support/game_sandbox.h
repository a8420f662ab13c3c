// The game run through its main loop in a folder of its own: a fresh
// temporary folder with an Option folder and the generated data linked in,
// entered for the test; the kit answers message boxes with "no", its clock
// stands at (2, 0), no keys are held and the pad is connected.
#pragma once

#include <filesystem>
#include <string>

namespace fixtures {

class GameSandbox {
public:
    GameSandbox() = default;
    GameSandbox(const GameSandbox&) = delete;
    GameSandbox& operator=(const GameSandbox&) = delete;
    ~GameSandbox() { leave(); }

    // Makes the folder (its name starts with `prefix`) and enters it. A fatal
    // test failure when the data has not been generated: call it through
    // ASSERT_NO_FATAL_FAILURE.
    void enter(const std::string& prefix);
    // game_shutdown, the kit's test hooks reset, back to the former folder
    // and the sandbox removed. Nothing when it was not entered.
    void leave();

    // The keyboard state the kit reads.
    unsigned char keys[256] = {};

private:
    bool entered_ = false;
    std::filesystem::path old_;
    std::filesystem::path dir_;
};

}  // namespace fixtures
