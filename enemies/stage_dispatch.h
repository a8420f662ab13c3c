// The kinds whose behaviour depends on the stage: placed kinds 10 to 22 (set
// pieces and bosses) and part kinds 20 to 41. Each stage has one row of
// handlers; a null entry does nothing (the record never acts, the part is not
// even attached). The closing dialogue's stage 7 runs nothing.
#pragma once

#include "enemies/handler_tables.h"

constexpr int FIRST_STAGE_PLACED_KIND = 10;
constexpr int STAGE_PLACED_KIND_COUNT = 13;  // kinds 10..22
constexpr int FIRST_STAGE_PART_KIND = 20;
constexpr int STAGE_PART_KIND_COUNT = 22;  // kinds 20..41
constexpr int DISPATCH_STAGE_COUNT = 6;

struct StageKindRow {
    KindHandler placed[STAGE_PLACED_KIND_COUNT];
    PartHandler parts[STAGE_PART_KIND_COUNT];
};

// One row per stage, each in the file of its stage.
extern const StageKindRow stage1_kinds;
extern const StageKindRow stage2_kinds;
extern const StageKindRow stage3_kinds;
extern const StageKindRow stage4_kinds;
extern const StageKindRow stage5_kinds;
extern const StageKindRow stage6_kinds;

// The row of the current stage, or nullptr outside stages 1 to 6.
const StageKindRow* current_stage_kinds();

// Placed kinds 10..22: the current stage's handler for the record's kind.
void stage_kind_dispatch(int slot);
// Part kinds 20..41: the current stage's handler for the part's kind.
void part_kind_dispatch(EnemyPool owner_pool, short owner_slot, PartList list, short index);
