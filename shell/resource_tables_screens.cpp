// The pictures of each screen, loaded on entry into the shared screen arrays,
// and what each screen's unloader releases.
#include <iterator>

#include "shell/resource_tables.h"
#include "shell/resources.h"

namespace {

// Title rows fill the shared screen arrays: five weapon icons into board_images[0..4] and the
// cursor into board_images[5]. They also put one picture into icon_images[0], captions into
// icon_images[2..6] and the second icon sheet into icon_images[7..11], plus portrait_images[0..4]
// and scene_images[0..4]. icon_images[1] is not filled, and kTitleRelease skips it in the same
// way.
constexpr SheetLoad kTitleSheets[] = {
    {"dat/title.bmp", 0, 0, 0, 0, 0, &screen_picture, 0},
    {"dat/img/weapon/weapon_icon1.bmp", 5, 5, 1, 118, 290, board_images, 0},
    {"dat/img/weapon/weapon_cursor.bmp", 0, 0, 0, 0, 0, board_images, 5},
    {"dat/img/weapon/weapon1.bmp", 0, 0, 0, 0, 0, icon_images, 0},
    {"dat/img/weapon/weapon2.bmp", 5, 5, 1, 118, 290, icon_images, 7},
    {"dat/img/weapon/trial/weapon_capt_trial.bmp", 5, 1, 5, 461, 105, icon_images, 2},
    {"dat/img/weapon/trial/face_trial.png", 5, 5, 1, 177, 154, portrait_images, 0},
    {"dat/img/title/title_grd.bmp", 0, 0, 0, 0, 0, scene_images, 0},
    {"dat/img/title/title_jiki.bmp", 0, 0, 0, 0, 0, scene_images, 1},
    {"dat/img/title/title_bak.png", 0, 0, 0, 0, 0, scene_images, 2},
    {"dat/img/title/title_bul.bmp", 0, 0, 0, 0, 0, scene_images, 3},
    {"dat/img/title/title_bg.bmp", 0, 0, 0, 0, 0, scene_images, 4},
};

// The three material sheets start at scene_images 8, 16 and 24 and fill five cells each, so they
// never overlap op0 to op4 in [0..4]. The last cell filled is [28], and the 13 text strips fill
// text_strips entirely.
constexpr SheetLoad kOpeningSheets[] = {
    {"dat/img/op/op3_sozai1.png", 5, 1, 5, 214, 200, scene_images, 8},
    {"dat/img/op/op3_sozai2.png", 5, 1, 5, 160, 200, scene_images, 16},
    {"dat/img/op/op3_sozai3.png", 5, 1, 5, 408, 200, scene_images, 24},
    {"dat/img/op/op0.bmp", 0, 0, 0, 0, 0, scene_images, 0},
    {"dat/img/op/op1.bmp", 0, 0, 0, 0, 0, scene_images, 1},
    {"dat/img/op/op2.bmp", 0, 0, 0, 0, 0, scene_images, 2},
    {"dat/img/op/op3.bmp", 0, 0, 0, 0, 0, scene_images, 3},
    {"dat/img/op/op4.bmp", 0, 0, 0, 0, 0, scene_images, 4},
    {"dat/img/op/op_text.bmp", 13, 1, 13, 380, 140, text_strips, 0},
};

// Six whole pictures go into scene_images[0..5] and twelve strips into text_strips[0..11].
constexpr SheetLoad kEndingSheets[] = {
    {"dat/img/ed/ed1.bmp", 0, 0, 0, 0, 0, scene_images, 0},
    {"dat/img/ed/ed2.bmp", 0, 0, 0, 0, 0, scene_images, 1},
    {"dat/img/ed/ed2_2.bmp", 0, 0, 0, 0, 0, scene_images, 2},
    {"dat/img/ed/ed2_3.bmp", 0, 0, 0, 0, 0, scene_images, 3},
    {"dat/img/ed/ed2_4.bmp", 0, 0, 0, 0, 0, scene_images, 4},
    {"dat/img/ed/ed3.bmp", 0, 0, 0, 0, 0, scene_images, 5},
    {"dat/img/ed/ed_text.bmp", 12, 1, 12, 380, 140, text_strips, 0},
};

// Both rows write dialogue_bg_image, so only one background is held at a time;
// dialogue_background(true) picks the second row.
constexpr SheetLoad kDialogueBackground[] = {
    {"dat/img/demo/demo_bg.bmp", 0, 0, 0, 0, 0, &dialogue_bg_image, 0},
    {"dat/img/demo/demo_bg2.bmp", 0, 0, 0, 0, 0, &dialogue_bg_image, 0},  // final dialogue
};

// Face sheets: character c at scene_images[8c .. 8c + 7], the second face
// sheet of slot 3 at [48 .. 55].
constexpr SheetLoad kDialogueSheets[] = {
    {"dat/img/demo/fukidasi_.bmp", 0, 0, 0, 0, 0, &bubble_tail_image, 0},
    {"dat/img/demo/fukidasi.bmp", 3, 3, 1, 40, 40, bubble_sprites, 0},
    {"dat/img/demo/character.png", 6, 6, 1, 300, 600, portrait_images, 0},
    {"dat/img/demo/ce01.bmp", 8, 4, 2, 180, 160, scene_images, 0},
    {"dat/img/demo/ce02.bmp", 3, 3, 1, 182, 240, scene_images, 8},
    {"dat/img/demo/ce03.bmp", 8, 4, 2, 160, 160, scene_images, 16},
    {"dat/img/demo/ce04.bmp", 8, 4, 2, 160, 160, scene_images, 24},
    {"dat/img/demo/ce05.bmp", 8, 4, 2, 160, 160, scene_images, 32},
    {"dat/img/demo/ce06.bmp", 8, 4, 2, 160, 160, scene_images, 40},
    {"dat/img/demo/ce00.bmp", 8, 4, 2, 180, 160, scene_images, 48},
    {"dat/img/demo/jet.bmp", 4, 2, 2, 300, 160, text_strips, 0},
    {"dat/img/demo/frame.png", 0, 0, 0, 0, 0, &screen_picture, 0},
};

// Run start loads five name plates into board_images[0..4] and 34 weapon icons into all of
// icon_images, taken from a 6 by 6 grid of 61 by 61 cells of which only the first 34 are cut.
constexpr SheetLoad kRunSheets[] = {
    {"dat/img/board/board_name.bmp", 5, 1, 5, 92, 18, board_images, 0},
    {"dat/img/board/weapon_icon2.bmp", 34, 6, 6, 61, 61, icon_images, 0},
};

// Loads screen_picture, then the character picture into scene_images[0] and the caption picture
// into scene_images[1]. kGameOverWeaponCells then cuts weapon w's cells from these: (0, 200 * w,
// 220, 200) into scene_images[2] and (0, 40 * w, 460, 40) into scene_images[3]; for w = 3 the
// character cell starts at y 600. kGameOverRelease deletes the cut cells before their sources.
constexpr SheetLoad kGameOverSheets[] = {
    {"dat/img/gameover.bmp", 0, 0, 0, 0, 0, &screen_picture, 0},
    {"dat/img/gameover_chara.bmp", 0, 0, 0, 0, 0, scene_images, 0},
    {"dat/img/gameover_caption.bmp", 0, 0, 0, 0, 0, scene_images, 1},
};

// The last selected weapon's character and caption cells.
constexpr WeaponCell kGameOverWeaponCells[] = {
    {&scene_images[0], 220, 200, scene_images, 2},
    {&scene_images[1], 460, 40, scene_images, 3},
};

// Both pictures use the single screen_picture handle, which the title, dialogue frame and game
// over rows also fill.
constexpr SheetLoad kResultSheet = {"dat/img/result.bmp", 0, 0, 0, 0, 0, &screen_picture, 0};
constexpr SheetLoad kGameClearSheet = {"dat/img/gameclear.bmp", 0, 0, 0, 0, 0, &screen_picture, 0};

// Names every screen table for checks that walk them all. The two dialogue backgrounds appear as
// separate one-row spans because only one of them is loaded for a dialogue.
constexpr ScreenSheets kScreenTables[] = {
    {"title", kTitleSheets},
    {"opening", kOpeningSheets},
    {"ending", kEndingSheets},
    {"dialogue", kDialogueSheets},
    {"dialogue background", std::span<const SheetLoad>(kDialogueBackground, 1)},
    {"final dialogue background", std::span<const SheetLoad>(kDialogueBackground + 1, 1)},
    {"run start", kRunSheets},
    {"game over", kGameOverSheets},
    {"stage result", std::span<const SheetLoad>(&kResultSheet, 1)},
    {"game clear", std::span<const SheetLoad>(&kGameClearSheet, 1)},
};

// Unloaders release these runs (handles of 0 or already released are harmless).
constexpr HandleRun kTitleRelease[] = {
    {&screen_picture, 1},
    {board_images, 6},
    {icon_images, 1},  // icon_images[1] is not the title's
    {icon_images + 2, 10},
    {portrait_images, 5},
    {scene_images, 5},
};
// The run of 32 reaches scene_images[31], which covers the opening's last cell at [28]; the
// text_strips run covers all 13 strips.
constexpr HandleRun kOpeningRelease[] = {{scene_images, 32}, {text_strips, 13}};
// Six scene images match the ending's six pictures, and the text_strips run takes the whole array
// although the ending fills twelve strips.
constexpr HandleRun kEndingRelease[] = {{scene_images, 6}, {text_strips, 13}};
// The runs cover whole arrays, including bubble_sprites[3] and portrait_images[6], which the
// dialogue rows leave unfilled (3 bubble cells, 6 portraits).
constexpr HandleRun kDialogueRelease[] = {
    {&dialogue_bg_image, 1}, {&bubble_tail_image, 1}, {bubble_sprites, 4},
    {portrait_images, 7},    {scene_images, 56},      {text_strips, 13},
    {&screen_picture, 1},
};
// Covers everything kRunSheets fills, plus board_images[5].
constexpr HandleRun kWeaponSelectRelease[] = {{board_images, 6}, {icon_images, 34}};
// The cut cells go before the pictures they were cut from.
constexpr HandleRun kGameOverRelease[] = {{scene_images + 2, 2}, {scene_images, 2}, {&screen_picture, 1}};

}  // namespace

std::span<const SheetLoad> title_sheets() { return kTitleSheets; }
std::span<const SheetLoad> opening_sheets() { return kOpeningSheets; }
std::span<const SheetLoad> ending_sheets() { return kEndingSheets; }
std::span<const SheetLoad> dialogue_sheets() { return kDialogueSheets; }
// Any true value selects the final-dialogue row; either row fills dialogue_bg_image.
const SheetLoad& dialogue_background(bool final_dialogue) { return kDialogueBackground[final_dialogue ? 1 : 0]; }
std::span<const SheetLoad> run_sheets() { return kRunSheets; }
std::span<const SheetLoad> game_over_sheets() { return kGameOverSheets; }
std::span<const WeaponCell> game_over_weapon_cells() { return kGameOverWeaponCells; }
const SheetLoad& result_sheet() { return kResultSheet; }
const SheetLoad& game_clear_sheet() { return kGameClearSheet; }
std::span<const ScreenSheets> screen_sheet_tables() { return kScreenTables; }

std::span<const HandleRun> title_release() { return kTitleRelease; }
std::span<const HandleRun> opening_release() { return kOpeningRelease; }
std::span<const HandleRun> ending_release() { return kEndingRelease; }
std::span<const HandleRun> dialogue_release() { return kDialogueRelease; }
std::span<const HandleRun> weapon_select_release() { return kWeaponSelectRelease; }
std::span<const HandleRun> game_over_release() { return kGameOverRelease; }
