/*
 * Records, writes, reads and compares the per-stage milestones of a replayed run.
 * MilestoneRecorder is fed after every step and appends one StageMilestone when a play frame leads
 * into the stage clear. The formatter and the parser share one line layout, so a written file
 * parses back to equal milestones, which first_milestone_difference compares index by index.
 */
#include "tools/replay/milestones.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "common/boss_state.h"
#include "common/game_state.h"
#include "common/state_list.h"
#include "tools/replay/replay_runner.h"

void MilestoneRecorder::after_step(const ReplayRun& run) {
    if (!run.last_step_was_play()) return;
    // Only the first play frame with boss_defeated set is kept; boss_frame_ is reset to -1 after
    // each clear.
    if (boss_defeated && boss_frame_ < 0) boss_frame_ = run.play_frames();
    // A stage counts only when its last play frame leads straight into STATE_STAGE_CLEAR; leaving
    // play for any other state records nothing.
    if (!run.last_step_left_play() || game_state != STATE_STAGE_CLEAR) return;
    StageMilestone m;
    m.stage = current_stage;
    m.clear_frame = run.play_frames();
    m.boss_frame = boss_frame_;
    m.score = score;
    m.hash = hash_game_state();
    stages_.push_back(m);
    boss_frame_ = -1;
}

std::string format_milestone(const StageMilestone& m) {
    char line[160];
    std::snprintf(line, sizeof line, "stage %d clear_frame %ld boss_frame %ld score %d hash %016" PRIx64, m.stage,
                  m.clear_frame, m.boss_frame, m.score, m.hash);
    return line;
}

std::string format_milestone_file(const std::string& header, const std::vector<StageMilestone>& stages) {
    std::string out;
    std::istringstream lines(header);
    // Each header line becomes a '#' comment, which the parser skips.
    for (std::string l; std::getline(lines, l);) out += "# " + l + "\n";
    for (const StageMilestone& m : stages) out += format_milestone(m) + "\n";
    return out;
}

bool parse_milestone_file(const std::string& text, std::vector<StageMilestone>* out, std::string* error) {
    out->clear();
    std::istringstream lines(text);
    int number = 0;
    for (std::string l; std::getline(lines, l);) {
        ++number;
        if (l.empty() || l[0] == '#') continue;
        StageMilestone m;
        char hash[17] = {};
        int used = 0;
        // %n does not add to the count of 5 and marks where the match ended, so trailing text
        // other than spaces or '\r' is rejected. The hash must be exactly 16 lowercase hex digits.
        if (std::sscanf(l.c_str(), "stage %d clear_frame %ld boss_frame %ld score %d hash %16[0-9a-f]%n", &m.stage,
                        &m.clear_frame, &m.boss_frame, &m.score, hash, &used) != 5 ||
            l.find_first_not_of(" \r", static_cast<size_t>(used)) != std::string::npos || std::string(hash).size() != 16) {
            *error = "line " + std::to_string(number) + ": expected \"stage S clear_frame F boss_frame B score P hash H\"";
            return false;
        }
        m.hash = std::strtoull(hash, nullptr, 16);
        out->push_back(m);
    }
    return true;
}

std::string first_milestone_difference(const std::vector<StageMilestone>& expected,
                                       const std::vector<StageMilestone>& actual) {
    // Runs to the longer list, so an extra or missing stage counts too. For example, three
    // expected stages and two cleared ones name expected[2] with "(not cleared)".
    for (size_t i = 0; i < expected.size() || i < actual.size(); ++i) {
        if (i < expected.size() && i < actual.size() && expected[i] == actual[i]) continue;
        const int stage = i < expected.size() ? expected[i].stage : actual[i].stage;
        return "stage " + std::to_string(stage) + " differs first:\n  expected: " +
               (i < expected.size() ? format_milestone(expected[i]) : std::string("(no such stage cleared)")) +
               "\n  the run:  " + (i < actual.size() ? format_milestone(actual[i]) : std::string("(not cleared)"));
    }
    return "";
}
