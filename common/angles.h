// Angles of 1024 steps per turn (0 right, 256 down, 512 left, 768 up; y grows
// downward), the sine and cosine tables built by a running sum at boot, the
// polar-offset helpers and the one rule that turns a vector into an angle.
#pragma once

extern double sin_table[1024];
extern double cos_table[1024];

// Radians added per table entry: the double nearest 2 * 3.1415926535898 / 1024.
constexpr double ANGLE_STEP_RADIANS = 0.0061359231515425786;
// Steps per radian: the double nearest 512 / 3.1415926535898.
constexpr double ANGLE_STEPS_PER_RADIAN = 162.97466172610046;

// Fills both tables; entry i holds sin and cos of the sum after i additions.
void build_angle_tables();
// The angle brought to 0..1023 (remainder with the dividend's sign, +1024 when negative).
int reduce_angle(int angle);
// The shorter turn from angle `from` to angle `to`, for the machine, its shots
// and the enemies alike: the difference taken mod 1024 with its sign kept,
// then brought into -512..512 by one 1024 when its size exceeds 512. A half
// turn keeps its sign: +512 stays +512 and -512 stays -512.
int shortest_angle_turn(int from, int to);
// base + forward * cos(angle) - side * sin(angle), from the tables.
double polar_offset_x(short angle, double base, double forward, double side);
// base + forward * sin(angle) + side * cos(angle), from the tables.
double polar_offset_y(short angle, double base, double forward, double side);
// The angle of (dx, dy); dx of exactly 0 is taken as 1.0.
short vector_angle(double dx, double dy);
