// PNG pictures decoded from a file image held in memory. The image data is
// inflated only as far as the rows the header announces (what follows is
// never inflated), and only the chunks a picture needs are read: text,
// profiles and every other ancillary chunk are passed over unread, so neither
// a compressed stream that inflates far past the picture nor a crowd of
// compressed text chunks costs more than a walk over the chunks' headers.
#include "kit/byte_order.h"
#include "kit/png_decode.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kit/kit_test.h"
#include "kit/load_limits.h"

namespace {

// The most the reader may allocate for one chunk's data (a palette, its
// transparency, gamma: the largest valid one holds 768 bytes).
constexpr png_alloc_size_t kChunkMaxBytes = 64 * 1024;
// How much of the file is handed to the reader at once.
constexpr size_t kFeedBytes = 64 * 1024;

struct PngRead {
    std::vector<uint32_t>* argb;
    png_uint_32 w, h;
    int interlaced;
    png_uint_32 rows_expected;  // row callbacks: rows of every pass that has pixels
    png_uint_32 rows_seen;
};

void quiet_warning(png_structp, png_const_charp) {}

// Every allocation of the reader, counted for tests: what a picture costs
// besides its pixels.
uint64_t heap_bytes = 0;

png_voidp counted_malloc(png_structp, png_alloc_size_t size) {
    heap_bytes += size;
    return std::malloc(size);
}

void counted_free(png_structp, png_voidp p) { std::free(p); }

void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Rows and pixels of pass `pass` (the whole picture when not interlaced).
png_uint_32 pass_rows(const PngRead* r, int pass) {
    if (!r->interlaced) return pass == 0 ? r->h : 0;
    if (PNG_PASS_COLS(r->w, pass) == 0) return 0;
    return PNG_PASS_ROWS(r->h, pass);
}

void on_info(png_structp png, png_infop info) {
    PngRead* r = static_cast<PngRead*>(png_get_progressive_ptr(png));
    int depth, colour, interlace;
    png_get_IHDR(png, info, &r->w, &r->h, &depth, &colour, &interlace, nullptr, nullptr);
    if (!kit_picture_size_ok(r->w, r->h)) png_error(png, "picture too large");
    // Every picture becomes 8-bit B, G, R, A bytes: 0xAARRGGBB words on a
    // little-endian machine (A, R, G, B bytes on a big-endian one).
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_expand(png);
    png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_BEFORE);
    }
    // Interlaced passes arrive as rows of their own and are put in place here.
    r->interlaced = interlace != PNG_INTERLACE_NONE;
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(r->w) * 4) png_error(png, "unexpected row size");
    r->rows_expected = 0;
    for (int pass = 0; pass < (r->interlaced ? 7 : 1); ++pass) r->rows_expected += pass_rows(r, pass);
    try {
        r->argb->assign(size_t(r->w) * r->h, 0);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void on_row(png_structp png, png_bytep row, png_uint_32 row_number, int pass) {
    PngRead* r = static_cast<PngRead*>(png_get_progressive_ptr(png));
    if (!row) return;
    if (r->interlaced) {
        const png_uint_32 y = PNG_ROW_FROM_PASS_ROW(row_number, pass);
        const png_uint_32 cols = PNG_PASS_COLS(r->w, pass);
        if (y >= r->h) png_error(png, "row outside the picture");
        for (png_uint_32 i = 0; i < cols; ++i) {
            std::memcpy(&(*r->argb)[size_t(y) * r->w + PNG_COL_FROM_PASS_COL(i, pass)], row + size_t(i) * 4, 4);
        }
    } else {
        if (row_number >= r->h) png_error(png, "row outside the picture");
        std::memcpy(&(*r->argb)[size_t(row_number) * r->w], row, size_t(r->w) * 4);
    }
    ++r->rows_seen;
}

bool done(const PngRead* r) { return r->rows_expected > 0 && r->rows_seen == r->rows_expected; }

// The chunks handed to the reader: the critical ones, the transparency and
// the gamma. Every other ancillary chunk is passed over unread.
bool wanted(const unsigned char* type) {
    const bool critical = (type[0] & 0x20) == 0;
    return critical || std::memcmp(type, "tRNS", 4) == 0 || std::memcmp(type, "gAMA", 4) == 0 ||
           std::memcmp(type, "sRGB", 4) == 0;
}

// Decodes under libpng's error jump; false on any error. Nothing here holds
// a destructor that the jump could skip.
bool run(png_structp png, png_infop info, PngRead* r, const std::vector<unsigned char>& file) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, png_uint_32(kKitMaxPictureSide), png_uint_32(kKitMaxPictureSide));
    png_set_chunk_malloc_max(png, kChunkMaxBytes);
    png_set_progressive_read_fn(png, r, on_info, on_row, nullptr);
    unsigned char* bytes = const_cast<unsigned char*>(file.data());
    const size_t size = file.size();
    if (size < 8) return false;
    png_process_data(png, info, bytes, 8);  // the signature
    // Chunk by chunk: the reader gets each chunk it needs whole (so it never
    // gathers one piece by piece), the image data in pieces, and nothing
    // once the last row is in.
    size_t at = 8;
    size_t data_end = 0;  // the end of the image data chunk being handed over
    while (at < size && !done(r)) {
        if (at < data_end) {
            const size_t n = data_end - at < kFeedBytes ? data_end - at : kFeedBytes;
            png_process_data(png, info, bytes + at, n);
            at += n;
            continue;
        }
        if (size - at < 8) break;
        const uint64_t whole = uint64_t(kit_be32(bytes + at)) + 12;
        const unsigned char* type = bytes + at + 4;
        const size_t end = whole > size - at ? size : at + size_t(whole);
        if (std::memcmp(type, "IDAT", 4) == 0) {
            data_end = end;
            continue;
        }
        if (wanted(type)) png_process_data(png, info, bytes + at, end - at);
        at = end;
    }
    return done(r);
}

}  // namespace

bool kit_png_decode(const std::vector<unsigned char>& file, int* w, int* h, std::vector<uint32_t>* argb) {
    heap_bytes = 0;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet_warning, nullptr,
                                               counted_malloc, counted_free);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngRead* r = new (std::nothrow) PngRead{argb, 0, 0, 0, 0, 0};
    bool ok = r && run(png, info, r, file);
    png_destroy_read_struct(&png, &info, nullptr);
    if (ok) {
        *w = int(r->w);
        *h = int(r->h);
    } else {
        argb->clear();
    }
    delete r;
    return ok;
}

uint64_t kit_test_png_heap_bytes() { return heap_bytes; }
