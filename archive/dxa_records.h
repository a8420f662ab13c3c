// The DXA archive format (version 8): constants, little-endian field access and
// the in-memory records of an open archive, a stream on one archived file and
// a directory listing. Every offset and size read from an archive is outside
// data; the accessors in dxa_tables.h check each record against the decoded
// header block before it is used.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/kit_files.h"

constexpr uint16_t DXA_MAGIC = 0x5844;  // "DX"
constexpr uint16_t DXA_VERSION = 8;
constexpr size_t DXA_HEADER_SIZE = 64;
// The largest decoded header block taken (names and tables of some 170,000
// files): a header claiming more is refused before anything is read.
constexpr uint64_t DXA_MAX_BLOCK_SIZE = 16ULL << 20;
constexpr uint32_t DXA_FLAG_NO_KEY = 1;      // nothing is scrambled
constexpr uint32_t DXA_FLAG_HEADER_RAW = 2;  // header block stored without compression
constexpr uint8_t DXA_HUFFMAN_WHOLE = 255;   // the Huffman stage covers the whole input
constexpr uint64_t DXA_NONE = ~uint64_t{0};  // "no stage" sizes and the root's parent
constexpr uint64_t DXA_ATTR_DIRECTORY = 0x10;
constexpr int DXA_DEFAULT_CODEPAGE = 932;

constexpr size_t DXA_FILE_ENTRY_SIZE = 72;
constexpr size_t DXA_DIR_ENTRY_SIZE = 32;
constexpr size_t DXA_KEY_SIZE = 7;
constexpr size_t DXA_KEY_STRING_MAX = 63;       // bytes of an archive's key string
constexpr size_t DXA_FILE_KEY_STRING_MAX = 2040;
constexpr size_t DXA_PATH_CHARS = 1024;         // the archive file's path, UTF-16
constexpr size_t DXA_PATTERN_BYTES = 1536;      // in-archive paths and patterns

inline uint16_t dxa_load16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t dxa_load32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t dxa_load64(const uint8_t* p) { return dxa_load32(p) | (uint64_t(dxa_load32(p + 4)) << 32); }
inline void dxa_store16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void dxa_store32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void dxa_store64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}

struct DxaHeader {
    uint16_t magic;
    uint16_t version;
    uint32_t block_size;         // decoded header block
    uint64_t data_offset;        // data area in the archive file
    uint64_t block_offset;       // stored header block in the archive file
    uint64_t file_table_offset;  // inside the decoded block (low 32 bits)
    uint64_t dir_table_offset;   // inside the decoded block (low 32 bits)
    uint32_t codepage;
    uint32_t flags;
    uint8_t huffman_kb;          // K: Huffman head and tail in KB, 255 = whole
};

// One in-place descrambling run of a memory archive's file data.
struct DxaScrambleRun {
    uint64_t offset;  // in the image
    uint64_t size;
    uint64_t key_position;
    uint8_t key[DXA_KEY_SIZE];
};

struct DxaArchive {
    int in_use;
    DxaHeader header;
    int codepage;                 // effective code page of the names
    KitPlainFile* file;           // file archives
    uint64_t file_size;           // archive file, or image size
    uint8_t* image;               // memory archives: the bytes read from
    int image_copied;             // image is our own copy
    int keep_scrambled;           // reads descramble each copy
    void* caller_image;           // the caller's image as given
    DxaScrambleRun* runs;         // descrambled in place at open, undone at close
    uint64_t run_count;
    uint8_t* block;               // the decoded header block
    uint64_t block_size;
    uint64_t file_table;          // offsets of the tables inside the block
    uint64_t dir_table;
    uint64_t current_dir;         // DxaDirEntry offset in the directory table
    char16_t path[DXA_PATH_CHARS];
    int no_key;
    uint8_t key[DXA_KEY_SIZE];
    char key_string[DXA_KEY_STRING_MAX + 1];
    int key_string_len;
};

// A DxaFileEntry as read (every field checked for its own bounds where used).
struct DxaFileInfo {
    uint64_t offset;  // of the entry in the file table
    uint64_t name_offset;
    uint64_t attributes;
    uint64_t creation_time;
    uint64_t access_time;
    uint64_t write_time;
    uint64_t data_offset;
    uint64_t size;       // D
    uint64_t lz_size;    // L, DXA_NONE without an LZ stage
    uint64_t huff_size;  // H, DXA_NONE without a Huffman stage
};

// A DxaDirEntry as read; count and first are checked to lie in the file table.
struct DxaDirInfo {
    uint64_t offset;  // of the entry in the directory table
    uint64_t self_file;
    uint64_t parent;
    uint64_t count;
    uint64_t first;
};

// A name record as read: both copies hold a NUL inside their units x 4 bytes.
struct DxaNameView {
    uint16_t units;
    uint16_t checksum;
    const uint8_t* upper;
    const uint8_t* original;
};

// One path component ready for matching against name records.
struct DxaSearchName {
    uint8_t upper[DXA_PATTERN_BYTES + 4];
    uint16_t units;
    uint16_t checksum;
};

struct DxaDecoder;

struct DxaStream {
    DxaArchive* archive;
    DxaFileInfo entry;
    DxaDecoder* decoder;  // compressed files: the output decoded so far
    KitPlainFile* file;   // own record on the archive file (stored-as-is files)
    uint64_t file_position;
    int no_key;
    uint8_t key[DXA_KEY_SIZE];
    int eof;
    uint64_t position;
};

struct DxaFindRecord {
    DxaArchive* archive;
    uint8_t pattern[DXA_PATTERN_BYTES];
    uint64_t dir;   // DxaDirEntry offset of the directory listed
    uint64_t next;  // stored entries, then "." and ".." below the root
};
