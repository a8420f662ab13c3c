// Services of play modules that are not built yet: the machine's damage.
// Declared with the signature that module will define; nothing in the game
// reaches the code that calls it until then.
#pragma once

// 1 when the machine took the damage, 0 while it was already hit or invulnerable.
short damage_player(short damage);
