// Images and sound effects: the global handle arrays filled at boot, the
// screen handle arrays shared by the screens in turn, and their loaded flags.
#pragma once

#include <cstdint>

#include "kit/kit.h"

constexpr int SE_COUNT = 49;

// Global sheets (filled by load_global_resources).
extern KitHandle bullet_sprites[26 * 12];
extern KitHandle player_body_sprites[7 * 5];
extern KitHandle player_gun_sprites[5 * 5];
extern KitHandle player_leg_image;
extern KitHandle placed_enemy_sprites[23 * 16];
extern KitHandle wave_enemy_sprites[12 * 16];
extern KitHandle projectile_sprites[7 * 16];
extern KitHandle part_sprites[42 * 16];
extern KitHandle parts_sheet;
extern KitHandle item_sheet;
extern KitHandle item_box_sprites[4];
extern KitHandle item_sprites[7 * 4];
extern KitHandle popup_sprites[12];
extern KitHandle danger_image;
extern KitHandle infotime_sprites[2];
extern KitHandle ritirer_sprites[5];
extern KitHandle start_sprites[5];
extern KitHandle board_image;
extern KitHandle boss_gauge_image;
extern KitHandle boss_gauge_base_image;
extern KitHandle board_anim_sprites[8];
extern KitHandle board_power_sprites[25];
extern KitHandle weapon_gauge_sprites[5];
extern KitHandle weapon_gauge_small_sprites[5];
extern KitHandle font_glyphs[96];
extern KitHandle effect_sprites[30 * 12];
extern KitHandle shot_sprites[6 * 5 * 16];
extern KitHandle se_handles[SE_COUNT];

// Screen handle arrays.
extern KitHandle screen_picture;
extern KitHandle scene_images[56];
extern KitHandle text_strips[13];
extern KitHandle board_images[6];
extern KitHandle icon_images[34];
extern KitHandle portrait_images[7];
extern KitHandle dialogue_bg_image;
extern KitHandle bubble_tail_image;
extern KitHandle bubble_sprites[4];
extern KitHandle script_file;

// Per-stage pictures (filled by the stage loader, released by unload_stage).
extern KitHandle scenery_sprites[6 * 16];
extern KitHandle stage_parts_sheet;
extern KitHandle far_bg_chips[144];
extern KitHandle near_bg_chips[144];
extern KitHandle middle_chips[256];
extern KitHandle front_chips[256];

// Loaded flags (stage_loaded belongs to the stage loader).
extern uint8_t title_loaded;
extern uint8_t opening_loaded;
extern uint8_t ending_loaded;
extern uint8_t dialogue_loaded;
extern uint8_t run_sheets_loaded;
extern uint8_t result_picture_loaded;
extern uint8_t game_over_loaded;

// Boot: every global sheet, the 49 sound effects and their volumes. Also puts
// the loop-point readers into the kit's sound loader first.
void load_global_resources();
// Releases every picture handle load_global_resources made (entries set to 0);
// the sound handles go with the shutdown.
void unload_global_resources();
void load_sound_effects();

// Screen loaders: each fills its arrays and sets its loaded flag.
void load_title_resources();                  // title reset
void load_opening_resources();                // opening: script and pictures
void load_ending_resources();                 // ending: script and pictures
void load_dialogue_resources();               // from current_stage and weapon_pair
void load_dialogue_resources_for(int stage, int weapon_pair);
void load_run_sheets();                       // run start: name plates and weapon icons
void load_game_over_resources(int weapon);    // game over, cells of the last selected weapon
void load_game_clear_picture();               // game clear (sets game_over_loaded)
void load_result_picture();                   // stage result (sets result_picture_loaded)
void unload_stage_result_picture();           // releases the stage-result picture when flagged

// Screen unloaders: nothing while the flag is clear; otherwise every handle
// of the screen is deleted and set to 0, the script closed, the flag cleared.
void unload_title_resources();
void unload_opening_resources();
void unload_ending_resources();
void unload_dialogue_resources();
void unload_weapon_select_resources();
// The end screens (game over, game clear, GAME END), flagged by game_over_loaded.
void unload_result_picture();
