// Text files: the line reader's pieces and line ends, code page 932 double-byte
// characters at the piece boundary, marked UTF-8/UTF-16 files, handles, and
// that every script is opened and closed through the file table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_files.h"
#include "kit/kit_internal.h"
#include "kit/kit_test.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

// Each test gets its own directory from mkdtemp, which is removed whole in TearDown.
class KitTextFileTest : public testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "kittextXXXXXX").string();
        // mkdtemp fills in the XXXXXX of the template in place, so it needs the writable buffer of
        // `tmpl`.
        dir = mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& bytes) {
        // The same name every time, so each write replaces the previous script.
        fs::path p = dir / "script.txt";
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    // Every line the reader gives with a buffer of `size` bytes, up to -1.
    Lines read_lines(const std::string& bytes, int size = 64) {
        Lines lines;
        KitHandle h = kit_open_file(write(bytes).c_str(), 0);
        EXPECT_NE(h, 0);
        // One byte more than the reader is told, filled with 'z'. The length check below then
        // proves each piece leaves room for its null.
        std::vector<char> buf(static_cast<size_t>(size) + 1, 'z');
        // The 1000-line cap stops the loop if the reader never returns -1.
        for (int i = 0; i < 1000; ++i) {
            int r = kit_read_text_line(buf.data(), size, h);
            if (r == -1) {
                // At the end the reader empties the buffer.
                EXPECT_EQ(buf[0], 0);
                break;
            }
            EXPECT_EQ(r, 0);
            lines.emplace_back(buf.data());
            EXPECT_LE(lines.back().size(), static_cast<size_t>(size - 1));
        }
        EXPECT_EQ(kit_read_text_line(buf.data(), size, h), -1);  // and stays at the end
        EXPECT_EQ(kit_close_file(h), 0);
        return lines;
    }
};

std::string rep(char c, size_t n) { return std::string(n, c); }

const std::string TE = "\x83\x65";  // a double-byte character of code page 932

}  // namespace

TEST_F(KitTextFileTest, LinesEndOnlyAtCrLfAndComeInPiecesOf63Bytes) {
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    // With a 64-byte buffer a piece holds at most 63 bytes. When 63 bytes fill the buffer before a
    // CR LF is seen, that CR LF then reads as an empty line of its own. A double-byte character is
    // never split across pieces while it fits in one.
    const Case cases[] = {
        {"CR LF", "abc\r\ndef\r\n", {"abc", "def"}},
        {"bare LF stays", "abc\ndef\n", {"abc\ndef\n"}},
        {"bare CR stays", "a\rb\r\r\n", {"a\rb\r"}},
        {"63 bytes then CR LF", rep('a', 63) + "\r\nb\r\n", {rep('a', 63), "", "b"}},
        {"64 bytes", rep('a', 64) + "\r\n", {rep('a', 63), "a"}},
        {"130 bytes", rep('x', 130) + "\r\n", {rep('x', 63), rep('x', 63), "xxxx"}},
        {"last line without CR LF", "one\r\nlast", {"one", "last"}},
        {"empty file", "", {}},
        {"empty lines", "\r\n\r\n", {"", ""}},
        {"bare LF lines cut in pieces", rep('a', 40) + "\n" + rep('b', 40) + "\n",
         {rep('a', 40) + "\n" + rep('b', 22), rep('b', 18) + "\n"}},
        {"double byte straddling 63", rep('a', 62) + TE + "b\r\n", {rep('a', 62), TE + "b"}},
        {"double byte ending at 63", rep('a', 61) + TE + "\r\n", {rep('a', 61) + TE, ""}},
        {"lead byte before CR LF", "\x83\r\nx", {"\x83", "x"}},
        {"lead byte at the end", "ab\x83", {"ab\x83"}},
        {"trail byte like a backslash", "\x95\x5c\r\n", {"\x95\x5c"}},
        {"CR LF across read chunks", rep('x', 4095) + "\r\ntail\r\n",
         [] {
             // 4095 = 65 * 63, so the x's fill exactly 65 pieces and the following CR LF gives "".
             Lines l(65, rep('x', 63));
             l.push_back("");
             l.push_back("tail");
             return l;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_lines(c.bytes), c.lines);
    }
}

TEST_F(KitTextFileTest, SmallBuffersStillMoveOn) {
    // Size 4 allows 3 bytes: "ab" plus a lead byte would leave no room for the trail byte, so the
    // character moves to the next piece.
    EXPECT_EQ(read_lines("ab" + TE + "\r\n", 4), (Lines{"ab", TE}));
    // Size 2 allows one byte, so the character is split into its two bytes rather than never being
    // read.
    EXPECT_EQ(read_lines(TE + "c", 2), (Lines{"\x83", "\x65", "c"}));  // too small for the character
    KitHandle h = kit_open_file(write("abc").c_str(), 0);
    char buf[4] = "xyz";
    // Size 1 leaves no room for any byte: -1 with an empty buffer, as with size 0 or a null
    // buffer.
    EXPECT_EQ(kit_read_text_line(buf, 1, h), -1);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(kit_read_text_line(buf, 0, h), -1);
    EXPECT_EQ(kit_read_text_line(nullptr, 64, h), -1);
    kit_close_file(h);
}

TEST_F(KitTextFileTest, MarkedFilesAreConvertedToCodePage932) {
    // A UTF-8 mark is dropped and the text is turned into code page 932. UTF-16 little- and
    // big-endian marks are handled too, with CR LF read as 16-bit units. A character with no code
    // page 932 form becomes "?".
    EXPECT_EQ(read_lines("\xEF\xBB\xBF\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\r\nA"),
              (Lines{"\x83\x65\x83\x58\x83\x67", "A"}));
    EXPECT_EQ(read_lines(std::string("\xFF\xFE" "A\0\r\0\n\0\xC6\x30", 10)), (Lines{"A", TE}));
    EXPECT_EQ(read_lines(std::string("\xFE\xFF\0A\0\r\0\n\x30\xC6\x00\xE9", 12)), (Lines{"A", TE + "?"}));
    EXPECT_EQ(read_lines("\xEF\xBB\xBF"), Lines{});
    EXPECT_EQ(read_lines("\xEF\xBB"), Lines{"\xEF\xBB"});  // no mark: bytes as they are
}

TEST_F(KitTextFileTest, MissingFileReadsAsEmptyLines) {
    // A missing file, or a null path, gives handle 0. Reading from 0 returns -1 and empties the
    // buffer. Closing 0 or -1 fails.
    EXPECT_EQ(kit_open_file((dir / "none.txt").c_str(), 0), 0);
    EXPECT_EQ(kit_open_file(nullptr, 0), 0);
    char buf[64] = "stale";
    EXPECT_EQ(kit_read_text_line(buf, 64, 0), -1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(kit_close_file(0), -1);
    EXPECT_EQ(kit_close_file(-1), -1);
}

TEST_F(KitTextFileTest, HandlesCloseOnceAndNeverComeBack) {
    // Counted against the starting number, so files left open elsewhere do not matter.
    const int live = kit_test_live_files();
    std::string path = write("line\r\n");
    KitHandle a = kit_open_file(path.c_str(), 0);
    KitHandle b = kit_open_file(path.c_str(), 0);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(kit_test_live_files(), live + 2);
    EXPECT_EQ(kit_close_file(a), 0);
    // A second close of the same handle fails.
    EXPECT_EQ(kit_close_file(a), -1);
    EXPECT_EQ(kit_delete_handle(b, 0), 0);  // the general delete takes file handles too
    EXPECT_EQ(kit_test_live_files(), live);
    // The new handle differs from both released values, and reading the closed `a` still fails.
    KitHandle c = kit_open_file(path.c_str(), 0);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    char buf[64];
    EXPECT_EQ(kit_read_text_line(buf, 64, a), -1);
    EXPECT_EQ(kit_read_text_line(buf, 64, c), 0);
    EXPECT_STREQ(buf, "line");
    kit_close_file(c);
}

// --- Through the file table ---------------------------------------------------

namespace {

// Records every call the text reader makes through the counting table. `content` is what
// count_read serves, from `pos` onward.
struct Counts {
    int opens = 0, closes = 0, reads = 0, ends = 0;
    std::u16string path;
    std::string content = "from the table\r\nsecond";
    uint64_t pos = 0;
};
Counts g_counts;

// Receives the path as UTF-16. A path starting with 'x' gets id 0, which the reader treats as a
// failed open.
KitFileId count_open(const char16_t* path, int, int, int) {
    ++g_counts.opens;
    g_counts.path = path;
    return path[0] == u'x' ? 0 : 42;
}
// Counts the close and returns 0.
int count_close(KitFileId) { return ++g_counts.closes, 0; }
int64_t count_tell(KitFileId) { return 0; }
int count_seek(KitFileId, int64_t, int) { return 0; }
uint64_t count_read(void* buf, uint64_t size, uint64_t count, KitFileId) {
    ++g_counts.reads;
    // Three bytes at a time, to cut lines across reads.
    uint64_t n = std::min<uint64_t>({size * count, 3, g_counts.content.size() - g_counts.pos});
    std::memcpy(buf, g_counts.content.data() + g_counts.pos, n);
    g_counts.pos += n;
    // Returns whole items like fread. With size 1 this is the byte count.
    return n / size;
}
int count_eof(KitFileId) { return 0; }
int count_idle(KitFileId) { return 1; }
int count_kind(KitFileId) { return 1; }
int count_setcwd(const char16_t*) { return 0; }
int count_getcwd(char16_t*) { return 0; }
int count_getcwd_sized(char16_t*, size_t) { return 0; }
KitFindId count_find_first(const char16_t*, KitFindData*) { return -1; }
int count_find_next(KitFindId, KitFindData*) { return -1; }
int count_find_close(KitFindId) { return 0; }
int count_init() { return 0; }
// Counts calls to the table's end entry, which kit_files_end is expected to make once.
int count_end() { return ++g_counts.ends, 0; }

// The entries must follow KitFileTable's field order. The test names rely on open being slot 0 and
// close slot 1.
const KitFileTable kCountingTable = {count_open,    count_close,        count_tell,       count_seek,
                                     count_read,    count_eof,          count_idle,       count_kind,
                                     count_setcwd,  count_getcwd,       count_getcwd_sized, count_find_first,
                                     count_find_next, count_find_close, count_init,       count_end};

}  // namespace

TEST(KitTextFileTable, ScriptsOpenThroughSlot0AndCloseThroughSlot1) {
    g_counts = Counts();
    kit_set_file_table(&kCountingTable);
    KitHandle h = kit_open_file("dat/img/op/\x83\x65.txt", 0);
    ASSERT_GT(h, 0);
    EXPECT_EQ(g_counts.opens, 1);
    // The code page 932 name is turned into UTF-16 before it reaches the table's open.
    EXPECT_TRUE(g_counts.path == u"dat/img/op/テ.txt");
    char buf[64];
    EXPECT_EQ(kit_read_text_line(buf, 64, h), 0);
    EXPECT_STREQ(buf, "from the table");
    EXPECT_EQ(kit_read_text_line(buf, 64, h), 0);
    EXPECT_STREQ(buf, "second");
    EXPECT_EQ(kit_read_text_line(buf, 64, h), -1);
    EXPECT_GT(g_counts.reads, 5);
    EXPECT_EQ(kit_close_file(h), 0);
    EXPECT_EQ(g_counts.closes, 1);

    EXPECT_EQ(kit_open_file("x-fails", 0), 0);
    // The failed open is counted but never closed through the table.
    EXPECT_EQ(g_counts.opens, 2);
    EXPECT_EQ(g_counts.closes, 1);
    // Puts the default file layer back for later tests.
    kit_set_file_table(nullptr);
}

TEST(KitTextFileTable, TheEndOfTheFileLayerClosesScriptsThroughTheirOwnTable) {
    g_counts = Counts();
    kit_set_file_table(&kCountingTable);
    KitHandle h = kit_open_file("dat/img/ed/ed.txt", 0);
    ASSERT_GT(h, 0);
    // Ending the file layer closes the still-open script through the table's close, then calls its
    // end. Afterwards the handle is gone.
    kit_files_end();
    EXPECT_EQ(g_counts.closes, 1);
    EXPECT_EQ(g_counts.ends, 1);
    EXPECT_EQ(kit_close_file(h), -1);
    kit_set_file_table(nullptr);
}
