// The per-stage sprite rows and the cells cut from each stage's part sheet.
// Sprite index = kind x 16 + frame.
#include <iterator>

#include "play/stage_map_images.h"
#include "shell/resources.h"

namespace {

// Entries per sprite kind, so kind 10 starts at entry 160.
constexpr int E = 16;

// Enemy picture folders; each is joined to a file name by literal concatenation, so DIR1
// "bird.bmp" is one string at compile time.
#define DIR1 "dat/img/enemy/stage1/"
#define DIR2 "dat/img/enemy/stage2/"
#define DIR3 "dat/img/enemy/stage3/"
#define DIR4 "dat/img/enemy/stage4/"
#define DIR5 "dat/img/enemy/stage5/"
#define DIR6 "dat/img/enemy/stage6/"

// Short aliases of the four sprite tables the rows fill: placed enemies, wave enemies, scenery and
// parts.
KitHandle* const P = placed_enemy_sprites;
KitHandle* const W = wave_enemy_sprites;
KitHandle* const C = scenery_sprites;
KitHandle* const Q = part_sprites;
// The address of the handle, not its value. The tables are fixed before any stage loads, so
// derive_cell reads, through this pointer, whatever stage_parts_sheet holds once load_stage_images
// has loaded the current stage's parts sheet.
const KitHandle* const SRC = &stage_parts_sheet;

// A whole picture into frame 0 of a row, and a cleared entry.
constexpr SheetLoad whole(const char* path, KitHandle* dest, int index) { return {path, 0, 0, 0, 0, 0, dest, index}; }
constexpr SheetLoad zero(KitHandle* dest, int index) { return {nullptr, 0, 0, 0, 0, 0, dest, index}; }

// A row gives a file, then cell count, columns, rows, cell width and height, the target table and
// the entry where the row starts. The count equals columns × rows in every row: 2 = 1 × 2 for the
// first one here.
const SheetLoad kStage1[] = {
    {DIR1 "enemyR1_010_1.bmp", 2, 1, 2, 352, 244, P, 10 * E},
    {DIR1 "enemyR1_011_1.bmp", 4, 4, 1, 184, 410, P, 11 * E},
    {DIR1 "enemyR1_012_1.bmp", 2, 1, 2, 208, 224, P, 12 * E},
    {DIR1 "enemyR1_013_1.bmp", 4, 4, 1, 184, 410, P, 13 * E},
    whole(DIR1 "enemyR4_001_1.bmp", C, 0 * E), zero(C, 0 * E + 1),
    {DIR1 "bird.bmp", 4, 4, 1, 16, 16, C, 1 * E},
    {DIR1 "bak1a.png", 8, 4, 2, 32, 32, C, 2 * E},
    zero(Q, 23 * E),
    {DIR1 "propera11_2.bmp", 3, 3, 1, 36, 96, Q, 26 * E},
    whole(DIR1 "enemyR1_010_1_parts1.bmp", Q, 27 * E),
    {DIR1 "hata.bmp", 7, 1, 7, 24, 18, Q, 28 * E},
};
// Cells cut from the stage's parts sheet: source x, y, width and height, then table and entry.
// Frames of one kind sit side by side, so kind 22 steps x by 23 with cells 22 wide.
const DerivedCell kCells1[] = {
    {SRC, 28, 0, 88, 36, Q, 20 * E + 0}, {SRC, 112, 36, 88, 36, Q, 20 * E + 1},
    {SRC, 166, 91, 32, 32, Q, 21 * E + 0}, {SRC, 198, 91, 32, 32, Q, 21 * E + 1},
    {SRC, 0, 42, 22, 32, Q, 22 * E + 0}, {SRC, 23, 42, 22, 32, Q, 22 * E + 1},
    {SRC, 46, 42, 22, 32, Q, 22 * E + 2}, {SRC, 69, 42, 22, 32, Q, 22 * E + 3},
    {SRC, 116, 0, 84, 26, Q, 24 * E}, {SRC, 0, 73, 166, 50, Q, 25 * E},
};

// Stage 2 clears frame 0 of placed kind 10 and leaves kinds 12, 13, 15 and 16 to the cells cut
// from its parts sheet. The target row starts at frame 0 of part kind 29, and frame 3 is cleared.
const SheetLoad kStage2[] = {
    zero(P, 10 * E),
    whole(DIR2 "enemyR1_011_2.bmp", P, 11 * E),
    {DIR2 "enemyR1_010_2.bmp", 3, 1, 3, 308, 262, P, 14 * E},
    whole(DIR2 "enemyR4_001_2.bmp", C, 0 * E), whole(DIR2 "enemyR4_002_2.bmp", C, 1 * E),
    whole(DIR2 "enemyR4_003_2.bmp", C, 2 * E), whole(DIR2 "enemyR4_004_2.bmp", C, 3 * E),
    whole(DIR2 "enemyR4_005_2.bmp", C, 4 * E),
    {DIR2 "propera11_2.bmp", 3, 3, 1, 48, 128, Q, 21 * E},
    {DIR2 "burning.png", 4, 1, 4, 137, 90, Q, 28 * E},
    {"dat/img/target.bmp", 3, 1, 3, 152, 80, Q, 29 * E}, zero(Q, 29 * E + 3),
};
// The boss complex sheet, shared by stages 2 and 6.
#define COMPLEX_PLACED                                                                      \
    {SRC, 114, 42, 58, 234, P, 12 * E}, {SRC, 344, 42, 58, 210, P, 13 * E},                 \
        {SRC, 228, 42, 58, 210, P, 15 * E}, {SRC, 0, 42, 58, 234, P, 16 * E}
// Both macros read through SRC, so stages 2 and 6 cut these rectangles from their own parts
// sheets, which have to lay the complex out at the same coordinates.
#define COMPLEX_PARTS                                                                       \
    {SRC, 172, 42, 56, 268, Q, 22 * E}, {SRC, 402, 42, 58, 196, Q, 23 * E},                 \
        {SRC, 344, 252, 108, 34, Q, 24 * E}, {SRC, 286, 42, 58, 196, Q, 25 * E},            \
        {SRC, 228, 252, 108, 34, Q, 26 * E}, {SRC, 58, 42, 56, 268, Q, 27 * E}
// Stage 2 puts the 54 × 12 cell at (26, 0) into part kind 20; stage 6 puts the same rectangle into
// kind 29.
const DerivedCell kCells2[] = {
    COMPLEX_PLACED,
    {SRC, 26, 0, 54, 12, Q, 20 * E},
    COMPLEX_PARTS,
};

// Scenery kinds 1 and 2 both take enemyR4_002_3.bmp.
const SheetLoad kStage3[] = {
    {DIR3 "enemyR1_010_3.bmp", 2, 1, 2, 250, 170, P, 10 * E},
    {DIR3 "enemyR1_011_3.bmp", 2, 1, 2, 734, 138, P, 11 * E},
    {DIR3 "enemyR1_012_3.bmp", 2, 1, 2, 860, 158, P, 12 * E},
    {DIR3 "enemyR1_013_3.bmp", 2, 1, 2, 760, 200, P, 13 * E},
    {DIR3 "enemyR1_013_4.bmp", 2, 1, 2, 760, 51, P, 14 * E},
    whole(DIR3 "enemyR2_010_3.bmp", W, 10 * E),
    whole(DIR3 "enemyR4_001_3.bmp", C, 0 * E),
    whole(DIR3 "enemyR4_002_3.bmp", C, 1 * E),
    whole(DIR3 "enemyR4_002_3.bmp", C, 2 * E),
    {DIR3 "boss3_beam.bmp", 4, 1, 4, 316, 28, Q, 25 * E},
};
// Part kinds 20 and 28 take seven frames each, 26 units apart, from the strips at y 0 and y 14;
// kind 30's three frames differ in size (11, 11, 8).
const DerivedCell kCells3[] = {
    {SRC, 0, 0, 26, 14, Q, 20 * E + 0}, {SRC, 26, 0, 26, 14, Q, 20 * E + 1},
    {SRC, 52, 0, 26, 14, Q, 20 * E + 2}, {SRC, 78, 0, 26, 14, Q, 20 * E + 3},
    {SRC, 104, 0, 26, 14, Q, 20 * E + 4}, {SRC, 130, 0, 26, 14, Q, 20 * E + 5},
    {SRC, 156, 0, 26, 14, Q, 20 * E + 6},
    {SRC, 0, 14, 26, 28, Q, 28 * E + 0}, {SRC, 26, 14, 26, 28, Q, 28 * E + 1},
    {SRC, 52, 14, 26, 28, Q, 28 * E + 2}, {SRC, 78, 14, 26, 28, Q, 28 * E + 3},
    {SRC, 104, 14, 26, 28, Q, 28 * E + 4}, {SRC, 130, 14, 26, 28, Q, 28 * E + 5},
    {SRC, 156, 14, 26, 28, Q, 28 * E + 6},
    {SRC, 72, 44, 73, 31, Q, 21 * E + 0}, {SRC, 145, 44, 73, 31, Q, 21 * E + 1},
    {SRC, 218, 44, 73, 31, Q, 21 * E + 2}, {SRC, 291, 44, 73, 31, Q, 21 * E + 3},
    {SRC, 0, 44, 72, 32, Q, 22 * E}, {SRC, 200, 76, 124, 42, Q, 23 * E},
    {SRC, 0, 80, 200, 39, Q, 24 * E}, {SRC, 0, 164, 200, 46, Q, 26 * E},
    {SRC, 0, 210, 324, 42, Q, 27 * E}, {SRC, 0, 256, 468, 42, Q, 29 * E},
    {SRC, 240, 0, 11, 11, Q, 30 * E + 0}, {SRC, 240, 11, 11, 11, Q, 30 * E + 1},
    {SRC, 240, 22, 8, 8, Q, 30 * E + 2},
    {SRC, 251, 0, 28, 4, Q, 31 * E}, {SRC, 314, 1, 42, 26, Q, 32 * E},
};

// Each zero() row names a single entry, so clearing frames 0-3 of placed kind 15 takes four rows.
const SheetLoad kStage4[] = {
    {DIR4 "enemyR1_010_4.bmp", 2, 1, 2, 460, 208, P, 10 * E},
    {DIR4 "enemyR1_011_4.bmp", 2, 1, 2, 344, 208, P, 11 * E},
    {DIR4 "enemyR1_012_4.bmp", 2, 1, 2, 160, 160, P, 12 * E},
    {DIR4 "enemyR1_013_4.bmp", 8, 1, 8, 160, 22, P, 13 * E},
    {DIR4 "enemyR1_014_4.bmp", 5, 5, 1, 82, 80, P, 14 * E},
    zero(P, 15 * E + 0), zero(P, 15 * E + 1), zero(P, 15 * E + 2), zero(P, 15 * E + 3),
    {DIR4 "enemyR1_016_4.bmp", 4, 2, 2, 120, 120, P, 16 * E},
    {DIR4 "enemyR1_018_4.bmp", 2, 2, 1, 100, 414, P, 18 * E},
    {DIR4 "enemyR1_019_4.bmp", 2, 2, 1, 230, 360, P, 19 * E},
    {DIR4 "enemyR2_010_4.bmp", 8, 8, 1, 32, 36, W, 10 * E},
    whole(DIR4 "enemyR4_001_4.bmp", C, 0 * E), whole(DIR4 "enemyR4_002_4.bmp", C, 1 * E),
    whole(DIR4 "enemyR4_003_4.bmp", C, 2 * E), whole(DIR4 "enemyR4_004_4.bmp", C, 3 * E),
    whole(DIR4 "enemyR4_005_4.bmp", C, 4 * E),
    whole(DIR4 "hou14_4.bmp", Q, 33 * E),
};
// The frames of part kind 28 stack vertically at y 0, 84, … 420, each 84 high. Kinds 29 and 30
// take the same rectangle.
const DerivedCell kCells4[] = {
    {SRC, 21, 124, 71, 22, Q, 20 * E}, {SRC, 92, 124, 21, 21, Q, 21 * E},
    {SRC, 0, 124, 21, 15, Q, 22 * E}, {SRC, 0, 0, 124, 124, Q, 23 * E},
    {SRC, 56, 150, 110, 20, Q, 24 * E}, {SRC, 0, 150, 56, 56, Q, 25 * E},
    {SRC, 168, 146, 25, 25, Q, 26 * E}, {SRC, 65, 184, 20, 8, Q, 27 * E},
    {SRC, 193, 0, 158, 84, Q, 28 * E + 0}, {SRC, 193, 84, 158, 84, Q, 28 * E + 1},
    {SRC, 193, 168, 158, 84, Q, 28 * E + 2}, {SRC, 193, 252, 158, 84, Q, 28 * E + 3},
    {SRC, 193, 336, 158, 84, Q, 28 * E + 4}, {SRC, 193, 420, 158, 84, Q, 28 * E + 5},
    {SRC, 1, 230, 60, 12, Q, 29 * E}, {SRC, 1, 230, 60, 12, Q, 30 * E},
    {SRC, 0, 283, 21, 21, Q, 31 * E}, {SRC, 65, 195, 40, 22, Q, 32 * E},
};

// Stage 5 loads two files from the stage-1 folder, with hata.bmp in part kind 35 rather than stage
// 1's 28. Scenery kinds 0-2 and placed kinds 12 and 13 start cleared.
const SheetLoad kStage5[] = {
    {DIR5 "enemyR1_010_5.bmp", 2, 1, 2, 352, 244, P, 10 * E},
    {DIR5 "enemyR1_011_5.bmp", 4, 4, 1, 184, 410, P, 11 * E},
    zero(P, 12 * E), zero(P, 13 * E),
    {DIR5 "enemyR1_014_5.bmp", 2, 1, 2, 520, 120, P, 14 * E},
    {DIR5 "enemyR2_010_5.bmp", 2, 1, 2, 256, 64, W, 10 * E},
    {DIR5 "basha.bmp", 6, 1, 6, 40, 18, W, 11 * E},
    zero(C, 0 * E), zero(C, 1 * E), zero(C, 2 * E),
    {DIR5 "drill1.bmp", 4, 4, 1, 62, 122, Q, 23 * E},
    {DIR5 "drill2.bmp", 4, 4, 1, 62, 122, Q, 24 * E},
    whole(DIR5 "toridehatch_hou.bmp", Q, 25 * E),
    {DIR5 "toridehatch.bmp", 8, 4, 2, 138, 84, Q, 26 * E},
    whole(DIR1 "enemyR1_010_1_parts1.bmp", Q, 27 * E),
    {DIR1 "hata.bmp", 7, 1, 7, 24, 18, Q, 35 * E},
    whole(DIR5 "hikou0.bmp", Q, 36 * E + 0), whole(DIR5 "hikou1.bmp", Q, 36 * E + 1),
    whole(DIR5 "hikou2.bmp", Q, 36 * E + 2),
};
// Uses stage 1's rectangles for frame 1 of kinds 20 and 21 and all four frames of kind 22. Stage
// 1's 166 × 50 cell at (0, 73) goes to kind 28 here.
const DerivedCell kCells5[] = {
    {SRC, 112, 36, 88, 36, Q, 20 * E + 1}, {SRC, 198, 91, 32, 32, Q, 21 * E + 1},
    {SRC, 0, 42, 22, 32, Q, 22 * E + 0}, {SRC, 23, 42, 22, 32, Q, 22 * E + 1},
    {SRC, 46, 42, 22, 32, Q, 22 * E + 2}, {SRC, 69, 42, 22, 32, Q, 22 * E + 3},
    {SRC, 0, 73, 166, 50, Q, 28 * E}, {SRC, 98, 224, 50, 28, Q, 29 * E},
    {SRC, 148, 224, 50, 28, Q, 30 * E}, {SRC, 0, 196, 98, 56, Q, 31 * E},
    {SRC, 149, 130, 40, 42, Q, 32 * E}, {SRC, 149, 172, 40, 44, Q, 33 * E},
    {SRC, 0, 128, 148, 68, Q, 34 * E}, {SRC, 0, 0, 15, 15, Q, 37 * E},
};

// Wave kind 10 takes two four-cell sheets, the second starting at frame 4. The last row loads the
// first of them again into part kind 39. burning.png and target.bmp are the same files stage 2
// uses.
const SheetLoad kStage6[] = {
    zero(P, 10 * E), zero(P, 11 * E),
    {DIR6 "enemyR1_010_6.bmp", 3, 1, 3, 308, 262, P, 14 * E},
    whole(DIR6 "enemyR1_017_6.bmp", P, 17 * E),
    whole(DIR6 "enemyR1_018_6.bmp", P, 18 * E),
    whole(DIR6 "enemyR1_019_6.bmp", P, 19 * E),
    {DIR6 "enemyR1_020_6.bmp", 2, 1, 2, 444, 320, P, 20 * E},
    whole(DIR6 "enemyR1_021_6.bmp", P, 21 * E),
    {DIR6 "enemyR1_022_6.bmp", 2, 1, 2, 134, 68, P, 22 * E},
    {DIR6 "enemyR2_010_6.bmp", 4, 1, 4, 284, 84, W, 10 * E + 0},
    {DIR6 "enemyR2_010_6_2.bmp", 4, 1, 4, 284, 84, W, 10 * E + 4},
    zero(C, 0 * E), zero(C, 1 * E), zero(C, 2 * E),
    {DIR6 "bossparts1.bmp", 8, 4, 2, 37, 30, Q, 20 * E},
    whole(DIR6 "bossparts2.bmp", Q, 21 * E),
    whole(DIR6 "bossparts3.bmp", Q, 28 * E),
    {DIR6 "propera6.bmp", 3, 3, 1, 42, 68, Q, 30 * E},
    {DIR2 "burning.png", 4, 1, 4, 137, 90, Q, 31 * E},
    {"dat/img/target.bmp", 3, 1, 3, 152, 80, Q, 32 * E}, zero(Q, 32 * E + 3),
    whole(DIR6 "hikou0.bmp", Q, 36 * E + 0), whole(DIR6 "hikou1.bmp", Q, 36 * E + 1),
    whole(DIR6 "hikou2.bmp", Q, 36 * E + 2),
    {DIR6 "enemyR2_010_6.bmp", 4, 1, 4, 284, 84, Q, 39 * E},
};
// Unlike stage 2, the complex parts come before the (26, 0) cell, which goes to part kind 29. Kind
// 41 takes four 80 × 10 frames stepped 10 units down.
const DerivedCell kCells6[] = {
    COMPLEX_PLACED,
    COMPLEX_PARTS,
    {SRC, 26, 0, 54, 12, Q, 29 * E},
    {SRC, 1, 321, 56, 29, Q, 33 * E}, {SRC, 59, 321, 144, 150, Q, 34 * E},
    {SRC, 335, 321, 64, 124, Q, 35 * E}, {SRC, 268, 321, 64, 124, Q, 37 * E},
    {SRC, 205, 321, 60, 90, Q, 38 * E}, {SRC, 402, 363, 32, 32, Q, 40 * E},
    {SRC, 402, 321, 80, 10, Q, 41 * E + 0}, {SRC, 402, 331, 80, 10, Q, 41 * E + 1},
    {SRC, 402, 341, 80, 10, Q, 41 * E + 2}, {SRC, 402, 351, 80, 10, Q, 41 * E + 3},
};

// One stage's rows and cells, as spans over the arrays above.
struct StageTables {
    std::span<const SheetLoad> rows;
    std::span<const DerivedCell> cells;
};
// Indexed by stage − 1, so entry 0 is stage 1.
const StageTables kStages[STAGE_COUNT] = {
    {kStage1, kCells1}, {kStage2, kCells2}, {kStage3, kCells3},
    {kStage4, kCells4}, {kStage5, kCells5}, {kStage6, kCells6},
};

}  // namespace

// Outside 1-6 this returns an empty span, so a loop over it loads nothing.
std::span<const SheetLoad> stage_sheet_rows(int stage) {
    if (stage < 1 || stage > STAGE_COUNT) return {};
    return kStages[stage - 1].rows;
}

std::span<const DerivedCell> stage_derived_cells(int stage) {
    if (stage < 1 || stage > STAGE_COUNT) return {};
    return kStages[stage - 1].cells;
}
