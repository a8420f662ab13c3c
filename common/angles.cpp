// Placeholder: angle tables and polar offsets land here.
#include "common/angles.h"

double sin_table[1024];
double cos_table[1024];

void build_angle_tables() {}
double polar_offset_x(short, double base, double, double) { return base; }
double polar_offset_y(short, double base, double, double) { return base; }
short vector_angle(double, double) { return 0; }
