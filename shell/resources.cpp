// Placeholder: the load tables of the global and screen resources land here.
#include "shell/resources.h"

// Each array is sized as kinds times frames per kind, matching the strides in the load tables; for
// example bullet kind 25 fills up to bullet_sprites[311], the last slot of 26 * 12.
KitHandle bullet_sprites[26 * 12];
KitHandle player_body_sprites[7 * 5];
KitHandle player_gun_sprites[5 * 5];
KitHandle player_leg_image;
KitHandle placed_enemy_sprites[23 * 16];
KitHandle wave_enemy_sprites[12 * 16];
KitHandle projectile_sprites[7 * 16];
KitHandle part_sprites[42 * 16];
KitHandle parts_sheet;
KitHandle item_sheet;
KitHandle item_box_sprites[4];
KitHandle item_sprites[7 * 4];
KitHandle popup_sprites[12];
KitHandle danger_image;
KitHandle infotime_sprites[2];
KitHandle ritirer_sprites[5];
KitHandle start_sprites[5];
KitHandle board_image;
KitHandle boss_gauge_image;
KitHandle boss_gauge_base_image;
KitHandle board_anim_sprites[8];
KitHandle board_power_sprites[25];
KitHandle weapon_gauge_sprites[5];
KitHandle weapon_gauge_small_sprites[5];
KitHandle font_glyphs[96];
KitHandle effect_sprites[30 * 12];
KitHandle shot_sprites[6 * 5 * 16];
// Sized by SE_COUNT, the same constant the sound-name table is checked against.
KitHandle se_handles[SE_COUNT];

// Every screen shares these arrays in turn: the title, dialogue, game over and end-screen rows all
// write screen_picture, and each screen's release runs name these same arrays.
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

// One flag per screen; the screen unloaders do nothing while their flag is clear.
uint8_t title_loaded;
uint8_t opening_loaded;
uint8_t ending_loaded;
uint8_t dialogue_loaded;
uint8_t run_sheets_loaded;
uint8_t result_picture_loaded;
uint8_t game_over_loaded;

void load_global_resources() {}
void unload_global_resources() {}
void load_dialogue_resources() {}
void unload_title_resources() {}
void unload_opening_resources() {}
void unload_ending_resources() {}
void unload_dialogue_resources() {}
void unload_weapon_select_resources() {}
void unload_result_picture() {}
