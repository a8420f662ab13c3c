// The few kit operations the archive code calls, standing in for the kit in
// the fuzz build (which leaves SDL and the real file system out): the heap,
// plain files that all read the current fuzz input, and ASCII conversions
// with the kit's contract (-1 when the output does not fit, always
// terminated).
#include <cstdlib>
#include <cstring>

#include "kit/kit_files.h"
#include "tests/fuzz/kit_stand_in.h"

namespace {
const uint8_t* g_data = nullptr;
size_t g_size = 0;
}  // namespace

struct KitPlainFile {
    uint64_t pos;
    int at_end;
};

void stand_in_set_file(const uint8_t* data, size_t size) {
    g_data = data;
    g_size = size;
}

void* kit_alloc(size_t bytes) { return std::calloc(1, bytes ? bytes : 1); }
void kit_free(void* p) { std::free(p); }

KitPlainFile* kit_plain_file_open(const char16_t*, int, int, int) {
    return static_cast<KitPlainFile*>(std::calloc(1, sizeof(KitPlainFile)));
}
int kit_plain_file_close(KitPlainFile* f) {
    std::free(f);
    return 0;
}
int64_t kit_plain_file_tell(KitPlainFile* f) { return int64_t(f->pos); }
int kit_plain_file_seek(KitPlainFile* f, int64_t offset, int origin) {
    int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(f->pos) : int64_t(g_size);
    int64_t to;
    if (__builtin_add_overflow(base, offset, &to) || to < 0) to = 0;
    f->pos = uint64_t(to) > g_size ? g_size : uint64_t(to);
    f->at_end = 0;
    return 0;
}
uint64_t kit_plain_file_read(void* buf, uint64_t size, uint64_t count, KitPlainFile* f) {
    if (size == 0 || count == 0) return 0;
    uint64_t want = count > UINT64_MAX / size ? UINT64_MAX : size * count;
    uint64_t left = g_size - f->pos;
    uint64_t n = want < left ? want : left;
    std::memcpy(buf, g_data + f->pos, size_t(n));
    f->pos += n;
    if (n < want) f->at_end = 1;
    return n / size;
}
uint64_t kit_plain_file_size(KitPlainFile*) { return g_size; }

size_t kit_wide_len(const char16_t* s) {
    size_t n = 0;
    while (s && s[n]) ++n;
    return n;
}

int kit_to_wide(int, const char* src, size_t src_bytes, char16_t* out, size_t out_chars) {
    if (out_chars == 0) return -1;
    if (src_bytes + 1 > out_chars) {
        out[0] = 0;
        return -1;
    }
    for (size_t i = 0; i < src_bytes; ++i) out[i] = char16_t(static_cast<unsigned char>(src[i]));
    out[src_bytes] = 0;
    return int(src_bytes);
}
