#include <gtest/gtest.h>

#include "common/game_state.h"
#include "play/scaling.h"

namespace {

struct ScaleCase {
    short difficulty;
    short rank;
    short n;
    short plain;    // scale_interval
    short wide;     // scale_interval_wide
    short by_rank;  // scale_interval_by_rank
};

// Integer arithmetic throughout: n * 120 / (rank / 10 + base), floor 3.
const ScaleCase kCases[] = {
    // rank 0: x2, x1.5, x1.2, x1 (wide x3, x1.82, x1.30, x1.02)
    {0, 0, 60, 120, 180, 120},
    {1, 0, 60, 90, 109, 90},
    {2, 0, 60, 72, 78, 72},
    {3, 0, 60, 60, 61, 60},
    // rank 20: the plain and wide forms see 2 more points of base, by_rank 20
    {0, 20, 60, 116, 171, 90},
    {1, 20, 60, 87, 105, 72},
    {3, 20, 60, 59, 60, 51},
    // rank 9 is still 0 for the plain forms (integer rank / 10)
    {1, 9, 60, 90, 109, 80},
    // rank at its ceiling on SUPER HARD
    {3, 40, 100, 96, 98, 75},
    // the floor of 3
    {3, 0, 1, 3, 3, 3},
    {0, 0, 1, 3, 3, 3},
    {2, 0, 2, 3, 3, 3},
    {0, 0, 0, 3, 3, 3},
    {1, 0, -50, 3, 3, 3},
    // just above the floor: 3 * 120 / 120 = 3, 4 * 120 / 120 = 4
    {3, 0, 4, 4, 4, 4},
};

class ScalingTest : public ::testing::Test {
protected:
    void TearDown() override {
        difficulty = 0;
        rank = 0;
    }
};

TEST_F(ScalingTest, IntervalsPerDifficultyAndRank) {
    for (const ScaleCase& c : kCases) {
        difficulty = c.difficulty;
        rank = c.rank;
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " rank " << c.rank
                                        << " n " << c.n);
        EXPECT_EQ(scale_interval(c.n), c.plain);
        EXPECT_EQ(scale_interval_wide(c.n), c.wide);
        EXPECT_EQ(scale_interval_by_rank(c.n), c.by_rank);
    }
}

TEST_F(ScalingTest, BulletSpeedIsScaledInDoubles) {
    const double speeds[] = {4.0, 5.2, 0.0, -3.0};
    const int divisors[] = {21, 18, 14, 11};
    for (short d = 0; d < 4; ++d) {
        difficulty = d;
        for (short r : {short{0}, short{40}}) {
            rank = r;  // the rank never enters the speed
            for (double v : speeds) EXPECT_EQ(scale_bullet_speed(v), v * 16 / divisors[d]);
        }
    }
    difficulty = 2;
    EXPECT_DOUBLE_EQ(scale_bullet_speed(4.0), 4.571428571428571);
}

TEST_F(ScalingTest, UnknownDifficultyLeavesValuesAloneAboveTheFloor) {
    for (short d : {short{-1}, short{4}, short{100}}) {
        difficulty = d;
        EXPECT_EQ(scale_interval(60), 60);
        EXPECT_EQ(scale_interval_wide(1), 3);
        EXPECT_EQ(scale_interval_by_rank(200), 200);
        EXPECT_EQ(scale_bullet_speed(5.2), 5.2);
    }
}

// A rank written below 0 would make the by-rank divisor 0 at -60 on EASY;
// it is read as 0.
TEST_F(ScalingTest, NegativeRankIsReadAsZero) {
    difficulty = 0;
    for (short r : {short{-60}, short{-600}, short{-605}, short{-32768}}) {
        rank = r;
        EXPECT_EQ(scale_interval(60), 120);
        EXPECT_EQ(scale_interval_wide(60), 180);
        EXPECT_EQ(scale_interval_by_rank(60), 120);
    }
}

// The result is a short: an interval that would pass 32767 stays at 32767
// instead of wrapping to a negative or zero period.
TEST_F(ScalingTest, HugeIntervalsSaturate) {
    difficulty = 0;
    rank = 0;
    EXPECT_EQ(scale_interval(16383), 32766);
    EXPECT_EQ(scale_interval(16384), 32767);
    EXPECT_EQ(scale_interval(32767), 32767);
    EXPECT_EQ(scale_interval_wide(32767), 32767);
    EXPECT_EQ(scale_interval_by_rank(32767), 32767);
}

struct HurtCase {
    short difficulty;
    short rank_before;
    int percent;
    short rank_after;
};

TEST_F(ScalingTest, HurtLowersRankByLifeLeft) {
    const HurtCase cases[] = {
        {2, 20, 0, 12},  {2, 20, 19, 12}, {2, 20, 20, 14}, {2, 20, 36, 14},
        {2, 20, 37, 16}, {2, 20, 53, 16}, {2, 20, 54, 18}, {2, 20, 70, 18},
        {2, 20, 71, 20}, {2, 20, 100, 20},
        {3, 5, 10, 0},   // would go to -7: raised to 0
        {1, 3, 25, 0},   // exactly to 0
        {0, 10, 0, 10},  // EASY: hits never lower it
        {0, 0, 0, 0},
    };
    for (const HurtCase& c : cases) {
        difficulty = c.difficulty;
        rank = c.rank_before;
        lower_rank_for_life(c.percent);
        EXPECT_EQ(rank, c.rank_after) << "difficulty " << c.difficulty << " percent " << c.percent;
    }
}

}  // namespace
