// Loading and releasing the rows of the load tables.
#pragma once

#include <span>

#include "shell/resource_tables.h"

void load_sheet(const SheetLoad& row);
void load_sheets(std::span<const SheetLoad> rows);
void derive_cell(const DerivedCell& cell);
// Deletes every handle of the row (nothing for cleared entries) and sets it to 0.
void release_sheet(const SheetLoad& row);
void release_derived_cell(const DerivedCell& cell);
void release_runs(std::span<const HandleRun> runs);
// Deletes one handle and sets it to 0.
void release_handle(KitHandle& h);
// Closes script_file and sets it to 0.
void close_script_file();
