// Angles of 1024 steps per turn (0 right, 256 down), the sine and cosine
// tables built by a running sum at boot, and the polar-offset helpers.
#pragma once

extern double sin_table[1024];
extern double cos_table[1024];

void build_angle_tables();
double polar_offset_x(short angle, double base, double forward, double side);
double polar_offset_y(short angle, double base, double forward, double side);
short vector_angle(double dx, double dy);
