// A depth-first walk over every entry of an archive's tree.
#pragma once

#include "archive/dxa_records.h"

// Called for each entry with the directory holding it and its path from the
// root ('\' separated, names as written), or a null path when that would be
// longer than an in-archive path may be. A result other than 0 stops the walk.
using DxaVisit = int (*)(void* ctx, const DxaDirInfo* dir, const DxaFileInfo* entry, const char* path);

// Entries are visited in table order, a directory before its contents. 0, or
// -1 when a visit stops the walk or the tree is malformed: a record out of
// bounds, a directory reached twice, or more entries listed than the file
// table holds.
int dxa_walk(const DxaArchive* a, DxaVisit visit, void* ctx);
