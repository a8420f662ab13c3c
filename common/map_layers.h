// The stage map as the play code sees it: the four layers of the main map,
// the background map sets, and the stage values that the map's special
// terrain codes set (start, floor beyond the ends, camera zones, scroll
// limits, destructible rectangles, warp pair). Filled by load_stage_map.
#pragma once

#include <cstdint>

constexpr int MAP_MAX_ROWS = 80;
constexpr int MAP_MAX_COLUMNS = 320;
constexpr int TILE_SIZE = 40;
constexpr int BG_MAP_ROWS = 20;
constexpr int BG_MAP_COLUMNS = 80;
constexpr int BG_MAP_SETS = 2;
constexpr int BG_CHIP_SIZE = 80;

// Main map layers, [row][column]. Empty: -1 (spawn layer: 0).
extern int middle_layer[MAP_MAX_ROWS][MAP_MAX_COLUMNS];
extern int front_layer[MAP_MAX_ROWS][MAP_MAX_COLUMNS];
extern int terrain_layer[MAP_MAX_ROWS][MAP_MAX_COLUMNS];
extern int spawn_layer[MAP_MAX_ROWS][MAP_MAX_COLUMNS];
extern short map_columns;
extern short map_rows;

// Background maps, one per set, [set][row][column]; empty -1.
extern int far_bg_map[BG_MAP_SETS][BG_MAP_ROWS][BG_MAP_COLUMNS];
extern int near_bg_map[BG_MAP_SETS][BG_MAP_ROWS][BG_MAP_COLUMNS];
extern short bg_map_width[BG_MAP_SETS];
extern short bg_map_height[BG_MAP_SETS];
extern short bg_set;            // the set drawn
extern uint8_t far_bg_scrolls;  // 1: the far layer scrolls with the camera

// Set by the special terrain codes (-1 when the map has none).
extern int floor_beyond_y[2];  // [0] left of x = 0, [1] right of the last column
extern int camera_zone_start_x[3];
extern int camera_zone_bottom_y[3];
extern int camera_zone_end_x[3];
extern short camera_zone_shift[3];  // 0 at load; stage events change it
extern int scroll_area_left_x;
extern int scroll_area_bottom_y;
extern int scroll_area_right_x[2];
extern short scroll_area_right_index;
extern int scroll_lock_x;
extern int scroll_lock_right_x;
// First column, first row, last column, last row (cells, inclusive).
extern int destructible_rect_a[4];
extern int destructible_rect_b[4];
extern int warp_from_x;
extern int warp_from_y;
extern int warp_to_x;
extern int warp_to_y;

// Stage latches cleared by every map load.
extern uint8_t scroll_lock_left;
extern uint8_t scroll_lock_right;
extern int camera_lead_x;
extern int camera_lead_y;
extern uint8_t stage_trigger;
extern uint8_t tiles_cleared;
extern uint8_t boss_may_start;
extern uint8_t warp_active;
extern short route_choice;

// True for a cell inside the loaded main map (and so inside the layers).
inline bool map_cell_inside(int column, int row) {
    return column >= 0 && row >= 0 && column < map_columns && row < map_rows &&
           column < MAP_MAX_COLUMNS && row < MAP_MAX_ROWS;
}

// True for a destructible rectangle (first column, first row, last column,
// last row) whose map gave both corner codes; one with a missing corner
// clears nothing.
inline bool destructible_rect_whole(const int* rect) {
    return rect[0] >= 0 && rect[1] >= 0 && rect[2] >= 0 && rect[3] >= 0;
}

// Every layer and background set emptied (-1, spawn 0).
void clear_map_layers();
// The special-code values and the latches above to their values before a map
// is read.
void reset_map_specials();
