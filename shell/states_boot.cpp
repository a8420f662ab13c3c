/*
 * One boot frame loads the tables, global resources, defaults and save files, then moves on to the
 * opening.
 */
#include "common/angles.h"
#include "common/game_state.h"
#include "shell/resources.h"
#include "shell/save_files.h"
#include "shell/states.h"

void run_boot_state() {
    build_angle_tables();
    load_global_resources();
    init_game();
    game_state = STATE_OPENING_LOAD;
}
