// The play screen: backgrounds, tile layers, pools, the flash, the status
// display on the bottom board and along the top edge, and the stage subtitle.
#pragma once

#include "common/player_state.h"

// Frames left of a weapon's hit shake on the status board.
extern short weapon_hit_timer[WEAPON_COUNT];
// Pulse of the time-out warning over the board.
extern short timeout_flash;
extern short timeout_flash_step;

// The whole 640 x 480 picture of a play frame; while fast-forwarding only
// one frame in eight is drawn.
void draw_game_screen();
// Layer 1: the far background at 1/8 of the camera; 2: the near one at 1/4.
void draw_background_layer(short layer);
// The middle tile layer, with black strips where the shake uncovers the edge.
void draw_middle_layer();
// The front tile layer, over the pools.
void draw_front_layer();
// The board, gauges, score, high score, time, frame rate and boss gauge.
void draw_hud();
