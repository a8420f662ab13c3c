/*
 * Checks the angle helpers on a turn of 1024 steps. The tables come from a running sum of one
 * step. reduce_angle folds any short into 0..1023, polar offsets add forward and sideways moves to
 * a base, and vector_angle turns a direction into a truncated step.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "common/angles.h"

namespace {

class Angles : public ::testing::Test {
protected:
    void SetUp() override { build_angle_tables(); }
};

TEST_F(Angles, TablesHoldTheRunningSumNotTheProduct) {
    double a = 0.0;
    for (int i = 0; i < 1024; ++i) {
        // Exact equality holds only if each entry is std::sin or std::cos of the same accumulated
        // double as here; multiplying the index by the step rounds differently.
        ASSERT_EQ(sin_table[i], std::sin(a)) << i;
        ASSERT_EQ(cos_table[i], std::cos(a)) << i;
        a += 0.0061359231515425786;
    }
    EXPECT_EQ(sin_table[0], 0.0);
    EXPECT_EQ(cos_table[0], 1.0);
    EXPECT_NEAR(sin_table[256], 1.0, 1e-12);
    EXPECT_NEAR(cos_table[512], -1.0, 1e-12);
    EXPECT_NEAR(sin_table[768], -1.0, 1e-12);
}

TEST_F(Angles, ReduceKeepsTheRemainderInRange) {
    EXPECT_EQ(reduce_angle(0), 0);
    EXPECT_EQ(reduce_angle(1024), 0);
    EXPECT_EQ(reduce_angle(1280), 256);
    EXPECT_EQ(reduce_angle(-256), 768);
    EXPECT_EQ(reduce_angle(-1024), 0);
    // The remainder stays in 0..1023 for negatives too: -1025 is one step short of -1024, so it
    // gives 1023, and 32767 is 32 * 1024 - 1, so it also gives 1023.
    EXPECT_EQ(reduce_angle(-1025), 1023);
    EXPECT_EQ(reduce_angle(32767), 1023);
}

TEST_F(Angles, PolarOffsetsAtZeroGoForwardAlongXAndSideAlongY) {
    const double b = 100.0;
    // Forward from the table entry, side from the entry a quarter turn away,
    // added as (forward + base) + sign * side part.
    EXPECT_EQ(polar_offset_x(0, b, 10, 5), (cos_table[0] * 10 + b) + -1.0 * (cos_table[256] * -5.0));
    EXPECT_EQ(polar_offset_y(0, b, 10, 5), (sin_table[0] * 10 + b) + -1.0 * (sin_table[256] * -5.0));
    // cos_table[0] is 1 and cos_table[256] is near 0, so x comes out near b + 10; sin_table[256]
    // near 1 puts y near b + 5.
    EXPECT_NEAR(polar_offset_x(0, b, 10, 5), b + 10, 1e-12);
    EXPECT_NEAR(polar_offset_y(0, b, 10, 5), b + 5, 1e-12);
    // A negative side turns the other way.
    EXPECT_EQ(polar_offset_y(0, b, 0, -5), b + 1.0 * (sin_table[768] * 5.0));
    // Nothing to add: the base comes back untouched.
    EXPECT_EQ(polar_offset_x(333, b, 0, 0), b);
    EXPECT_EQ(polar_offset_y(333, b, 0, 0), b);
}

TEST_F(Angles, PolarOffsetsReduceAnyAngle) {
    struct Case {
        short angle, same_as;
    };
    // -32768 is -32 whole turns and 2053 is two turns plus 5, so each must match its reduced twin
    // bit for bit.
    const Case cases[] = {{-256, 768}, {1280, 256}, {-1, 1023}, {2048 + 5, 5}, {-32768, 0}, {32767, 1023}};
    const double moves[][2] = {{10, 5}, {10, 0}, {0, 5}, {-7.5, -3.25}};
    for (const Case& c : cases) {
        for (const auto& m : moves) {
            EXPECT_EQ(polar_offset_x(c.angle, 1.5, m[0], m[1]), polar_offset_x(c.same_as, 1.5, m[0], m[1]))
                << c.angle;
            EXPECT_EQ(polar_offset_y(c.angle, 1.5, m[0], m[1]), polar_offset_y(c.same_as, 1.5, m[0], m[1]))
                << c.angle;
        }
    }
    EXPECT_NEAR(polar_offset_x(-256, 0, 10, 0), 0.0, 1e-12);
    EXPECT_NEAR(polar_offset_y(-256, 0, 10, 0), -10.0, 1e-12);
    // 1280 reduces to 256, so the forward 10 goes up y, and the side of 4 reads entry 512, where
    // cos is -1, giving x = -4.
    EXPECT_NEAR(polar_offset_x(1280, 0, 10, 4), -4.0, 1e-12);
    EXPECT_NEAR(polar_offset_y(1280, 0, 10, 4), 10.0, 1e-12);
}

TEST_F(Angles, VectorAngleTruncatesAndWraps) {
    struct Case {
        double dx, dy;
        short angle;
    };
    const Case cases[] = {
        {0, 100, 254},     // dx 0 is taken as 1: not 256
        {0, -100, 770},
        {-1, 0, 512},
        {1, -0.001, 0},    // 1024 wraps to 0
        {10, 0, 0},
        {1, 1, 127},       // atan(1) * 162.97... falls just short of 128
        {-1, -1, 639},
        {1, -1, 897},
        {-10, 5, 437},
        {-10, -5, 587},
        {3, 4, 151},
        {10, -5, 949},
    };
    for (const Case& c : cases) EXPECT_EQ(vector_angle(c.dx, c.dy), c.angle) << c.dx << ", " << c.dy;
}

}  // namespace
