/*
 * Loads one stage's pictures into the global handle tables and frees them again. load_stage_images
 * builds every path from the stage number and loads the subtitle, the four chip sheets and
 * stage_parts_sheet. It then hands the rows and cells of stage_map_tables.cpp to load_sheets and
 * derive_cell. The parts sheet is loaded before them because those cells are cut from it.
 * release_stage_images frees the same fixed handles and every entry of the rows listed in
 * kStageRuns.
 */
#include "play/stage_map_images.h"

#include <cstdio>

#include "kit/kit.h"
#include "shell/resources.h"
#include "shell/resources_internal.h"

KitHandle scenery_sprites[6 * 16];
KitHandle stage_parts_sheet;
KitHandle far_bg_chips[144];
KitHandle near_bg_chips[144];
KitHandle middle_chips[256];
KitHandle front_chips[256];

namespace {

constexpr int E = 16;

// The sprite rows a stage may fill: first kind, kind count.
struct SpriteRun {
    KitHandle* table;
    int first_kind, kinds;
};
// Each run covers kinds × 16 entries starting at first_kind × 16, so placed kinds 10-22 are
// entries 160 to 367.
const SpriteRun kStageRuns[] = {
    {placed_enemy_sprites, 10, 13},  // placed kinds 10-22
    {wave_enemy_sprites, 10, 2},     // wave kinds 10-11
    {scenery_sprites, 0, 6},         // scenery kinds 0-5
    {part_sprites, 20, 22},          // part kinds 20-41
};

void tiles(const char* path, int cells, int columns, int rows, int w, int h, KitHandle* out) {
    kit_load_graphic_tiles(path, cells, columns, rows, w, h, out, 0, 0, 0);
}

}  // namespace

void load_stage_images(int stage) {
    if (stage < 1 || stage > STAGE_COUNT) return;
    char path[96];
    std::snprintf(path, sizeof path, "dat/img/subtitle%02d.bmp", stage);
    screen_picture = kit_load_graphic(path, 0);
    std::snprintf(path, sizeof path, "dat/img/map/stage%d/map%db.bmp", stage, stage);
    // Background chips are 80 units square in a 12 × 12 grid; middle and front chips are 40
    // square, the size of a terrain cell, in a 16 × 16 grid.
    tiles(path, 144, 12, 12, 80, 80, far_bg_chips);
    std::snprintf(path, sizeof path, "dat/img/map/stage%d/map%db2.bmp", stage, stage);
    tiles(path, 144, 12, 12, 80, 80, near_bg_chips);
    std::snprintf(path, sizeof path, "dat/img/map/stage%d/map%d_2.bmp", stage, stage);
    tiles(path, 256, 16, 16, 40, 40, middle_chips);
    std::snprintf(path, sizeof path, "dat/img/map/stage%d/map%d_1.bmp", stage, stage);
    tiles(path, 256, 16, 16, 40, 40, front_chips);
    std::snprintf(path, sizeof path, "dat/img/enemy/stage%d/enemyparts01_%d.bmp", stage, stage);
    stage_parts_sheet = kit_load_graphic(path, 0);
    load_sheets(stage_sheet_rows(stage));
    for (const DerivedCell& cell : stage_derived_cells(stage)) derive_cell(cell);
}

void release_stage_images() {
    release_handle(screen_picture);
    for (KitHandle& h : far_bg_chips) release_handle(h);
    for (KitHandle& h : near_bg_chips) release_handle(h);
    for (KitHandle& h : middle_chips) release_handle(h);
    for (KitHandle& h : front_chips) release_handle(h);
    for (const SpriteRun& run : kStageRuns)
        for (int i = 0; i < run.kinds * E; ++i) release_handle(run.table[run.first_kind * E + i]);
    release_handle(stage_parts_sheet);
}
