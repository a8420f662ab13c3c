// The file-function table: the plain default, installing another table, its
// start and end hooks, and whole-file reads that go through it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/kit.h"
#include "kit/kit_files.h"
#include "kit/kit_internal.h"

namespace fs = std::filesystem;

namespace {

// One mebibyte (1,048,576 bytes) is far above every file these tests serve, so only the tests that
// pass their own limit, such as 11 or 12, can hit it.
constexpr uint64_t kLimit = 1 << 20;

// Each byte becomes one char16_t of the same value, so this gives the right UTF-16 only for ASCII
// input.
std::u16string wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A table serving one file from memory and counting the calls of each slot.
struct Fake {
    // The only file the fake serves; whichever path is opened gets these bytes.
    std::string content = "hello, world";
    std::u16string opened_path;
    uint64_t pos = 0;
    // Each read returns this many bytes fewer than it could, clamped at zero, so a whole-file read
    // sees a short count.
    uint64_t short_by = 0;  // bytes each read falls short
    // Makes open return id 0, which the whole-file reads treat as a failed open.
    bool fail_open = false;
    int opens = 0, closes = 0, reads = 0, inits = 0, ends = 0;
};
// A global, because the table slots are plain function pointers with no context argument; SetUp
// resets it before each fixture test.
Fake g_fake;

// The three int flags are ignored. Each open rewinds pos, and 7 is the only id that fake_close
// accepts.
KitFileId fake_open(const char16_t* path, int, int, int) {
    ++g_fake.opens;
    g_fake.opened_path = path;
    g_fake.pos = 0;
    return g_fake.fail_open ? 0 : 7;
}
// Every call is counted, even one with a bad id, so the close counts show how many closes were
// tried.
int fake_close(KitFileId h) {
    ++g_fake.closes;
    return h == 7 ? 0 : -1;
}
int64_t fake_tell(KitFileId) { return static_cast<int64_t>(g_fake.pos); }
// Origin 2 counts from the end, 1 from pos, and any other value from 0; seek(-4, 2) on the 12-byte
// default gives pos 8.
int fake_seek(KitFileId, int64_t offset, int origin) {
    int64_t base = origin == 2 ? static_cast<int64_t>(g_fake.content.size()) : origin == 1 ? static_cast<int64_t>(g_fake.pos) : 0;
    g_fake.pos = static_cast<uint64_t>(base + offset);
    return 0;
}
// Returns whole items. With size 1, count 12 and short_by 1, n is 12 - 1 = 11, so 11 is returned
// and the caller sees fewer than it asked for.
uint64_t fake_read(void* buf, uint64_t size, uint64_t count, KitFileId) {
    ++g_fake.reads;
    uint64_t left = g_fake.content.size() - g_fake.pos;
    uint64_t n = std::min(size * count, left);
    n -= std::min(n, g_fake.short_by);
    std::memcpy(buf, g_fake.content.data() + g_fake.pos, n);
    g_fake.pos += n;
    return n / size;
}
// Like the plain table's eof, this gives -1 once the end is reached.
int fake_eof(KitFileId) { return g_fake.pos >= g_fake.content.size() ? -1 : 0; }
// The remaining slots are constant stubs; the tests count only open, close, read, init and end.
int fake_idle(KitFileId) { return 1; }
int fake_kind(KitFileId) { return 1; }
int fake_setcwd(const char16_t*) { return 0; }
int fake_getcwd(char16_t*) { return 0; }
int fake_getcwd_sized(char16_t*, size_t) { return 0; }
KitFindId fake_find_first(const char16_t*, KitFindData*) { return -1; }
int fake_find_next(KitFindId, KitFindData*) { return -1; }
int fake_find_close(KitFindId) { return 0; }
// The comma expression counts the call, then returns 0 for success.
int fake_init() { return ++g_fake.inits, 0; }
int fake_end() { return ++g_fake.ends, 0; }

// Positional initialisation must follow the field order of KitFileTable. Slots with the same
// signature, such as idle and kind, would still compile if swapped.
const KitFileTable kFakeTable = {fake_open,  fake_close,  fake_tell,   fake_seek,          fake_read,
                                 fake_eof,   fake_idle,   fake_kind,   fake_setcwd,        fake_getcwd,
                                 fake_getcwd_sized, fake_find_first, fake_find_next, fake_find_close,
                                 fake_init,  fake_end};

// SetUp clears all counters and installs the fake; TearDown passes nullptr, which restores the
// plain table for the tests that follow.
class KitFileTableTest : public testing::Test {
protected:
    void SetUp() override {
        g_fake = Fake();
        kit_set_file_table(&kFakeTable);
    }
    void TearDown() override { kit_set_file_table(nullptr); }
};

}  // namespace

TEST(KitFileTableDefault, IsThePlainTable) {
    EXPECT_EQ(kit_get_file_table(), kit_plain_file_table());
    kit_set_file_table(&kFakeTable);
    EXPECT_EQ(kit_get_file_table(), &kFakeTable);
    kit_set_file_table(nullptr);
    EXPECT_EQ(kit_get_file_table(), kit_plain_file_table());
}

// The file is written as "Song.loop" but opened as "song.LOOP", so the plain open must match names
// without regard to case.
TEST(KitFileTableDefault, PlainSlotsServeFiles) {
    std::string tmpl = (fs::temp_directory_path() / "kittableXXXXXX").string();
    fs::path dir = mkdtemp(tmpl.data());
    std::ofstream(dir / "Song.loop", std::ios::binary) << "0123456789";
    const KitFileTable* t = kit_plain_file_table();
    std::u16string path = wide((dir / "song.LOOP").string());

    KitFileId h = t->open_file(path.c_str(), 0, 0, 0);
    ASSERT_NE(h, 0);
    EXPECT_EQ(t->file_kind(h), 0);
    EXPECT_EQ(t->idle_check(h), 1);
    // Seeking 4 back from the end of 10 bytes puts the position at 6.
    EXPECT_EQ(t->seek(h, -4, 2), 0);
    EXPECT_EQ(t->tell(h), 6);
    char buf[8] = {};
    // 8 bytes are asked for but only 4 remain, so 2 whole items of size 2 are counted; the zeroed
    // buf keeps "6789" terminated.
    EXPECT_EQ(t->read(buf, 2, 4, h), 2u);
    EXPECT_EQ(std::string(buf), "6789");
    EXPECT_EQ(t->eof(h), -1);
    EXPECT_EQ(t->close_file(h), 0);
    // A closed id stays dead.
    EXPECT_EQ(t->close_file(h), -1);
    EXPECT_EQ(t->file_kind(h), -1);
    EXPECT_EQ(t->tell(h), -1);
    EXPECT_EQ(t->read(buf, 1, 1, h), 0u);
    EXPECT_EQ(t->open_file(wide((dir / "none").string()).c_str(), 0, 0, 0), 0);

    char16_t cwd[KIT_MAX_PATH_CHARS];
    EXPECT_EQ(t->get_current_dir(cwd), 0);
    EXPECT_EQ(cwd[0], u'\\');
    EXPECT_EQ(t->get_current_dir_sized(cwd, sizeof cwd), 0);
    // A buffer of 4 is too small for the directory, so the call fails instead of writing a cut-off
    // path.
    EXPECT_EQ(t->get_current_dir_sized(cwd, 4), -1);
    fs::remove_all(dir);
}

TEST_F(KitFileTableTest, StartAndEndCallTheHooksOfTheCurrentTable) {
    EXPECT_EQ(kit_files_start(), 0);
    kit_files_end();
    EXPECT_EQ(g_fake.inits, 1);
    EXPECT_EQ(g_fake.ends, 1);
}

// The narrow path is converted to UTF-16 before it reaches slot 0, as opened_path shows. Each read
// opens once and closes once.
TEST_F(KitFileTableTest, WholeFileReadsOpenThroughSlot0AndCloseThroughSlot1) {
    std::vector<unsigned char> out;
    ASSERT_EQ(kit_read_whole_file("dat/music/\x83\x65\x83\x58\x83\x67.txt", &out, kLimit), 0);
    EXPECT_EQ(std::string(out.begin(), out.end()), "hello, world");
    EXPECT_TRUE(g_fake.opened_path == u"dat/music/テスト.txt");  // code page 932 to UTF-16
    EXPECT_EQ(g_fake.opens, 1);
    EXPECT_EQ(g_fake.closes, 1);

    // An empty file is still a success with empty output, and it is still closed.
    g_fake.content.clear();
    ASSERT_EQ(kit_read_whole_file("empty", &out, kLimit), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(g_fake.closes, 2);
}

TEST_F(KitFileTableTest, WholeFileReadFailsOnShortReadsAndFailedOpens) {
    // out is filled beforehand to show that a failure empties it.
    std::vector<unsigned char> out = {1, 2, 3};
    g_fake.short_by = 1;
    // The fake gives 11 of 12 bytes, and that short read fails the whole read.
    EXPECT_EQ(kit_read_whole_file("dat/a.loop", &out, kLimit), -1);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(g_fake.closes, 1);  // closed all the same

    g_fake.fail_open = true;
    EXPECT_EQ(kit_read_whole_file("dat/a.loop", &out, kLimit), -1);
    EXPECT_EQ(g_fake.opens, 2);
    EXPECT_EQ(g_fake.closes, 1);  // nothing to close
    EXPECT_EQ(kit_read_whole_file(nullptr, &out, kLimit), -1);
    EXPECT_EQ(kit_read_whole_file("", &out, kLimit), -1);
}

// The size is refused before any read slot call, but the handle is still closed. A limit equal to
// the size (12) is accepted, so the limit is inclusive.
TEST_F(KitFileTableTest, WholeFileReadsRefuseAFileOverTheLimitWithoutReadingIt) {
    std::vector<unsigned char> out = {1, 2, 3};
    EXPECT_EQ(kit_read_whole_file("dat/a.loop", &out, 11), -1);  // "hello, world" is 12 bytes
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(g_fake.reads, 0);
    EXPECT_EQ(g_fake.closes, 1);
    ASSERT_EQ(kit_read_whole_file("dat/a.loop", &out, 12), 0);
    EXPECT_EQ(std::string(out.begin(), out.end()), "hello, world");
}

// At most the given count is read: 5 gives "hello", and 100 gives all 12 bytes. A failed open
// leaves out empty.
TEST_F(KitFileTableTest, FileStartReadsOnlyTheStartOfALongerFile) {
    std::vector<unsigned char> out;
    ASSERT_EQ(kit_read_file_start("dat/a.loop", &out, 5), 0);
    EXPECT_EQ(std::string(out.begin(), out.end()), "hello");
    ASSERT_EQ(kit_read_file_start("dat/a.loop", &out, 100), 0);
    EXPECT_EQ(std::string(out.begin(), out.end()), "hello, world");
    g_fake.fail_open = true;
    EXPECT_EQ(kit_read_file_start("dat/a.loop", &out, 5), -1);
    EXPECT_TRUE(out.empty());
}

TEST(KitWholeFile, ReadsPlainFiles) {
    std::string tmpl = (fs::temp_directory_path() / "kitwholeXXXXXX").string();
    fs::path dir = mkdtemp(tmpl.data());
    std::string bytes(100000, '\0');
    // i * 7 wraps modulo 256, so the 100,000 bytes pass through every byte value, zeros included.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    std::ofstream(dir / "Big.bin", std::ios::binary) << bytes;
    std::vector<unsigned char> out;
    // The name is upper-cased on purpose, again depending on the case-blind lookup.
    ASSERT_EQ(kit_read_whole_file((dir / "BIG.BIN").c_str(), &out, kLimit), 0);
    EXPECT_EQ(std::string(out.begin(), out.end()), bytes);
    EXPECT_EQ(kit_read_whole_file((dir / "none.bin").c_str(), &out, kLimit), -1);
    fs::remove_all(dir);
}
