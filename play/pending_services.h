// The machine's damage, defined by the collision module (play/collisions_damage.cpp).
#pragma once

// 1 when the machine took the damage, 0 while it was already hit or invulnerable.
short damage_player(short damage);
