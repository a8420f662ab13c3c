// The player's walking machine: camera, buttons, walking, crouching,
// sliding, jumping and falling over the terrain, turning, the weapon arm and
// the weapon change. Firing is play/player_fire.h.
#pragma once

// The machine's moves, single-precision constants used widened: walking
// speed, gravity, the held jump's speed and frames, and its body above and
// below its position.
inline constexpr double PLAYER_WALK_SPEED = double(2.4f);
inline constexpr double PLAYER_GRAVITY = double(0.15f);
inline constexpr double PLAYER_JUMP_SPEED = -4.0;
inline constexpr int PLAYER_JUMP_RISE_FRAMES = 20;
inline constexpr double PLAYER_BODY_ABOVE = 9.0;
inline constexpr double PLAYER_BODY_BELOW = 29.0;

// Sound effects the machine requests.
constexpr int SE_WEAPON_CHANGE = 9;
constexpr int SE_JUMP = 31;
constexpr int SE_LAND = 32;

// One frame of the machine (the first step of a simulated play frame).
void update_player();
// The camera floor, the eased view bottom, the scroll latches and limits and
// the camera itself; at the first simulated frame also the drop to the
// ground. The first steps of update_player, also run for a destroyed machine.
void update_player_camera();
// The machine's life: the sum of the five weapon lives (0 or less: destroyed).
short total_weapon_life();
// The signed shortest step from angle `from` to angle `to` (1024 units),
// -512..512 (shortest_angle_turn).
int angle_difference(int from, int to);
// `from` turned toward `to` by at most `step` units the shorter way; the sum
// is not reduced, so an aim of 0 turning up becomes -64.
short turn_angle_toward(int from, int to, int step);
