// Opening and closing DXA archives (from a file or from memory) and reading
// the stored bytes of the data area.
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/dxa_records.h"

// Opens the archive file at `path` (UTF-16) with the given key string, or the
// built-in one when none. 0; -1 when there is no file to open (or the record
// is in use); -2 when the file is there but is no archive that can be read.
// The record stays empty on failure.
int dxa_open_file(DxaArchive* a, const char16_t* path, const char* key_string);

// Opens an archive image held in memory, used in place or copied. Unless
// `keep` is set, the file data is descrambled in place once (and an in-place
// image scrambled back at close); with `keep` every read descrambles its copy.
int dxa_open_memory(DxaArchive* a, void* image, uint64_t size, int copy, int keep, const char* key_string,
                    const char16_t* path);

// Releases everything and clears the record; an empty record is left as is.
void dxa_close(DxaArchive* a);

// The image a memory archive reads from (none for a file archive).
const uint8_t* dxa_get_image(const DxaArchive* a);
// Where a named file's stored bytes lie in the image or file, and its decoded
// size. 0, or -1 when the path names no file.
int dxa_get_file_location(DxaArchive* a, const char* path, uint64_t* offset, uint64_t* size);

// Reads `size` bytes at the file's current position and descrambles them from
// `key_position` (DXA_NONE: the position before the read) unless key is null.
// The number of bytes actually read.
uint64_t dxa_read_unscrambled(void* buffer, uint64_t size, KitPlainFile* file, const uint8_t* key,
                              uint64_t key_position);

// The bytes a file entry occupies in the data area, by the stages present
// (-1 when the sizes overflow), and the check that they lie in the archive.
int dxa_stored_length(const DxaArchive* a, const DxaFileInfo* f, uint64_t* length);
int dxa_stored_range(const DxaArchive* a, const DxaFileInfo* f, uint64_t* offset, uint64_t* length);

// Reads `size` stored bytes at `offset` of the archive into `dst`, from the
// image or through `file` (a record on the archive file), descrambled from
// `key_position` when key is given. 0, or -1 on a short read.
int dxa_read_stored(const DxaArchive* a, KitPlainFile* file, uint64_t offset, uint8_t* dst, uint64_t size,
                    const uint8_t* key, uint64_t key_position);

// The Huffman stage's input size I and its partial split: with a partial
// stage only 2K KB are Huffman-coded (`coded`) and the rest follows raw.
struct DxaHuffmanSplit {
    uint64_t input;
    uint64_t coded;
    uint64_t edge;  // K KB: the head and the tail each
    int partial;
};
DxaHuffmanSplit dxa_huffman_split(const DxaArchive* a, const DxaFileInfo* f);
