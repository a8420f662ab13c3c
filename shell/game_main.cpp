// Placeholder: the start-up, main loop and shutdown land here.
#include "shell/game_main.h"

#include "kit/kit.h"

int game_main(void*, void*, char*, int) {
    if (kit_init() == -1) return -1;
    kit_shutdown();
    return 0;
}
