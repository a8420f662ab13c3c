#include "tools/search/search_player.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/boss_state.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "common/replay_buffer.h"
#include "common/state_list.h"
#include "play/play_frame.h"
#include "play/player.h"
#include "shell/game_main.h"
#include "tools/replay/replay_runner.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t B_LEFT = 1, B_UP = 2, B_RIGHT = 4, B_DOWN = 8, B_SHOT = 16, B_JUMP = 32, B_CHANGE = 64;

// The input patterns tried at every decision, in the order that breaks ties:
// one button byte per frame of the segment; a pattern is repeated over the
// look-ahead. Jumps let go of JUMP on the segment's last frame, so that the
// next segment can press it afresh.
struct Pattern {
    const char* name;
    uint8_t hold;        // the buttons of every frame
    int jump_frames;     // JUMP is added on the first n frames (0 = none)
    bool change_first;   // WEAPON CHANGE on the first frame
};
const Pattern kPatterns[] = {
    {"walk on", B_RIGHT | B_SHOT, 0, false},
    {"jump on", B_RIGHT | B_SHOT, 99, false},
    {"hop on", B_RIGHT | B_SHOT, 4, false},
    {"wait", B_SHOT, 0, false},
    {"jump in place", B_SHOT, 99, false},
    {"step back", B_LEFT | B_SHOT, 0, false},
    {"jump back", B_LEFT | B_SHOT, 99, false},
    {"crouch", B_DOWN | B_SHOT, 0, false},
    {"aim up", B_UP | B_SHOT, 0, false},
    {"walk aiming up", B_RIGHT | B_UP | B_SHOT, 0, false},
    {"change weapon", B_RIGHT | B_SHOT, 0, true},
};
constexpr int kPatternCount = static_cast<int>(sizeof kPatterns / sizeof kPatterns[0]);
// The patterns tried as the second step when danger is near: walk on, jump
// on, wait, jump in place, step back, jump back, crouch.
constexpr int kAnswers[] = {0, 1, 3, 4, 5, 6, 7};

std::vector<uint8_t> pattern_bytes(const Pattern& p, int segment, int total) {
    std::vector<uint8_t> out(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        const int k = i % segment;
        uint8_t b = p.hold;
        if (p.jump_frames > 0 && k < p.jump_frames && k < segment - 1) b |= B_JUMP;
        if (p.change_first && k == 0) b |= B_CHANGE;
        out[static_cast<size_t>(i)] = b;
    }
    return out;
}

int enabled_weapons_alive() {
    int n = 0;
    for (int w = 0; w < WEAPON_COUNT; ++w)
        if (weapon_enabled[w] && weapon_life[w] > 0) ++n;
    return n;
}

int boss_damage() {
    int d = 0;
    for (int g = 0; g < BOSS_GAUGE_COUNT; ++g)
        if (boss_gauge_max[g] > 0) d += boss_gauge_max[g] - std::max(boss_gauge_hp[g], 0);
    return d;
}

// The enemies of groups 0 to 2 as a decision finds them, to measure the
// damage a pattern deals to them.
struct EnemySnap {
    int state, kind, hp;
};
constexpr int kHittablePools = 3;
EnemyRecord* const kPools[kHittablePools] = {placed_enemies, wave_enemies, enemy_projectiles};
constexpr int kPoolSizes[kHittablePools] = {PLACED_ENEMY_COUNT, WAVE_ENEMY_COUNT, ENEMY_PROJECTILE_COUNT};

std::vector<EnemySnap> snap_enemies() {
    std::vector<EnemySnap> out;
    for (int g = 0; g < kHittablePools; ++g)
        for (int i = 0; i < kPoolSizes[g]; ++i) out.push_back({kPools[g][i].state, kPools[g][i].kind, kPools[g][i].hp});
    return out;
}

// The hit points taken from the enemies that were active at the snapshot; a
// destroyed one counts whole.
long enemy_damage(const std::vector<EnemySnap>& before) {
    long d = 0;
    size_t k = 0;
    for (int g = 0; g < kHittablePools; ++g)
        for (int i = 0; i < kPoolSizes[g]; ++i, ++k) {
            const EnemySnap& b = before[k];
            const EnemyRecord& now = kPools[g][i];
            if (b.state != ENEMY_ACTIVE || b.hp <= 0 || now.kind != b.kind) continue;
            if (now.state == ENEMY_ACTIVE) d += std::max(0, b.hp - std::max(now.hp, 0));
            else if (now.state == ENEMY_DESTROYED || now.state == ENEMY_DYING) d += b.hp;
        }
    return d;
}

// The boss gauges in use, as "hp/max" each.
std::string gauges_text() {
    std::string t;
    for (int g = 0; g < BOSS_GAUGE_COUNT; ++g)
        if (boss_gauge_max[g] > 0 || g == 0)
            t += (g ? " " : "") + std::to_string(std::max(boss_gauge_hp[g], 0)) + "/" + std::to_string(boss_gauge_max[g]);
    return t;
}

// What a rollout ended in.
struct Outcome {
    bool dead = false;
    bool cleared = false;
    long frames = 0;  // play frames run
    int life = 0;     // the machine's life at the end
    double value = 0;
};

class Searcher {
public:
    explicit Searcher(const SearchConfig& c) : config_(c) {}

    SearchResult run();

private:
    struct Node {
        SaveState state;
        std::vector<int> ranking;  // patterns still worth trying, best first
        size_t choice = 0;
        bool kept = true;          // the save state is still held
        int frame = 0;             // its replay frame
    };

    bool setup(std::string* error);
    // Steps play frames with the buttons already in the replay buffer; stops
    // when the stage ends. Returns the frames run.
    long play(long n) {
        long i = 0;
        for (; i < n && game_state == STATE_PLAY; ++i)
            if (!game_run_frame()) break;
        return i;
    }
    void write_buttons(const std::vector<uint8_t>& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            const long at = replay_frame + static_cast<long>(i);
            if (at < REPLAY_INPUT_SIZE) replay_input[at] = bytes[i];
        }
    }
    Outcome rollout(const SaveState& from, int pattern, int frames);
    double rate(const SaveState& from, int pattern, bool deep);
    double value_now(long frames_run);
    bool search_stage(std::string* why);
    bool to_next_stage(std::string* why);

    SearchConfig config_;
    SearchTuning tuning_;  // the current stage's
    ReplayRun run_;
    std::string replay_path_;
    // Progress bookkeeping of the current stage.
    double best_x_ = 0;
    int stalled_ = 0;
    int start_score_ = 0;
    int boss_met_frame_ = -1;
    std::vector<EnemySnap> enemies_at_node_;
    int frontier_ = 0;  // the furthest play frame where the machine was lost
    int fails_ = 0;     // times it was lost there
};

bool Searcher::setup(std::string* error) {
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / "velkaris-search-XXXXXX.rpy").string();
    const int fd = mkstemps(tmpl.data(), 4);
    if (fd < 0) {
        *error = "cannot make a temporary file";
        return false;
    }
    close(fd);
    replay_path_ = tmpl;
    std::vector<uint8_t> bytes(REPLAY_INPUT_SIZE, 0);
    bytes[0] = config_.weapons;
    std::ofstream(replay_path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), REPLAY_INPUT_SIZE);
    ReplayRunConfig rc;
    rc.difficulty = config_.difficulty;
    rc.data_dir = config_.data_dir;
    rc.replay_path = replay_path_;
    rc.null_drawing = true;
    return run_.start(rc, error);
}

double Searcher::value_now(long frames_run) {
    if (game_state == STATE_STAGE_CLEAR) return 1e12;
    if (game_state != STATE_PLAY || total_weapon_life() <= 0) return -1e12 + static_cast<double>(frames_run) * 1e3;
    double v = 0;
    if (boss_defeated) v += 1e10;
    // Standing still keeps the life best; the longer the machine has not got
    // further, the more getting further counts.
    double progress_weight = stalled_ < 20 ? 10.0 : 10.0 * (1 + (stalled_ - 20) / 5);
    // A boss holds the machine where it is: standing still there is not being
    // stuck, and a growing pull to the right would outweigh the damage dealt.
    if (boss_engaged && tuning_.boss_progress_weight >= 0) progress_weight = tuning_.boss_progress_weight;
    // In a boss fight the clock is the enemy too: as the time runs short,
    // life kept counts for less against damage dealt (at the time limit the
    // life drains away anyway).
    if (boss_engaged && tuning_.boss_rate > 0) {
        // After the time limit the fight goes on while the life drains a
        // point per 10 frames: time and life left are both frames of fight,
        // worth the damage the boss takes in them.
        const double frames_left = time_left + 10.0 * total_weapon_life();
        v += frames_left * tuning_.boss_rate * tuning_.boss_weight;
    } else {
        double life_weight = tuning_.life_weight;
        if (boss_engaged) life_weight *= std::clamp(time_left / 3600.0, 0.25, 1.0);
        v += total_weapon_life() * life_weight;
    }
    v += player_x * progress_weight;
    v += boss_damage() * tuning_.boss_weight;
    v += (score - start_score_) * 0.2;
    // Held up (by a set piece that has to fall first, as a rule), damage to
    // the enemies counts more in the same measure as getting further.
    v += static_cast<double>(enemy_damage(enemies_at_node_)) * tuning_.enemy_weight * progress_weight / 10.0;
    return v;
}

Outcome Searcher::rollout(const SaveState& from, int pattern, int frames) {
    load_game_state(from);
    write_buttons(pattern_bytes(kPatterns[pattern], tuning_.segment, frames));
    Outcome o;
    o.frames = play(frames);
    o.cleared = game_state == STATE_STAGE_CLEAR;
    o.dead = !o.cleared && (game_state != STATE_PLAY || total_weapon_life() <= 0);
    o.life = game_state == STATE_PLAY ? total_weapon_life() : 0;
    o.value = value_now(o.frames);
    return o;
}

double Searcher::rate(const SaveState& from, int pattern, bool deep) {
    if (!deep) return rollout(from, pattern, tuning_.segment + tuning_.lookahead).value;
    // Two steps: the pattern for a segment, then the best of the answers to
    // what that brings.
    const Outcome first = rollout(from, pattern, tuning_.segment);
    if (first.dead || first.cleared) return first.value;
    const SaveState mid = save_game_state();
    double best = -1e300;
    for (int q : kAnswers) {
        Outcome o = rollout(mid, q, tuning_.segment + tuning_.lookahead);
        o.frames += first.frames;
        if (o.dead) o.value += static_cast<double>(first.frames) * 1e3;
        best = std::max(best, o.value);
    }
    return best;
}

bool Searcher::search_stage(std::string* why) {
    const int stage = current_stage;
    tuning_ = config_.tuning[std::clamp(stage, 1, 6)];
    // The stage's first frames only show it: no buttons.
    while (game_state == STATE_PLAY && stage_frame < 160) {
        write_buttons({0});
        play(1);
    }
    best_x_ = player_x;
    stalled_ = 0;
    boss_met_frame_ = -1;
    frontier_ = 0;
    fails_ = 0;
    start_score_ = score;
    std::vector<Node> path;
    int backtracks = 0;
    constexpr size_t kKeptStates = 64;

    auto new_node = [&]() {
        Node n;
        n.state = save_game_state();
        n.frame = replay_frame;
        enemies_at_node_ = snap_enemies();
        std::vector<std::pair<double, int>> scored;
        const int life_now = total_weapon_life();
        int best_life = -1;
        for (int p = 0; p < kPatternCount; ++p) {
            if (kPatterns[p].change_first && enabled_weapons_alive() < 2) continue;
            const Outcome o = rollout(n.state, p, tuning_.segment + tuning_.lookahead);
            scored.push_back({o.value, p});
            if (!o.dead) best_life = std::max(best_life, o.life);
        }
        // When every pattern costs life (or loses the machine), or in a boss
        // fight, each is rated again with the best answer to it.
        if (config_.deep && (boss_engaged || best_life < life_now))
            for (auto& [value, p] : scored) value = rate(n.state, p, true);
        // Best first; ties keep the pattern order.
        std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [value, p] : scored)
            if (value > -1e11) n.ranking.push_back(p);
        load_game_state(n.state);
        path.push_back(std::move(n));
        if (path.size() > kKeptStates) {
            Node& old = path[path.size() - 1 - kKeptStates];
            if (old.kept) {
                old.state.bytes.clear();
                old.state.bytes.shrink_to_fit();
                old.kept = false;
            }
        }
    };

    new_node();
    while (true) {
        Node& node = path.back();
        if (node.choice >= node.ranking.size()) {
            // Every pattern loses the machine here: back up and take the next
            // best choice a little earlier.
            if (++backtracks > config_.max_backtracks) {
                *why = "gave up after " + std::to_string(config_.max_backtracks) + " backtracks";
                break;
            }
            // The more often the machine is lost around the same place, the
            // further back the search goes.
            const int at = node.frame;
            if (at > frontier_ + tuning_.segment) {
                frontier_ = at;
                fails_ = 0;
            }
            const size_t back = 1 + static_cast<size_t>(fails_ / 2);
            ++fails_;
            for (size_t k = 0; k < back && !path.empty(); ++k) path.pop_back();
            if (path.empty() || !path.back().kept) {
                *why = "lost the machine with no earlier decision left to change";
                break;
            }
            path.back().choice += 1;
            if (config_.verbose)
                std::fprintf(stderr, "  stage %d: lost at play frame %d, back %zu decisions (backtrack %d)\n", stage, at,
                             back, backtracks);
            continue;
        }
        load_game_state(node.state);
        const int p = node.ranking[node.choice];
        write_buttons(pattern_bytes(kPatterns[p], tuning_.segment, tuning_.segment));
        play(tuning_.segment);
        if (config_.trace)
            std::fprintf(stderr, "    frame %d x %.0f y %.0f life %d boss %s time %d: %s\n", stage_frame, player_x, player_y,
                         total_weapon_life(), gauges_text().c_str(), time_left / 60, kPatterns[p].name);
        if (boss_engaged && boss_met_frame_ < 0) {
            boss_met_frame_ = stage_frame;
            if (config_.verbose)
                std::fprintf(stderr, "  stage %d: boss met at stage frame %d (time left %d s), life %d\n", stage, stage_frame,
                             time_left / 60, total_weapon_life());
        }
        if (game_state == STATE_STAGE_CLEAR) return true;
        if (game_state != STATE_PLAY || total_weapon_life() <= 0) {
            node.choice += 1;  // it died after all (the look-ahead saw beyond it)
            continue;
        }
        if (player_x > best_x_ + 1) {
            best_x_ = player_x;
            stalled_ = 0;
        } else {
            ++stalled_;
        }
        new_node();
    }
    // Report where the machine was.
    char buf[256];
    std::snprintf(buf, sizeof buf, " (stage %d, play frame %d, x %.0f, boss %s, boss gauges %s, life %d, time left %d s)", stage,
                  replay_frame, player_x, boss_engaged ? "engaged" : (boss_defeated ? "defeated" : "not met"),
                  gauges_text().c_str(), total_weapon_life(), time_left / 60);
    *why += buf;
    return false;
}

bool Searcher::to_next_stage(std::string* why) {
    for (long i = 0; i < 100000; ++i) {
        if (game_state == STATE_PLAY) return true;
        if (game_state == STATE_GAME_END || game_state == STATE_OPENING_LOAD) return false;
        if (!game_run_frame()) break;
    }
    *why = "the run did not reach the next stage (game state " + std::to_string(game_state) + ")";
    return false;
}

SearchResult Searcher::run() {
    SearchResult r;
    std::string error;
    if (!setup(&error)) {
        r.failure = error;
        return r;
    }
    long stage_start_frame = 1;
    if (!config_.prefix.empty()) {
        // Stages already found: played as they are, the search goes on after them.
        const long n = std::min<long>(static_cast<long>(config_.prefix.size()), REPLAY_INPUT_SIZE - 1);
        for (long i = 0; i < n; ++i) replay_input[i + 1] = config_.prefix[static_cast<size_t>(i)];
        int last = game_state;
        while (replay_frame <= n && game_state != STATE_GAME_END && game_state != STATE_OPENING_LOAD && game_run_frame()) {
            if (game_state == STATE_STAGE_CLEAR && last != STATE_STAGE_CLEAR) {
                r.stages_cleared += 1;
                r.stage_frames.push_back(replay_frame - stage_start_frame);
                stage_start_frame = replay_frame;
            }
            last = game_state;
        }
        if (config_.verbose)
            std::fprintf(stderr, "prefix: %d stages cleared in %ld play frames\n", r.stages_cleared, n);
    }
    while (true) {
        std::string why;
        if (!to_next_stage(&why)) {
            if (!why.empty()) r.failure = why;
            break;
        }
        const int stage = current_stage;
        if (stage > config_.last_stage) break;
        if (!search_stage(&why)) {
            r.failure = "stage " + std::to_string(stage) + ": " + why;
            r.cleared_frames = stage_start_frame - 1;
            break;
        }
        r.stages_cleared += 1;
        r.stage_frames.push_back(replay_frame - stage_start_frame);
        if (config_.verbose)
            std::fprintf(stderr, "stage %d cleared at play frame %d, score %d, life %d\n", stage, replay_frame - 1, score,
                         total_weapon_life());
        stage_start_frame = replay_frame;
        if (stage == config_.last_stage) break;
    }
    if (r.failure.empty()) r.cleared_frames = replay_frame - 1;
    r.play_frames = replay_frame - 1;
    r.score = score;
    r.frames.assign(replay_input + 1, replay_input + std::max(1, replay_frame));
    r.cleared = r.stages_cleared >= config_.last_stage;
    run_.finish();
    std::error_code ec;
    fs::remove(replay_path_, ec);
    return r;
}

}  // namespace

SearchResult search_run(const SearchConfig& config) {
    auto s = std::make_unique<Searcher>(config);
    return s->run();
}

PlaybackCheck check_playback(const std::vector<uint8_t>& replay, int difficulty, const std::string& data_dir) {
    PlaybackCheck c;
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / "velkaris-check-XXXXXX.rpy").string();
    const int fd = mkstemps(tmpl.data(), 4);
    if (fd < 0) {
        c.error = "cannot make a temporary file";
        return c;
    }
    close(fd);
    std::ofstream(tmpl, std::ios::binary).write(reinterpret_cast<const char*>(replay.data()), static_cast<std::streamsize>(replay.size()));
    {
        ReplayRun run;
        ReplayRunConfig rc;
        rc.difficulty = difficulty;
        rc.data_dir = data_dir;
        rc.replay_path = tmpl;
        if (run.start(rc, &c.error)) {
            c.ok = true;
            while (run.step()) {
                if (game_state == STATE_GAME_END) c.reached_end = true;
                if (game_state == STATE_PLAY) c.stage = current_stage;
            }
            c.stages_cleared = run.stages_cleared();
            c.play_frames = run.play_frames();
            c.score = score;
            if (!run.error().empty()) {
                c.error = run.error();
                c.ok = false;
            }
        }
        run.finish();
    }
    fs::remove(tmpl, ec);
    return c;
}
