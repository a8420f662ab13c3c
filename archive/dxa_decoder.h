// Decoding one stored run of an archive (a file's data, or the header block)
// a piece at a time: the stored bytes are read in windows as the stages need
// them, and no more output is made than has been asked for, so the cost of a
// read follows what it asks, not what the run claims to hold.
#pragma once

#include <cstdint>

#include "archive/dxa_archive.h"
#include "archive/dxa_lz.h"
#include "archive/dxa_records.h"

// How far past a request a fill may decode: one LZ match.
constexpr uint64_t DXA_DECODE_OVERRUN = DXA_LZ_MAX_MATCH;

struct DxaDecodeSpec {
    uint64_t at;            // the run's first stored byte in the archive
    uint64_t stored;        // the run's stored bytes
    uint64_t key_position;  // of the run's first byte
    uint64_t size;          // D, the decoded size
    uint64_t lz_size;       // L, DXA_NONE without an LZ stage
    uint64_t huff_size;     // H, DXA_NONE without a Huffman stage
    DxaHuffmanSplit split;  // of the Huffman stage
};

struct DxaDecoder;

// Starts decoding: reads and checks the headers of the stages (a Huffman
// stream's decoded size must be what the split needs, an LZ stream's the
// decoded size D). Stored bytes come from the archive's image or, for a file
// archive, through `file` (a record on the archive file, used only during the
// call), descrambled with `key` unless null. Null when a header is broken or
// memory runs out.
DxaDecoder* dxa_decoder_create(const DxaArchive* a, KitPlainFile* file, const uint8_t* key,
                               const DxaDecodeSpec* spec);
// Decodes until at least `upto` bytes of the output (no more than D) exist,
// reading through `file` as above. 0, or -1 once the run is found broken
// (every later call fails too).
int dxa_decoder_fill(DxaDecoder* d, KitPlainFile* file, uint64_t upto);
// True once the whole output is there.
bool dxa_decoder_complete(const DxaDecoder* d);
// The output so far, and how many bytes of it there are.
const uint8_t* dxa_decoder_output(const DxaDecoder* d);
uint64_t dxa_decoder_length(const DxaDecoder* d);
// Hands the output buffer (kit_alloc) over to the caller; null when empty.
uint8_t* dxa_decoder_take(DxaDecoder* d);
void dxa_decoder_free(DxaDecoder* d);

// The output bytes every decoder has made since the program started, for
// tests and fuzzing to check that reads decode only what they ask.
uint64_t dxa_decoded_total();
