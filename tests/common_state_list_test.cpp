// The list of the run's state: it names every global of the game core, its
// hash sees the fields that matter and nothing else, and a save state put
// back continues the run exactly.
#include <gtest/gtest.h>

#include <fnmatch.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "common/state_list.h"
#include "play/play_frame.h"
#include "tools/replay/replay_runner.h"

namespace {

struct CoreSymbol {
    std::string object;
    std::string name;
};

// The data and bss symbols that the core library defines, by object file.
std::vector<CoreSymbol> core_data_symbols() {
    const std::string cmd = "nm -C --defined-only " VELKARIS_BINARY_DIR "/libvelkaris_core.a 2>/dev/null";
    std::vector<CoreSymbol> out;
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::string object;
    char line[4096];
    while (std::fgets(line, sizeof line, p)) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        if (s.empty()) continue;
        if (s.back() == ':') {
            object = s.substr(0, s.size() - 1);
            continue;
        }
        // "<address> <type> <name>"
        const size_t t = s.find(' ');
        if (t == std::string::npos || t + 3 > s.size()) continue;
        const char type = s[t + 1];
        if (std::strchr("bBdDuVv", type) == nullptr) continue;
        const std::string name = s.substr(t + 3);
        // What the sanitizers, the assembler and the standard library add
        // of their own.
        if (name.rfind("std::", 0) == 0 || name.rfind("__odr_asan", 0) == 0 || name.rfind("__asan", 0) == 0 || name.rfind("__ubsan", 0) == 0 ||
            name.rfind(".L", 0) == 0)
            continue;
        out.push_back({object, name});
    }
    pclose(p);
    return out;
}

bool matches(const char* pattern, const std::string& text) { return fnmatch(pattern, text.c_str(), 0) == 0; }

const StateExclusion* exclusion_for(const CoreSymbol& s) {
    for (const StateExclusion& e : state_exclusions())
        if (matches(e.object, s.object) && matches(e.symbol, s.name)) return &e;
    return nullptr;
}

}  // namespace

// Every global of the core is in the state list or excluded with a reason;
// every row of the list names a real global, and no row is also excluded.
TEST(StateList, NamesEveryGlobalOfTheCore) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer moves constants into writable data; the plain build checks the list";
#endif
    const std::vector<CoreSymbol> symbols = core_data_symbols();
    ASSERT_GT(symbols.size(), 100u) << "nm found no symbols in libvelkaris_core.a";

    std::set<std::string> listed;
    for (const StateBlock& b : state_blocks()) {
        EXPECT_TRUE(listed.insert(b.symbol).second) << "listed twice: " << b.symbol;
        EXPECT_GT(b.size, 0u) << b.symbol;
    }

    std::set<std::string> defined;
    for (const CoreSymbol& s : symbols) {
        defined.insert(s.name);
        const bool in_list = listed.count(s.name) > 0;
        const StateExclusion* ex = exclusion_for(s);
        EXPECT_TRUE(in_list || ex) << "global of the game core missing from the state list: " << s.object << ": "
                                   << s.name << "\n  add it to the state blocks in common/state_list.cpp, or, "
                                   << "if it is not run state, to the exclusions there with the reason (a global in an "
                                   << "anonymous namespace or a function needs a name the list can reach)";
        EXPECT_FALSE(in_list && ex) << s.name << " is both listed and excluded (" << ex->why << ")";
    }
    for (const std::string& name : listed)
        EXPECT_TRUE(defined.count(name)) << "state list row names no global of the core: " << name;
}

namespace {

// A fixed scene with one live record of each pool, so that the hash has
// fields to see.
void set_up_scene() {
    for (const StateBlock& b : state_blocks()) std::memset(b.data, 0, b.size);
    map_rows = 12;
    map_columns = 40;
    placed_enemies[3].state = ENEMY_ACTIVE;
    placed_enemies[3].x = 100.5;
    placed_enemies[3].parts_b[2].state = ENEMY_ACTIVE;
    placed_enemies[3].parts_b[2].recoil = 1.25;
    effects[7].state = 2;
    effects[7].x = 3.0;
    enemy_bullets[5].state = BULLET_FLYING;
    enemy_bullets[5].owner_records = EnemyPool(placed_enemies);
    enemy_bullets[5].owner_parts = PartList(placed_enemies[3].parts_b);
    game_rand_state = 1;
    player_x = 0.0;
}

}  // namespace

// The hash follows the fields of live records, doubles to the bit, and
// pointers by what they point at; padding, free slots, cells beyond the map
// and the cosmetic shake do not move it.
TEST(StateHash, SeesFieldsNotPaddingOrLeftovers) {
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool changes_hash;
    };
    const Change changes[] = {
        {"a live enemy's x by one bit",
         [] { placed_enemies[3].x = std::nextafter(placed_enemies[3].x, 1e9); }, true},
        {"a mounted part's recoil", [] { placed_enemies[3].parts_b[2].recoil = 1.5; }, true},
        {"+0.0 to -0.0", [] { player_x = -0.0; }, true},
        {"a live effect's x", [] { effects[7].x = 4.0; }, true},
        {"the random source", [] { game_rand(); }, true},
        {"a bullet's owner part list", [] { enemy_bullets[5].owner_parts = PartList(placed_enemies[4].parts_b); }, true},
        {"a map cell inside the map", [] { terrain_layer[11][39] = 5; }, true},
        {"the padding of a live enemy",
         [] {
             auto* bytes = reinterpret_cast<unsigned char*>(&placed_enemies[3]);
             // The bytes between box_damageable (a byte) and work_a (an int).
             static_assert(offsetof(EnemyRecord, work_a) > offsetof(EnemyRecord, box_damageable) + 1);
             const size_t at = offsetof(EnemyRecord, box_damageable) + 1;
             std::memset(bytes + at, 0xAB, offsetof(EnemyRecord, work_a) - at);
         },
         false},
        {"the leftovers of a free enemy slot", [] { placed_enemies[10].x = 7.0; }, false},
        {"the leftovers of a free part", [] { placed_enemies[3].parts_a[0].x = 7.0; }, false},
        {"a map cell beyond the map", [] { terrain_layer[12][0] = -1; }, false},
        {"the screen shake offsets", [] { shake_dx = 3; }, false},
    };
    for (const Change& c : changes) {
        set_up_scene();
        const uint64_t before = hash_game_state();
        EXPECT_EQ(hash_game_state(), before) << c.what;
        c.apply();
        if (c.changes_hash) EXPECT_NE(hash_game_state(), before) << c.what;
        else EXPECT_EQ(hash_game_state(), before) << c.what;
    }
}

TEST(SaveState, RefusesAStateOfAnotherSize) {
    set_up_scene();
    SaveState s = save_game_state();
    s.bytes.pop_back();
    placed_enemies[3].x = 1.0;
    EXPECT_FALSE(load_game_state(s));
    EXPECT_EQ(placed_enemies[3].x, 1.0);
}

namespace {

// Play frames of the run and their hashes. The machine's weapons are kept
// at full life before every step, the same way in every pass, so that the
// sample replay plays on however well the stage's enemies aim.
std::vector<uint64_t> play_hashes(ReplayRun& run, int frames) {
    std::vector<uint64_t> hashes;
    for (;;) {
        for (int w = 0; w < WEAPON_COUNT; ++w)
            if (weapon_enabled[w] != 0) weapon_life[w] = 100;
        if (static_cast<int>(hashes.size()) >= frames || !run.step()) break;
        if (run.last_step_was_play()) hashes.push_back(hash_game_state());
    }
    return hashes;
}

}  // namespace

// A sample replay played N frames, saved, played M more, put back and
// played M again gives the same hashes; so does a save state taken before
// the first stage's start, across the whole stage. A save state of another
// moment put back in between makes the hashes differ.
TEST(SaveState, RestoredRunContinuesExactly) {
    ReplayRunConfig config;
    config.difficulty = 1;
    config.data_dir = VELKARIS_BINARY_DIR "/run/dat";
    config.replay_path = VELKARIS_BINARY_DIR "/run/dat/mihon1.rpy";
    ReplayRun run;
    std::string error;
    ASSERT_TRUE(run.start(config, &error)) << error;

    const SaveState at_start = save_game_state();  // before the stage start
    const std::vector<uint64_t> first = play_hashes(run, 3000);
    ASSERT_EQ(first.size(), 3000u);
    const SaveState mid = save_game_state();
    const std::vector<uint64_t> a = play_hashes(run, 2000);
    ASSERT_EQ(a.size(), 2000u);
    ASSERT_NE(a.front(), a.back());

    ASSERT_TRUE(load_game_state(mid));
    EXPECT_EQ(play_hashes(run, 2000), a);

    ASSERT_TRUE(load_game_state(at_start));
    EXPECT_EQ(play_hashes(run, 3000), first);

    // Negative control: one more random draw after the restore shows.
    ASSERT_TRUE(load_game_state(mid));
    game_rand();
    EXPECT_NE(play_hashes(run, 2000), a);
    run.finish();
}
