/*
 * Turns the rows of the load tables into kit handles and back. A row loads one picture, or cuts a
 * sheet into cells stored from dest + first on. A derived cell is cut from a handle that is
 * already loaded. Every release deletes a handle and sets the entry to 0.
 */
#include "kit/kit.h"
#include "shell/resources.h"
#include "shell/resources_internal.h"

void load_sheet(const SheetLoad& row) {
    KitHandle* out = row.dest + row.first;
    if (row.path == nullptr) {
        *out = 0;
    } else if (row.cells == 0) {
        *out = kit_load_graphic(row.path, 0);
    } else {
        kit_load_graphic_tiles(row.path, row.cells, row.columns, row.rows, row.cell_w, row.cell_h,
                               out, 0, 0, 0);
    }
}

void load_sheets(std::span<const SheetLoad> rows) {
    for (const SheetLoad& row : rows) load_sheet(row);
}

void derive_cell(const DerivedCell& cell) {
    // The source handle must already be loaded, which is why load_global_resources derives each
    // cell right after the row that loads its source.
    cell.dest[cell.index] = kit_derive_graphic(cell.x, cell.y, cell.w, cell.h, *cell.source);
}

void release_handle(KitHandle& h) {
    kit_delete_handle(h, 0);
    h = 0;
}

void release_sheet(const SheetLoad& row) {
    KitHandle* out = row.dest + row.first;
    if (row.path == nullptr) {
        *out = 0;
        return;
    }
    for (int i = 0; i < sheet_handle_count(row); ++i) release_handle(out[i]);
}

void release_derived_cell(const DerivedCell& cell) { release_handle(cell.dest[cell.index]); }

void release_runs(std::span<const HandleRun> runs) {
    for (const HandleRun& run : runs) {
        for (int i = 0; i < run.count; ++i) release_handle(run.first[i]);
    }
}

void close_script_file() {
    kit_close_file(script_file);
    script_file = 0;
}
