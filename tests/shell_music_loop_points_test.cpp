// Loop regions from Ogg comments and from companion loop files.
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "shell/loop_points.h"
#include "shell/music.h"

namespace {

// Stream length in samples used by most region tests: a LOOPSTART of 44100 lies at the end and
// gives no region, while 44099 is the last usable start.
constexpr int64_t TOTAL = 44100;

// Comments held in buffers of their exact length, so that a read past the
// end of a short comment shows up under the address sanitizer.
struct Comments {
    // The views point into these buffers, so they stay valid only as long as this Comments object
    // does.
    std::vector<std::unique_ptr<char[]>> storage;
    std::vector<std::string_view> views;
    Comments(std::initializer_list<std::string_view> texts) {
        for (std::string_view t : texts) {
            // make_unique of an array zero-fills it, so the one extra byte is a NUL that lies
            // outside the view's length.
            storage.push_back(std::make_unique<char[]>(t.size() + 1));
            std::copy(t.begin(), t.end(), storage.back().get());
            views.emplace_back(storage.back().get(), t.size());
        }
    }
};

// Builds exact-length comments and parses them while their buffers are still alive; total defaults
// to TOTAL, and a total of 0 stands for an unknown length, which refuses any region.
LoopRegion from(std::initializer_list<std::string_view> texts, int64_t total = TOTAL) {
    Comments c(texts);
    return loop_region_from_comments(c.views, total);
}

// Checks presence and both bounds, tagging each failure with the case's description.
void expect_region(const LoopRegion& r, int64_t start, int64_t end, const char* what) {
    EXPECT_TRUE(r.present) << what;
    EXPECT_EQ(r.start, start) << what;
    EXPECT_EQ(r.end, end) << what;
}

TEST(LoopTags, ValueReading) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    // Leading blanks and a sign are accepted and trailing text is ignored; text without digits
    // reads as 0 and still succeeds, while one step past either int64 limit fails.
    const Case cases[] = {
        {"42", true, 42},
        {"  \t+42xyz", true, 42},
        {"-7", true, -7},
        {"", true, 0},
        {"abc", true, 0},
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        // Preset to a value that no case expects, so a successful parse that never writes the
        // value shows up as a failure.
        int64_t v = 123;
        EXPECT_EQ(parse_loop_tag_value(c.text, &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// Traced: a start of 500 and a length of 1000 give 500..1500; a length of 0 or below is ignored,
// so the end falls back to TOTAL, and a length alone starts at 0.
TEST(LoopTags, RegionsFromTheComments) {
    expect_region(from({"LOOPLENGTH=1000"}), 0, 1000, "length only repeats the first samples");
    expect_region(from({"LOOPSTART=500"}), 500, TOTAL, "start only loops to the end");
    expect_region(from({"TITLE=x", "LOOPSTART=500", "LOOPLENGTH=1000"}), 500, 1500, "both");
    expect_region(from({"LOOPSTART=500", "LOOPLENGTH=0"}), 500, TOTAL, "length 0");
    expect_region(from({"LOOPSTART=500", "LOOPLENGTH=-3"}), 500, TOTAL, "negative length");
    expect_region(from({"LOOPSTART=1", "LOOPSTART=7"}), 7, TOTAL, "a later comment replaces");
    expect_region(from({"LOOPSTART=-5", "LOOPLENGTH=100"}), 0, 100, "a negative start counts as absent");
    expect_region(from({"LOOPSTART=abc"}), 0, TOTAL, "no digits read as 0");
    expect_region(from({"LOOPSTART= 10", "LOOPLENGTH=+20"}), 10, 30, "blanks and sign");
    expect_region(from({"LOOPSTART=44099"}), 44099, TOTAL, "last sample");
}

// A region needs a positive length or a valid start, with the key spelled exactly in upper case at
// the very beginning of the comment.
TEST(LoopTags, NoRegion) {
    EXPECT_FALSE(from({}).present);
    EXPECT_FALSE(from({"LOOPLENGTH=0"}).present);
    EXPECT_FALSE(from({"LOOPLENGTH=-1"}).present);
    EXPECT_FALSE(from({"loopstart=5"}).present) << "keys are case-sensitive";
    EXPECT_FALSE(from({"LOOPSTART", "LOOP", "L", ""}).present) << "comments shorter than the key";
    EXPECT_FALSE(from({"XLOOPSTART=5"}).present) << "the key must begin the comment";
}

// Clamping example: a start of 10 plus an INT64_MAX length is cut to 44100 instead of overflowing,
// and a length of 50000 from 0 is also cut to 44100.
TEST(LoopTags, RegionsOutsideTheStreamAreRefusedOrClamped) {
    EXPECT_FALSE(from({"LOOPSTART=44100"}).present) << "start at the end";
    EXPECT_FALSE(from({"LOOPSTART=99999999999"}).present) << "start beyond the end";
    EXPECT_FALSE(from({"LOOPSTART=99999999999999999999"}).present) << "start overflows";
    EXPECT_FALSE(from({"LOOPSTART=10", "LOOPLENGTH=99999999999999999999"}).present) << "length overflows";
    EXPECT_FALSE(from({"LOOPSTART=10"}, 0).present) << "unknown length";
    expect_region(from({"LOOPSTART=10", "LOOPLENGTH=9223372036854775807"}), 10, TOTAL, "sum clamped");
    expect_region(from({"LOOPLENGTH=50000"}), 0, TOTAL, "length clamped");
    // A later valid LOOPSTART replaces an earlier overflowing one, so the region is 3..TOTAL.
    expect_region(from({"LOOPSTART=99999999999999999999", "LOOPSTART=3"}), 3, TOTAL, "replaced overflow");
}

// Copies the characters as raw bytes, with no terminator added.
std::vector<unsigned char> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Widens each ASCII character to two bytes with a zero high byte; the mark is FE FF for big-endian
// and FF FE for little-endian.
std::vector<unsigned char> utf16(std::string_view ascii, bool big_endian, bool bom) {
    std::vector<unsigned char> out;
    if (bom) {
        out.push_back(big_endian ? 0xFE : 0xFF);
        out.push_back(big_endian ? 0xFF : 0xFE);
    }
    for (char c : ascii) {
        out.push_back(big_endian ? 0 : static_cast<unsigned char>(c));
        out.push_back(big_endian ? static_cast<unsigned char>(c) : 0);
    }
    return out;
}

struct FileResult {
    int result;
    int64_t start, end;
};

FileResult parse(const std::vector<unsigned char>& b) {
    // The out values are preset to -9 so that a failed parse can be checked for leaving them
    // untouched.
    FileResult r{0, -9, -9};
    r.result = parse_loop_file(b.data(), b.size(), &r.start, &r.end);
    return r;
}

TEST(LoopFile, Parses) {
    struct Case {
        const char* text;
        int result;
        int64_t start, end;
    };
    // With LOOPLENGTH the end is start plus length, for example 88200 + 1764000 = 1852200; values
    // above INT_MAX and sums that overflow it are refused.
    const Case cases[] = {
        {"LOOPSTART=100\r\nLOOPEND=500\r\n", 0, 100, 500},
        {"LOOPSTART=100\r\nLOOPLENGTH=400", 0, 100, 500},
        {"LOOPSTART = 88200\r\nLOOPLENGTH = 1764000\r\n", 0, 88200, 1852200},
        {"LOOPSTART=0 LOOPEND=2147483647", 0, 0, 2147483647},
        {"xyz LOOPSTART=+12 ; LOOPEND=13", 0, 12, 13},  // signs are skipped as text
        {"LOOPSTART=100\r\nLOOPEND=50\r\n", -1, 0, 0},  // start not below end
        {"LOOPSTART=100\r\nLOOPEND=100\r\n", -1, 0, 0},
        {"LOOPSTART=100", -1, 0, 0},                   // digits run to the end
        {"LOOPSTART=100 ", -1, 0, 0},                  // no second key
        {"LOOPSTART=100 LOOPX=5", -1, 0, 0},
        {"LOOPSTART=100 LOOPEND 500", -1, 0, 0},       // no "=" after the key
        {"LOOPSTART=100 LOOPEND=", -1, 0, 0},          // no digit after it
        {"LOOPSTART", -1, 0, 0},                       // no "="
        {"LOOPSTART=\r\n", -1, 0, 0},                  // no digit
        {"Loop: LOOPSTART=1 LOOPEND=5", -1, 0, 0},     // the first L must begin the key
        {"LOOPSTART=99999999999 LOOPEND=5", -1, 0, 0},  // above INT_MAX
        {"LOOPSTART=1 LOOPEND=2147483648", -1, 0, 0},
        {"LOOPSTART=2147483647 LOOPLENGTH=1", -1, 0, 0},  // the sum overflows
        {"L=", -1, 0, 0},                                // too short
        {"", -1, 0, 0},
    };
    for (const Case& c : cases) {
        const FileResult r = parse(bytes(c.text));
        EXPECT_EQ(r.result, c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(r.start, c.start) << c.text;
            EXPECT_EQ(r.end, c.end) << c.text;
        } else {
            EXPECT_EQ(r.start, -9) << c.text << ": out values untouched";
        }
    }
}

TEST(LoopFile, Encodings) {
    const std::string text = "LOOPSTART=100\r\nLOOPEND=500\r\n";
    std::vector<std::vector<unsigned char>> files = {
        utf16(text, false, true),
        utf16(text, true, true),
    };
    auto utf8 = bytes("\xEF\xBB\xBF" + text);
    files.push_back(utf8);
    // Code page 932: a double-byte character whose second byte is 'L' ahead
    // of the key is one character, not an "L".
    files.push_back(bytes("\x83L\x82\xA0 " + text));
    // UTF-8 text before the key.
    files.push_back(bytes("\xEF\xBB\xBF\xE3\x83\xAB " + text));
    // A trailing odd byte of UTF-16 is dropped.
    auto odd = utf16(text, false, true);
    // One stray byte after the last full UTF-16 pair.
    odd.push_back('7');
    files.push_back(odd);
    for (size_t i = 0; i < files.size(); ++i) {
        const FileResult r = parse(files[i]);
        EXPECT_EQ(r.result, 0) << i;
        EXPECT_EQ(r.start, 100) << i;
        EXPECT_EQ(r.end, 500) << i;
    }
    // Without a byte-order mark, UTF-16 reads as code page 932 and stops at its first NUL.
    EXPECT_EQ(parse(utf16(text, false, false)).result, -1);
}

TEST(LoopFile, OnlyTheFirst480BytesAreRead) {
    const std::string head = "LOOPSTART=100 ";
    const std::string tail = "LOOPEND=500";
    // 14 + 455 + 11 = 480 bytes, so the whole of LOOPEND=500 fits inside the limit.
    std::string fits = head + std::string(480 - head.size() - tail.size(), ' ') + tail;
    EXPECT_EQ(parse(bytes(fits)).result, 0);
    // One more space pushes the final "0" past byte 480, which leaves LOOPEND=50; since 50 is
    // below the start of 100, the parse fails.
    std::string cut = head + std::string(480 - head.size() - tail.size() + 1, ' ') + tail;
    EXPECT_EQ(parse(bytes(cut)).result, -1);
    // UTF-16: 480 bytes after the mark are 240 characters.
    std::string fits16 = head + std::string(240 - head.size() - tail.size(), ' ') + tail;
    EXPECT_EQ(parse(utf16(fits16, false, true)).result, 0);
    // The extra 241st character is dropped, so the end value is still read as 500.
    EXPECT_EQ(parse(utf16(fits16 + "0", false, true)).result, 0);  // end value cut back to 500
    // The leading space shifts the final "0" out of the 240 characters, which leaves an end of 50,
    // below the start.
    EXPECT_EQ(parse(utf16(" " + fits16, false, true)).result, -1);
    // 1202 bytes are the 2-byte mark plus 600 characters, and only 240 of those characters are
    // decoded.
    EXPECT_EQ(decode_loop_file_text(utf16(std::string(600, 'a'), false, true).data(), 1202).size(), 240u);
}

TEST(LoopFile, TextEndsAtTheFirstNul) {
    std::string s = "LOOPSTART=100";
    s.push_back('\0');
    s += " LOOPEND=500";
    // The NUL ends the text before the second key, so no LOOPEND is ever found.
    EXPECT_EQ(parse(bytes(s)).result, -1);
}

TEST(LoopFileName, ReplacesTheLastDot) {
    struct Case {
        const char* path;
        const char* name;
    };
    // Traced: in "dat/music.v2/stage1" the last dot is in the folder name, so everything from it
    // onward is replaced, which gives dat/music_loop.txt.
    const Case cases[] = {
        {"dat/music/stage1.ogg", "dat/music/stage1_loop.txt"},
        {"dat/music/stage1", "dat/music/stage1_loop.txt"},
        {"dat/music.v2/stage1", "dat/music_loop.txt"},  // the last dot, even in a folder
        {"dat/a.b.ogg", "dat/a.b_loop.txt"},
        {"", "_loop.txt"},
    };
    for (const Case& c : cases) {
        char out[64];
        ASSERT_EQ(build_loop_file_name(c.path, out, sizeof out), 0) << c.path;
        EXPECT_STREQ(out, c.name);
    }
}

TEST(LoopFileName, FailsWhenItDoesNotFit) {
    const char* path = "dat/music/stage1.ogg";  // 16 characters before the dot
    char out[64];
    std::fill(std::begin(out), std::end(out), 'x');
    // 16 characters, plus 9 for "_loop.txt", plus 1 for the NUL make 26, which fits exactly.
    EXPECT_EQ(build_loop_file_name(path, out, 16 + 9 + 1), 0);
    EXPECT_STREQ(out, "dat/music/stage1_loop.txt");
    std::fill(std::begin(out), std::end(out), 'x');
    // One byte short: the call fails, writes only an empty string at out[0], and leaves the rest
    // of the buffer as it was.
    EXPECT_EQ(build_loop_file_name(path, out, 16 + 9), -1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 'x') << "nothing beyond the buffer's start is written";
    EXPECT_EQ(build_loop_file_name(path, out, 0), -1);
    EXPECT_EQ(build_loop_file_name(path, nullptr, 64), -1);
    EXPECT_EQ(build_loop_file_name(nullptr, out, 64), -1);
}

TEST(LoopFileReader, ReadsThroughTheFileLayer) {
    // A random number in the temporary name keeps concurrent runs from sharing a file; the name
    // ends in _loop.txt like a real companion file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("velkaris_loop_" + std::to_string(std::random_device{}()) + "_loop.txt");
    {
        // The stream is closed at the end of its scope, so the bytes are on disk before
        // read_loop_file opens the file.
        std::ofstream out(path, std::ios::binary);
        out << "\xEF\xBB\xBFLOOPSTART=88200\r\nLOOPLENGTH=1764000\r\n";
    }
    int64_t start = -1, end = -1;
    EXPECT_EQ(read_loop_file(path.string().c_str(), &start, &end), 0);
    EXPECT_EQ(start, 88200);
    EXPECT_EQ(end, 88200 + 1764000);
    std::filesystem::remove(path);
    start = end = -1;
    // After the file is removed the read fails and does not change start.
    EXPECT_EQ(read_loop_file(path.string().c_str(), &start, &end), -1);
    EXPECT_EQ(start, -1);
}

}  // namespace
