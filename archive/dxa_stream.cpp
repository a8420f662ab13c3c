#include "archive/dxa_stream.h"

#include <cstring>

#include "archive/dxa_archive.h"
#include "archive/dxa_decoder.h"
#include "archive/dxa_key.h"
#include "archive/dxa_lz.h"
#include "archive/dxa_tables.h"

namespace {

// Sizes the stored stages could never produce are refused before anything is
// read: each Huffman code is at least one bit, and an LZ stream of L bytes
// gives at most dxa_lz_max_output of its coded bytes.
bool stages_can_hold(const DxaArchive* a, const DxaFileInfo* f) {
    if (f->huff_size != DXA_NONE && dxa_huffman_split(a, f).coded / 8 > f->huff_size) return false;
    if (f->lz_size != DXA_NONE &&
        (f->lz_size < DXA_LZ_HEADER_SIZE || f->size > dxa_lz_max_output(f->lz_size - DXA_LZ_HEADER_SIZE))) {
        return false;
    }
    return true;
}

// Decodes up to `upto`, reading through the archive's own file record: reads
// finish before they return, so streams can share it, and an open stream
// holds no file of its own.
int fill(DxaStream* s, uint64_t upto) { return dxa_decoder_fill(s->decoder, s->archive->file, upto); }

}  // namespace

int dxa_stream_open(DxaStream* s, DxaArchive* a, const char* path) {
    std::memset(static_cast<void*>(s), 0, sizeof *s);
    DxaDirInfo dir;
    DxaFileInfo f;
    uint64_t at, stored;
    if (!a->in_use || dxa_find_file_entry(a, path, &f, &dir) != 0) return -1;
    if (dxa_stored_range(a, &f, &at, &stored) != 0) return -1;
    if (f.size > uint64_t(INT64_MAX)) return -1;
    s->archive = a;
    s->entry = f;
    s->no_key = a->no_key;
    if (!a->no_key) {
        char key_string[DXA_FILE_KEY_BUFFER];
        int n = dxa_file_key_string(a, &dir, &f, key_string);
        if (n < 0) return -1;
        dxa_derive_key(key_string, size_t(n), s->key);
    }
    // A memory archive descrambled at open needs no key for its reads.
    const bool descramble = !a->no_key && (!a->image || a->keep_scrambled);
    const uint8_t* key = descramble ? s->key : nullptr;
    s->no_key = descramble ? 0 : 1;
    if (f.lz_size != DXA_NONE || f.huff_size != DXA_NONE) {
        // Compressed: decoded as far as reads ask. The stages' headers and
        // the first byte are decoded now, so that a file broken from its
        // start is refused at open.
        DxaDecodeSpec spec{at, stored, f.size, f.size, f.lz_size, f.huff_size, dxa_huffman_split(a, &f)};
        if (stages_can_hold(a, &f)) s->decoder = dxa_decoder_create(a, a->file, key, &spec);
        if (s->decoder && fill(s, 1) != 0) {
            dxa_decoder_free(s->decoder);
            s->decoder = nullptr;
        }
        if (!s->decoder) {
            std::memset(static_cast<void*>(s), 0, sizeof *s);
            return -1;
        }
    } else {
        // Stored as it is: read from the archive file as asked.
        if (!a->image) {
            s->file = kit_plain_file_open(a->path, 0, 1, 0);
            if (!s->file) return -1;
        }
        s->file_position = DXA_NONE;
    }
    return 0;
}

uint64_t dxa_stream_read(DxaStream* s, void* buffer, uint64_t n) {
    if (!s->archive || s->eof) return 0;
    const uint64_t size = s->entry.size;
    if (s->position >= size) {
        s->eof = 1;
        return 0;
    }
    if (n > size - s->position) n = size - s->position;
    if (s->decoder) {
        // A file found broken part way reads no further.
        if (fill(s, s->position + n) != 0) return 0;
        std::memcpy(buffer, dxa_decoder_output(s->decoder) + s->position, size_t(n));
    } else {
        const DxaArchive* a = s->archive;
        const uint64_t at = a->header.data_offset + s->entry.data_offset + s->position;
        const uint8_t* key = s->no_key ? nullptr : s->key;
        const uint64_t key_position = size + s->position;
        if (a->image) {
            if (dxa_read_stored(a, nullptr, at, static_cast<uint8_t*>(buffer), n, key, key_position) != 0) return 0;
        } else {
            if (s->file_position != at) {
                if (kit_plain_file_seek(s->file, int64_t(at), 0) != 0) {
                    s->file_position = DXA_NONE;
                    return 0;
                }
            }
            uint64_t got = dxa_read_unscrambled(buffer, n, s->file, key, key_position);
            s->file_position = at + got;
            n = got;  // a short read gives only what was read
        }
    }
    s->eof = 0;
    s->position += n;
    return n;
}

int dxa_stream_seek(DxaStream* s, int64_t offset, int origin) {
    if (!s->archive) return -1;
    const int64_t size = int64_t(s->entry.size);
    int64_t base;
    switch (origin) {
        case 0: base = 0; break;
        case 1: base = int64_t(s->position); break;
        case 2: base = size; break;
        default: return -1;
    }
    int64_t to;
    if (__builtin_add_overflow(base, offset, &to)) to = offset < 0 ? 0 : size;
    if (to < 0) to = 0;
    if (to > size) to = size;
    s->position = uint64_t(to);
    s->eof = 0;
    return 0;
}

uint64_t dxa_stream_tell(const DxaStream* s) { return s->position; }
int dxa_stream_eof(const DxaStream* s) { return s->eof ? -1 : 0; }
uint64_t dxa_stream_size(const DxaStream* s) { return s->entry.size; }

uint64_t dxa_stream_decoded(const DxaStream* s) { return s->decoder ? dxa_decoder_length(s->decoder) : 0; }

void dxa_stream_close(DxaStream* s) {
    dxa_decoder_free(s->decoder);
    if (s->file) kit_plain_file_close(s->file);
    std::memset(static_cast<void*>(s), 0, sizeof *s);
}
