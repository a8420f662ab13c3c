// The load tables of every picture the shell loads, as data: the loaders walk
// them, the unloaders release what they name, and tests can check the data
// files against them.
#pragma once

#include <span>

#include "kit/kit.h"

// One load: a sheet cut into cells, a single image, or (path null) an entry
// that is set to 0 without loading anything.
struct SheetLoad {
    const char* path;  // null: dest[first] = 0, nothing loaded
    int cells;         // 0: a single image (kit_load_graphic) into dest[first]
    int columns, rows;
    int cell_w, cell_h;
    KitHandle* dest;
    int first;
};

// A sub-image made with kit_derive_graphic from a source that stays loaded.
// The source is the handle that some SheetLoad row fills.
struct DerivedCell {
    const KitHandle* source;
    int x, y, w, h;
    KitHandle* dest;
    int index;
};

// A cell of a column of per-weapon cells: (0, h * weapon, w, h) of the source.
struct WeaponCell {
    const KitHandle* source;
    int w, h;
    KitHandle* dest;
    int index;
};

// A run of handles a screen's unloader releases.
struct HandleRun {
    KitHandle* first;
    int count;
};

struct SoundVolume {
    int index;
    int volume;
};

// A screen's pictures in load order.
struct ScreenSheets {
    const char* name;
    std::span<const SheetLoad> sheets;
};

// Global resources, in load order. Derived cells are made right after the row
// that loads their source.
std::span<const SheetLoad> global_sheet_table();
std::span<const DerivedCell> global_derived_cells();
std::span<const char* const> sound_effect_names();  // index = sound-effect number
std::span<const SoundVolume> sound_effect_volumes();

// Screen pictures.
std::span<const SheetLoad> title_sheets();
std::span<const SheetLoad> opening_sheets();
std::span<const SheetLoad> ending_sheets();
std::span<const SheetLoad> dialogue_sheets();  // without the background
const SheetLoad& dialogue_background(bool final_dialogue);
std::span<const SheetLoad> run_sheets();
std::span<const SheetLoad> game_over_sheets();
std::span<const WeaponCell> game_over_weapon_cells();
const SheetLoad& result_sheet();
const SheetLoad& game_clear_sheet();
constexpr int GAME_OVER_WEAPONS = 5;  // rows of the per-weapon game-over columns
// Every screen table above, named, for checks that walk them all.
std::span<const ScreenSheets> screen_sheet_tables();

// Script files of the cut-scenes.
constexpr const char* OPENING_SCRIPT = "dat/img/op/op.txt";
constexpr const char* ENDING_SCRIPT = "dat/img/ed/ed.txt";
constexpr const char* DIALOGUE_SCRIPT_FORMAT = "dat/img/demo/demo%d_%d.txt";

// What each screen unloader releases.
std::span<const HandleRun> title_release();
std::span<const HandleRun> opening_release();
std::span<const HandleRun> ending_release();
std::span<const HandleRun> dialogue_release();
std::span<const HandleRun> weapon_select_release();
std::span<const HandleRun> game_over_release();

// Number of handles a row fills (1 for single images and cleared entries).
inline int sheet_handle_count(const SheetLoad& s) { return s.cells > 0 ? s.cells : 1; }
