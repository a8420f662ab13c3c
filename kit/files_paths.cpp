// Path and string helpers of the file layer. Full paths take the Windows form
// the archive lookup builds on: '\\' separators, "." and ".." resolved, a
// relative path joined to the current directory. On Linux a path is absolute
// when it starts with '\\' or '/', and the root is a lone '\\'.
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "kit/files_internal.h"
#include "kit/kit_files.h"

namespace {

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

// The process current directory as UTF-16 with '\\' separators.
bool current_dir_wide(std::u16string* out) {
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) return false;
    bool ok = kit_utf8_to_utf16(cwd, std::strlen(cwd), out);
    std::free(cwd);
    if (!ok) return false;
    for (char16_t& c : *out)
        if (c == u'/') c = u'\\';
    return true;
}

bool copy_out(const std::u16string& s, char16_t* out, size_t out_chars) {
    if (s.size() + 1 > out_chars) return false;
    std::memcpy(out, s.data(), s.size() * sizeof(char16_t));
    out[s.size()] = 0;
    return true;
}

}  // namespace

int kit_full_path_wide(char16_t* out, size_t out_chars, const char16_t* path) {
    if (!out || out_chars == 0) return -1;
    out[0] = 0;
    if (!path || !path[0]) return -1;
    std::u16string full;
    if (!is_separator(path[0])) {
        if (!current_dir_wide(&full)) return -1;
        full.push_back(u'\\');
    }
    full.append(path);

    std::vector<std::u16string_view> parts;
    for (size_t start = 0; start <= full.size();) {
        size_t end = start;
        while (end < full.size() && !is_separator(full[end])) ++end;
        std::u16string_view part(full.data() + start, end - start);
        if (part == u"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::u16string result;
    for (std::u16string_view part : parts) {
        result.push_back(u'\\');
        result.append(part);
    }
    // A trailing separator stays, as it names the folder itself.
    if (result.empty() || is_separator(full.back())) result.push_back(u'\\');
    if (!copy_out(result, out, out_chars)) return -1;
    return static_cast<int>(result.size());
}

int kit_wide_stricmp(const char16_t* a, const char16_t* b) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    for (;; ++a, ++b) {
        char16_t x = *a, y = *b;
        if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

int kit_memcmp(const void* a, const void* b, size_t n) {
    if (n == 0) return 0;
    return std::memcmp(a, b, n);
}

size_t kit_wide_len(const char16_t* s) {
    size_t n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}

int kit_get_current_dir(char16_t* buf, size_t buf_chars) {
    if (!buf || buf_chars == 0) return -1;
    buf[0] = 0;
    std::u16string cwd;
    if (!current_dir_wide(&cwd) || !copy_out(cwd, buf, buf_chars)) return -1;
    return 0;
}
