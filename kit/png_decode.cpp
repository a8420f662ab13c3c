// PNG pictures decoded from a file image held in memory. The image data is
// inflated only as far as the rows the header announces (what follows is
// never inflated), and only the chunks a picture needs are read: text,
// profiles and every other ancillary chunk are passed over unread, so neither
// a compressed stream that inflates far past the picture nor a crowd of
// compressed text chunks costs more than the bytes of the file.
#include "kit/png_decode.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <new>

#include "kit/load_limits.h"

namespace {

// The most a kept chunk (a palette, its transparency, gamma) may hold.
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

// Decodes under libpng's error jump; false on any error. Nothing here holds
// a destructor that the jump could skip.
bool run(png_structp png, png_infop info, PngRead* r, const std::vector<unsigned char>& file) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, png_uint_32(kKitMaxPictureSide), png_uint_32(kKitMaxPictureSide));
    png_set_chunk_malloc_max(png, kChunkMaxBytes);
    png_set_chunk_cache_max(png, 16);
    // Only the chunks that make the picture are read; gamma is kept so that
    // colours come out as the file means them.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    static const png_byte kKept[] = "gAMA\0sRGB";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kKept, 2);
    png_set_progressive_read_fn(png, r, on_info, on_row, nullptr);
    size_t at = 0;
    while (at < file.size() && (r->rows_expected == 0 || r->rows_seen < r->rows_expected)) {
        const size_t n = file.size() - at < kFeedBytes ? file.size() - at : kFeedBytes;
        png_process_data(png, info, const_cast<png_bytep>(file.data() + at), n);
        at += n;
    }
    return r->rows_expected > 0 && r->rows_seen == r->rows_expected;
}

}  // namespace

bool kit_png_decode(const std::vector<unsigned char>& file, int* w, int* h, std::vector<uint32_t>* argb) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet_warning);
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
