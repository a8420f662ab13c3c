// Reading one archived file: a stream decodes a compressed file's stored
// bytes as far as its reads reach (a file stored as it is is read from the
// archive as asked).
#pragma once

#include <cstdint>

#include "archive/dxa_records.h"

// Opens the file at an in-archive path. 0, or -1 (nothing is left allocated).
int dxa_stream_open(DxaStream* s, DxaArchive* a, const char* path);
// Copies up to n bytes from the position; the number of bytes copied. At the
// end it returns 0 and sets the end-of-file flag; a compressed file found
// broken past its start reads 0 bytes from then on.
uint64_t dxa_stream_read(DxaStream* s, void* buffer, uint64_t n);
// Origin 0 start, 1 current, 2 end; the position is clamped to 0..size and the
// end-of-file flag cleared. 0, or -1 for an unknown origin.
int dxa_stream_seek(DxaStream* s, int64_t offset, int origin);
uint64_t dxa_stream_tell(const DxaStream* s);
int dxa_stream_eof(const DxaStream* s);
uint64_t dxa_stream_size(const DxaStream* s);
// The bytes of a compressed file decoded so far (0 for one stored as it is).
uint64_t dxa_stream_decoded(const DxaStream* s);
void dxa_stream_close(DxaStream* s);
