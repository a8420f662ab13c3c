// Composition of the play screen and its tile layers.
#include "play/play_screen.h"

#include <algorithm>

#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "kit/kit.h"
#include "play/effects.h"
#include "play/items.h"
#include "play/play_frame.h"
#include "play/player_draw.h"
#include "play/pool_sprites.h"
#include "shell/resources.h"

namespace {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int FIELD_HEIGHT = 420;
constexpr int SUBTITLE_LAST_FRAME = 160;
constexpr int CURTAIN_END_FRAME = 176;
constexpr int FAR_FIXED_COLUMNS = 8;
constexpr int FAR_FIXED_ROWS = 6;

// Visible cells of a layer: [first, end) in rows and columns.
struct CellRange {
    int first_row, end_row, first_column, end_column;
};

// Gives the cells that cover the field for a layer whose origin is offset by (sx, sy). For
// example, with a cell size of 32 and sx = -100, the columns run from 3 up to, but not including,
// 1 + (740 / 32) = 24, that is x = -4 through 636.
CellRange visible_cells(double sx, double sy, int size) {
    CellRange r;
    r.first_row = static_cast<int>(-sy / size);
    r.end_row = 1 + static_cast<int>((FIELD_HEIGHT - sy) / size);
    r.first_column = static_cast<int>(-sx / size);
    r.end_column = 1 + static_cast<int>((SCREEN_WIDTH - sx) / size);
    return r;
}

// A chip drawn from a sheet when it lies inside it; empty cells are -1.
void draw_chip(const KitHandle* chips, int chip_count, int chip, int x, int y) {
    // Out-of-sheet indices, including the empty marker -1, are skipped rather than indexing past
    // the handle array.
    if (chip < 0 || chip >= chip_count) return;
    kit_draw_graphic(x, y, chips[chip], 1);
}

template <int N>
void draw_tile_layer(const int (&layer)[MAP_MAX_ROWS][MAP_MAX_COLUMNS], const KitHandle (&chips)[N],
                     const CellRange& cells, int ox, int oy) {
    for (int row = cells.first_row; row < cells.end_row; ++row) {
        for (int column = cells.first_column; column < cells.end_column; ++column) {
            // The camera stays inside the map; cells outside it are skipped.
            if (!map_cell_inside(column, row)) continue;
            draw_chip(chips, N, layer[row][column], ox + TILE_SIZE * column, oy + TILE_SIZE * row);
        }
    }
}

// The camera value is added as the drawing origin, and the shake offset is added on top so the
// whole layer jolts together.
int layer_origin_x() { return static_cast<int>(shake_dx + camera_x); }
int layer_origin_y() { return static_cast<int>(shake_dy + camera_y); }

void draw_scenery_at(short stage_low, short stage_high) {
    if (current_stage >= stage_low && current_stage <= stage_high)
        draw_enemy_pool(scenery_objects, SCENERY_OBJECT_COUNT, POOL_SCENERY);
}

void draw_flash() {
    // The additive white box fades by 4 per drawn frame until the level reaches 0.
    if (flash_level <= 0) return;
    kit_set_blend_mode(KIT_BLEND_ADD, flash_level);
    kit_draw_box(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, kit_make_color(255, 255, 255), 1);
    flash_level = static_cast<short>(flash_level > 4 ? flash_level - 4 : 0);
    kit_set_blend_mode(KIT_BLEND_NONE, 0);
}

void draw_subtitle() {
    // Up to frame 160 the subtitle picture covers the screen, drawn without transparency.
    if (stage_frame <= SUBTITLE_LAST_FRAME) {
        kit_draw_graphic(0, 0, screen_picture, 0);
        return;
    }
    // The picture handle is released once, on the first frame after the subtitle, and zeroed so it
    // is not deleted again.
    if (stage_frame == SUBTITLE_LAST_FRAME + 1 && screen_picture != 0) {
        kit_delete_handle(screen_picture, 0);
        screen_picture = 0;
    }
    // Two black curtains draw back from the middle. At frame 161 the left curtain is 300 wide and
    // the right one starts at x = 340; by frame 175 they are 20 wide and start at 620.
    if (stage_frame < CURTAIN_END_FRAME) {
        const unsigned black = kit_make_color(0, 0, 0);
        kit_draw_box(0, 0, 20 * (CURTAIN_END_FRAME - stage_frame), FIELD_HEIGHT, black, 1);
        kit_draw_box(20 * (stage_frame - 144), 0, SCREEN_WIDTH, FIELD_HEIGHT, black, 1);
    }
}

}  // namespace

void draw_background_layer(short layer) {
    const bool far = layer == 1;
    // The far layer scrolls at 1/8 and the near layer at 1/4 of the camera, which gives the
    // parallax. An out-of-range bg_set falls back to set 0.
    const double f = far ? 0.125 : 0.25;
    const int set = bg_set >= 0 && bg_set < BG_MAP_SETS ? bg_set : 0;
    const auto& map = far ? far_bg_map[set] : near_bg_map[set];
    const KitHandle* chips = far ? far_bg_chips : near_bg_chips;
    constexpr int chip_count = static_cast<int>(sizeof(far_bg_chips) / sizeof(far_bg_chips[0]));
    // When the far layer does not scroll, it is drawn at the screen origin with no shake offset.
    if (far && far_bg_scrolls != 1) {
        // The fixed view: the map's top-left block, inside the array's bounds.
        for (int r = 0; r < FAR_FIXED_ROWS; ++r)
            for (int c = 0; c < FAR_FIXED_COLUMNS; ++c)
                draw_chip(chips, chip_count, map[r][c], BG_CHIP_SIZE * c, BG_CHIP_SIZE * r);
        return;
    }
    // A map with no size (or larger than its array) draws nothing rather than
    // dividing by zero or reading past the set.
    const int width = bg_map_width[set];
    const int height = bg_map_height[set];
    if (width <= 0 || height <= 0 || width > BG_MAP_COLUMNS || height > BG_MAP_ROWS) return;

    // For example, camera_x = -800 gives sx = -100 on the far layer. Rows and columns wrap through
    // the map by modulo, so the background repeats; negative cells are skipped.
    const double sx = camera_x * f;
    const double sy = camera_y * f;
    const CellRange cells = visible_cells(sx, sy, BG_CHIP_SIZE);
    const int ox = static_cast<int>(shake_dx + sx);
    const int oy = static_cast<int>(shake_dy + sy);
    for (int r = cells.first_row; r < cells.end_row; ++r) {
        for (int c = cells.first_column; c < cells.end_column; ++c) {
            if (r < 0 || c < 0) continue;
            draw_chip(chips, chip_count, map[r % height][c % width], ox + BG_CHIP_SIZE * c, oy + BG_CHIP_SIZE * r);
        }
    }
}

void draw_middle_layer() {
    const int ox = layer_origin_x();
    const int oy = layer_origin_y();
    const CellRange cells = visible_cells(camera_x, camera_y, TILE_SIZE);
    const unsigned black = kit_make_color(0, 0, 0);
    // A positive shake moves the layer right or down, uncovering the band from the screen edge to
    // the first drawn column or row; that band is blacked out.
    if (shake_amplitude > 0) {
        if (shake_dx > 0) kit_draw_box(0, 0, ox + TILE_SIZE * cells.first_column, FIELD_HEIGHT, black, 1);
        if (shake_dy > 0) kit_draw_box(0, 0, SCREEN_WIDTH, oy + TILE_SIZE * cells.first_row, black, 1);
    }
    draw_tile_layer(middle_layer, middle_chips, cells, ox, oy);
    if (shake_amplitude > 0) {
        // After the last drawn column and row: at the map's right and bottom
        // ends that is the map's own edge, not the cell the view would show.
        const int end_column = std::min({cells.end_column, int(map_columns), MAP_MAX_COLUMNS});
        const int end_row = std::min({cells.end_row, int(map_rows), MAP_MAX_ROWS});
        if (shake_dx < 0) kit_draw_box(ox + TILE_SIZE * end_column, 0, SCREEN_WIDTH, FIELD_HEIGHT, black, 1);
        if (shake_dy < 0) kit_draw_box(0, oy + TILE_SIZE * end_row, SCREEN_WIDTH, FIELD_HEIGHT, black, 1);
    }
}

void draw_front_layer() {
    const CellRange cells = visible_cells(camera_x, camera_y, TILE_SIZE);
    draw_tile_layer(front_layer, front_chips, cells, layer_origin_x(), layer_origin_y());
}

void draw_game_screen() {
    if (fast_forward == 1) {
        // frame_skip cycles 1 through 7 and then 0, and only the 0 frame is drawn. Everything
        // below, including the HUD's timers, runs only on drawn frames.
        frame_skip = static_cast<short>((frame_skip + 1) % 8);
        if (frame_skip != 0) return;
    }
    // The order of these calls is the stacking order: scenery sits between the parallax layers
    // depending on the stage, the flash lies under the enemies and the machine, and the front
    // tiles cover every pool except the popups.
    draw_background_layer(1);
    draw_scenery_at(4, 6);
    draw_background_layer(2);
    draw_scenery_at(1, 1);
    draw_middle_layer();
    draw_scenery_at(2, 3);
    draw_flash();
    draw_enemy_pool(placed_enemies, PLACED_ENEMY_COUNT, POOL_PLACED);
    draw_item_objects(shake_dx, shake_dy);
    draw_player(shake_dx, shake_dy);
    draw_enemy_pool(wave_enemies, WAVE_ENEMY_COUNT, POOL_WAVE);
    draw_enemy_pool(enemy_projectiles, ENEMY_PROJECTILE_COUNT, POOL_PROJECTILE);
    draw_player_shots(shake_dx, shake_dy);
    draw_effects(shake_dx, shake_dy);
    draw_bullets();
    draw_front_layer();
    draw_popups(shake_dx, shake_dy);
    // The clip area is widened to the full 640 x 480 before the HUD, which draws on the board
    // below the 420-pixel field.
    kit_set_clip_area(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    draw_hud();
    draw_subtitle();
}
