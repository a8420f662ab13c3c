// Fuzz target: an archive image opened from memory (descrambled at open, or
// kept scrambled) and as a file, its tree walked, every file read, sought
// and listed. Any crash, sanitizer report or inconsistent read is a finding,
// and so is a read that decodes further than it reaches.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "archive/dxa_archive.h"
#include "archive/dxa_decoder.h"
#include "archive/dxa_find.h"
#include "archive/dxa_stream.h"
#include "archive/dxa_tables.h"
#include "archive/dxa_walk.h"
#include "tests/fuzz/kit_stand_in.h"

namespace {

constexpr size_t MAX_FILES = 64;
constexpr uint64_t MAX_DECODED = 1u << 22;  // larger files are legal, only slow to read whole

struct Found {
    std::vector<std::string> files;
    std::vector<std::string> dirs;
};

int collect(void* ctx, const DxaDirInfo*, const DxaFileInfo* f, const char* path) {
    Found* found = static_cast<Found*>(ctx);
    if (!path) return 0;
    if (f->attributes & DXA_ATTR_DIRECTORY) {
        if (found->dirs.size() < MAX_FILES) found->dirs.push_back(path);
    } else if (found->files.size() < MAX_FILES) {
        found->files.push_back(path);
    }
    return 0;
}

void read_file(DxaArchive* a, const std::string& path) {
    DxaStream s;
    if (dxa_stream_open(&s, a, path.c_str()) != 0) return;
    const uint64_t size = dxa_stream_size(&s);
    uint8_t buf[1000];
    uint64_t total = dxa_stream_read(&s, buf, 100), n;
    // The first read decodes its 100 bytes and at most one match beyond;
    // opening decoded the first byte, with the same allowance.
    if (dxa_stream_decoded(&s) > 100 + 2 * DXA_DECODE_OVERRUN + 1) __builtin_trap();
    if (size > MAX_DECODED) {
        dxa_stream_close(&s);
        return;
    }
    while ((n = dxa_stream_read(&s, buf, sizeof buf)) > 0) total += n;
    // An open stream gives every byte it promises, or stops short where it is
    // found broken (which is not its end).
    if (total > size || dxa_stream_eof(&s) != (total == size ? -1 : 0)) __builtin_trap();
    dxa_stream_seek(&s, -int64_t(size / 2) - 3, 2);
    dxa_stream_read(&s, buf, sizeof buf);
    dxa_stream_seek(&s, INT64_MIN, 1);
    if (dxa_stream_tell(&s) != 0) __builtin_trap();
    dxa_stream_close(&s);
}

void list(DxaArchive* a, const std::string& dir) {
    KitFindData d;
    std::string pattern = dir.empty() ? "*" : dir + "\\*.*";
    DxaFindRecord* f = dxa_find_first(a, pattern.c_str(), &d);
    if (!f) return;
    int guard = 0;
    while (dxa_find_next(f, &d) == 0 && ++guard < 100000) {}
    dxa_find_close(f);
}

void exercise(DxaArchive* a) {
    Found found;
    dxa_walk(a, collect, &found);
    for (const std::string& p : found.files) read_file(a, p);
    list(a, "");
    for (const std::string& d : found.dirs) list(a, d);
    DxaFileInfo f;
    DxaDirInfo d;
    dxa_find_file_entry(a, "IMG\\TITLE.BMP", &f, &d);
    dxa_change_dir(a, "..", 0, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    stand_in_set_file(data, size);
    static DxaArchive a;
    for (int keep = 0; keep < 2; ++keep) {
        std::memset(static_cast<void*>(&a), 0, sizeof a);
        if (dxa_open_memory(&a, const_cast<uint8_t*>(data), size, 1, keep, nullptr, nullptr) == 0) {
            exercise(&a);
            dxa_close(&a);
        }
    }
    std::memset(static_cast<void*>(&a), 0, sizeof a);
    if (dxa_open_file(&a, u"fuzz.dxa", nullptr) == 0) {
        exercise(&a);
        dxa_close(&a);
    }
    return 0;
}
