// Services of play modules that are not built yet: the enemy bullets' spawn
// and the machine's damage. Declared with the signatures those modules will
// define; nothing in the game reaches the code that calls them until then.
#pragma once

// The first free enemy bullet gets the kind, angle, speed and position;
// returns its slot or -1 when the pool is full.
short spawn_bullet(int kind, short angle, double speed, double x, double y);
// 1 when the machine took the damage, 0 while it was already hit or invulnerable.
short damage_player(short damage);
