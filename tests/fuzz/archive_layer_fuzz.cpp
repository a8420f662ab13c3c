// Fuzz target: the layer that finds and opens archives, as the game uses it.
// The input becomes DAT.DXA beside a plain dat/ folder; with the layer
// installed as the kit's file table, the tree is listed, every file found is
// opened, sought and read, and the kit's readers (pictures, sounds, scripts)
// load through it, so archived files of any claimed size meet the readers'
// own limits. Between inputs the layer ends, closing the archive.
// Archived files are decoded only as far as they are read: a reader may
// decode no more than it reads (a small archive can claim far more than the
// allocation limit of a run would notice), and that is checked after each.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_layer.h"
#include "archive/dxa_decoder.h"
#include "kit/kit.h"
#include "kit/kit_files.h"
#include "kit/kit_test.h"
#include "kit/load_limits.h"
#include "tests/fuzz/fuzz_common.h"

namespace {

constexpr int kMaxFiles = 32;
constexpr uint64_t kReadLimit = 1u << 22;

std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }
std::string narrow(const char16_t* s) {
    std::string out;
    for (; *s; ++s) out.push_back(*s < 128 ? static_cast<char>(*s) : '?');
    return out;
}

// Lists a folder and goes into its subfolders, up to kMaxFiles files in all.
void walk(const std::string& folder, std::vector<std::string>& files, int depth) {
    if (depth > 4) return;
    const KitFileTable* t = archive_file_table();
    KitFindData d{};
    KitFindId f = t->find_first(wide(folder + "/*").c_str(), &d);
    if (f == static_cast<KitFindId>(-1)) return;
    std::vector<std::string> subs;
    do {
        const std::string name = narrow(d.name);
        if (name == "." || name == "..") continue;
        if (d.attributes & KIT_FILE_ATTR_DIRECTORY) subs.push_back(folder + "/" + name);
        else if (files.size() < kMaxFiles) files.push_back(folder + "/" + name);
    } while (t->find_next(f, &d) == 0);
    t->find_close(f);
    for (const std::string& s : subs) walk(s, files, depth + 1);
}

// Traps when a step decoded more than `bytes` (plus what opening and one
// match past the end may add) since `before`.
void expect_decoded_at_most(uint64_t before, uint64_t bytes) {
    if (dxa_decoded_total() - before > bytes + 2 * DXA_DECODE_OVERRUN + 1) __builtin_trap();
}

void read_through_table(const std::string& path) {
    const KitFileTable* t = archive_file_table();
    const uint64_t before = dxa_decoded_total();
    KitFileId h = t->open_file(wide(path).c_str(), 0, 0, 0);
    if (h == 0) return;
    unsigned char buf[512];
    uint64_t got = t->read(buf, 1, sizeof buf, h);
    if (got > sizeof buf) __builtin_trap();
    expect_decoded_at_most(before, sizeof buf);  // the start only, whatever the size
    if (t->seek(h, 0, 2) == 0) {
        const int64_t size = t->tell(h);
        if (size < 0) __builtin_trap();
        if (size > 7 && t->seek(h, size / 2, 0) == 0) t->read(buf, 1, sizeof buf, h);
    }
    t->eof(h);
    t->close_file(h);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (fuzz::runs_jobs_only(argc, argv)) return 0;
    fuzz::start_headless_kit();
    kit_set_transparent_color(255, 0, 255);
    fuzz::write_file("dat/plain.txt", reinterpret_cast<const uint8_t*>("plain\r\n"), 7);
    kit_set_file_table(archive_file_table());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int before = kit_test_live_handles();
    fuzz::write_file("DAT.DXA", data, size);
    archive_layer_init();

    std::vector<std::string> files;
    walk("dat", files, 0);
    for (const std::string& f : files) {
        read_through_table(f);
        std::vector<unsigned char> whole;
        uint64_t before = dxa_decoded_total();
        kit_read_whole_file(f.c_str(), &whole, kReadLimit);
        expect_decoded_at_most(before, kReadLimit);
        before = dxa_decoded_total();
        kit_read_file_start(f.c_str(), &whole, kKitLoopFileReadBytes);
        expect_decoded_at_most(before, kKitLoopFileReadBytes);
    }
    // The names the game would ask for, in whatever case the archive has them;
    // each reader decodes no more than its kind of file may hold.
    for (const char* name : {"dat/TITLE.BMP", "dat/IMG/A.TXT", "dat/img/sub/deep.bin", "dat/plain.txt"}) {
        uint64_t before = dxa_decoded_total();
        KitHandle g = kit_load_graphic(name, 0);
        if (g != -1) kit_delete_handle(g, 0);
        expect_decoded_at_most(before, kKitMaxPictureFileBytes);
        before = dxa_decoded_total();
        KitHandle s = kit_load_sound(name, 3, -1);
        if (s != -1) kit_delete_handle(s, 0);
        expect_decoded_at_most(before, kKitMaxSoundFileBytes + kKitLoopFileReadBytes);
        before = dxa_decoded_total();
        KitHandle t = kit_open_file(name, 0);
        if (t != 0) {
            char line[64];
            for (int i = 0; i < 64 && kit_read_text_line(line, 64, t) != -1; ++i) {
            }
            kit_close_file(t);
        }
        expect_decoded_at_most(before, kKitMaxScriptFileBytes);
    }
    if (archive_open_count() != 0) __builtin_trap();  // every file was closed
    archive_layer_end();
    if (kit_test_live_handles() != before) __builtin_trap();
    return 0;
}
