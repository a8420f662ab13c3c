#include "common/angles.h"

#include <cmath>

double sin_table[1024];
double cos_table[1024];

void build_angle_tables() {
    // A running sum, not i * step: the entries must match the sum's rounding.
    double a = 0.0;
    for (int i = 0; i < 1024; ++i) {
        sin_table[i] = std::sin(a);
        cos_table[i] = std::cos(a);
        a += ANGLE_STEP_RADIANS;
    }
}

int reduce_angle(int angle) {
    int r = angle % 1024;
    if (r < 0) r += 1024;
    return r;
}

int shortest_angle_turn(int from, int to) {
    int d = (to - from) % 1024;
    if (d > 512) d -= 1024;
    else if (d < -512) d += 1024;
    return d;
}

namespace {

// Both offsets share one shape: the forward part from `table`, the sideways
// part from the same table a quarter turn away, added in this order.
double polar_offset(const double* table, int angle, double base, double forward, double side) {
    double f = 0.0;
    if (forward != 0.0) {
        angle = reduce_angle(angle);
        f = table[angle] * forward;
    }
    const double s = -side;
    double g = 1.0;
    if (s < 0.0) {
        angle += 256;
        g = -1.0;
    } else if (s > 0.0) {
        angle -= 256;
    }
    double t = 0.0;
    if (s != 0.0) {
        angle = reduce_angle(angle);
        t = table[angle] * s;
    }
    return (f + base) + g * t;
}

}  // namespace

double polar_offset_x(short angle, double base, double forward, double side) {
    return polar_offset(cos_table, angle, base, forward, side);
}

double polar_offset_y(short angle, double base, double forward, double side) {
    return polar_offset(sin_table, angle, base, forward, side);
}

short vector_angle(double dx, double dy) {
    if (dx == 0.0) dx = 1.0;
    int a = static_cast<int>(std::atan(dy / dx) * ANGLE_STEPS_PER_RADIAN);
    if (dx < 0.0) {
        a += 512;
    } else if (dx > 0.0 && dy < 0.0) {
        a += 1024;
    }
    return static_cast<short>(a % 1024);
}
