// Directory listings inside an archive, with the archive's wildcard rule.
#pragma once

#include <cstddef>

#include "archive/dxa_records.h"
#include "kit/kit_files.h"

// Splits a pattern at its last '\', '/' or ':' into a directory part (empty
// when there is none; "\" for a pattern directly under the root) and a name
// pattern, both folded to upper case. -1 when either does not fit.
int dxa_split_find_path(const char* pattern, char* dir, size_t dir_size, char* name, size_t name_size);

// 0 when the name matches the pattern, else -1. '?' matches one character;
// '*' (a run counts as one) matches up to the first occurrence of the pattern
// character after it, without trying later ones, or the rest at the end of
// the pattern; a '?' right after '*' is taken literally.
int dxa_wildcard_match(const char* name, const char* pattern);

// Starts a listing: a new record (kit_alloc) with the first match written to
// `data`, or null when the directory is missing or nothing matches.
DxaFindRecord* dxa_find_first(DxaArchive* a, const char* pattern, KitFindData* data);
// The next match: 0, or -1 when none is left.
int dxa_find_next(DxaFindRecord* f, KitFindData* data);
void dxa_find_close(DxaFindRecord* f);
