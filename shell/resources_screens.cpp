// The screen pictures: each screen loads its sheets on entry and sets its
// flag; its unloader does nothing while the flag is clear.
#include <cstdio>

#include "kit/kit.h"
#include "shell/resource_tables.h"
#include "shell/resources.h"
#include "shell/resources_internal.h"

KitHandle screen_picture;
KitHandle scene_images[56];
KitHandle text_strips[13];
KitHandle board_images[6];
KitHandle icon_images[34];
KitHandle portrait_images[7];
KitHandle dialogue_bg_image;
KitHandle bubble_tail_image;
KitHandle bubble_sprites[4];
KitHandle script_file;

uint8_t title_loaded;
uint8_t opening_loaded;
uint8_t ending_loaded;
uint8_t dialogue_loaded;
uint8_t run_sheets_loaded;
uint8_t result_picture_loaded;
uint8_t game_over_loaded;

void load_title_resources() {
    load_sheets(title_sheets());
    title_loaded = 1;
}

void load_opening_resources() {
    script_file = kit_open_file(OPENING_SCRIPT, 0);
    load_sheets(opening_sheets());
    opening_loaded = 1;
}

void load_ending_resources() {
    script_file = kit_open_file(ENDING_SCRIPT, 0);
    load_sheets(ending_sheets());
    ending_loaded = 1;
}

void load_dialogue_resources_for(int stage, int weapon_pair) {
    char name[64];
    std::snprintf(name, sizeof name, DIALOGUE_SCRIPT_FORMAT, stage, weapon_pair);
    script_file = kit_open_file(name, 0);
    load_sheet(dialogue_background(stage > 6));
    load_sheets(dialogue_sheets());
    dialogue_loaded = 1;
}

void load_run_sheets() {
    load_sheets(run_sheets());
    run_sheets_loaded = 1;
}

void load_game_over_resources(int weapon) {
    load_sheets(game_over_sheets());
    for (const WeaponCell& c : game_over_weapon_cells()) {
        c.dest[c.index] = kit_derive_graphic(0, c.h * weapon, c.w, c.h, *c.source);
    }
    game_over_loaded = 1;
}

void load_game_clear_picture() {
    load_sheet(game_clear_sheet());
    game_over_loaded = 1;
}

void load_result_picture() {
    load_sheet(result_sheet());
    result_picture_loaded = 1;
}

void unload_stage_result_picture() {
    if (!result_picture_loaded) return;
    release_handle(screen_picture);
    result_picture_loaded = 0;
}

namespace {

void unload_screen(uint8_t& flag, std::span<const HandleRun> runs, bool has_script) {
    if (!flag) return;
    if (has_script) close_script_file();
    release_runs(runs);
    flag = 0;
}

}  // namespace

void unload_title_resources() { unload_screen(title_loaded, title_release(), false); }
void unload_opening_resources() { unload_screen(opening_loaded, opening_release(), true); }
void unload_ending_resources() { unload_screen(ending_loaded, ending_release(), true); }
void unload_dialogue_resources() { unload_screen(dialogue_loaded, dialogue_release(), true); }
void unload_weapon_select_resources() { unload_screen(run_sheets_loaded, weapon_select_release(), false); }

// The end screens: the picture, and the game-over character and caption with
// the cells cut from them. Those four are released whenever the flag is set,
// not only while the state is still game over: the normal way out of game
// over calls this after the state has moved on, and would otherwise leave
// them loaded. On the other end screens the four entries hold 0.
void unload_result_picture() { unload_screen(game_over_loaded, game_over_release(), false); }
