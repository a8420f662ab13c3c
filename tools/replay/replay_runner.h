// Plays a replay file headless through the game's own main loop and state
// machine, as the replay page does: boot, title, the start of the run, every
// stage, the stage results and the end screen. The kit runs on its dummy
// drivers with a clock that never waits and, unless asked otherwise, a
// renderer that skips all pixel work; the game's drawing code still runs
// every frame, since some of it changes the run (the stage result raises the
// rank).
//
// The run happens in a sandbox folder under the system's temporary folder
// (the data folder linked in as dat/, the standard key and pad assignment
// in Option/), so the working folder is never written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr size_t REPLAY_FILE_SIZE = 360000;

struct ReplayRunConfig {
    int difficulty = 1;         // 0 easy .. 3 super
    std::string data_dir = "dat";
    std::string replay_path;
    bool null_drawing = true;
};

// What a replay file gave before the run: its size, or why it cannot be played.
struct ReplayFileCheck {
    bool ok = false;
    uint64_t size = 0;
    std::string error;
};
ReplayFileCheck check_replay_file(const std::string& path);

// The first file the game cannot go without that the data folder lacks
// (the stage maps); empty when all are there.
std::string missing_data_file(const std::string& data_dir);

class ReplayRun {
public:
    ReplayRun() = default;
    ~ReplayRun();
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // Sandbox, kit and game up, the run started (the next step is its stage
    // start). False with a message when something is missing.
    bool start(const ReplayRunConfig& config, std::string* error);
    // Plays the run again from its start in this process (the kit and the
    // game stay up), optionally with real drawing.
    bool restart(bool null_drawing, std::string* error);

    // One iteration of the main loop; false once the run is over (the end
    // screen left, the playback quit, the program ended) or stuck.
    bool step();

    bool last_step_was_play() const { return last_was_play_; }
    // True after a play frame that was the last of its stage (or of the run).
    bool last_step_left_play() const { return left_play_; }
    long play_frames() const { return play_frames_; }
    int stages_cleared() const { return cleared_; }
    // Set when the run stopped for a reason other than its end.
    const std::string& error() const { return error_; }

    // Shuts the game and the kit down and removes the sandbox.
    void finish();

private:
    bool begin_run(std::string* error);
    void press_if_stuck();

    ReplayRunConfig config_;
    std::string sandbox_;
    std::string old_cwd_;
    std::string replay_abs_;
    bool up_ = false;
    bool last_was_play_ = false;
    bool left_play_ = false;
    bool over_ = false;
    long play_frames_ = 0;
    int cleared_ = 0;
    long same_state_iterations_ = 0;
    int last_state_ = -1;
    int presses_ = 0;
    bool pressing_ = false;
    long iterations_ = 0;
    std::string error_;
};

// The whole command line program; returns its exit code.
int replay_tool_main(int argc, char** argv);
