// Stage milestones of a replayed run: per stage cleared, the play frame of
// the clear, the play frame the boss fell, the score and the state hash at
// the clear. The sample runs keep theirs beside their run files, so that any
// change of play shows as the first stage whose milestones differ, instead of
// only as a run that stops clearing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ReplayRun;

struct StageMilestone {
    int stage = 0;
    long clear_frame = 0;  // play frames of the run up to and including the stage's last
    long boss_frame = -1;  // the play frame in which the boss fell; -1 if it never did
    int score = 0;         // the score as play ends, before the stage bonus
    uint64_t hash = 0;     // the run's state hash after the stage's last play frame

    bool operator==(const StageMilestone&) const = default;
};

// Watches a run step by step and notes each stage clear.
class MilestoneRecorder {
public:
    // Call after every ReplayRun::step().
    void after_step(const ReplayRun& run);
    const std::vector<StageMilestone>& stages() const { return stages_; }

private:
    std::vector<StageMilestone> stages_;
    long boss_frame_ = -1;
};

// One line per stage: "stage S clear_frame F boss_frame B score P hash H".
std::string format_milestone(const StageMilestone& m);
// The file: a comment header, then one line per stage.
std::string format_milestone_file(const std::string& header, const std::vector<StageMilestone>& stages);
// Reads a milestone file's text; '#' lines and blank lines are skipped. False
// with the line and the reason on a malformed line.
bool parse_milestone_file(const std::string& text, std::vector<StageMilestone>* out, std::string* error);
// The first difference between what was expected and what a run gave, named
// by its stage; empty when they agree.
std::string first_milestone_difference(const std::vector<StageMilestone>& expected,
                                       const std::vector<StageMilestone>& actual);
