// The player's shots: one record per shot in the pool player_shots.
#pragma once

#include <cstdint>

constexpr int PLAYER_SHOT_POOL_SIZE = 28;
constexpr int PLAYER_SHOT_KIND_COUNT = 6;

// Shot states.
constexpr int SHOT_FREE = 0;
constexpr int SHOT_NEW = 1;     // the kind handler sets it up on its first call
constexpr int SHOT_FLYING = 2;
constexpr int SHOT_BURST = 3;

struct PlayerShot {
    int state;
    int damage;
    int level;          // power level 0..4 of the weapon when fired
    int frame;          // frames since firing; a shot hits only while above 0
    int kind;           // 0..5
    short blast_started;
    short angle;        // 1024 units
    short radius;
    double x, y;
    double vx, vy;
    double speed;
    short anim;         // flight 4..7, burst 8..11 (12..15 after a body hit)
    short additive;     // 1: drawn with additive blending (the blast)
    double blast_scale;
    double spawn_x, spawn_y;  // muzzle point
    short spawn_angle;
    short age;          // +1 on every even frame; off screen frees only above 3
    uint8_t hit_body;   // burst on an enemy body
    short homing;       // 1 seeking, 2 a target was found this frame
    double target_x, target_y;
};

extern PlayerShot player_shots[PLAYER_SHOT_POOL_SIZE];

// Frees every shot (stage start).
void clear_player_shots();
