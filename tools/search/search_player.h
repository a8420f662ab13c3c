// The search player: finds the buttons of a whole run, stage 1 to the end,
// by trying short input patterns from save states of the run and keeping
// the one that scores best (progress, life kept, damage dealt to the boss),
// backing up a few decisions when every pattern loses the machine.
//
// It plays the run as a replay through the game's own state machine (the
// headless runner): it writes each pattern into the replay buffer ahead of
// the frame that reads it, so the run it finds is exactly the replay that
// plays it back. Everything is sequential and draws no clock or outside
// randomness: the same game, maps and options give the same run every time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How the search rates and commits patterns; each stage may have its own.
struct SearchTuning {
    int segment = 15;           // frames each decision commits
    int lookahead = 90;         // frames a pattern is played on beyond its segment when scored
    double life_weight = 800;   // value of a point of life, against 10 per pixel of progress
    double boss_weight = 300;   // value of a point of damage to the boss
    double enemy_weight = 60;   // value of a point of damage to any enemy
    // Value of a pixel of progress while a boss is engaged; negative: the
    // same as outside the fight, growing while the machine stays put.
    double boss_progress_weight = -1;
    // Boss hit points the run takes per frame of fight, as a measure of what
    // time and life are worth in a boss fight (0: life weighed as outside).
    double boss_rate = 0;
};

struct SearchConfig {
    int difficulty = 1;       // 0 easy .. 3 super
    uint8_t weapons = 0x03;   // byte 0 of the replay: the two weapons of the run
    std::string data_dir = "dat";
    SearchTuning tuning[7];     // by stage, 1 to 6
    int last_stage = 6;       // stop after this stage (a shorter search while tuning)
    int max_backtracks = 400; // per stage
    std::vector<uint8_t> prefix;  // frames of whole stages found before, played first
    bool deep = true;         // two-step look-ahead near danger and in boss fights
    bool verbose = false;
    bool trace = false;       // a line per decision on stderr     // a line per stage and per backtrack on stderr
};

struct SearchResult {
    bool cleared = false;        // every stage up to last_stage cleared
    int stages_cleared = 0;
    std::vector<uint8_t> frames; // the buttons of play frames 1, 2, ... of the run found
    long play_frames = 0;
    long cleared_frames = 0;     // the frames of the stages cleared (a prefix to go on from)
    int score = 0;
    std::vector<long> stage_frames;  // play frames each cleared stage took
    std::string failure;         // where and why the search gave up
};

SearchResult search_run(const SearchConfig& config);

// Plays a replay (byte 0 the weapons, then the run's bytes) from the start
// in the runner, as a fresh playback would: the stages cleared, whether the
// end screen came, the play frames and the score.
struct PlaybackCheck {
    bool ok = false;            // the runner could play it
    int stages_cleared = 0;
    bool reached_end = false;   // GAME END after the last stage
    long play_frames = 0;
    int score = 0;
    int stage = 0;              // the stage where it stopped
    std::string error;
};
PlaybackCheck check_playback(const std::vector<uint8_t>& replay, int difficulty, const std::string& data_dir);

// The whole command line program; returns its exit code.
int search_tool_main(int argc, char** argv);
