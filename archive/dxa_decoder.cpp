#include "archive/dxa_decoder.h"

#include <cstring>

#include "archive/dxa_huffman.h"
#include "archive/dxa_key.h"
#include "archive/dxa_lz.h"

namespace {

constexpr size_t kWindowBytes = 32 * 1024;
constexpr uint64_t kFirstOutputBytes = 16 * 1024;

uint64_t decoded_total = 0;

// A window on a byte source read in order: bytes [begin, end) are unused,
// `taken` counts the source's bytes moved into the window so far.
struct Window {
    uint8_t bytes[kWindowBytes];
    size_t begin;
    size_t end;
    uint64_t taken;
};

// What decoding needs only while it goes on.
struct Work {
    Window codes;  // the Huffman stream's bytes, header first
    Window lz_in;  // the LZ stream's bytes, as the Huffman stage gives them
    DxaHuffmanState huff;
    DxaLzState lz;
    uint64_t stage_position;  // bytes of the Huffman stage (or the LZ run) delivered
};

uint64_t least(uint64_t a, uint64_t b) { return a < b ? a : b; }

}  // namespace

struct DxaDecoder {
    const DxaArchive* archive;
    KitPlainFile* file;  // during a call only
    int keyed;
    uint8_t key[DXA_KEY_SIZE];
    DxaDecodeSpec spec;
    uint64_t stage_size;  // I: the Huffman stage's output, or the LZ run
    Work* work;           // freed once the output is complete
    uint8_t* out;
    uint64_t length;
    uint64_t capacity;
    int failed;
};

namespace {

bool has_lz(const DxaDecoder* d) { return d->spec.lz_size != DXA_NONE; }
bool has_huffman(const DxaDecoder* d) { return d->spec.huff_size != DXA_NONE; }

// Stored bytes of the run from `offset`, descrambled at their key position.
int read_run(DxaDecoder* d, uint64_t offset, uint8_t* dst, uint64_t n) {
    if (n == 0) return 0;
    if (offset > d->spec.stored || n > d->spec.stored - offset) return -1;
    return dxa_read_stored(d->archive, d->file, d->spec.at + offset, dst, n, d->keyed ? d->key : nullptr,
                           d->spec.key_position + offset);
}

// Moves the unused bytes to the front; the room left behind them.
uint64_t window_space(Window* w) {
    std::memmove(w->bytes, w->bytes + w->begin, w->end - w->begin);
    w->end -= w->begin;
    w->begin = 0;
    return kWindowBytes - w->end;
}

// More of the Huffman stream; -1 when nothing is left or the read fails.
int refill_codes(DxaDecoder* d) {
    Window* w = &d->work->codes;
    uint64_t n = least(window_space(w), d->spec.huff_size - w->taken);
    if (n == 0 || read_run(d, w->taken, w->bytes + w->end, n) != 0) return -1;
    w->end += size_t(n);
    w->taken += n;
    return 0;
}

// The next `count` bytes of the Huffman stream's output.
int huffman_out(DxaDecoder* d, uint8_t* dst, uint64_t count) {
    Work* k = d->work;
    Window* w = &k->codes;
    while (count > 0) {
        const uint64_t before = k->huff.bit >> 3;
        int64_t n = dxa_huffman_step(&k->huff, w->bytes + w->begin, w->end - w->begin, dst, count);
        if (n < 0) return -1;
        w->begin += size_t((k->huff.bit >> 3) - before);
        dst += n;
        count -= uint64_t(n);
        if (count > 0 && n == 0 && refill_codes(d) != 0) return -1;
    }
    return 0;
}

// The next `n` bytes of the Huffman stage (the coded head, for a partial
// stage the raw middle stored after the H bytes, then the coded tail) or,
// without a Huffman stage, of the stored run itself.
int pull_stage(DxaDecoder* d, uint8_t* dst, uint64_t n) {
    Work* k = d->work;
    const DxaHuffmanSplit& s = d->spec.split;
    while (n > 0) {
        const uint64_t at = k->stage_position;
        uint64_t step = n;
        int r;
        if (!has_huffman(d)) {
            r = read_run(d, at, dst, step);
        } else if (!s.partial || at < s.edge || at >= s.input - s.edge) {
            if (s.partial && at < s.edge) step = least(step, s.edge - at);
            r = huffman_out(d, dst, step);
        } else {
            step = least(step, s.input - s.edge - at);
            r = read_run(d, d->spec.huff_size + (at - s.edge), dst, step);
        }
        if (r != 0) return -1;
        k->stage_position += step;
        dst += step;
        n -= step;
    }
    return 0;
}

// More of the LZ stream; -1 when nothing is left or it cannot be read.
int refill_lz(DxaDecoder* d) {
    Window* w = &d->work->lz_in;
    uint64_t n = least(window_space(w), d->stage_size - d->work->stage_position);
    if (n == 0 || pull_stage(d, w->bytes + w->end, n) != 0) return -1;
    w->end += size_t(n);
    w->taken += n;
    return 0;
}

// Room for `need` output bytes, doubling as it grows and never past D.
int reserve(DxaDecoder* d, uint64_t need) {
    if (need <= d->capacity) return 0;
    uint64_t grown = d->capacity > d->spec.size / 2 ? d->spec.size : d->capacity * 2;
    if (grown < need) grown = need;
    if (grown < kFirstOutputBytes) grown = least(kFirstOutputBytes, d->spec.size);
    if (grown > SIZE_MAX / 2) return -1;
    uint8_t* bigger = static_cast<uint8_t*>(kit_alloc(size_t(grown)));
    if (!bigger) return -1;
    if (d->out) {
        std::memcpy(bigger, d->out, size_t(d->length));
        kit_free(d->out);
    }
    d->out = bigger;
    d->capacity = grown;
    return 0;
}

int start_stages(DxaDecoder* d) {
    Work* k = d->work;
    if (has_huffman(d)) {
        // The stream's header, then its codes: the decoded size must be what
        // the stage needs.
        DxaHuffmanHeader header;
        if (refill_codes(d) != 0 ||
            dxa_huffman_read_header(k->codes.bytes, k->codes.end, &header) != 0 ||
            header.decoded_size != d->spec.split.coded ||
            dxa_huffman_start(&k->huff, &header, d->spec.huff_size - header.codes_offset) != 0) {
            return -1;
        }
        k->codes.begin = header.codes_offset;
    }
    if (has_lz(d)) {
        Window* w = &k->lz_in;
        if (d->stage_size < DXA_LZ_HEADER_SIZE) return -1;
        while (w->end < DXA_LZ_HEADER_SIZE) {
            if (refill_lz(d) != 0) return -1;
        }
        if (dxa_lz_start(&k->lz, w->bytes) != 0 || k->lz.decoded != d->spec.size ||
            k->lz.coded > d->stage_size - DXA_LZ_HEADER_SIZE) {
            return -1;
        }
        // An empty output leaves nothing for a step to check.
        if (k->lz.decoded == 0 && k->lz.coded != 0) return -1;
        w->begin = DXA_LZ_HEADER_SIZE;
    }
    return 0;
}

int fill_lz(DxaDecoder* d, uint64_t upto) {
    Work* k = d->work;
    Window* w = &k->lz_in;
    while (k->lz.produced < upto) {
        const uint64_t avail = least(w->end - w->begin, k->lz.coded - k->lz.consumed);
        int64_t used = dxa_lz_step(&k->lz, w->bytes + w->begin, size_t(avail), d->out, upto);
        if (used < 0) return -1;
        w->begin += size_t(used);
        d->length = k->lz.produced;
        if (k->lz.produced < upto && used == 0 && refill_lz(d) != 0) return -1;
    }
    return 0;
}

void end_work(DxaDecoder* d) {
    if (d->work) kit_free(d->work);
    d->work = nullptr;
}

}  // namespace

DxaDecoder* dxa_decoder_create(const DxaArchive* a, KitPlainFile* file, const uint8_t* key,
                               const DxaDecodeSpec* spec) {
    DxaDecoder* d = static_cast<DxaDecoder*>(kit_alloc(sizeof(DxaDecoder)));
    if (!d) return nullptr;
    std::memset(static_cast<void*>(d), 0, sizeof *d);
    d->archive = a;
    d->file = file;
    d->keyed = key != nullptr;
    if (key) std::memcpy(d->key, key, DXA_KEY_SIZE);
    d->spec = *spec;
    d->stage_size = has_lz(d) ? spec->lz_size : spec->size;
    d->work = static_cast<Work*>(kit_alloc(sizeof(Work)));
    if (!d->work) {
        kit_free(d);
        return nullptr;
    }
    std::memset(static_cast<void*>(d->work), 0, sizeof *d->work);
    int r = start_stages(d);
    d->file = nullptr;
    if (r != 0) {
        dxa_decoder_free(d);
        return nullptr;
    }
    if (d->spec.size == 0) end_work(d);
    return d;
}

int dxa_decoder_fill(DxaDecoder* d, KitPlainFile* file, uint64_t upto) {
    if (d->failed) return -1;
    if (upto > d->spec.size) upto = d->spec.size;
    if (d->length >= upto) return 0;
    const uint64_t before = d->length;
    // A match begun just short of `upto` may run past it.
    uint64_t room = has_lz(d) ? least(d->spec.size, upto + DXA_LZ_MAX_MATCH) : upto;
    d->file = file;
    int r = reserve(d, room);
    if (r == 0) {
        if (has_lz(d)) {
            r = fill_lz(d, upto);
        } else {
            r = pull_stage(d, d->out + d->length, upto - d->length);
            if (r == 0) d->length = upto;
        }
    }
    d->file = nullptr;
    decoded_total += d->length - before;
    if (r != 0) {
        d->failed = 1;
        end_work(d);
        return -1;
    }
    if (d->length == d->spec.size) end_work(d);
    return 0;
}

bool dxa_decoder_complete(const DxaDecoder* d) { return !d->failed && d->length == d->spec.size; }
const uint8_t* dxa_decoder_output(const DxaDecoder* d) { return d->out; }
uint64_t dxa_decoder_length(const DxaDecoder* d) { return d->length; }

uint8_t* dxa_decoder_take(DxaDecoder* d) {
    uint8_t* out = d->out;
    d->out = nullptr;
    d->length = d->capacity = 0;
    return out;
}

void dxa_decoder_free(DxaDecoder* d) {
    if (!d) return;
    end_work(d);
    if (d->out) kit_free(d->out);
    kit_free(d);
}

uint64_t dxa_decoded_total() { return decoded_total; }
