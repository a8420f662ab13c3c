// Stand-in, so that the game links while the collision module is not in yet:
// no damage is taken. Weak; the module's own definition replaces it.
#include "play/pending_services.h"

__attribute__((weak)) short damage_player(short) { return 0; }
