// Wave generators and the drop-in spawner: the codes that stay in the spawn
// layer and release enemies while their cell lies in the ring around the view.
#include <initializer_list>

#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "enemies/handler_tables.h"
#include "play/scaling.h"
#include "play/spawners.h"
#include "play/stage_start.h"
#include "play/world_update.h"

namespace {

constexpr short EASY = 0;
constexpr short HARD = 2;
constexpr short EASY_REPLACED_KIND = 4;  // released as kind 0 on EASY

// The steps of a cycle that release a kind, as bits 1 << step.
constexpr unsigned on(std::initializer_list<int> steps) {
    unsigned m = 0;
    for (int s : steps) m |= 1u << s;
    return m;
}

struct Release {
    unsigned steps;
    short kind;
    short max;
};

bool from_side(short mode) { return mode == SPAWN_MODE_LEFT || mode == SPAWN_MODE_RIGHT; }

// The release of the step due now, if any.
void run_generator(int column, int row, short mode, short period, short steps,
                   std::initializer_list<Release> releases) {
    const short s = wave_slot_due(mode, period, steps);
    if (s <= 0 || s >= 32) return;
    for (const Release& r : releases) {
        if ((r.steps >> s & 1u) != 0) {
            spawn_wave_enemy(column, row, r.kind, period, r.max);
            return;
        }
    }
}

// A generator reached from the left or right column of the ring.
template <short Period, short Steps>
void side_generator(int column, int row, short mode, std::initializer_list<Release> releases) {
    if (from_side(mode)) run_generator(column, row, mode, Period, Steps, releases);
}

void wave_65(int c, int r, short m) { side_generator<20, 14>(c, r, m, {{on({1, 3, 5}), 8, 3}, {on({4, 8}), 0, 3}, {on({10}), 1, 1}}); }
void wave_66(int c, int r, short m) { side_generator<20, 14>(c, r, m, {{on({1, 3, 5}), 8, 3}, {on({4, 8}), 4, 3}, {on({10}), 1, 1}}); }
void wave_67(int c, int r, short m) { side_generator<40, 6>(c, r, m, {{on({1, 3}), 0, 3}, {on({2, 4}), 4, 3}}); }
void wave_68(int c, int r, short m) { side_generator<100, 6>(c, r, m, {{on({1, 2, 3, 4}), 3, 4}}); }
void wave_69(int c, int r, short m) { side_generator<40, 6>(c, r, m, {{on({1, 2, 4}), 0, 3}, {on({3}), 2, 1}}); }
void wave_70(int c, int r, short m) { side_generator<40, 6>(c, r, m, {{on({1, 2, 4}), 4, 3}, {on({3}), 2, 1}}); }
void wave_71(int c, int r, short m) { side_generator<40, 6>(c, r, m, {{on({1, 2, 4}), 0, 3}, {on({3}), 6, 1}}); }
void wave_72(int c, int r, short m) { side_generator<40, 6>(c, r, m, {{on({1, 2, 4}), 4, 3}, {on({3}), 6, 1}}); }
void wave_73(int c, int r, short m) { side_generator<140, 5>(c, r, m, {{on({1, 2, 3, 4}), 1, 2}}); }
void wave_74(int c, int r, short m) { side_generator<140, 5>(c, r, m, {{on({1, 2, 3, 4}), 2, 2}}); }
void wave_75(int c, int r, short m) { side_generator<140, 5>(c, r, m, {{on({1, 2, 3, 4}), 6, 2}}); }

// Reached from the top row of the ring only.
void wave_76(int c, int r, short m) {
    if (m == SPAWN_MODE_TOP) run_generator(c, r, m, 80, 6, {{on({1, 2, 3, 4}), 7, 4}});
}

void wave_77(int c, int r, short m) { side_generator<80, 6>(c, r, m, {{on({1, 2, 3, 4}), 5, 4}}); }
void wave_78(int c, int r, short m) { side_generator<80, 5>(c, r, m, {{on({1, 3}), 1, 2}, {on({2, 4}), 2, 2}}); }
void wave_79(int c, int r, short m) { side_generator<70, 6>(c, r, m, {{on({1, 2, 3, 4}), 4, 4}}); }

// Codes 80 and 81 release at half the rate while the slow-wave timer runs.
short slowed_period() { return wave_slow_timer >= 1 ? 80 : 40; }

void wave_80(int c, int r, short m) {
    if (!from_side(m)) return;
    run_generator(c, r, m, slowed_period(), 8,
                  {{on({1, 4}), 0, 3}, {on({2, 5}), 4, 3}, {on({3}), 1, 1}, {on({6}), 2, 1}});
}
void wave_81(int c, int r, short m) {
    if (!from_side(m)) return;
    run_generator(c, r, m, slowed_period(), 8,
                  {{on({1, 4}), 0, 3}, {on({2, 5}), 4, 3}, {on({3}), 1, 1}, {on({6}), 6, 1}});
}

// Stage 1 runs a shorter cycle without the closing step.
void wave_82(int c, int r, short m) {
    if (!from_side(m)) return;
    if (current_stage == 1) {
        run_generator(c, r, m, 20, 10, {{on({1, 3, 5}), 8, 3}, {on({4, 8}), 0, 3}});
    } else {
        run_generator(c, r, m, 20, 14, {{on({1, 3, 5}), 8, 3}, {on({4, 8}), 0, 3}, {on({10}), 2, 1}});
    }
}
void wave_83(int c, int r, short m) {
    if (!from_side(m)) return;
    if (current_stage == 1) {
        run_generator(c, r, m, 20, 10, {{on({1, 3, 5}), 8, 3}, {on({4, 8}), 1, 2}});
    } else {
        run_generator(c, r, m, 20, 12, {{on({1, 3, 5}), 8, 3}, {on({4, 8}), 4, 3}});
    }
}

void wave_84(int c, int r, short m) { side_generator<20, 12>(c, r, m, {{on({1, 3, 5}), 8, 3}, {on({2, 8}), 2, 2}}); }

void wave_85(int c, int r, short m) {
    const short kind = difficulty >= HARD ? 4 : 0;
    side_generator<24, 10>(c, r, m, {{on({1, 3, 5}), 8, 3}, {on({4, 8}), kind, 3}});
}

void wave_86(int c, int r, short m) { side_generator<24, 10>(c, r, m, {{on({1, 3, 5}), 0, 3}, {on({4, 8}), 1, 1}}); }
void wave_87(int c, int r, short m) { side_generator<40, 6>(c, r, m, {{on({1, 2, 3, 4}), 9, 4}}); }
void wave_88(int c, int r, short m) { side_generator<24, 10>(c, r, m, {{on({1, 3, 5}), 0, 3}, {on({4}), 1, 1}, {on({8}), 6, 1}}); }
void wave_89(int c, int r, short m) { side_generator<24, 1>(c, r, m, {{on({1}), 10, 1}}); }

// Codes 90 and 91 wait until four hatches or collapses have been counted.
void wave_90(int c, int r, short m) {
    if (stage_event_count < 4) return;
    side_generator<20, 14>(c, r, m, {{on({1, 3, 5}), 0, 3}, {on({4, 8}), 1, 3}, {on({10}), 2, 1}});
}
void wave_91(int c, int r, short m) {
    if (stage_event_count < 4) return;
    side_generator<20, 14>(c, r, m, {{on({1, 3, 5}), 0, 3}, {on({4, 8}), 1, 3}, {on({10}), 6, 1}});
}

// Stage 3 only, once the machine has reached the generator's column.
void wave_96(int c, int r, short m) {
    if (current_stage != 3 || player_x < 40.0 * c + 20) return;
    side_generator<30, 1>(c, r, m, {{on({1}), 10, 1}});
}

// The machine's movement along the edge's axis: the ones digit of the move
// code (1 left, 2 right) for the side columns, the tens digit (1 up, 2 down)
// for the top and bottom rows.
int movement_toward(short edge) {
    if (edge == SPAWN_MODE_LEFT || edge == SPAWN_MODE_RIGHT) return player_move_code % 10;
    return player_move_code / 10;
}

}  // namespace

// One row per code 65..96; codes 92 to 95 release nothing.
const EdgeSpawner wave_spawners[WAVE_CODE_COUNT] = {
    wave_65,  // 65
    wave_66,  // 66
    wave_67,  // 67
    wave_68,  // 68
    wave_69,  // 69
    wave_70,  // 70
    wave_71,  // 71
    wave_72,  // 72
    wave_73,  // 73
    wave_74,  // 74
    wave_75,  // 75
    wave_76,  // 76: top row only
    wave_77,  // 77
    wave_78,  // 78
    wave_79,  // 79
    wave_80,  // 80
    wave_81,  // 81
    wave_82,  // 82
    wave_83,  // 83
    wave_84,  // 84
    wave_85,  // 85
    wave_86,  // 86
    wave_87,  // 87
    wave_88,  // 88
    wave_89,  // 89
    wave_90,  // 90
    wave_91,  // 91
    nullptr,  // 92: nothing
    nullptr,  // 93: nothing
    nullptr,  // 94: nothing
    nullptr,  // 95: nothing
    wave_96,  // 96
};
static_assert(sizeof(wave_spawners) / sizeof(wave_spawners[0]) == WAVE_CODE_COUNT);

const EdgeSpawner drop_in_spawner = spawn_drop_in_enemy;

short wave_slot_due(short edge, short period, short steps) {
    if (edge < SPAWN_MODE_LEFT || edge > SPAWN_MODE_BOTTOM || steps <= 0) return 0;
    const int b = scale_interval_by_rank(period);
    const int toward = edge <= SPAWN_MODE_RIGHT ? edge : edge - 2;
    const int m = movement_toward(edge);
    int c;
    if (m == 0) c = b * 3 / 2;        // standing still that way
    else if (m == toward) c = b;      // moving toward the edge
    else c = 2 * b;                   // moving away from it
    const int o = (edge == SPAWN_MODE_LEFT || edge == SPAWN_MODE_TOP) ? c / 2 : 0;
    const int cycle = steps * c;
    if (cycle <= 0) return 0;
    int t = stage_frame % cycle;
    if (t < 0) t += cycle;
    for (int i = 0; i < steps; ++i) {
        if (t == c * i + o) return static_cast<short>(i + 1);
    }
    return 0;
}

void spawn_wave_enemy(int column, int row, short kind, short period, short max) {
    if (difficulty == EASY && kind == EASY_REPLACED_KIND) kind = 0;
    if (kind < 0 || kind >= WAVE_KIND_COUNT) return;
    if (wave_cooldown[kind] > 0) return;
    const int slot = find_free_enemy_slot(wave_enemies);
    if (slot < 0) return;
    if (wave_live_count[kind] >= max) return;

    init_enemy(wave_enemies, slot, kind);
    EnemyRecord& e = wave_enemies[slot];
    e.x = 40.0 * column + 20;
    e.y = 40.0 * row;
    e.facing = e.x < player_x ? 1 : 0;  // faces the machine

    ++wave_live_count[kind];
    wave_cooldown[kind] = static_cast<short>(scale_interval_by_rank(period) - 1);
}

void spawn_drop_in_enemy(int column, int row, short mode) {
    (void)column;
    (void)row;
    if (!from_side(mode)) return;
    const int p = stage_frame % 600 >= 300 ? scale_interval_by_rank(75) : scale_interval_by_rank(50);
    if (stage_frame % p != 0) {
        drop_in_latch = 0;
        return;
    }
    if (drop_in_latch != 0) return;
    const int slot = find_free_enemy_slot(enemy_projectiles);
    if (slot < 0) return;
    init_enemy(enemy_projectiles, slot, 0);
    EnemyRecord& e = enemy_projectiles[slot];
    e.x = player_x;
    e.y = -camera_y - 32;  // just above the top of the view
    e.timer = 1;
    drop_in_latch = 1;
}
