// The effect and shot sheets, the last of the global pictures.
#include <iterator>

#include "shell/resource_tables_internal.h"
#include "shell/resources.h"

namespace {

// Each effect kind owns 12 handles in effect_sprites, so kind 4 starts at 48, and its 3 by 3 grid
// of 48 by 154 cells fills effect_sprites[48..56]; the rest of the block stays unfilled.
constexpr int F = 12;  // frames per effect kind
// Each pair of shot kind and level owns 16 handles; kind 2 at level 3 starts at (2 * 5 + 3) * 16 =
// 208 and fills shot_sprites[208..223].
constexpr int S = 16;  // frames per shot kind and level

// Effect kind k into effect_sprites[k * 12]. From kind 23 on the file number
// is one less than the kind (kind 23 shows bak3.png a second time).
constexpr SheetLoad kEffectSheets[] = {
    {"dat/img/bak/bak0.png", 12, 3, 4, 192, 192, effect_sprites, 0 * F},
    {"dat/img/bak/bak1.png", 12, 3, 4, 96, 96, effect_sprites, 1 * F},
    {"dat/img/bak/bak2.png", 12, 3, 4, 48, 48, effect_sprites, 2 * F},
    {"dat/img/bak/bak3.png", 12, 3, 4, 37, 37, effect_sprites, 3 * F},
    {"dat/img/bak/bak4.png", 9, 3, 3, 48, 154, effect_sprites, 4 * F},
    {"dat/img/bak/bak5.bmp", 6, 1, 6, 39, 39, effect_sprites, 5 * F},
    {"dat/img/bak/bak6.bmp", 6, 1, 6, 24, 24, effect_sprites, 6 * F},
    {"dat/img/bak/bak7.bmp", 6, 1, 6, 24, 24, effect_sprites, 7 * F},
    {"dat/img/bak/bak8.png", 3, 3, 1, 64, 64, effect_sprites, 8 * F},
    {"dat/img/bak/bak9.png", 9, 3, 3, 96, 308, effect_sprites, 9 * F},
    {"dat/img/bak/bak10.png", 6, 3, 2, 256, 256, effect_sprites, 10 * F},
    {"dat/img/bak/bak11.png", 6, 3, 2, 128, 128, effect_sprites, 11 * F},
    {"dat/img/bak/bak12.png", 8, 4, 2, 32, 32, effect_sprites, 12 * F},
    {"dat/img/bak/bak13.bmp", 4, 4, 1, 128, 128, effect_sprites, 13 * F},
    {"dat/img/bak/bak14.bmp", 4, 4, 1, 64, 64, effect_sprites, 14 * F},
    {"dat/img/bak/bak15.bmp", 4, 4, 1, 48, 48, effect_sprites, 15 * F},
    {"dat/img/bak/bak16.png", 6, 3, 2, 48, 48, effect_sprites, 16 * F},
    {"dat/img/bak/bak17.png", 6, 3, 2, 48, 48, effect_sprites, 17 * F},
    {"dat/img/bak/bak18.png", 6, 3, 2, 64, 64, effect_sprites, 18 * F},
    {"dat/img/bak/bak19.png", 6, 3, 2, 80, 80, effect_sprites, 19 * F},
    {"dat/img/bak/bak20.png", 6, 3, 2, 96, 96, effect_sprites, 20 * F},
    {"dat/img/bak/bak21.png", 6, 3, 2, 77, 80, effect_sprites, 21 * F},
    {"dat/img/bak/bak22.png", 6, 3, 2, 24, 24, effect_sprites, 22 * F},
    {"dat/img/bak/bak3.png", 12, 3, 4, 37, 37, effect_sprites, 23 * F},
    {"dat/img/bak/bak23.png", 8, 4, 2, 64, 64, effect_sprites, 24 * F},
    {"dat/img/bak/bak24.png", 8, 4, 2, 83, 103, effect_sprites, 25 * F},
    {"dat/img/bak/bak25.png", 6, 6, 1, 28, 28, effect_sprites, 26 * F},
    {"dat/img/bak/bak26.png", 6, 1, 6, 51, 26, effect_sprites, 27 * F},
    {"dat/img/bak/bak27.bmp", 4, 4, 1, 24, 24, effect_sprites, 28 * F},
    {"dat/img/bak/bak28.png", 6, 3, 2, 24, 24, effect_sprites, 29 * F},
};
// join_global_rows sizes its array using EFFECT_SHEET_ROWS and copies every row of this table into
// it. A row added or removed here without changing EFFECT_KINDS therefore stops the build, so the
// copy always matches the array's size.
static_assert(std::size(kEffectSheets) == EFFECT_SHEET_ROWS, "one sheet per effect kind");

// Shot kind k at level L into shot_sprites[(k * 5 + L) * 16]. Kind 4, the
// blast, loads one sheet five times, once per level.
constexpr SheetLoad kShotSheets[] = {
    {"dat/img/char/bl_00_lav0.png", 16, 4, 4, 29, 29, shot_sprites, (0 * 5 + 0) * S},
    {"dat/img/char/bl_00_lav1.png", 16, 4, 4, 38, 38, shot_sprites, (0 * 5 + 1) * S},
    {"dat/img/char/bl_00_lav2.png", 16, 4, 4, 47, 47, shot_sprites, (0 * 5 + 2) * S},
    {"dat/img/char/bl_00_lav3.png", 16, 4, 4, 56, 56, shot_sprites, (0 * 5 + 3) * S},
    {"dat/img/char/bl_00_lav4.png", 16, 4, 4, 76, 76, shot_sprites, (0 * 5 + 4) * S},
    {"dat/img/char/bl_01_lav0.png", 16, 4, 4, 29, 29, shot_sprites, (1 * 5 + 0) * S},
    {"dat/img/char/bl_01_lav1.png", 16, 4, 4, 38, 38, shot_sprites, (1 * 5 + 1) * S},
    {"dat/img/char/bl_01_lav2.png", 16, 4, 4, 47, 47, shot_sprites, (1 * 5 + 2) * S},
    {"dat/img/char/bl_01_lav3.png", 16, 4, 4, 56, 56, shot_sprites, (1 * 5 + 3) * S},
    {"dat/img/char/bl_01_lav4.png", 16, 4, 4, 76, 76, shot_sprites, (1 * 5 + 4) * S},
    {"dat/img/char/bl_02_lav0.png", 16, 4, 4, 29, 29, shot_sprites, (2 * 5 + 0) * S},
    {"dat/img/char/bl_02_lav1.png", 16, 4, 4, 38, 38, shot_sprites, (2 * 5 + 1) * S},
    {"dat/img/char/bl_02_lav2.png", 16, 4, 4, 47, 47, shot_sprites, (2 * 5 + 2) * S},
    {"dat/img/char/bl_02_lav3.png", 16, 4, 4, 56, 56, shot_sprites, (2 * 5 + 3) * S},
    {"dat/img/char/bl_02_lav4.png", 16, 4, 4, 76, 76, shot_sprites, (2 * 5 + 4) * S},
    {"dat/img/char/bl_03_lav0.png", 16, 4, 4, 29, 29, shot_sprites, (3 * 5 + 0) * S},
    {"dat/img/char/bl_03_lav1.png", 16, 4, 4, 38, 38, shot_sprites, (3 * 5 + 1) * S},
    {"dat/img/char/bl_03_lav2.png", 16, 4, 4, 47, 47, shot_sprites, (3 * 5 + 2) * S},
    {"dat/img/char/bl_03_lav3.png", 16, 4, 4, 56, 56, shot_sprites, (3 * 5 + 3) * S},
    {"dat/img/char/bl_03_lav4.png", 16, 4, 4, 76, 76, shot_sprites, (3 * 5 + 4) * S},
    {"dat/img/char/bl_04.bmp", 4, 4, 1, 104, 104, shot_sprites, (4 * 5 + 0) * S},
    {"dat/img/char/bl_04.bmp", 4, 4, 1, 104, 104, shot_sprites, (4 * 5 + 1) * S},
    {"dat/img/char/bl_04.bmp", 4, 4, 1, 104, 104, shot_sprites, (4 * 5 + 2) * S},
    {"dat/img/char/bl_04.bmp", 4, 4, 1, 104, 104, shot_sprites, (4 * 5 + 3) * S},
    {"dat/img/char/bl_04.bmp", 4, 4, 1, 104, 104, shot_sprites, (4 * 5 + 4) * S},
    {"dat/img/char/bl_05_lav0.png", 16, 8, 2, 32, 32, shot_sprites, (5 * 5 + 0) * S},
    {"dat/img/char/bl_05_lav1.png", 16, 8, 2, 40, 40, shot_sprites, (5 * 5 + 1) * S},
    {"dat/img/char/bl_05_lav2.png", 16, 8, 2, 48, 48, shot_sprites, (5 * 5 + 2) * S},
    {"dat/img/char/bl_05_lav3.png", 16, 8, 2, 56, 56, shot_sprites, (5 * 5 + 3) * S},
    {"dat/img/char/bl_05_lav4.png", 16, 8, 2, 64, 64, shot_sprites, (5 * 5 + 4) * S},
};
// The same check for shots, where SHOT_KINDS * SHOT_LEVELS is 30. The index field, not the row
// position, places each level, and each kind 4 row fills only four of its 16 handles; for example
// level 2 fills shot_sprites[352..355].
static_assert(std::size(kShotSheets) == SHOT_SHEET_ROWS, "one sheet per shot kind and level");

}  // namespace

// Spans over the constexpr tables, valid for the whole run; join_global_rows reads them, effects
// before shots.
std::span<const SheetLoad> effect_sheet_rows() { return kEffectSheets; }
std::span<const SheetLoad> shot_sheet_rows() { return kShotSheets; }
