// The pictures of one stage: subtitle, chip sheets, the stage's part sheet
// and the per-stage rows of the enemy, scenery and part sprite tables.
#pragma once

#include <span>

#include "shell/resource_tables.h"

constexpr int STAGE_COUNT = 6;

// Loads in order: subtitle, the four chip sheets, stage_parts_sheet, the
// stage's sprite rows, then the cells cut from stage_parts_sheet. A stage
// outside 1-6 loads nothing. Failed loads leave the kit's -1, unreported.
void load_stage_images(int stage);
// Deletes every handle a stage may fill (entries set to 0): screen_picture,
// the chip sheets, placed kinds 10-22, wave kinds 10-11, scenery kinds 0-5,
// part kinds 20-41 and stage_parts_sheet, in that order.
void release_stage_images();

// The tables, for checks against the data files (empty outside 1-6).
std::span<const SheetLoad> stage_sheet_rows(int stage);   // without subtitle, chips, parts sheet
std::span<const DerivedCell> stage_derived_cells(int stage);
