// Stand-ins, so that the game links while the enemy-bullet and collision
// modules are not in yet: no bullet finds a slot, no damage is taken. Both
// are weak; the modules' own definitions replace them when they link in.
#include "play/pending_services.h"

__attribute__((weak)) short spawn_bullet(int, short, double, double, double) { return -1; }
__attribute__((weak)) short damage_player(short) { return 0; }
