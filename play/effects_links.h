// Services of other play modules that the effects call. Declared here, with
// the signatures those modules define, until their own headers land:
//   segment_map_hit - the terrain's segment test (tile terrain module);
//   spawn_bullet    - the creation of an enemy bullet (enemy bullet module).
#pragma once

// -1 when the step from (old_x, old_y) to (new_x, new_y) meets no terrain,
// 9999 when it crossed the middle of a solid block, else the angle (0..1023)
// of the surface it crossed. Any result >= 0 is a hit.
short segment_map_hit(double new_x, double new_y, double old_x, double old_y);
// The first free enemy bullet gets the kind, angle, speed and position;
// returns its slot or -1 when the pool is full.
short spawn_bullet(int kind, short angle, double speed, double x, double y);
