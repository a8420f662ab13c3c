// Checks shared by the tests that run the game on a real data folder.
#pragma once

#include <gtest/gtest.h>

#include "shell/resource_tables.h"
#include "shell/resources.h"

// Every handle of the boot-time load is a live one (none failed with -1).
inline void expect_every_global_handle_loaded() {
    for (const SheetLoad& row : global_sheet_table())
        for (int i = 0; i < sheet_handle_count(row); ++i)
            if (row.path) EXPECT_GT(row.dest[row.first + i], 0) << row.path << " cell " << i;
    for (const DerivedCell& c : global_derived_cells()) EXPECT_GT(c.dest[c.index], 0);
    for (KitHandle h : se_handles) EXPECT_GT(h, 0);
}
