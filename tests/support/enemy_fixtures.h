// A small world for the enemy kind tests: empty pools and map, a flat floor,
// the camera at the origin, the machine at a chosen place, NORMAL at rank 0,
// the random source restarted, and the game's own handler tables.
#pragma once

#include <gtest/gtest.h>

#include "common/enemy_record.h"

namespace fixtures {

class EnemyWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A map of the given size (cells) with solid terrain from floor_row down
    // (no floor when floor_row is outside the map).
    static void make_map(int columns, int rows, int floor_row);
    // Solid terrain in one cell.
    static void solid(int column, int row, int code = 1);
    // Runs the group's pool through the world update's per-group pass n times.
    static void step(EnemyPool pool, int group, int frames = 1);
    // init_enemy in the slot, at (x, y) with the facing given.
    static EnemyRecord& place(EnemyPool pool, int slot, short kind, double x, double y, int facing = 0);

    static int live_bullets();
    static int live_effects();
    static int live_records(EnemyPool pool);
};

// The same world for the heavy projectiles: one in slot 0 of their pool,
// run through the world update's pass for group 2.
class ProjectileWorld : public EnemyWorld {
protected:
    // A projectile of the kind at (x, y), heading and timer as its launcher
    // leaves them.
    static EnemyRecord& launch(short kind, double x, double y, short angle, short timer = 0);
    static void run(int frames = 1);
};

}  // namespace fixtures
