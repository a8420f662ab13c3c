// Enemy bullets: everything small that enemies shoot at the player, in one
// fixed pool. spawn_bullet takes the first free slot; the kind handlers
// (play/enemy_bullets.h) set each bullet up on its first call and move it.
// Beams, lasers and charge effects stay tied to the enemy part that fires
// them through the owner link (play/attached_bullets.h).
#pragma once

#include <cstdint>

#include "common/enemy_record.h"

constexpr int BULLET_POOL_SIZE = 128;
constexpr int BULLET_KIND_COUNT = 26;
constexpr int BULLET_FRAMES_PER_KIND = 12;  // sprite cells per kind row

constexpr int BULLET_FREE = 0;
constexpr int BULLET_NEW = 1;       // the kind handler sets it up on its first call
constexpr int BULLET_FLYING = 2;
constexpr int BULLET_HIT = 3;       // the burst starts
constexpr int BULLET_BURSTING = 4;  // burst of a kind that spawned something first

// Sprite cells of a kind row: flight 4-7, burst 8-11.
constexpr short BULLET_ANIM_FLIGHT = 4;
constexpr short BULLET_ANIM_BURST = 8;
constexpr short BULLET_ANIM_LAST = 11;

// The muzzle flash is drawn while age is below this; culling starts at it.
constexpr short BULLET_FLASH_AGES = 4;

struct BulletRecord {
    int state;             // BULLET_FREE .. BULLET_BURSTING
    int kind;              // 0..25: handler and sprite row
    int frame;             // frames since spawn, wrapping after 65534
    short angle;           // direction of travel and drawn rotation, 1024 per turn
    short base_angle;      // reference angle of the kinds that turn against a start
    double x, y;           // world position
    double speed;          // as spawned
    double vx, vy;
    short radius;          // hit radius against the player
    uint8_t collidable;    // 1: tested against the player
    short anim;            // sprite cell 0..11
    short step;            // the kind's sub-state or counter (some spawners preset it)
    short work;            // the kind's work counter (some spawners preset it)
    double aux;            // the kind's work value
    double accel;          // the kind's acceleration
    double muzzle_x, muzzle_y;  // attached kinds: the muzzle point on the owner part
    double attach_distance;     // attached kinds: muzzle distance along the part's angle
    short owner_slot;           // attached kinds: the owner record's slot, -1 none
    short owner_part;           // attached kinds: the part's index in owner_parts, -1 none
    EnemyPool owner_records;    // attached kinds: the owner's pool
    PartList owner_parts;       // attached kinds: the owner's part list
    short additive;             // 1: drawn with additive blending
    short rotated;              // 1: drawn rotated by angle
    short damage;               // damage to the player
    short scale;                // drawn scale in percent
    double spawn_x, spawn_y;    // spawn point (muzzle flash)
    short spawn_angle;          // angle at spawn (muzzle flash rotation)
    short age;                  // muzzle-flash frame; culling starts at 4
    uint8_t tight_cull;         // 1: freed just outside the view; 0: only far outside
};

extern BulletRecord enemy_bullets[BULLET_POOL_SIZE];

// Takes the first free slot: state 1, the kind, frame 0, angle, position,
// speed, collidable, anim 4, counters and owner link cleared, damage 17,
// scale 100, the spawn point and angle for the muzzle flash, age 0,
// tight_cull 1. The fields the kinds set themselves (velocity, radius,
// drawing flags) are cleared and base_angle starts at the spawn angle.
// Returns the slot, or -1 (nothing changed) when all 128 are busy or the
// kind has no handler.
short spawn_bullet(int kind, short angle, double speed, double x, double y);

// Frees every slot (stage start).
void clear_enemy_bullets();

// True for a slot of the pool.
inline bool bullet_slot_valid(int slot) { return slot >= 0 && slot < BULLET_POOL_SIZE; }
