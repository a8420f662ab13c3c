#include "archive/dxa_stream.h"

#include <cstring>

#include "archive/dxa_archive.h"
#include "archive/dxa_huffman.h"
#include "archive/dxa_key.h"
#include "archive/dxa_lz.h"
#include "archive/dxa_tables.h"

namespace {

uint8_t* alloc_bytes(uint64_t n) {
    if (n > SIZE_MAX / 2) return nullptr;
    return static_cast<uint8_t*>(kit_alloc(size_t(n ? n : 1)));
}

// The Huffman stage into `out` (split.input bytes): the coded part, then for a
// partial stage the tail moved to the end and the raw middle read between.
int decode_huffman_stage(const DxaArchive* a, KitPlainFile* file, const DxaFileInfo* f, uint64_t at,
                         const uint8_t* key, const DxaHuffmanSplit& split, uint8_t* out) {
    // Each code is at least one bit: a larger output cannot come from H bytes.
    if (split.coded / 8 > f->huff_size) return -1;
    uint8_t* coded = alloc_bytes(f->huff_size);
    if (!coded) return -1;
    bool ok = dxa_read_stored(a, file, at, coded, f->huff_size, key, f->size) == 0 &&
              dxa_huffman_decode(coded, size_t(f->huff_size), out, size_t(split.coded)) == int64_t(split.coded);
    kit_free(coded);
    if (!ok) return -1;
    if (split.partial) {
        std::memmove(out + split.input - split.edge, out + split.edge, size_t(split.edge));
        if (dxa_read_stored(a, file, at + f->huff_size, out + split.edge, split.input - split.coded, key,
                            f->size + f->huff_size) != 0) {
            return -1;
        }
    }
    return 0;
}

// Decodes a compressed file into a new buffer of D bytes.
uint8_t* decode_entry(const DxaArchive* a, KitPlainFile* file, const DxaFileInfo* f, uint64_t at,
                      const uint8_t* key) {
    const bool lz = f->lz_size != DXA_NONE;
    const bool huff = f->huff_size != DXA_NONE;
    DxaHuffmanSplit split = dxa_huffman_split(a, f);
    if (huff && !split.partial && split.coded / 8 > f->huff_size) return nullptr;
    // An LZ stream of L bytes cannot produce more than this: larger sizes are
    // rejected before anything is allocated.
    if (lz && (f->lz_size < DXA_LZ_HEADER_SIZE || f->size > dxa_lz_max_output(f->lz_size - DXA_LZ_HEADER_SIZE))) {
        return nullptr;
    }

    uint8_t* lz_stream = nullptr;
    if (lz) {
        lz_stream = alloc_bytes(f->lz_size);
        if (!lz_stream) return nullptr;
        int r = huff ? decode_huffman_stage(a, file, f, at, key, split, lz_stream)
                     : dxa_read_stored(a, file, at, lz_stream, f->lz_size, key, f->size);
        if (r != 0) {
            kit_free(lz_stream);
            return nullptr;
        }
    }
    uint8_t* out = alloc_bytes(f->size);
    bool ok = out != nullptr;
    if (ok && lz) {
        ok = dxa_lz_decode(lz_stream, size_t(f->lz_size), out, size_t(f->size)) == int64_t(f->size);
    } else if (ok) {
        ok = decode_huffman_stage(a, file, f, at, key, split, out) == 0;
    }
    if (lz_stream) kit_free(lz_stream);
    if (!ok && out) {
        kit_free(out);
        out = nullptr;
    }
    return out;
}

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
    if (!a->image) {
        s->file = kit_plain_file_open(a->path, 0, 1, 0);
        if (!s->file) return -1;
    }
    if (f.lz_size != DXA_NONE || f.huff_size != DXA_NONE) {
        s->decoded = decode_entry(a, s->file, &f, at, key);
        // The decoded copy is all a compressed file needs.
        if (s->file) kit_plain_file_close(s->file);
        s->file = nullptr;
        if (!s->decoded) return -1;
    } else {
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
    if (s->decoded) {
        std::memcpy(buffer, s->decoded + s->position, size_t(n));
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

void dxa_stream_close(DxaStream* s) {
    if (s->decoded) kit_free(s->decoded);
    if (s->file) kit_plain_file_close(s->file);
    std::memset(static_cast<void*>(s), 0, sizeof *s);
}
