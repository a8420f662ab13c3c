#include "play/stage_map.h"

#include <cstdio>
#include <string>

#include "common/map_layers.h"
#include "common/player_state.h"
#include "play/fmf_map.h"
#include "play/stage_map_images.h"

uint8_t stage_loaded;

namespace {

constexpr int MAIN_SHEET_COLUMNS = 16;
constexpr int BG_SHEET_COLUMNS = 12;
// The main map's layers: middle, front, terrain and spawns.
constexpr int MAIN_MAP_LAYERS = 4;

// The file that kept the last stage from loading and what is wrong with it.
std::string g_failure;

bool fail(const char* path, const char* why) {
    g_failure = std::string(path) + " " + why;
    return false;
}

// One background map (layer 0 far, layer 1 near) into set `set`. A map wider
// or taller than the arrays, or empty, is refused: the drawing repeats it by
// its width and height.
bool read_background_map(const char* path, int set) {
    FmfMap map;
    const char* why = nullptr;
    if (!fmf_load(map, path, &why)) return fail(path, why);
    const uint32_t w = map.width(), h = map.height();
    if (w == 0 || h == 0) return fail(path, "has no columns or no rows");
    if (w > uint32_t(BG_MAP_COLUMNS) || h > uint32_t(BG_MAP_ROWS))
        return fail(path, "is larger than a background map may be (80 x 20 cells)");
    bg_map_width[set] = short(w);
    bg_map_height[set] = short(h);
    far_bg_scrolls = 1;
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c) {
            far_bg_map[set][r][c] = chip_index(fmf_get_chip(map, 0, c, r), BG_SHEET_COLUMNS);
            near_bg_map[set][r][c] = chip_index(fmf_get_chip(map, 1, c, r), BG_SHEET_COLUMNS);
        }
    return true;
}

// Counts of the codes that keep their first two cells.
struct SpecialCounts {
    int floor_beyond = 0;
    int scroll_right = 0;
};

// A special terrain code at cell (c, r); true when the code is one (the cell
// then stays empty, or solid for the camera zones).
bool apply_special_code(int code, int c, int r, SpecialCounts& n) {
    const int x = TILE_SIZE * c, y = TILE_SIZE * r, below = TILE_SIZE * (r + 1);
    switch (code) {
    case 16:
        player_x = x + 20;
        player_y = y - player_body_extent[1];
        return true;
    case 17:
        return true;
    case 32:
        if (n.floor_beyond < 2) floor_beyond_y[n.floor_beyond++] = below;
        return true;
    case 64: case 66: case 68:
        camera_zone_start_x[(code - 64) / 2] = x;
        camera_zone_bottom_y[(code - 64) / 2] = below;
        return true;
    case 65: case 67: case 69:
        camera_zone_end_x[(code - 64) / 2] = x + TILE_SIZE;
        return true;
    case 80:
        scroll_area_left_x = x;
        scroll_area_bottom_y = below;
        return true;
    case 81:
        if (n.scroll_right < 2) scroll_area_right_x[n.scroll_right++] = x + TILE_SIZE;
        return true;
    case 82: scroll_lock_x = x; return true;
    case 83: scroll_lock_right_x = x + TILE_SIZE; return true;
    case 84: destructible_rect_a[0] = c; destructible_rect_a[1] = r; return true;
    case 85: destructible_rect_a[2] = c; destructible_rect_a[3] = r; return true;
    case 86: destructible_rect_b[0] = c; destructible_rect_b[1] = r; return true;
    case 87: destructible_rect_b[2] = c; destructible_rect_b[3] = r; return true;
    case 88: warp_from_x = x; warp_from_y = y; return true;
    case 89: warp_to_x = x; warp_to_y = y; return true;
    default: return false;
    }
}

bool read_main_map(const char* path) {
    FmfMap map;
    const char* why = nullptr;
    if (!fmf_load(map, path, &why)) return fail(path, why);
    const uint32_t w = map.width(), h = map.height();
    // A map without cells or without its terrain and spawn layers would play
    // a stage with no ground and no enemies: a run lost before it starts.
    if (w == 0 || h == 0) return fail(path, "has no columns or no rows");
    if (map.layer_count() < MAIN_MAP_LAYERS)
        return fail(path, "has fewer than the four layers of a stage map");
    if (w > uint32_t(MAP_MAX_COLUMNS) || h > uint32_t(MAP_MAX_ROWS))
        return fail(path, "is larger than the stage's layers (320 x 80 cells)");
    map_columns = short(w);
    map_rows = short(h);
    reset_map_specials();
    SpecialCounts counts;
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c) {
            middle_layer[r][c] = chip_index(fmf_get_chip(map, 0, c, r), MAIN_SHEET_COLUMNS);
            front_layer[r][c] = chip_index(fmf_get_chip(map, 1, c, r), MAIN_SHEET_COLUMNS);
            int& cell = terrain_layer[r][c];
            cell = -1;
            const int code = chip_index(fmf_get_chip(map, 2, c, r), MAIN_SHEET_COLUMNS);
            if (code >= 0 && !apply_special_code(code, int(c), int(r), counts)) cell = code;
            if (code >= 64 && code <= 69) cell = 1;
            const int spawn = chip_index(fmf_get_chip(map, 3, c, r), MAIN_SHEET_COLUMNS);
            spawn_layer[r][c] = spawn >= 0 ? spawn : 0;
        }
    return true;
}

}  // namespace

bool load_stage_map(int stage) {
    g_failure.clear();
    load_stage_images(stage);
    stage_loaded = 1;
    char path[64];
    std::snprintf(path, sizeof path, "dat/img/map/stage%d/map%db.fmf", stage, stage);
    if (!read_background_map(path, 0)) return false;
    if (stage == 4) {
        std::snprintf(path, sizeof path, "dat/img/map/stage%d/map%db2.fmf", stage, stage);
        if (!read_background_map(path, 1)) return false;
    }
    std::snprintf(path, sizeof path, "dat/img/map/stage%d/map%d.fmf", stage, stage);
    return read_main_map(path);
}

const char* stage_map_failure() { return g_failure.c_str(); }

void unload_stage() {
    if (stage_loaded != 1) return;
    release_stage_images();
    clear_map_layers();
    stage_loaded = 0;
}
