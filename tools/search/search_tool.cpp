// velkaris-search: the command line of the search player.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/datagen/run_text.h"
#include "tools/search/search_player.h"

namespace {

// Indexed by difficulty 0 to 3; `parse_difficulty` matches these names, and the summary line on
// stdout prints them.
const char* const kDifficultyNames[4] = {"easy", "normal", "hard", "super"};
// Used in the error messages and the run file's first comment. They are indexed by
// `config.difficulty`, which is in range because a missing or bad `--difficulty` exits before any
// lookup.
const char* const kDifficultyTitles[4] = {"EASY", "NORMAL", "HARD", "SUPER HARD"};

// Printed on stderr before every exit with code 2 for bad or missing arguments.
void usage() {
    std::fprintf(stderr,
                 "usage: velkaris-search --difficulty easy|normal|hard|super --weapons A,B --out FILE\n"
                 "                       [--data DIR] [--stages N] [--segment N] [--lookahead N]\n"
                 "                       [--life-weight N] [--boss-weight N] [--enemy-weight N] [--boss-progress N]\n"
                 "                       [--boss-rate HUNDREDTHS] [--shallow]\n"
                 "                       [--stage S (the tuning options after it apply to stage S alone)]\n"
                 "                       [--from RUN] [--partial FILE] [--verbose] [--trace]\n"
                 "Finds a run that clears every stage on the difficulty with weapons A and B (1 to 4)\n"
                 "and writes it as a run text for the data generator (tools/datagen/runs/mihonD.txt).\n"
                 "A run that does not clear is not written. Exit codes: 0 written, 1 no clearing run\n"
                 "found, 2 bad arguments or missing data. --partial writes the stages found so far\n"
                 "when the whole run is not found; --from plays such a file first and goes on after it.\n");
}

// A run file whose stages are played before the search goes on.
bool read_run(const char* path, SearchConfig* config) {
    // The whole file is read into memory. When the stream fails, the message is "cannot be read";
    // otherwise it is the parser's error. Only the parsed frames are kept as the prefix.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    datagen::RunText run;
    std::string error;
    if (!in || !datagen::parse_run_text(text.str(), &run, &error)) {
        std::fprintf(stderr, "velkaris-search: %s: %s\n", path, in ? error.c_str() : "cannot be read");
        return false;
    }
    config->prefix = run.frames;
    return true;
}

// Accepts a name or a lone digit. For example, "2" matches `s[0] == '0' + 2` with `s[1] == 0` and
// gives hard, while "21" gives -1.
int parse_difficulty(const char* s) {
    for (int d = 0; d < 4; ++d)
        if (std::strcmp(s, kDifficultyNames[d]) == 0 || (s[0] == '0' + d && s[1] == 0)) return d;
    return -1;
}

bool parse_weapons(const char* s, uint8_t* out) {
    // The value must be exactly two digits around a comma, such as "1,3".
    if (std::strlen(s) != 3 || s[1] != ',') return false;
    const int a = s[0] - '0', b = s[2] - '0';
    if (a < 1 || a > 4 || b < 1 || b > 4 || a == b) return false;
    *out = static_cast<uint8_t>((1u << (a - 1)) | (1u << (b - 1)));
    return true;
}

// `*end` is nonzero when characters follow the number, which rejects input like "12x". The range
// is checked on the `long` before narrowing, so a huge value cannot wrap into range.
bool parse_int(const char* s, int lo, int hi, int* out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!end || *end || v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

int search_tool_main(int argc, char** argv) {
    SearchConfig config;
    std::string out_path, partial_path;
    bool have_difficulty = false, have_weapons = false;
    // Tuning options apply to every stage, or after "--stage S" to stage S alone.
    int tuned_stage = 0;
    // Applies a setting to `tuning[1]` through `tuning[6]`; slot 0 is never set. Option order
    // matters: with "--segment 20 --stage 3 --segment 10", stage 3 gets 10 and the other stages
    // get 20.
    auto tune = [&](auto set) {
        for (int st = 1; st <= 6; ++st)
            if (tuned_stage == 0 || tuned_stage == st) set(config.tuning[st]);
    };
    // Options that take a value use two arguments; the `++i` at the end of the loop skips the
    // value.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = true;
        int iv = 0;
        // Flags that take no value continue here, so they never consume the next argument.
        if (a == "--shallow") {
            config.deep = false;
            continue;
        }
        if (a == "--verbose" || a == "--trace") {
            config.verbose = true;
            // `--trace` also turns on `verbose`.
            config.trace = config.trace || a == "--trace";
            continue;
        }
        // An option that needs a value but comes last on the line is a bad argument.
        if (!v) ok = false;
        else if (a == "--difficulty") ok = (config.difficulty = parse_difficulty(v)) >= 0, have_difficulty = true;
        else if (a == "--weapons") ok = parse_weapons(v, &config.weapons), have_weapons = true;
        else if (a == "--out") out_path = v;
        else if (a == "--data") config.data_dir = v;
        else if (a == "--stages") ok = parse_int(v, 1, 6, &config.last_stage);
        else if (a == "--stage") ok = parse_int(v, 1, 6, &tuned_stage);
        else if (a == "--segment") ok = parse_int(v, 2, 120, &iv), tune([&](SearchTuning& t) { t.segment = iv; });
        else if (a == "--lookahead") ok = parse_int(v, 0, 600, &iv), tune([&](SearchTuning& t) { t.lookahead = iv; });
        else if (a == "--life-weight") ok = parse_int(v, 0, 100000, &iv), tune([&](SearchTuning& t) { t.life_weight = iv; });
        else if (a == "--boss-weight") ok = parse_int(v, 0, 100000, &iv), tune([&](SearchTuning& t) { t.boss_weight = iv; });
        else if (a == "--boss-progress") ok = parse_int(v, 0, 100000, &iv), tune([&](SearchTuning& t) { t.boss_progress_weight = iv; });
        else if (a == "--boss-rate") ok = parse_int(v, 0, 10000, &iv), tune([&](SearchTuning& t) { t.boss_rate = iv / 100.0; });
        else if (a == "--enemy-weight") ok = parse_int(v, 0, 100000, &iv), tune([&](SearchTuning& t) { t.enemy_weight = iv; });
        else if (a == "--from") ok = read_run(v, &config);
        else if (a == "--partial") partial_path = v;
        else ok = false;
        if (!ok) {
            std::fprintf(stderr, "velkaris-search: bad argument %s%s%s\n", a.c_str(), v ? " " : "", v ? v : "");
            usage();
            return 2;
        }
        // Skips the value just consumed.
        ++i;
    }
    // Difficulty, weapons and output file have no usable default, so each is required.
    if (!have_difficulty || !have_weapons || out_path.empty()) {
        usage();
        return 2;
    }

    // The options that shape the run, for the file's header: the same options
    // find the same run again.
    std::string found_with = "velkaris-search";
    // The `--from` file name is left out of the header, so this flag only notes that the first
    // stages came from an earlier search.
    bool from_earlier = false;
    // Rebuilds the options that shape the run. Values are appended as their own words because only
    // skipped options advance `i`. For example, "--difficulty hard --weapons 1,3 --out x" gives
    // "velkaris-search --difficulty hard --weapons 1,3".
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--verbose" || a == "--trace") continue;
        if (a == "--out" || a == "--partial" || a == "--data") {
            ++i;
            continue;
        }
        if (a == "--from") {
            from_earlier = true;
            ++i;
            continue;
        }
        found_with += " " + a;
    }

    // The elapsed time is only reported and is never passed to the search.
    const auto t0 = std::chrono::steady_clock::now();
    const SearchResult r = search_run(config);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const char* title = kDifficultyTitles[config.difficulty];
    if (!r.cleared) {
        // A partial file is written only when at least one stage was cleared.
        if (!partial_path.empty() && r.stages_cleared > 0) {
            // Not a sample run: the stages found so far, to go on from with --from.
            datagen::RunText part;
            part.weapons = config.weapons;
            // Cut at the end of the last cleared stage, bounded by the frames found, so that
            // `--from` resumes at a stage start.
            part.frames.assign(r.frames.begin(), r.frames.begin() + std::min<long>(r.cleared_frames, r.frames.size()));
            std::ofstream(partial_path, std::ios::binary)
                << datagen::format_run_text(part, {"Partial run: the first " + std::to_string(r.stages_cleared) +
                                                   " stages only, not a sample run (velkaris-search --from)."});
        }
        std::fprintf(stderr, "velkaris-search: %s: no run written: %d of %d stages cleared; %s (%.0f s)\n", title,
                     r.stages_cleared, config.last_stage, r.failure.empty() ? "the search stopped" : r.failure.c_str(), seconds);
        // Zero stages and zero play frames means the search never played, as when its setup
        // failed, so the exit code is the one for missing data.
        return r.stages_cleared == 0 && r.play_frames == 0 ? 2 : 1;
    }

    datagen::RunText run;
    run.weapons = config.weapons;
    run.frames = r.frames;
    // The check replays these bytes in a fresh runner, so the written run is judged by playback,
    // not by the search's own bookkeeping.
    const std::vector<uint8_t> replay = datagen::run_replay_bytes(run);
    // The run as a fresh playback sees it, from the replay file alone.
    const PlaybackCheck check = check_playback(replay, config.difficulty, config.data_dir);
    // Only a run up to stage 6 must also reach the end screen; a shorter `--stages` run needs only
    // its stage count.
    const bool whole = config.last_stage == 6;
    if (!check.ok || check.stages_cleared < config.last_stage || (whole && !check.reached_end)) {
        std::fprintf(stderr,
                     "velkaris-search: %s: no run written: played back from its replay, the run cleared %d stages and "
                     "stopped in stage %d%s%s\n",
                     title, check.stages_cleared, check.stage, check.error.empty() ? "" : ": ", check.error.c_str());
        return 1;
    }

    // Per-stage frame counts come from the search, separated by spaces.
    std::string stage_list;
    for (size_t s = 0; s < r.stage_frames.size(); ++s) stage_list += (s ? " " : "") + std::to_string(r.stage_frames[s]);
    std::vector<std::string> comments = {
        std::string("Sample run for the attract demo at ") + title + ", found by velkaris-search.",
        "After a change to the game logic or the maps, find it again (README, \"Sample replays\").",
        "Found with: " + found_with + (from_earlier ? " (its first stages taken from an earlier search with --from)" : ""),
        "Clears " + std::to_string(check.stages_cleared) + " stages in " + std::to_string(check.play_frames) +
            " play frames (by stage: " + stage_list + "); final score " + std::to_string(check.score) + ".",
    };
    // A file that cannot be opened also fails `good()` after the write, so both cases exit with 2.
    std::ofstream f(out_path, std::ios::binary);
    f << datagen::format_run_text(run, comments);
    if (!f.good()) {
        std::fprintf(stderr, "velkaris-search: cannot write %s\n", out_path.c_str());
        return 2;
    }
    // The figures on stdout come from the playback check, not from the search.
    std::printf("difficulty=%s stages=%d frames=%ld score=%d seconds=%.1f out=%s\n", kDifficultyNames[config.difficulty],
                check.stages_cleared, check.play_frames, check.score, seconds, out_path.c_str());
    return 0;
}
