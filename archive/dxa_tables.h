// The name, file and directory tables of an open archive: checked record
// access, name matching and path walking inside the archive.
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/dxa_records.h"

// Each accessor checks the whole record against the decoded block and gives 0,
// or -1 for a record that lies outside it (or, for a name, holds no NUL in one
// of its copies; for a directory, lists entries outside the file table).
int dxa_file_entry(const DxaArchive* a, uint64_t offset, DxaFileInfo* out);
int dxa_dir_entry(const DxaArchive* a, uint64_t offset, DxaDirInfo* out);
int dxa_name(const DxaArchive* a, uint64_t offset, DxaNameView* out);
// Entry `index` (below dir.count) of a directory.
int dxa_dir_child(const DxaArchive* a, const DxaDirInfo* dir, uint64_t index, DxaFileInfo* out);

inline bool dxa_is_separator(uint8_t c) { return c == '\\' || c == '/'; }
inline bool dxa_is_directory(const DxaFileInfo* f) { return (f->attributes & DXA_ATTR_DIRECTORY) != 0; }
inline uint8_t dxa_upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c; }

// One path component (a-z folded to A-Z, NUL-padded to whole 4-byte units with
// at least one NUL); -1 when it is longer than a pattern may be.
int dxa_make_search_name(const uint8_t* component, size_t length, DxaSearchName* out);

// The entry of a directory that matches a search name: directories are sought
// among the entries marked 0x10, files among the others. 0, or -1.
int dxa_find_in_dir(const DxaArchive* a, const DxaDirInfo* dir, const DxaSearchName* name,
                    int want_directory, DxaFileInfo* out);

// Enters a sub-directory of the current one. 0, or -1.
int dxa_enter_subdir(DxaArchive* a, const DxaSearchName* name);

// "." stays, "\" or "/" goes to the root, ".." to the parent (-1 at the root);
// otherwise each component is entered in turn, an empty one going to the root.
// -1 at the first component that is not a sub-directory: `stopped_at` (when
// given) receives its byte offset in the path, and unless restore is 1 the
// current directory stays where the walk stopped.
int dxa_change_dir(DxaArchive* a, const char* path, int restore, size_t* stopped_at);

// The file that an in-archive path names and the directory holding it; the
// current directory is unchanged afterwards. 0, or -1.
int dxa_find_file_entry(DxaArchive* a, const char* path, DxaFileInfo* file, DxaDirInfo* dir);

// The archive's key string, the file's upper-case name and those of its
// directory and each parent below the root, cut to 2040 bytes; NUL-terminated
// in `buffer` (2048 bytes). Its length, or -1 when a record is out of bounds
// or the parent chain does not reach the root.
constexpr size_t DXA_FILE_KEY_BUFFER = 2048;
int dxa_file_key_string(const DxaArchive* a, const DxaDirInfo* dir, const DxaFileInfo* file, char* buffer);
