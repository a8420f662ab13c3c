// Text files read line by line (the cut-scene scripts). The file stays open
// in the file table and is read in chunks. Lines end only at CR LF; a bare CR
// or LF is part of the text. A line longer than the caller's buffer comes in
// pieces of at most size-1 bytes, never splitting a double-byte character of
// code page 932. Scripts are code page 932 and pass through as bytes; a file
// starting with a UTF-8 or UTF-16 byte-order mark is converted to it first.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kit/files_internal.h"
#include "kit/handles.h"
#include "kit/kit.h"
#include "kit/kit_files.h"
#include "kit/kit_internal.h"
#include "kit/kit_test.h"
#include "kit/load_limits.h"

namespace {

struct TextFile {
    const KitFileTable* table = nullptr;  // the table that opened it closes it
    KitFileId id = 0;
    std::vector<char> data;  // text read ahead; the undelivered part starts at pos
    size_t pos = 0;
    bool source_done = false;
    bool converted = false;  // the byte-order mark was looked for
};

KitHandleTable<TextFile> g_text_files(KitHandleKind::File);

constexpr size_t kChunk = 4096;

// Appends the next chunk of the file; false once the file has no more.
bool read_chunk(TextFile& f) {
    if (f.source_done) return false;
    if (f.pos > 0) {
        f.data.erase(f.data.begin(), f.data.begin() + static_cast<std::ptrdiff_t>(f.pos));
        f.pos = 0;
    }
    size_t old = f.data.size();
    f.data.resize(old + kChunk);
    uint64_t n = f.table->read(f.data.data() + old, 1, kChunk, f.id);
    n = std::min<uint64_t>(n, kChunk);
    f.data.resize(old + static_cast<size_t>(n));
    if (n == 0) f.source_done = true;
    return n > 0;
}

// Text of a marked file as code page 932; characters it lacks become '?'.
std::vector<char> to_program_code_page(int codepage, const char* src, size_t bytes) {
    std::u16string wide(bytes + 1, u'\0');
    int chars = kit_to_wide(codepage, src, bytes, wide.data(), wide.size());
    if (chars < 0) return {};
    std::vector<char> out(static_cast<size_t>(chars) * 2 + 1);
    int n = kit_from_wide(KIT_CODEPAGE_PROGRAM, wide.data(), static_cast<size_t>(chars), out.data(), out.size());
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

// On the first read: a file with a byte-order mark is read whole and
// converted; any other file is taken as code page 932 bytes.
void convert_marked_text(TextFile& f) {
    f.converted = true;
    while (f.data.size() < 3 && read_chunk(f)) {
    }
    const unsigned char* b = reinterpret_cast<const unsigned char*>(f.data.data());
    size_t n = f.data.size();
    int codepage;
    size_t mark;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        codepage = 65001;
        mark = 3;
    } else if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        codepage = 1200;
        mark = 2;
    } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        codepage = 1201;
        mark = 2;
    } else {
        return;
    }
    while (read_chunk(f)) {
    }
    f.data = to_program_code_page(codepage, f.data.data() + mark, f.data.size() - mark);
    f.pos = 0;
}

// Makes at least n undelivered bytes available if the file still has them.
bool have(TextFile& f, size_t n) {
    if (!f.converted) convert_marked_text(f);
    while (f.data.size() - f.pos < n)
        if (!read_chunk(f)) break;
    return f.data.size() - f.pos >= n;
}

bool is_lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool is_trail_byte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

}  // namespace

KitHandle kit_open_file(const char* path, int) {
    std::u16string wide;
    if (!kit_program_path_to_wide(path, &wide) || wide.empty()) return 0;
    const KitFileTable* table = kit_get_file_table();
    KitFileId id = table->open_file(wide.c_str(), 0, 0, 0);
    if (id == 0) return 0;
    // A file larger than any script could sensibly be is refused: a marked
    // one is read whole to be converted.
    bool sized = false;
    if (table->seek(id, 0, 2) == 0) {
        const int64_t size = table->tell(id);
        sized = size >= 0 && static_cast<uint64_t>(size) <= kKitMaxScriptFileBytes && table->seek(id, 0, 0) == 0;
    }
    if (!sized) {
        table->close_file(id);
        return 0;
    }
    TextFile f;
    f.table = table;
    f.id = id;
    KitHandle h = g_text_files.add(std::move(f));
    if (h <= 0) {
        table->close_file(id);
        return 0;
    }
    return h;
}

int kit_read_text_line(char* buffer, int size, KitHandle h) {
    if (!buffer || size <= 0) return -1;
    buffer[0] = 0;
    TextFile* f = g_text_files.get(h);
    // A buffer of one byte holds no text: it would never move on.
    if (!f || size == 1 || !have(*f, 1)) return -1;
    const size_t limit = static_cast<size_t>(size) - 1;
    size_t out = 0;
    while (out < limit && have(*f, 1)) {
        const unsigned char c = static_cast<unsigned char>(f->data[f->pos]);
        const bool two = have(*f, 2);
        const unsigned char next = two ? static_cast<unsigned char>(f->data[f->pos + 1]) : 0;
        if (c == '\r' && two && next == '\n') {
            f->pos += 2;
            break;
        }
        size_t len = (is_lead_byte(c) && two && is_trail_byte(next)) ? 2 : 1;
        if (out + len > limit) {
            if (out > 0) break;  // the character starts the next piece
            len = limit;         // a buffer too small for any double-byte character
        }
        std::memcpy(buffer + out, f->data.data() + f->pos, len);
        out += len;
        f->pos += len;
    }
    buffer[out] = 0;
    return 0;
}

int kit_close_file(KitHandle h) {
    TextFile* f = g_text_files.get(h);
    if (!f) return -1;
    f->table->close_file(f->id);
    g_text_files.remove(h);
    return 0;
}

int kit_textfile_delete(KitHandle h) { return kit_close_file(h); }

void kit_textfile_close_all() {
    std::vector<KitHandle> open;
    g_text_files.for_each([&open](KitHandle h, TextFile&) { open.push_back(h); });
    for (KitHandle h : open) kit_close_file(h);
}

int kit_test_live_files() { return g_text_files.live(); }
