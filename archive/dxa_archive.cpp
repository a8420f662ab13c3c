/*
 * Opens DXA archives from a file or from a memory image, and reads and descrambles the stored
 * bytes of their data area. Opening checks the magic and version, parses the fixed header and
 * derives the key from a key string. It then loads the header block, either raw or through the
 * Huffman-over-LZ decoder, and checks the root directory entry. A memory image can be descrambled
 * in place once: every file's run is collected with its own key before any byte changes. release
 * XORs an in-place image back before it frees anything. The size and range helpers turn a file
 * entry's stage sizes into a checked offset and length.
 */
#include "archive/dxa_archive.h"

#include <cstring>

#include "archive/dxa_decoder.h"
#include "archive/dxa_huffman.h"
#include "archive/dxa_key.h"
#include "archive/dxa_tables.h"
#include "archive/dxa_walk.h"

namespace {

// Checks that [offset, offset + size) lies within limit without computing a sum that could wrap.
bool fits(uint64_t offset, uint64_t size, uint64_t limit) { return size <= limit && offset <= limit - size; }

uint8_t* alloc_bytes(uint64_t n) {
    if (n > SIZE_MAX / 2) return nullptr;
    // A zero size still allocates one byte, so an empty block is a valid non-null pointer;
    // requests above SIZE_MAX / 2 are refused.
    return static_cast<uint8_t*>(kit_alloc(size_t(n ? n : 1)));
}

int known_codepage(uint32_t cp) {
    switch (cp) {
        case 932: case 936: case 949: case 950: case 1200: case 1201: case 1252:
        case 32764: case 32766: case 32767: case 65001:
            return int(cp);
        default:
            // Any code page not listed falls back to DXA_DEFAULT_CODEPAGE, so `a->codepage` always
            // holds a value from this list or the default.
            return DXA_DEFAULT_CODEPAGE;
    }
}

// Reads bytes 0 through 48, so `p` must point at no fewer than 49 bytes; both callers hold
// DXA_HEADER_SIZE bytes.
void parse_header(const uint8_t* p, DxaHeader* h) {
    h->magic = dxa_load16(p);
    h->version = dxa_load16(p + 2);
    h->block_size = dxa_load32(p + 4);
    h->data_offset = dxa_load64(p + 8);
    h->block_offset = dxa_load64(p + 16);
    h->file_table_offset = dxa_load64(p + 24);
    h->dir_table_offset = dxa_load64(p + 32);
    h->codepage = dxa_load32(p + 40);
    h->flags = dxa_load32(p + 44);
    h->huffman_kb = p[48];
}

bool header_ok(const uint8_t* first4) { return dxa_load16(first4) == DXA_MAGIC && dxa_load16(first4 + 2) == DXA_VERSION; }

void take_key_string(DxaArchive* a, const char* key_string) {
    const char* k = key_string ? key_string : DXA_DEFAULT_KEY_STRING;
    size_t n = std::strlen(k);
    // Longer key strings are cut to DXA_KEY_STRING_MAX, and the key is derived from the cut
    // string; `key_string` must hold one more byte for the NUL.
    if (n > DXA_KEY_STRING_MAX) n = DXA_KEY_STRING_MAX;
    std::memcpy(a->key_string, k, n);
    a->key_string[n] = 0;
    a->key_string_len = int(n);
    dxa_derive_key(a->key_string, n, a->key);
}

// Reads the stored header block from the archive and decodes it into a->block.
// A compressed block has no stored length: it is read only as far as its
// decoding takes it, toward the block size of the header.
int load_block(DxaArchive* a) {
    const DxaHeader& h = a->header;
    // Archives flagged DXA_FLAG_NO_KEY are read without descrambling.
    const uint8_t* key = a->no_key ? nullptr : a->key;
    if (h.block_size > DXA_MAX_BLOCK_SIZE) return -1;
    // A stored offset past the end would make the stored length wrap.
    if (h.block_offset > a->file_size) return -1;
    if (h.flags & DXA_FLAG_HEADER_RAW) {
        if (!fits(h.block_offset, h.block_size, a->file_size)) return -1;
        a->block = alloc_bytes(h.block_size);
        if (!a->block) return -1;
        return dxa_read_stored(a, a->file, h.block_offset, a->block, h.block_size, key, 0);
    }
    // Huffman over LZ: the Huffman stream's header gives the LZ stream's size.
    const uint64_t rest = a->file_size - h.block_offset;
    uint8_t head[DXA_HUFFMAN_HEADER_MAX_BYTES];
    // Near the end of the file, only the bytes that remain are read for the Huffman header.
    const uint64_t head_bytes = rest < sizeof head ? rest : sizeof head;
    DxaHuffmanHeader huffman;
    if (dxa_read_stored(a, a->file, h.block_offset, head, head_bytes, key, 0) != 0 ||
        dxa_huffman_read_header(head, size_t(head_bytes), &huffman) != 0) {
        return -1;
    }
    const uint64_t lz_size = huffman.decoded_size;
    DxaDecodeSpec spec{h.block_offset, rest, 0, h.block_size, lz_size, rest, DxaHuffmanSplit{lz_size, lz_size, 0, 0}};
    DxaDecoder* d = dxa_decoder_create(a, a->file, key, &spec);
    if (!d) return -1;
    // The block is taken only when the decoder filled the full block size and reports it complete;
    // otherwise `a->block` stays null and the call fails.
    if (dxa_decoder_fill(d, a->file, h.block_size) == 0 && dxa_decoder_complete(d)) {
        a->block = dxa_decoder_take(d);
    }
    dxa_decoder_free(d);
    return a->block ? 0 : -1;
}

// Locates the tables in the decoded block and checks the root directory.
int locate_tables(DxaArchive* a) {
    a->block_size = a->header.block_size;
    // Only the low 32 bits of the stored offsets are used.
    a->file_table = a->header.file_table_offset & 0xFFFFFFFFu;
    a->dir_table = a->header.dir_table_offset & 0xFFFFFFFFu;
    // The file table may start exactly at the end of the block (no file entries). The directory
    // table must leave room for one whole entry.
    if (a->file_table > a->block_size) return -1;
    if (!fits(a->dir_table, DXA_DIR_ENTRY_SIZE, a->block_size)) return -1;
    DxaDirInfo root;
    // Entry 0 is the root directory. It must read cleanly before the archive is taken as open.
    if (dxa_dir_entry(a, 0, &root) != 0) return -1;
    a->current_dir = 0;
    return 0;
}

void clear(DxaArchive* a) { std::memset(static_cast<void*>(a), 0, sizeof *a); }

void release(DxaArchive* a) {
    // Only an image used in place (not copied) that was descrambled needs restoring; a copy is
    // simply freed below.
    if (a->runs && !a->image_copied && a->image) {
        // Scramble an in-place image back (the XOR is its own inverse).
        for (uint64_t i = 0; i < a->run_count; ++i) {
            const DxaScrambleRun& r = a->runs[i];
            dxa_xor_key(a->image + r.offset, r.size, r.key_position, r.key);
        }
    }
    if (a->runs) kit_free(a->runs);
    if (a->block) kit_free(a->block);
    if (a->file) kit_plain_file_close(a->file);
    if (a->image_copied && a->image) kit_free(a->image);
    clear(a);
}

// Collects every file's stored run of a memory archive, each with its key;
// any record out of bounds fails the whole collection before a byte changes.
struct RunCollector {
    DxaArchive* a;
    uint64_t capacity;
};

int collect_run(void* ctx, const DxaDirInfo* dir, const DxaFileInfo* f, const char*) {
    RunCollector* c = static_cast<RunCollector*>(ctx);
    DxaArchive* a = c->a;
    if (dxa_is_directory(f)) return 0;
    DxaScrambleRun r;
    if (dxa_stored_range(a, f, &r.offset, &r.size) != 0) return -1;
    char key_string[DXA_FILE_KEY_BUFFER];
    int n = dxa_file_key_string(a, dir, f, key_string);
    if (n < 0) return -1;
    dxa_derive_key(key_string, size_t(n), r.key);
    // Each file's key stream starts at position f->size, not at 0.
    r.key_position = f->size;
    // The capacity is the number of entries that fit in the file table, so a walk that visits more
    // files than that aborts.
    if (a->run_count == c->capacity) return -1;
    a->runs[a->run_count++] = r;
    return 0;
}

int descramble_tree(DxaArchive* a) {
    // locate_tables has already ensured file_table ≤ block_size, so this cannot wrap. A table with
    // no room for entries gives capacity 0 and a one-element allocation.
    uint64_t capacity = (a->block_size - a->file_table) / DXA_FILE_ENTRY_SIZE;
    if (capacity > SIZE_MAX / sizeof(DxaScrambleRun)) return -1;
    a->runs = static_cast<DxaScrambleRun*>(kit_alloc(size_t(capacity ? capacity : 1) * sizeof(DxaScrambleRun)));
    if (!a->runs) return -1;
    RunCollector c{a, capacity};
    if (dxa_walk(a, collect_run, &c) != 0) {
        // Nothing was changed: nothing is to be undone at close either.
        kit_free(a->runs);
        a->runs = nullptr;
        a->run_count = 0;
        return -1;
    }
    // The runs are applied only after the whole walk succeeded, so a bad record never leaves the
    // image half descrambled.
    for (uint64_t i = 0; i < a->run_count; ++i) {
        const DxaScrambleRun& r = a->runs[i];
        dxa_xor_key(a->image + r.offset, r.size, r.key_position, r.key);
    }
    return 0;
}

}  // namespace

int dxa_open_file(DxaArchive* a, const char16_t* path, const char* key_string) {
    // A record already in use is refused before clear would wipe it.
    if (a->in_use) return -1;
    clear(a);
    size_t len = kit_wide_len(path);
    if (len >= DXA_PATH_CHARS) return -1;  // a cut path would name another file
    std::memcpy(a->path, path, len * sizeof(char16_t));
    // When the file cannot be opened, -1 tells archive_cache_open that nothing was read; every
    // later failure returns -2.
    a->file = kit_plain_file_open(path, 0, 1, 0);
    if (!a->file) return -1;
    take_key_string(a, key_string);
    a->file_size = kit_plain_file_size(a->file);
    uint8_t raw[DXA_HEADER_SIZE];
    // The first 4 bytes are checked for magic and version before the rest of the header is read,
    // so other files are rejected early. The header is read unscrambled (null key).
    if (dxa_read_unscrambled(raw, 4, a->file, nullptr, 0) != 4 || !header_ok(raw) ||
        dxa_read_unscrambled(raw + 4, DXA_HEADER_SIZE - 4, a->file, nullptr, 0) != DXA_HEADER_SIZE - 4) {
        release(a);
        return -2;
    }
    parse_header(raw, &a->header);
    a->no_key = (a->header.flags & DXA_FLAG_NO_KEY) != 0;
    a->codepage = known_codepage(a->header.codepage);
    if (load_block(a) != 0 || locate_tables(a) != 0) {
        release(a);
        return -2;
    }
    a->in_use = 1;
    return 0;
}

int dxa_open_memory(DxaArchive* a, void* image, uint64_t size, int copy, int keep, const char* key_string,
                    const char16_t* path) {
    if (a->in_use || !image || size < DXA_HEADER_SIZE) return -1;
    clear(a);
    const uint8_t* bytes = static_cast<const uint8_t*>(image);
    // The magic and version are checked before anything is copied or kept. Unlike a file archive,
    // an over-long path is cut to DXA_PATH_CHARS - 1 characters here.
    if (!header_ok(bytes)) return -1;
    if (path) {
        size_t len = kit_wide_len(path);
        if (len >= DXA_PATH_CHARS) len = DXA_PATH_CHARS - 1;
        std::memcpy(a->path, path, len * sizeof(char16_t));
    }
    a->caller_image = image;
    a->keep_scrambled = keep ? 1 : 0;
    if (copy) {
        a->image = alloc_bytes(size);
        if (!a->image) return -1;
        std::memcpy(a->image, image, size_t(size));
        a->image_copied = 1;
    } else {
        a->image = static_cast<uint8_t*>(image);
    }
    a->file_size = size;
    take_key_string(a, key_string);
    parse_header(a->image, &a->header);
    a->no_key = (a->header.flags & DXA_FLAG_NO_KEY) != 0;
    // The header's code page is not used for memory archives.
    a->codepage = DXA_DEFAULT_CODEPAGE;
    // Descrambling happens only when the image is to be read as plain bytes (`keep` clear) and the
    // archive uses a key.
    if (load_block(a) != 0 || locate_tables(a) != 0 || (!keep && !a->no_key && descramble_tree(a) != 0)) {
        release(a);
        return -1;
    }
    a->in_use = 1;
    return 0;
}

void dxa_close(DxaArchive* a) {
    if (a->in_use) release(a);
}

const uint8_t* dxa_get_image(const DxaArchive* a) { return a->in_use ? a->image : nullptr; }

int dxa_get_file_location(DxaArchive* a, const char* path, uint64_t* offset, uint64_t* size) {
    DxaFileInfo f;
    DxaDirInfo d;
    uint64_t stored;
    if (!a->in_use || dxa_find_file_entry(a, path, &f, &d) != 0 || dxa_stored_range(a, &f, offset, &stored) != 0) {
        return -1;
    }
    *size = f.size;
    return 0;
}

uint64_t dxa_read_unscrambled(void* buffer, uint64_t size, KitPlainFile* file, const uint8_t* key,
                              uint64_t key_position) {
    if (key_position == DXA_NONE) {
        int64_t at = kit_plain_file_tell(file);
        // A failed tell (negative) starts the key at position 0.
        key_position = at < 0 ? 0 : uint64_t(at);
    }
    // Reads are synchronous in this layer: the call returns with the bytes.
    uint64_t got = kit_plain_file_read(buffer, 1, size, file);
    if (got > size) got = size;
    if (key) dxa_xor_key(buffer, got, key_position, key);
    return got;
}

DxaHuffmanSplit dxa_huffman_split(const DxaArchive* a, const DxaFileInfo* f) {
    DxaHuffmanSplit s;
    s.input = f->lz_size != DXA_NONE ? f->lz_size : f->size;
    s.edge = uint64_t(a->header.huffman_kb) * 1024;
    // Example: huffman_kb 4 gives edge 4096. An input of 20000 exceeds 8192, so it is partial with
    // coded 8192. An input of 8000 is coded whole. The DXA_HUFFMAN_WHOLE value always means whole.
    s.partial = a->header.huffman_kb != DXA_HUFFMAN_WHOLE && s.input > 2 * s.edge;
    s.coded = s.partial ? 2 * s.edge : s.input;
    return s;
}

int dxa_stored_length(const DxaArchive* a, const DxaFileInfo* f, uint64_t* length) {
    if (f->huff_size != DXA_NONE) {
        DxaHuffmanSplit s = dxa_huffman_split(a, f);
        // The middle is the raw part between head and tail, for example 20000 - 8192 = 11808, so a
        // huff_size of 5000 gives a stored length of 16808.
        uint64_t middle = s.input - s.coded;
        // Rejects sums that would reach DXA_NONE or wrap past UINT64_MAX.
        if (f->huff_size > DXA_NONE - 1 - middle) return -1;
        *length = f->huff_size + middle;
    } else if (f->lz_size != DXA_NONE) {
        *length = f->lz_size;
    } else {
        *length = f->size;
    }
    return 0;
}

int dxa_stored_range(const DxaArchive* a, const DxaFileInfo* f, uint64_t* offset, uint64_t* length) {
    if (dxa_stored_length(a, f, length) != 0) return -1;
    uint64_t area = a->header.data_offset;
    // data_offset is relative to the data area, and the checked range must end within the file.
    if (area > a->file_size || !fits(f->data_offset, *length, a->file_size - area)) return -1;
    *offset = area + f->data_offset;
    return 0;
}

int dxa_read_stored(const DxaArchive* a, KitPlainFile* file, uint64_t offset, uint8_t* dst, uint64_t size,
                    const uint8_t* key, uint64_t key_position) {
    if (!fits(offset, size, a->file_size)) return -1;
    if (a->image) {
        // An image is read directly, and the caller's `file` is not used.
        std::memcpy(dst, a->image + offset, size_t(size));
        if (key) dxa_xor_key(dst, size, key_position, key);
        return 0;
    }
    // Guards the cast to the signed seek offset; seek origin 0 is taken from the start of the
    // file.
    if (offset > uint64_t(INT64_MAX) || kit_plain_file_seek(file, int64_t(offset), 0) != 0) return -1;
    return dxa_read_unscrambled(dst, size, file, key, key_position) == size ? 0 : -1;
}
