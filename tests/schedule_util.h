// For the frame-by-frame schedule tests: the intervals as the schedules scale
// them, and the bodies of the placed records run without their parts, so
// that every request a body writes to a part stays there to be read (and
// cleared) after the frame.
#pragma once

#include <cmath>
#include <cstddef>

#include <gtest/gtest.h>

#include "common/enemy_record.h"
#include "common/player_state.h"
#include "enemies/handler_tables.h"
#include "play/scaling.h"

namespace schedule_test {

// One pass of the placed records as the world update runs them, but with no
// part handlers: the frame count, the view test and the kind's handler. The
// stage clock and the sound cooldowns are left to the caller.
inline void run_bodies_once() {
    const auto& kinds = enemy_handler_tables().kinds[0];
    for (int i = 0; i < PLACED_ENEMY_COUNT; ++i) {
        EnemyRecord& r = placed_enemies[i];
        if (r.state < ENEMY_CREATED) continue;
        if (r.seen == 1) r.frame = next_frame(r.frame);
        const bool inside = enemy_in_view(r);
        if (r.on_screen_only != 0 && !inside && r.state < ENEMY_DESTROYED) continue;
        if (inside) r.seen = 1;
        if (r.kind >= 0 && static_cast<std::size_t>(r.kind) < kinds.size() && kinds[r.kind] != nullptr)
            kinds[r.kind](i);
    }
}

// Reads a part's request and clears it.
inline short take_request(EnemyPart& part) {
    const short n = part.fire_requests;
    part.fire_requests = 0;
    return n;
}

// True on frame f of an interval with period p and phase q, both scaled as
// the schedules scale them (the wide form for the wide intervals).
inline bool every(int f, short p, short q) { return f % scale_interval(p) == scale_interval(q); }
inline bool every_wide(int f, short p, short q) { return f % scale_interval_wide(p) == scale_interval_wide(q); }

// v moved toward 0 by step, and 0 when the step would cross it (braking).
inline double toward_zero(double v, double step) {
    if (v > 0) return v - step < 0 ? 0 : v - step;
    if (v < 0) return v + step > 0 ? 0 : v + step;
    return 0;
}

// The walkers' 0.2 steps reach the limits the rules name, also when the sum
// of steps lands a hair beyond the limit in doubles.
constexpr double kSlack = 1e-6;

// A walker's speed one frame on under its distance band, from speed v with
// the machine d px ahead (d < 0: behind it): ahead by at most `near` it backs
// off, 0.2 a frame while at least -2.8 (so down to -3.0); ahead by `far` or
// more it closes in, 0.2 a frame while at most 1.8 (so up to 2.0); between,
// or behind, it brakes toward 0 by 0.2.
inline double walker_band_speed(double v, int d, int near, int far) {
    if (d < 0 || (d > near && d < far)) return toward_zero(v, 0.2);
    if (d <= near) return v >= -2.8 - kSlack ? v - 0.2 : v;
    return v <= 1.8 + kSlack ? v + 0.2 : v;
}

// The distance the machine keeps ahead of a walker on frame f while its band
// near..far is probed, 40 frames each in turn: the near edge and 1 beyond it,
// 1 short of the far edge and the far edge, 40 inside the near edge, 60
// behind the walker (negative), and level with it (not behind: it backs off).
inline int band_probe_distance(int f, int near, int far) {
    const int ds[7] = {near, near + 1, far - 1, far, near - 40, -60, 0};
    return ds[(f / 40) % 7];
}

// One probed frame of a walker's distance bands: the close bands (170..210)
// above cycle frame `close_from`, else 290..330. The machine is put
// band_probe_distance ahead of it (`ahead` -1 when it faces left), each band
// limit is met once from its exact edge value, then `step` runs the frame;
// the frame count, no pause, the close-half flag and the speed are checked.
template <class Step>
void probe_walker_band_frame(EnemyRecord& r, int cycle, int close_from, double ahead, Step step) {
    const int f = r.frame + 1;
    const bool close = f % cycle > close_from;
    const int near = close ? 170 : 290, far = close ? 210 : 330;
    const int d = band_probe_distance(f, near, far);
    r.x = std::round(r.x);
    player_x = r.x + ahead * d;
    if (f % 40 == 20 && d == near) r.speed = -2.8;
    if (f % 40 == 20 && d == far) r.speed = 1.8;
    const double want = walker_band_speed(r.speed, d, near, far);
    step();
    ASSERT_EQ(r.frame, f);
    ASSERT_EQ(r.stagger, 0);
    EXPECT_EQ(r.work_a, close ? 1 : 0) << "frame " << f;
    ASSERT_NEAR(r.speed, want, 1e-9) << "frame " << f << " d " << d;
}

// SUPER HARD at rank 0 and at its highest rank, 40 (ten times the difficulty
// plus one). The plain interval n is n at rank 0 and n * 120 / 124 at rank 40;
// the wide one n * 120 / 118 and n * 120 / 122; never below 3. The values are
// worked out beforehand for the numbers the schedules use, so a schedule that
// loses its scaling, or scales by the wrong rank term, misses its frames at
// rank 40 though it keeps them at rank 0.
struct SuperHardInterval {
    int n, wide_rank0, plain_rank40, wide_rank40;
};
inline constexpr SuperHardInterval SUPER_HARD_INTERVALS[] = {
    {0, 3, 3, 3}, {8, 8, 7, 7}, {10, 10, 9, 9}, {16, 16, 15, 15},
    {18, 18, 17, 17}, {20, 20, 19, 19}, {22, 22, 21, 21}, {28, 28, 27, 27},
    {30, 30, 29, 29}, {32, 32, 30, 31}, {35, 35, 33, 34}, {40, 40, 38, 39},
    {45, 45, 43, 44}, {50, 50, 48, 49}, {56, 56, 54, 55}, {60, 61, 58, 59},
    {65, 66, 62, 63}, {70, 71, 67, 68}, {72, 73, 69, 70}, {75, 76, 72, 73},
    {80, 81, 77, 78}, {85, 86, 82, 83}, {90, 91, 87, 88}, {100, 101, 96, 98},
    {106, 107, 102, 104}, {110, 111, 106, 108}, {120, 122, 116, 118}, {130, 132, 125, 127},
    {140, 142, 135, 137}, {150, 152, 145, 147}, {159, 161, 153, 156}, {160, 162, 154, 157},
    {170, 172, 164, 167}, {180, 183, 174, 177}, {200, 203, 193, 196}, {210, 213, 203, 206},
    {220, 223, 212, 216}, {240, 244, 232, 236}, {260, 264, 251, 255}, {280, 284, 270, 275},
    {290, 294, 280, 285}, {300, 305, 290, 295}, {320, 325, 309, 314}, {330, 335, 319, 324},
    {360, 366, 348, 354}, {400, 406, 387, 393}, {440, 447, 425, 432}, {450, 457, 435, 442},
    {480, 488, 464, 472}, {600, 610, 580, 590}, {800, 813, 774, 786},
};

struct SuperHardLevel {
    short rank;  // 0 or 40
    int at(int n) const { return look_up(n, false); }
    int wide(int n) const { return look_up(n, true); }

private:
    int look_up(int n, bool wide_form) const {
        for (const SuperHardInterval& v : SUPER_HARD_INTERVALS) {
            if (v.n != n) continue;
            if (rank == 0) return wide_form ? v.wide_rank0 : (n < 3 ? 3 : n);
            return wide_form ? v.wide_rank40 : v.plain_rank40;
        }
        ADD_FAILURE() << "no worked-out interval for " << n;
        return -1;
    }
};
inline constexpr SuperHardLevel SUPER_HARD_LEVELS[] = {{0}, {40}};

// Each difficulty at rank 0 and at its highest rank, ten times the difficulty
// plus one: a schedule that loses the rank's part of its scaling keeps its
// frames at rank 0 but misses them at the top rank.
struct RankLevel {
    short difficulty, rank;
};
inline constexpr RankLevel RANK_LEVELS[] = {{0, 0}, {0, 10}, {1, 0}, {1, 20}, {2, 0}, {2, 30}, {3, 0}, {3, 40}};

}  // namespace schedule_test
