// Character codes: 8-bit text of Windows code pages to UTF-16 and back through
// iconv, and the strict UTF-8/UTF-16 conversions used for paths.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <mutex>

#include "kit/files_internal.h"
#include "kit/kit_files.h"

namespace {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
// iconv's UTF-16 name with no byte order mark and in the host's byte order, so the converted bytes
// can be read straight back as char16_t values.
constexpr const char* kNativeUtf16 = "UTF-16BE";
#else
constexpr const char* kNativeUtf16 = "UTF-16LE";
#endif

// Maps a Windows code page number to the name iconv knows it by.
struct CodePage {
    int number;
    const char* iconv_name;
    int unit;  // bytes per code unit of the 8-bit side (2 for the UTF-16 pages)
};

// A page's position in this table is the index into the descriptor arrays below. A number not
// listed here makes both conversion functions return -1.
const CodePage kCodePages[] = {
    {932, "CP932", 1},      // Japanese (Shift-JIS with the Windows extensions)
    {936, "CP936", 1},      // Simplified Chinese (GBK)
    {949, "CP949", 1},      // Korean
    {950, "CP950", 1},      // Traditional Chinese (Big5)
    {1252, "CP1252", 1},    // Western European
    {65001, "UTF-8", 1},
    {1200, "UTF-16LE", 2},
    {1201, "UTF-16BE", 2},
};
constexpr int kCodePageCount = static_cast<int>(sizeof(kCodePages) / sizeof(kCodePages[0]));

// One pair of conversion descriptors per code page, opened on first use.
// iconv descriptors keep state, so every conversion runs under the mutex.
std::mutex g_iconv_mutex;
iconv_t g_to_wide[kCodePageCount];
iconv_t g_from_wide[kCodePageCount];
// Set once iconv_open has been tried for that index. A failed open is not retried: the -1
// descriptors stay, and open_descriptors keeps returning false.
bool g_opened[kCodePageCount];

// Linear search by code page number, giving the table index or -1.
int find_code_page(int number) {
    for (int i = 0; i < kCodePageCount; ++i)
        if (kCodePages[i].number == number) return i;
    return -1;
}

// Opens the descriptors of page i; false when iconv lacks the code page.
bool open_descriptors(int i) {
    const iconv_t none = reinterpret_cast<iconv_t>(-1);
    // Both directions are opened together on the first use of either one.
    if (!g_opened[i]) {
        g_opened[i] = true;
        g_to_wide[i] = iconv_open(kNativeUtf16, kCodePages[i].iconv_name);
        g_from_wide[i] = iconv_open(kCodePages[i].iconv_name, kNativeUtf16);
    }
    // (iconv_t)-1 is iconv_open's failure value.
    return g_to_wide[i] != none && g_from_wide[i] != none;
}

// Runs cd over the input; a sequence that cannot be converted is skipped
// (skip bytes) and replaced by `replacement`. False when the output is full.
bool convert(iconv_t cd, const char* in, size_t in_left, char** out, size_t* out_left, size_t skip,
             const char* replacement, size_t replacement_size) {
    // Resets the descriptor's shift state so nothing left from an earlier conversion carries into
    // this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    while (in_left > 0) {
        // A result other than -1 means all the input was consumed, which ends the loop.
        if (iconv(cd, &src, &in_left, out, out_left) != static_cast<size_t>(-1)) break;
        // E2BIG means the output is full; callers then give -1 and an empty string.
        if (errno == E2BIG) return false;
        if (errno != EILSEQ && errno != EINVAL) return false;
        // EILSEQ is an invalid sequence and EINVAL an incomplete one at the end of the input.
        // Either is replaced, provided the replacement still fits.
        if (*out_left < replacement_size) return false;
        std::memcpy(*out, replacement, replacement_size);
        *out += replacement_size;
        *out_left -= replacement_size;
        // Skips one input code unit, clamped to what is left. For CP932 a bad byte skips 1 byte;
        // for UTF-16 input it skips 2 bytes. A lone trailing byte therefore ends the loop.
        size_t n = skip < in_left ? skip : in_left;
        src += n;
        in_left -= n;
        // Resets again so conversion restarts cleanly after the skipped unit.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // The flushing call writes any pending shift sequence; it fails if that sequence does not fit.
    return iconv(cd, nullptr, nullptr, out, out_left) != static_cast<size_t>(-1);
}

}  // namespace

int kit_to_wide(int codepage, const char* src, size_t src_bytes, char16_t* out, size_t out_chars) {
    // One char16_t is always needed for the terminator. On every failure after this, out holds an
    // empty string.
    if (!out || out_chars == 0) return -1;
    out[0] = 0;
    int page = find_code_page(codepage);
    // A null src is accepted only with zero bytes, which yields an empty result.
    if (page < 0 || (!src && src_bytes > 0)) return -1;
    std::lock_guard<std::mutex> guard(g_iconv_mutex);
    if (!open_descriptors(page)) return -1;
    char* dst = reinterpret_cast<char*>(out);
    // Reserves the terminator's unit: out_chars 10 leaves 18 bytes, which is room for 9 units.
    size_t dst_left = (out_chars - 1) * sizeof(char16_t);
    const char16_t replacement = 0xFFFD;
    if (!convert(g_to_wide[page], src, src_bytes, &dst, &dst_left, kCodePages[page].unit,
                 reinterpret_cast<const char*>(&replacement), sizeof replacement)) {
        out[0] = 0;
        return -1;
    }
    // The count of UTF-16 units written, not counting the terminator.
    size_t chars = static_cast<size_t>(dst - reinterpret_cast<char*>(out)) / sizeof(char16_t);
    out[chars] = 0;
    return static_cast<int>(chars);
}

int kit_from_wide(int codepage, const char16_t* src, size_t src_chars, char* out, size_t out_bytes) {
    int page = find_code_page(codepage);
    // An unknown page falls back to unit 1, so a terminator can still be written before returning
    // -1.
    size_t unit = page >= 0 ? static_cast<size_t>(kCodePages[page].unit) : 1;
    // The buffer must hold at least the terminator, which is unit bytes: two zero bytes for the
    // UTF-16 pages.
    if (!out || out_bytes < unit) {
        if (out && out_bytes > 0) out[0] = 0;
        return -1;
    }
    std::memset(out, 0, unit);
    if (page < 0 || (!src && src_chars > 0)) return -1;
    std::lock_guard<std::mutex> guard(g_iconv_mutex);
    if (!open_descriptors(page)) return -1;
    char* dst = out;
    // Keeps unit bytes back for the terminator.
    size_t dst_left = out_bytes - unit;
    // '?' in the target encoding stands for a character it cannot hold.
    const char* replacement = codepage == 1200 ? "?\0" : codepage == 1201 ? "\0?" : "?";
    // Unit bytes of the replacement are copied, so "?\0" and "\0?" give a 2-byte '?' in little-
    // and big-endian order. An unconvertible input is skipped one char16_t at a time.
    if (!convert(g_from_wide[page], reinterpret_cast<const char*>(src), src_chars * sizeof(char16_t), &dst,
                 &dst_left, sizeof(char16_t), replacement, unit)) {
        std::memset(out, 0, unit);
        return -1;
    }
    size_t bytes = static_cast<size_t>(dst - out);
    // Zero-terminates with a whole unit and returns the byte count, not counting the terminator.
    std::memset(out + bytes, 0, unit);
    return static_cast<int>(bytes);
}

// Decodes surrogate pairs and writes each code point as 1 to 4 bytes. On false, out may hold part
// of the text.
bool kit_utf16_to_utf8(const char16_t* s, size_t n, std::string* out) {
    out->clear();
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= n || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return false;
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        // The byte count follows the code point's range; 0xE9, for example, becomes C3 A9.
        if (c < 0x80) {
            out->push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out->push_back(static_cast<char>(0xC0 | (c >> 6)));
            out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out->push_back(static_cast<char>(0xE0 | (c >> 12)));
            out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out->push_back(static_cast<char>(0xF0 | (c >> 18)));
            out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return true;
}

// Returns false on a bad lead byte, a truncated or bad continuation byte, an overlong form, a
// surrogate or a value above 0x10FFFF.
bool kit_utf8_to_utf16(const char* s, size_t n, std::u16string* out) {
    out->clear();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    for (size_t i = 0; i < n;) {
        uint32_t c = p[i];
        int extra;
        uint32_t min;
        if (c < 0x80) { extra = 0; min = 0; }
        else if ((c & 0xE0) == 0xC0) { extra = 1; c &= 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; c &= 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; c &= 0x07; min = 0x10000; }
        else return false;
        // Every continuation byte must lie before n: a 3-byte lead at n-2 fails here.
        if (i + static_cast<size_t>(extra) >= n && extra > 0) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            c = (c << 6) | (p[i + k] & 0x3Fu);
        }
        // min rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += static_cast<size_t>(extra) + 1;
        // A supplementary code point is split back into a high and low surrogate.
        if (c >= 0x10000) {
            c -= 0x10000;
            out->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out->push_back(static_cast<char16_t>(c));
        }
    }
    return true;
}

bool kit_program_path_to_wide(const char* path, std::u16string* out) {
    out->clear();
    if (!path) return false;
    size_t bytes = std::strlen(path);
    std::u16string buffer(bytes + 1, u'\0');  // never more units than bytes
    // kit_to_wide writes a terminator after the text; the resize drops it and any unused space.
    int n = kit_to_wide(KIT_CODEPAGE_PROGRAM, path, bytes, buffer.data(), buffer.size());
    if (n < 0) return false;
    buffer.resize(static_cast<size_t>(n));
    *out = std::move(buffer);
    return true;
}
