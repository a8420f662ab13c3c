#include "shell/loop_points.h"

#include <climits>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

bool parse_loop_tag_value(std::string_view text, int64_t* value) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated as a negative number so that INT64_MIN fits too.
    int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (v < (INT64_MIN + digit) / 10) return false;
        v = v * 10 - digit;
    }
    if (!negative) {
        if (v == INT64_MIN) return false;
        v = -v;
    }
    *value = v;
    return true;
}

LoopRegion loop_region_from_comments(std::span<const std::string_view> comments, int64_t total_samples) {
    static constexpr std::string_view kStart = "LOOPSTART=";
    static constexpr std::string_view kLength = "LOOPLENGTH=";
    int64_t start = -1;
    int64_t length = -1;
    bool start_bad = false;
    bool length_bad = false;
    for (std::string_view c : comments) {
        if (c.size() >= kStart.size() && c.substr(0, kStart.size()) == kStart) {
            start_bad = !parse_loop_tag_value(c.substr(kStart.size()), &start);
        } else if (c.size() >= kLength.size() && c.substr(0, kLength.size()) == kLength) {
            length_bad = !parse_loop_tag_value(c.substr(kLength.size()), &length);
        }
    }
    LoopRegion r;
    if (start_bad || length_bad) return r;
    int64_t end;
    if (start < 0) {
        if (length <= 0) return r;
        start = 0;
        end = length;
    } else if (length <= 0) {
        end = total_samples;
    } else {
        // start + length, saturated: the clamp below brings it to the stream.
        end = length > INT64_MAX - start ? INT64_MAX : start + length;
    }
    if (start >= total_samples) return r;
    if (end > total_samples) end = total_samples;
    r.present = true;
    r.start = start;
    r.end = end;
    return r;
}

namespace {

constexpr char16_t kOther = 0xFFFD;

bool is_cp932_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

void decode_utf16(const unsigned char* p, size_t n, bool big_endian, std::u16string& out) {
    n &= ~size_t{1};  // a trailing odd byte is dropped
    for (size_t i = 0; i < n; i += 2) {
        const unsigned lo = big_endian ? p[i + 1] : p[i];
        const unsigned hi = big_endian ? p[i] : p[i + 1];
        out.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
}

void decode_utf8(const unsigned char* p, size_t n, std::u16string& out) {
    for (size_t i = 0; i < n; ++i) {
        if (p[i] < 0x80) {
            out.push_back(p[i]);
            continue;
        }
        out.push_back(kOther);  // one character per sequence
        while (i + 1 < n && (p[i + 1] & 0xC0) == 0x80) ++i;
    }
}

void decode_cp932(const unsigned char* p, size_t n, std::u16string& out) {
    for (size_t i = 0; i < n; ++i) {
        if (p[i] < 0x80) {
            out.push_back(p[i]);
            continue;
        }
        // A double-byte character's second byte can look like ASCII ('L',
        // '=' or a digit never starts one, but a trail byte can be 'L').
        if (is_cp932_lead(p[i]) && i + 1 < n) ++i;
        out.push_back(kOther);
    }
}

// Index of the first ASCII digit at or after from, or npos.
size_t find_digit(std::u16string_view t, size_t from) {
    for (size_t i = from; i < t.size(); ++i) {
        if (t[i] >= u'0' && t[i] <= u'9') return i;
    }
    return std::u16string_view::npos;
}

// Reads the digit run at i (which holds a digit) into value; false above
// INT_MAX. *next is the index after the run.
bool read_digits(std::u16string_view t, size_t i, int64_t* value, size_t* next) {
    int64_t v = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
        v = v * 10 + (t[i] - u'0');
        if (v > INT_MAX) return false;
    }
    *value = v;
    *next = i;
    return true;
}

bool begins(std::u16string_view t, size_t at, std::u16string_view key) {
    return t.size() - at >= key.size() && t.substr(at, key.size()) == key;
}

// The value of the first digit run after the first "=" from `from`.
bool value_after_equals(std::u16string_view t, size_t from, int64_t* value, size_t* next) {
    const size_t eq = t.find(u'=', from);
    if (eq == std::u16string_view::npos) return false;
    const size_t d = find_digit(t, eq + 1);
    if (d == std::u16string_view::npos) return false;
    return read_digits(t, d, value, next);
}

}  // namespace

std::u16string decode_loop_file_text(const unsigned char* data, size_t size) {
    std::u16string out;
    enum { CP932, UTF16LE, UTF16BE, UTF8 } enc = CP932;
    size_t skip = 0;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        enc = UTF16LE;
        skip = 2;
    } else if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
        enc = UTF16BE;
        skip = 2;
    } else if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        enc = UTF8;
        skip = 3;
    }
    const unsigned char* p = data + skip;
    size_t n = size - skip;
    if (n > LOOP_FILE_TEXT_BYTES) n = LOOP_FILE_TEXT_BYTES;
    switch (enc) {
        case UTF16LE: decode_utf16(p, n, false, out); break;
        case UTF16BE: decode_utf16(p, n, true, out); break;
        case UTF8: decode_utf8(p, n, out); break;
        case CP932: decode_cp932(p, n, out); break;
    }
    const size_t nul = out.find(u'\0');
    if (nul != std::u16string::npos) out.resize(nul);
    return out;
}

int parse_loop_file(const unsigned char* data, size_t size, int64_t* start, int64_t* end) {
    if (data == nullptr || size <= 2) return -1;
    const std::u16string text = decode_loop_file_text(data, size);
    const std::u16string_view t = text;
    constexpr size_t npos = std::u16string_view::npos;

    // The first "L" must begin LOOPSTART; its value must be followed by more text.
    const size_t l1 = t.find(u'L');
    if (l1 == npos || !begins(t, l1, u"LOOPSTART")) return -1;
    int64_t s = 0;
    size_t after = 0;
    if (!value_after_equals(t, l1 + 9, &s, &after)) return -1;
    if (after >= t.size()) return -1;

    // Then LOOPEND (the end) or LOOPLENGTH (end = start + length).
    const size_t l2 = t.find(u'L', after);
    if (l2 == npos) return -1;
    int64_t e = 0;
    if (begins(t, l2, u"LOOPEND")) {
        if (!value_after_equals(t, l2 + 7, &e, &after)) return -1;
    } else if (begins(t, l2, u"LOOPLENGTH")) {
        int64_t length = 0;
        if (!value_after_equals(t, l2 + 10, &length, &after)) return -1;
        e = s + length;
        if (e > INT_MAX) return -1;
    } else {
        return -1;
    }
    if (s >= e) return -1;
    *start = s;
    *end = e;
    return 0;
}
