// The sheets loaded once at boot, in load order: bullets, the player's
// machine, enemies and parts (with their derived cells), items, the status
// pictures and the font. Effects and shots follow in resource_tables_sprites.
#include <array>
#include <iterator>

#include "shell/resource_tables.h"
#include "shell/resource_tables_internal.h"
#include "shell/resources.h"

namespace {

// Each bullet kind owns a block of 12 consecutive handles in bullet_sprites, so a row's first
// index is kind * B. A sheet with fewer cells leaves the rest of its block unfilled; for example
// b17's 8 cells fill bullet_sprites[204..211] of the block [204..215].
constexpr int B = 12;  // frames per bullet kind
// Stride shared by placed_enemy_sprites, wave_enemy_sprites, projectile_sprites and part_sprites,
// so frame f of kind k is at k * 16 + f; for example part kind 3 frame 5 is part_sprites[53].
constexpr int E = 16;  // frames per enemy, projectile and part kind
// Stride for item_sprites: frame f of item kind k is item_sprites[k * 4 + f], so kind 6 frame 3 is
// item_sprites[27].
constexpr int I = 4;   // frames per item kind

// Rows load in array order, and each fills sheet_handle_count(row) handles starting at
// dest[first]. For example b15 cuts a 3 by 2 grid of 125 by 164 cells into
// bullet_sprites[180..185], while b16, with cells 0, loads one image into bullet_sprites[192].
// Placement comes from the first field, not from the row's position, so kinds listed out of order
// (wave kind 7, projectile kind 6) still land in their own blocks. The part kind 11 rows fill
// part_sprites[176..178], which no other row or derived cell here touches.
constexpr SheetLoad kBaseSheets[] = {
    // Enemy bullets: kind k into bullet_sprites[k * 12].
    {"dat/img/bullet/b0.png", 12, 4, 3, 38, 38, bullet_sprites, 0 * B},
    {"dat/img/bullet/b1.png", 12, 4, 3, 38, 38, bullet_sprites, 1 * B},
    {"dat/img/bullet/b2.png", 12, 4, 3, 74, 74, bullet_sprites, 2 * B},
    {"dat/img/bullet/b3.png", 12, 4, 3, 74, 74, bullet_sprites, 3 * B},
    {"dat/img/bullet/b4.png", 12, 4, 3, 74, 74, bullet_sprites, 4 * B},
    {"dat/img/bullet/b5.png", 12, 4, 3, 74, 74, bullet_sprites, 5 * B},
    {"dat/img/bullet/b6.png", 12, 4, 3, 74, 74, bullet_sprites, 6 * B},
    {"dat/img/bullet/b7.png", 12, 4, 3, 38, 38, bullet_sprites, 7 * B},
    {"dat/img/bullet/b8.png", 12, 4, 3, 82, 78, bullet_sprites, 8 * B},
    {"dat/img/bullet/b9.png", 12, 4, 3, 82, 78, bullet_sprites, 9 * B},
    {"dat/img/bullet/b10.png", 12, 4, 3, 82, 40, bullet_sprites, 10 * B},
    {"dat/img/bullet/b11.png", 12, 4, 3, 82, 40, bullet_sprites, 11 * B},
    {"dat/img/bullet/b12.png", 12, 4, 3, 74, 74, bullet_sprites, 12 * B},
    {"dat/img/bullet/b13.png", 12, 4, 3, 38, 38, bullet_sprites, 13 * B},
    {"dat/img/bullet/b14.png", 12, 4, 3, 37, 37, bullet_sprites, 14 * B},
    {"dat/img/bullet/b15.png", 6, 3, 2, 125, 164, bullet_sprites, 15 * B},
    {"dat/img/bullet/b16.png", 0, 0, 0, 0, 0, bullet_sprites, 16 * B},
    {"dat/img/bullet/b17.png", 8, 4, 2, 28, 28, bullet_sprites, 17 * B},
    {"dat/img/bullet/b18.png", 4, 4, 1, 104, 104, bullet_sprites, 18 * B},
    {"dat/img/bullet/b19.png", 0, 0, 0, 0, 0, bullet_sprites, 19 * B},
    {nullptr, 0, 0, 0, 0, 0, bullet_sprites, 20 * B},  // kind 20 has no image
    {"dat/img/bullet/b21.png", 12, 4, 3, 37, 37, bullet_sprites, 21 * B},
    {"dat/img/bullet/b22.png", 12, 4, 3, 74, 74, bullet_sprites, 22 * B},
    {"dat/img/bullet/b23.png", 12, 4, 3, 74, 74, bullet_sprites, 23 * B},
    {"dat/img/bullet/b24.png", 8, 4, 2, 82, 78, bullet_sprites, 24 * B},
    {"dat/img/bullet/b25.png", 12, 4, 3, 76, 76, bullet_sprites, 25 * B},

    // The player's machine: body sheets 0-6, guns of weapons 0-4, the legs.
    {"dat/jiki0_0.bmp", 5, 5, 1, 54, 64, player_body_sprites, 0 * 5},
    {"dat/jiki0_1_1.bmp", 5, 5, 1, 54, 64, player_body_sprites, 1 * 5},
    {"dat/jiki0_1_2.bmp", 5, 5, 1, 54, 64, player_body_sprites, 2 * 5},
    {"dat/jiki0_1_3.bmp", 5, 5, 1, 54, 64, player_body_sprites, 3 * 5},
    {"dat/jiki0_1_4.bmp", 5, 5, 1, 54, 64, player_body_sprites, 4 * 5},
    {"dat/jiki0_1_5.bmp", 5, 5, 1, 54, 64, player_body_sprites, 5 * 5},
    {"dat/jiki0_2.bmp", 5, 5, 1, 54, 64, player_body_sprites, 6 * 5},
    {"dat/jiki1_0.bmp", 5, 5, 1, 54, 14, player_gun_sprites, 0 * 5},
    {"dat/jiki1_1.bmp", 5, 5, 1, 54, 14, player_gun_sprites, 1 * 5},
    {"dat/jiki1_2.bmp", 5, 5, 1, 54, 14, player_gun_sprites, 2 * 5},
    {"dat/jiki1_3.bmp", 5, 5, 1, 54, 14, player_gun_sprites, 3 * 5},
    {"dat/jiki1_4.bmp", 5, 5, 1, 54, 14, player_gun_sprites, 4 * 5},
    {"dat/jiki2_0.bmp", 0, 0, 0, 0, 0, &player_leg_image, 0},

    // Placed enemies (group 0), kind k into placed_enemy_sprites[k * 16].
    {"dat/img/enemy/enemyR1_000.bmp", 4, 2, 2, 80, 80, placed_enemy_sprites, 0 * E},
    {"dat/img/enemy/enemyR1_001.bmp", 4, 2, 2, 80, 80, placed_enemy_sprites, 1 * E},
    {"dat/img/enemy/enemyR1_002.bmp", 4, 2, 2, 234, 184, placed_enemy_sprites, 2 * E},
    {"dat/img/enemy/enemyR1_006.bmp", 12, 4, 3, 64, 64, placed_enemy_sprites, 6 * E},
    {"dat/img/enemy/enemyR1_007.bmp", 3, 1, 3, 320, 144, placed_enemy_sprites, 7 * E},
    {"dat/img/enemy/enemyR1_008.bmp", 16, 4, 4, 72, 36, placed_enemy_sprites, 8 * E},
    // Wave enemies (group 1); kinds 3 and 7 share one file, loaded twice.
    {"dat/img/enemy/enemyR2_000.bmp", 2, 2, 1, 64, 64, wave_enemy_sprites, 0 * E},
    {"dat/img/enemy/enemyR2_001.bmp", 2, 2, 1, 74, 72, wave_enemy_sprites, 1 * E},
    {"dat/img/enemy/enemyR2_002.bmp", 2, 2, 1, 84, 74, wave_enemy_sprites, 2 * E},
    {"dat/img/enemy/enemyR2_003.bmp", 3, 3, 1, 64, 70, wave_enemy_sprites, 3 * E},
    {"dat/img/enemy/enemyR2_003.bmp", 3, 3, 1, 64, 70, wave_enemy_sprites, 7 * E},
    {"dat/img/enemy/enemyR2_004.bmp", 2, 2, 1, 64, 64, wave_enemy_sprites, 4 * E},
    {"dat/img/enemy/enemyR2_005.bmp", 6, 3, 2, 64, 64, wave_enemy_sprites, 5 * E},
    {"dat/img/enemy/enemyR2_006.bmp", 2, 2, 1, 84, 74, wave_enemy_sprites, 6 * E},
    {"dat/img/enemy/enemyR2_008.bmp", 2, 2, 1, 72, 60, wave_enemy_sprites, 8 * E},
    {"dat/img/enemy/enemyR2_009.bmp", 6, 3, 2, 64, 46, wave_enemy_sprites, 9 * E},
    // Enemy projectiles (group 2).
    {"dat/img/enemy/enemyR3_000.bmp", 12, 4, 3, 64, 64, projectile_sprites, 0 * E},
    {"dat/img/enemy/enemyR3_001.bmp", 8, 4, 2, 76, 76, projectile_sprites, 1 * E},
    {"dat/img/enemy/enemyR3_006.bmp", 8, 4, 2, 76, 76, projectile_sprites, 6 * E},
    {"dat/img/enemy/enemyR3_002.bmp", 8, 4, 2, 56, 56, projectile_sprites, 2 * E},
    {"dat/img/enemy/enemyR3_004.bmp", 8, 4, 2, 56, 56, projectile_sprites, 4 * E},
    {"dat/img/enemy/enemyR3_003.bmp", 8, 8, 1, 32, 36, projectile_sprites, 3 * E},
    {"dat/img/enemy/enemyR3_005.bmp", 0, 0, 0, 0, 0, projectile_sprites, 5 * E},
    // Part kind 11 shows the same picture in frame 0 and nothing in frames 1-2.
    {"dat/img/enemy/enemyR3_005.bmp", 0, 0, 0, 0, 0, part_sprites, 11 * E},
    {nullptr, 0, 0, 0, 0, 0, part_sprites, 11 * E + 1},
    {nullptr, 0, 0, 0, 0, 0, part_sprites, 11 * E + 2},
    // Parts: the source of the derived part cells, then the cut part sheets.
    {"dat/img/enemy/enemyparts01.bmp", 0, 0, 0, 0, 0, &parts_sheet, 0},
    {"dat/img/enemy/wheel.bmp", 16, 4, 4, 32, 32, part_sprites, 0 * E},
    {"dat/img/enemy/hou.bmp", 16, 4, 4, 32, 32, part_sprites, 7 * E},

    // Items: the source of the derived item cells.
    {"dat/img/item.bmp", 0, 0, 0, 0, 0, &item_sheet, 0},

    // Status pictures.
    {"dat/img/info.png", 12, 3, 4, 142, 24, popup_sprites, 0},
    {"dat/img/danger.bmp", 0, 0, 0, 0, 0, &danger_image, 0},
    {"dat/img/infotime.png", 2, 1, 2, 84, 24, infotime_sprites, 0},
    {"dat/img/ritirer.png", 5, 1, 5, 140, 101, ritirer_sprites, 0},
    {"dat/img/start.png", 5, 1, 5, 140, 101, start_sprites, 0},
    {"dat/img/board/board.bmp", 0, 0, 0, 0, 0, &board_image, 0},
    {"dat/img/board/board_ani.bmp", 8, 4, 2, 31, 61, board_anim_sprites, 0},
    {"dat/img/board/board_power.bmp", 25, 5, 5, 18, 18, board_power_sprites, 0},
    {"dat/img/board/board_geji.bmp", 5, 1, 5, 96, 16, weapon_gauge_sprites, 0},
    {"dat/img/board/board_geji2.bmp", 5, 1, 5, 80, 10, weapon_gauge_small_sprites, 0},
    {"dat/img/board/boss_geji.bmp", 0, 0, 0, 0, 0, &boss_gauge_image, 0},
    {"dat/img/board/boss_geji_base.bmp", 0, 0, 0, 0, 0, &boss_gauge_base_image, 0},

    // The bitmap font: 16 cells per row, only the first 6 rows hold cells.
    {"dat/font.png", 96, 16, 16, 24, 24, font_glyphs, 0},
};

// Each entry cuts the rectangle x, y, w, h from its source into dest[index], so the source must
// already hold a loaded image; parts_sheet cells come first because their source loads before
// item_sheet. Part kind 3 takes eight 62 by 32 cells in two columns at x 84 and x 146, stepping 32
// down; frame 6 is (146, 64) into part_sprites[54]. Item rows go box, kind 5, kind 6 for each
// frame 0 to 3; kind 5 frame 2 is (63, 0, 16, 4) into item_sprites[22]. Kinds 0 to 4 get only
// frame 0.
constexpr DerivedCell kDerivedCells[] = {
    // From parts_sheet into part_sprites[kind * 16 + frame].
    {&parts_sheet, 0, 0, 34, 8, part_sprites, 1 * E + 0},
    {&parts_sheet, 34, 0, 34, 8, part_sprites, 1 * E + 1},
    {&parts_sheet, 0, 25, 42, 50, part_sprites, 2 * E + 0},
    {&parts_sheet, 42, 25, 42, 50, part_sprites, 2 * E + 1},
    {&parts_sheet, 84, 0, 62, 32, part_sprites, 3 * E + 0},
    {&parts_sheet, 84, 32, 62, 32, part_sprites, 3 * E + 1},
    {&parts_sheet, 84, 64, 62, 32, part_sprites, 3 * E + 2},
    {&parts_sheet, 84, 96, 62, 32, part_sprites, 3 * E + 3},
    {&parts_sheet, 146, 0, 62, 32, part_sprites, 3 * E + 4},
    {&parts_sheet, 146, 32, 62, 32, part_sprites, 3 * E + 5},
    {&parts_sheet, 146, 64, 62, 32, part_sprites, 3 * E + 6},
    {&parts_sheet, 146, 96, 62, 32, part_sprites, 3 * E + 7},
    {&parts_sheet, 15, 77, 34, 12, part_sprites, 4 * E + 0},
    {&parts_sheet, 0, 128, 80, 31, part_sprites, 5 * E + 0},
    {&parts_sheet, 80, 128, 80, 31, part_sprites, 5 * E + 1},
    {&parts_sheet, 0, 159, 84, 46, part_sprites, 6 * E + 0},
    {&parts_sheet, 116, 159, 84, 46, part_sprites, 6 * E + 1},
    {&parts_sheet, 0, 117, 32, 8, part_sprites, 8 * E + 0},
    {&parts_sheet, 32, 117, 32, 8, part_sprites, 8 * E + 1},
    {&parts_sheet, 20, 91, 52, 26, part_sprites, 9 * E + 0},

    // From item_sheet: box frames, item kinds 5 and 6 (frames 0-3), kinds 0-4.
    {&item_sheet, 0, 47, 40, 40, item_box_sprites, 0},
    {&item_sheet, 33, 0, 16, 4, item_sprites, 5 * I + 0},
    {&item_sheet, 93, 0, 16, 12, item_sprites, 6 * I + 0},
    {&item_sheet, 40, 47, 40, 40, item_box_sprites, 1},
    {&item_sheet, 48, 0, 16, 4, item_sprites, 5 * I + 1},
    {&item_sheet, 108, 0, 16, 12, item_sprites, 6 * I + 1},
    {&item_sheet, 80, 47, 40, 40, item_box_sprites, 2},
    {&item_sheet, 63, 0, 16, 4, item_sprites, 5 * I + 2},
    {&item_sheet, 123, 0, 16, 12, item_sprites, 6 * I + 2},
    {&item_sheet, 120, 47, 40, 40, item_box_sprites, 3},
    {&item_sheet, 78, 0, 16, 4, item_sprites, 5 * I + 3},
    {&item_sheet, 138, 0, 16, 12, item_sprites, 6 * I + 3},
    {&item_sheet, 93, 27, 20, 20, item_sprites, 0 * I},
    {&item_sheet, 113, 27, 20, 20, item_sprites, 1 * I},
    {&item_sheet, 0, 17, 30, 30, item_sprites, 2 * I},
    {&item_sheet, 31, 17, 30, 30, item_sprites, 3 * I},
    {&item_sheet, 62, 17, 30, 30, item_sprites, 4 * I},
};

// A name's position is its sound-effect number, so se_handles[n] and a volume entry {n, v} both
// refer to kSoundEffectNames[n]. Inserting a name in the middle renumbers every later effect.
constexpr const char* kSoundEffectNames[] = {
    "enemy_shot1", "jikishot1", "jikishot2", "jikishot3", "jikishot4",    //  0- 4
    "jikishot5", "item_p", "char_death", "hit", "change",                 //  5- 9
    "damage", "boss_death", "enemy_death0", "enemy_death1", "enemy_death2",  // 10-14
    "hougeki", "enemy_shot2", "enemy_shot3", "enemy_shot4", "enemy_shot5",   // 15-19
    "rakka", "mech", "quake", "item_t", "item_l",                         // 20-24
    "cursor", "ok", "cancel", "enemy_shot6", "cater",                     // 25-29
    "robo_down", "jump1", "jump2", "mech2", "quake2",                     // 30-34
    "charge", "enemy_shot7", "drill1", "drill2", "saw",                   // 35-39
    "drill3", "drill4", "enemy_shot8", "castle2", "jet",                  // 40-44
    "fall00", "train", "ufo", "ufoout",                                   // 45-48
};
// Ties the name count to SE_COUNT, the size of se_handles. A name added or removed without
// changing SE_COUNT stops the build, so names and handles cannot drift out of step.
static_assert(std::size(kSoundEffectNames) == SE_COUNT, "one name per sound effect");

// Entries are {sound-effect number, volume}, and only the effects listed here get one; for example
// {8, 96} is "hit". The numbers do not have to be contiguous.
constexpr SoundVolume kSoundEffectVolumes[] = {
    {0, 50}, {1, 128}, {2, 128}, {3, 80}, {8, 96},
};

// The whole global table: the rows above, then effects and shots.
constexpr int kGlobalRows = static_cast<int>(std::size(kBaseSheets)) + EFFECT_SHEET_ROWS + SHOT_SHEET_ROWS;

// Copies the base rows, then effect_sheet_rows(), then shot_sheet_rows() into one array, and that
// sequence is the load order the loaders walk. n ends at exactly kGlobalRows because the
// static_asserts in resource_tables_sprites.cpp pin both pieces to EFFECT_SHEET_ROWS and
// SHOT_SHEET_ROWS.
std::array<SheetLoad, kGlobalRows> join_global_rows() {
    // The empty braces value-initialize every row, so all paths and dests start null before the
    // copy overwrites them.
    std::array<SheetLoad, kGlobalRows> all{};
    int n = 0;
    for (const SheetLoad& s : kBaseSheets) all[n++] = s;
    for (const SheetLoad& s : effect_sheet_rows()) all[n++] = s;
    for (const SheetLoad& s : shot_sheet_rows()) all[n++] = s;
    return all;
}

}  // namespace

std::span<const SheetLoad> global_sheet_table() {
    // Built on the first call and kept for the rest of the program, so the returned span stays
    // valid. It is filled at run time because the effect and shot rows come from functions in
    // another file.
    static const std::array<SheetLoad, kGlobalRows> all = join_global_rows();
    return all;
}

// Spans over the constexpr arrays above, valid for the whole run; the derived cells are listed in
// the order their sources load, parts before items.
std::span<const DerivedCell> global_derived_cells() { return kDerivedCells; }
std::span<const char* const> sound_effect_names() { return kSoundEffectNames; }
std::span<const SoundVolume> sound_effect_volumes() { return kSoundEffectVolumes; }
