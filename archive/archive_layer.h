// The archive-aware file layer: the kit opens every file it reads for the game
// through this table, which looks for the file in an archive along its path
// (a file named like one of the path's directories plus ".DXA") before the
// plain file. Install it with kit_set_file_table(archive_file_table()).
#pragma once

#include <cstdint>

#include "kit/kit_files.h"

constexpr int ARCHIVE_MAX_OPEN_FILES = 32768;
constexpr uint32_t ARCHIVE_HANDLE_TAG = 0xF0000000u;
constexpr uint32_t ARCHIVE_SLOT_MASK = 0x0FFFFFFFu;

const KitFileTable* archive_file_table();

// The fourteen functions of the table, in slot order, and its hooks.
KitFileId archive_open_file(const char16_t* path, int cache, int unused, int async);
int archive_close_file(KitFileId h);
int64_t archive_tell(KitFileId h);
int archive_seek(KitFileId h, int64_t offset, int origin);
uint64_t archive_read(void* buffer, uint64_t size, uint64_t count, KitFileId h);
int archive_eof(KitFileId h);
int archive_idle_check(KitFileId h);
int archive_file_kind(KitFileId h);
int archive_set_current_dir(const char16_t* path);
int archive_get_current_dir(char16_t* buffer);
int archive_get_current_dir_sized(char16_t* buffer, size_t size_bytes);
KitFindId archive_find_first(const char16_t* pattern, KitFindData* data);
int archive_find_next(KitFindId f, KitFindData* data);
int archive_find_close(KitFindId f);
int archive_layer_init();
int archive_layer_end();

// Files open through the layer now (for tests).
int archive_open_count();
// The archive a handle reads from (its index in the archive cache), or -1.
int archive_file_archive_index(KitFileId h);
