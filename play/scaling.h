// Difficulty and rank scaling: base waiting times (fire intervals, wave
// periods) and bullet speeds tuned by `difficulty` and the dynamic `rank`.
// The base values belong to the enemy kinds, parts and wave generators.
#pragma once

// max(3, n * 120 / (rank / 10 + interval base)), integer arithmetic.
short scale_interval(short n);
// max(3, n * 120 / (rank / 10 + wide base)).
short scale_interval_wide(short n);
// max(3, n * 120 / (rank + interval base)): every point of rank counts.
short scale_interval_by_rank(short n);
// v * 16 / speed divisor, in doubles.
double scale_bullet_speed(double v);

// The fall of the rank when the machine is hurt outside a boss fight: percent
// is the life left after the hit (0-100 of its maximum). Below 20, 37, 54 or
// 71 the rank drops by 4, 3, 2 or 1 times the difficulty (nothing on EASY or
// from 71 up); a negative rank then becomes 0.
void lower_rank_for_life(int percent);
