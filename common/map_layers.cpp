/*
 * Defines the stage map layers, background sets and special-code values, and puts them back to
 * their empty form: clear_map_layers fills every layer with -1 (the spawn layer with 0), and
 * reset_map_specials sets each special value to -1 for none and each latch to 0.
 */
#include "common/map_layers.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>

int middle_layer[MAP_MAX_ROWS][MAP_MAX_COLUMNS];
int front_layer[MAP_MAX_ROWS][MAP_MAX_COLUMNS];
int terrain_layer[MAP_MAX_ROWS][MAP_MAX_COLUMNS];
int spawn_layer[MAP_MAX_ROWS][MAP_MAX_COLUMNS];
short map_columns;
short map_rows;

int far_bg_map[BG_MAP_SETS][BG_MAP_ROWS][BG_MAP_COLUMNS];
int near_bg_map[BG_MAP_SETS][BG_MAP_ROWS][BG_MAP_COLUMNS];
short bg_map_width[BG_MAP_SETS];
short bg_map_height[BG_MAP_SETS];
short bg_set;
uint8_t far_bg_scrolls;

int floor_beyond_y[2];
int camera_zone_start_x[3];
int camera_zone_bottom_y[3];
int camera_zone_end_x[3];
short camera_zone_shift[3];
int scroll_area_left_x;
int scroll_area_bottom_y;
int scroll_area_right_x[2];
short scroll_area_right_index;
int scroll_lock_x;
int scroll_lock_right_x;
int destructible_rect_a[4];
int destructible_rect_b[4];
int warp_from_x;
int warp_from_y;
int warp_to_x;
int warp_to_y;

uint8_t scroll_lock_left;
uint8_t scroll_lock_right;
int camera_lead_x;
int camera_lead_y;
uint8_t stage_trigger;
uint8_t tiles_cleared;
uint8_t boss_may_start;
uint8_t warp_active;
short route_choice;

namespace {

// Fills an array of any rank with v converted to the element type, recursing through the inner
// arrays; e.g. far_bg_map, [2][20][80], goes down two levels and fills 80 ints at a time, 3200 in
// all.
template <typename T, size_t N>
void fill_all(T (&a)[N], int v) {
    if constexpr (std::is_array_v<T>) {
        for (T& inner : a) fill_all(inner, v);
    } else {
        std::fill(std::begin(a), std::end(a), T(v));
    }
}

}  // namespace

void clear_map_layers() {
    fill_all(far_bg_map, -1);
    fill_all(near_bg_map, -1);
    // No background map in either set until a stage reads one: a set the next
    // stage does not read (set 1 outside stage 4) is then empty, as at start.
    fill_all(bg_map_width, 0);
    fill_all(bg_map_height, 0);
    fill_all(middle_layer, -1);
    fill_all(front_layer, -1);
    fill_all(terrain_layer, -1);
    fill_all(spawn_layer, 0);
}

void reset_map_specials() {
    fill_all(floor_beyond_y, -1);
    fill_all(camera_zone_start_x, -1);
    fill_all(camera_zone_bottom_y, -1);
    fill_all(camera_zone_end_x, -1);
    fill_all(camera_zone_shift, 0);
    scroll_area_left_x = -1;
    scroll_area_bottom_y = -1;
    fill_all(scroll_area_right_x, -1);
    // The index starts at 0, the first right limit, not at -1 like the coordinates around it.
    scroll_area_right_index = 0;
    scroll_lock_x = -1;
    scroll_lock_right_x = -1;
    fill_all(destructible_rect_a, -1);
    fill_all(destructible_rect_b, -1);
    // Both warp ends go to -1, so a warp reads as absent until the map gives its codes.
    warp_from_x = warp_from_y = -1;
    warp_to_x = warp_to_y = -1;

    // The latches start at 0 rather than -1: they are flags, offsets and a choice, not map
    // coordinates.
    scroll_lock_left = 0;
    scroll_lock_right = 0;
    camera_lead_x = 0;
    camera_lead_y = 0;
    stage_trigger = 0;
    tiles_cleared = 0;
    boss_may_start = 0;
    warp_active = 0;
    route_choice = 0;
}
