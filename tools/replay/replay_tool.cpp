// The command line of velkaris-replay: options, the hash log, the benchmark
// figures and the summary line.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "common/state_list.h"
#include "tools/replay/milestones.h"
#include "tools/replay/replay_runner.h"

namespace {

// Exit codes as usage() lists them. A short replay that plays to its end gives EXIT_SHORT_REPLAY,
// and any run error gives EXIT_RUN_FAILED instead.
constexpr int EXIT_USAGE = 1;
constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_SHORT_REPLAY = 3;
constexpr int EXIT_RUN_FAILED = 4;

// Logic timing passes under --bench, counting the first, measured pass; two restarts make up the
// rest.
constexpr int kLogicPasses = 3;

// Indexed by ReplayRunConfig::difficulty, 0 to 3; the name also goes into the milestone header.
const char* const kDifficulties[] = {"easy", "normal", "hard", "super"};

void usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: velkaris-replay [--difficulty easy|normal|hard|super] [--data DIR]\n"
                 "                       [--frames N] [--hashes FILE] [--milestones FILE] [--bench] REPLAY.rpy\n"
                 "Plays a replay headless through the game and prints, last:\n"
                 "  frames=N stage=S cleared=C score=P hash=HHHHHHHHHHHHHHHH fps=F\n"
                 "  --difficulty  the difficulty the replay was made at (default normal)\n"
                 "  --data DIR    the data folder (default dat)\n"
                 "  --frames N    stop after N play frames\n"
                 "  --hashes FILE write the play frame number and the state hash of every play frame\n"
                 "  --milestones FILE  write per stage cleared its clear and boss frames, score and hash\n"
                 "  --bench       time every play frame, then play the run again with real drawing\n"
                 "exit: 0 played, 1 usage, 2 replay or data missing, 3 played a short replay\n"
                 "      padded as the game pads it, 4 the run could not be played to its end\n");
}

// max_frames -1 means no limit; an empty path means that file is not written.
struct Options {
    ReplayRunConfig run;
    long max_frames = -1;
    std::string hashes_path;
    std::string milestones_path;
    bool bench = false;
};

bool parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but ends argv falls through to the unknown-option branch
        // and fails.
        const bool has_value = i + 1 < argc;
        if (a == "--difficulty" && has_value) {
            const std::string v = argv[++i];
            // d stays -1 for a name not in kDifficulties.
            int d = -1;
            for (int k = 0; k < 4; ++k)
                if (v == kDifficulties[k]) d = k;
            if (d < 0) {
                std::fprintf(stderr, "velkaris-replay: unknown difficulty '%s'\n", v.c_str());
                return false;
            }
            o->run.difficulty = d;
        } else if (a == "--data" && has_value) {
            o->run.data_dir = argv[++i];
        } else if (a == "--frames" && has_value) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            // Rejects trailing characters and negative counts. With 0, play() returns before its
            // first step.
            if (!end || *end != '\0' || n < 0) {
                std::fprintf(stderr, "velkaris-replay: --frames needs a number of frames\n");
                return false;
            }
            o->max_frames = n;
        } else if (a == "--hashes" && has_value) {
            o->hashes_path = argv[++i];
        } else if (a == "--milestones" && has_value) {
            o->milestones_path = argv[++i];
        } else if (a == "--bench") {
            o->bench = true;
        } else if (a == "--help" || a == "-h") {
            usage(stdout);
            // Exits with status 0 at once, leaving later arguments unchecked.
            std::exit(0);
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "velkaris-replay: unknown option or missing value: %s\n", a.c_str());
            return false;
        } else if (o->run.replay_path.empty()) {
            o->run.replay_path = a;
        } else {
            std::fprintf(stderr, "velkaris-replay: one replay at a time\n");
            return false;
        }
    }
    if (o->run.replay_path.empty()) {
        std::fprintf(stderr, "velkaris-replay: no replay given\n");
        return false;
    }
    return true;
}

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// frames is the play frame count when the pass stopped, and hash is the last play frame's hash (0
// if none was played).
struct PassResult {
    long frames = 0;
    uint64_t hash = 0;
    double seconds = 0;
    std::vector<double> frame_us;  // play frames only
};

// Plays the run to its end (or the frame limit), hashing as asked.
PassResult play(ReplayRun& run, long max_frames, std::FILE* hashes, bool time_frames,
                MilestoneRecorder* milestones = nullptr) {
    PassResult r;
    const Clock::time_point t0 = Clock::now();
    // The limit is checked before each step, so at most max_frames play frames run. Non-play steps
    // in between still run.
    while (max_frames < 0 || run.play_frames() < max_frames) {
        // Only step() is inside the timed span, so hashing and logging are not in frame_us.
        const Clock::time_point a = Clock::now();
        const bool going = run.step();
        if (run.last_step_was_play()) {
            if (time_frames) r.frame_us.push_back(micros(Clock::now() - a));
            // Hashing is skipped unless someone reads it: every frame for the
            // log, else only the last play frame of each stage.
            const bool last = !going || run.last_step_left_play() || run.play_frames() == max_frames;
            if (hashes || last) r.hash = hash_game_state();
            if (hashes) std::fprintf(hashes, "%ld %016" PRIx64 "\n", run.play_frames(), r.hash);
        }
        // The recorder sees every step, play or not, as after_step requires.
        if (milestones) milestones->after_step(run);
        // The step that ended the run is still hashed and recorded before the loop exits.
        if (!going) break;
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    r.frames = run.play_frames();
    return r;
}

// Takes v by value because nth_element reorders it. For an even count this picks the upper middle
// value: {1,2,3,4} gives 3.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

}  // namespace

int replay_tool_main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, &o)) {
        usage(stderr);
        return EXIT_USAGE;
    }
    // Checked before any output file is opened, so that the size warning and the exit code are
    // known first.
    const ReplayFileCheck check = check_replay_file(o.run.replay_path);
    if (!check.ok) {
        std::fprintf(stderr, "velkaris-replay: %s\n", check.error.c_str());
        return EXIT_BAD_INPUT;
    }
    // A short replay still plays, padded as the warning says; only the exit code reports it.
    const bool short_replay = check.size < REPLAY_FILE_SIZE;
    if (short_replay)
        std::fprintf(stderr,
                     "velkaris-replay: %s is %" PRIu64 " bytes, shorter than a replay (%zu): padded with '0' "
                     "bytes as the game pads it\n",
                     o.run.replay_path.c_str(), check.size, REPLAY_FILE_SIZE);
    else if (check.size > REPLAY_FILE_SIZE)
        std::fprintf(stderr, "velkaris-replay: %s is longer than a replay: bytes past %zu are ignored, as the game does\n",
                     o.run.replay_path.c_str(), REPLAY_FILE_SIZE);

    // Opened before the run, so a bad path fails before the game starts.
    std::FILE* hashes = nullptr;
    if (!o.hashes_path.empty()) {
        hashes = std::fopen(o.hashes_path.c_str(), "w");
        if (!hashes) {
            std::fprintf(stderr, "velkaris-replay: cannot write %s: %s\n", o.hashes_path.c_str(), std::strerror(errno));
            return EXIT_BAD_INPUT;
        }
    }

    // Opened here, in the working folder: the run itself plays in a sandbox.
    std::FILE* milestones_file = nullptr;
    if (!o.milestones_path.empty()) {
        milestones_file = std::fopen(o.milestones_path.c_str(), "w");
        if (!milestones_file) {
            std::fprintf(stderr, "velkaris-replay: cannot write %s: %s\n", o.milestones_path.c_str(),
                         std::strerror(errno));
            if (hashes) std::fclose(hashes);
            return EXIT_BAD_INPUT;
        }
    }

    ReplayRun run;
    std::string error;
    // The sandbox and working folder may already have changed, so finish() runs before returning.
    if (!run.start(o.run, &error)) {
        if (milestones_file) std::fclose(milestones_file);
        run.finish();
        if (hashes) std::fclose(hashes);
        std::fprintf(stderr, "velkaris-replay: %s\n", error.c_str());
        return EXIT_BAD_INPUT;
    }
    MilestoneRecorder milestones;
    const PassResult p = play(run, o.max_frames, hashes, o.bench, &milestones);
    // A failing close of the hash log counts as a write error.
    if (hashes && std::fclose(hashes) != 0) {
        std::fprintf(stderr, "velkaris-replay: writing %s failed\n", o.hashes_path.c_str());
        run.finish();
        return EXIT_BAD_INPUT;
    }
    if (milestones_file) {
        const std::string& path = o.run.replay_path;
        // When the path has no '/', find_last_of returns npos and npos + 1 wraps to 0, which keeps
        // the whole name.
        const std::string header = "Stage milestones of " + path.substr(path.find_last_of('/') + 1) +
                                   " at difficulty " + kDifficulties[o.run.difficulty] +
                                   ", written by velkaris-replay --milestones.\n"
                                   "Write it again only with tools/replay/write-milestones.sh, in a commit that says "
                                   "which behaviour changed and why.";
        const std::string text = format_milestone_file(header, milestones.stages());
        // Both a short write and a failing close count as failure.
        const bool written = std::fwrite(text.data(), 1, text.size(), milestones_file) == text.size();
        if (std::fclose(milestones_file) != 0 || !written) {
            std::fprintf(stderr, "velkaris-replay: writing %s failed\n", o.milestones_path.c_str());
            run.finish();
            return EXIT_BAD_INPUT;
        }
    }
    // Saved now, because the bench passes replay the run and overwrite current_stage, score and
    // the run's counters.
    const std::string run_error = run.error();
    const int stage = current_stage;
    const int cleared = run.stages_cleared();
    const int final_score = score;

    if (o.bench) {
        // A frame's logic time is its fastest of a few passes over the same
        // run, so that a preempted frame does not pass for a heavy one.
        std::vector<double> logic = p.frame_us;
        std::string e2;
        // pass starts at 1 because the first pass's timings are already in logic.
        for (int pass = 1; pass < kLogicPasses; ++pass) {
            if (!run.restart(true, &e2)) break;
            const PassResult again = play(run, o.max_frames, nullptr, true);
            // When a pass's frame count or final hash differs from the first pass, it is not
            // merged. The loop stops and keeps the minima so far.
            if (again.frame_us.size() != logic.size() || again.hash != p.hash) {
                std::fprintf(stderr, "velkaris-replay: a second pass of the run differed\n");
                break;
            }
            // Keeps the per-frame minimum. For example, 120, 95 and 101 microseconds for one frame
            // over three passes give 95.
            for (size_t i = 0; i < logic.size(); ++i) logic[i] = std::min(logic[i], again.frame_us[i]);
        }
        const double logic_median = median(logic);
        double logic_max = 0, logic_total = 0;
        long logic_max_frame = 0;
        for (size_t i = 0; i < logic.size(); ++i) {
            logic_total += logic[i];
            if (logic[i] > logic_max) {
                logic_max = logic[i];
                // Frame numbers count from 1, matching the hash log's play frame numbers.
                logic_max_frame = static_cast<long>(i) + 1;
            }
        }
        std::printf("bench logic_median_us=%.2f logic_max_us=%.2f logic_max_frame=%ld play_only_fps=%.0f\n",
                    logic_median, logic_max, logic_max_frame, logic_total > 0 ? p.frames / (logic_total / 1e6) : 0.0);
        // The same run once more with the software renderer drawing for real.
        if (run.restart(false, &e2)) {
            const PassResult d = play(run, o.max_frames, nullptr, true);
            double draw_total = 0;
            for (double t : d.frame_us) draw_total += t;
            // Drawing cost is the difference from the logic figures, median against median and
            // total against total. A changed hash or frame count is flagged on the line.
            std::printf("bench draw_median_us=%.2f draw_total_ms=%.1f%s\n", median(d.frame_us) - logic_median,
                        (draw_total - logic_total) / 1000.0,
                        d.hash == p.hash && d.frames == p.frames ? "" : " (the drawing pass differed)");
        } else {
            std::fprintf(stderr, "velkaris-replay: the drawing pass could not start: %s\n", e2.c_str());
        }
    }
    // The game shuts down and the sandbox goes before the summary, which uses only the values
    // saved above.
    run.finish();

    // fps uses the first pass's wall time, with hashing and recording included.
    std::printf("frames=%ld stage=%d cleared=%d score=%d hash=%016" PRIx64 " fps=%.0f\n", p.frames, stage, cleared,
                final_score, p.hash, p.seconds > 0 ? p.frames / p.seconds : 0.0);
    // A run error overrides the short-replay exit code.
    if (!run_error.empty()) {
        std::fprintf(stderr, "velkaris-replay: %s\n", run_error.c_str());
        return EXIT_RUN_FAILED;
    }
    return short_replay ? EXIT_SHORT_REPLAY : 0;
}
