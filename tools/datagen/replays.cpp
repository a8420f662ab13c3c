// Sample replays dat/mihon0..3.rpy (one per difficulty) for the attract demo:
// exactly 360,000 bytes; byte 0 the weapon picks, then one button byte per
// play frame (bit 0 LEFT, 1 UP, 2 RIGHT, 3 DOWN, 4 SHOT, 5 JUMP, 6 CHANGE).
//
// A difficulty with a run file tools/datagen/runs/mihonD.txt (written by the
// search player, tools/search) gets that run, which clears the whole game;
// one without gets a fixed pattern of buttons that ignores the stage.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/datagen/registry.h"
#include "tools/datagen/run_text.h"

#ifndef VELKARIS_DATAGEN_RUNS_DIR
#define VELKARIS_DATAGEN_RUNS_DIR "tools/datagen/runs"
#endif

namespace datagen {

namespace {

constexpr long kReplayBytes = 360000;
constexpr uint8_t LEFT = 1, UP = 2, RIGHT = 4, SHOT = 16, JUMP = 32, CHANGE = 64;

Bytes pattern_replay(int difficulty) {
    static const uint8_t kWeapons[4] = {0x03, 0x05, 0x0A, 0x0C};
    Bytes b(kReplayBytes, 0);
    b[0] = kWeapons[difficulty];
    const int jump_period = 90 + 10 * difficulty;
    for (long n = 1; n < kReplayBytes; ++n) {
        long f = n % 10800;  // a little script that repeats every three minutes
        uint8_t v = 0;
        if (f < 160) { b[size_t(n)] = 0; continue; }  // the subtitle of a stage start
        v |= SHOT;
        v |= (f % 700 < 640) ? RIGHT : LEFT;
        if (f % jump_period < 18) v |= JUMP;
        if (f % 400 >= 300 && f % 400 < 340) v |= UP;
        if (f % 600 == 0) v |= CHANGE;
        // Release SHOT now and then so that it is pressed afresh.
        if (f % 240 == 0) v &= uint8_t(~SHOT);
        b[size_t(n)] = v;
    }
    return b;
}

// The run file of a difficulty, read now so that a malformed file stops the
// generator at once with its name, line and reason. False when there is none.
bool read_run_file(int difficulty, RunText* run) {
    const std::string path = std::string(VELKARIS_DATAGEN_RUNS_DIR) + "/mihon" + std::to_string(difficulty) + ".txt";
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!parse_run_text(text.str(), run, &error)) {
        std::fprintf(stderr, "velkaris-datagen: malformed sample run %s: %s\n", path.c_str(), error.c_str());
        std::exit(1);
    }
    return true;
}

}  // namespace

void add_replays(Registry& r) {
    for (int d = 0; d < 4; ++d) {
        RunText run;
        if (read_run_file(d, &run))
            r.file("dat/mihon" + std::to_string(d) + ".rpy", FileKind::Replay, [run]() { return run_replay_bytes(run); }, kReplayBytes);
        else
            r.file("dat/mihon" + std::to_string(d) + ".rpy", FileKind::Replay, [d]() { return pattern_replay(d); }, kReplayBytes);
    }
}

}  // namespace datagen
