// Links between the file modules of the kit: UTF-16/UTF-8 path conversion,
// the case-insensitive path resolver with its directory cache, and the text
// files' shutdown hook.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Strict conversions for paths (no replacement characters): false on an
// unpaired surrogate or a malformed UTF-8 sequence.
bool kit_utf16_to_utf8(const char16_t* s, size_t n, std::string* out);
bool kit_utf8_to_utf16(const char* s, size_t n, std::u16string* out);

// A kit path (UTF-16, '\\' or '/' separators) as a native path (UTF-8, '/').
bool kit_native_path(const char16_t* path, std::string* out);
// An 8-bit program path (code page 932) as a kit path.
bool kit_program_path_to_wide(const char* path, std::u16string* out);

// Compares ignoring the case of ASCII letters only.
int kit_ascii_casecmp(std::string_view a, std::string_view b);

// The entry names of a directory in byte order, "." and ".." left out. The
// listing is cached and reused while the directory is unchanged.
bool kit_list_directory(const std::string& dir, std::vector<std::string>* names);

// An existing path for `path`: every component that does not exist as written
// is matched against its directory's entries ignoring the case of ASCII
// letters (the first match in name order; a directory where more components
// follow). False when no such path exists.
bool kit_resolve_path(const std::string& path, std::string* out);

// Closes every text file still open (the file layer is ending).
void kit_textfile_close_all();
