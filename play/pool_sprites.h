// Sprite drawing of the enemy pools with their parts and hit flashes, and of
// the enemy bullets. The items, the machine, the shots and the effects have
// their own drawing (play/items.h, play/player_draw.h, play/effects.h).
#pragma once

#include "common/enemy_record.h"

// Pool types: which sprite sheet a pool's kinds index.
constexpr short POOL_PLACED = 1;
constexpr short POOL_WAVE = 2;
constexpr short POOL_PROJECTILE = 3;
constexpr short POOL_SCENERY = 4;

constexpr int ENEMY_SPRITE_FRAMES = 16;  // sprite cells per kind row

// Every record in state 2 or more of the first `count` slots (kept within
// the pool): parts of list A, the body, parts of list B, each with the
// additive hit-flash overlay (scenery: no bob, no flash on the body).
void draw_enemy_pool(EnemyPool pool, short count, short type);

// Every live enemy bullet within 120 pixels around the view, bilinear
// filtered, scaled and (when its kind says so) rotated and additive, with
// its muzzle flash while it is young.
void draw_bullets();
