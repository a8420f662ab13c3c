// Full paths, wide-string helpers, the current directory and code pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kit/kit_files.h"

namespace fs = std::filesystem;

namespace {

// Copies each byte into a char16_t, which is only correct for ASCII input.
std::u16string wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Writes '#' for non-ASCII units so that mismatches stay printable.
std::string narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '#');
    return out;
}

// The current directory in the form full paths use.
std::u16string cwd_windows() {
    // Turns the POSIX current directory into backslash form so it compares directly with
    // kit_full_path_wide and kit_get_current_dir output.
    std::u16string s = wide(fs::current_path().string());
    for (char16_t& c : s)
        if (c == u'/') c = u'\\';
    return s;
}

// The call's return value (length or -1) goes out through result while the buffer's text is
// returned.
std::u16string full_path(const std::u16string& in, int* result) {
    char16_t out[KIT_MAX_PATH_CHARS];
    *result = kit_full_path_wide(out, KIT_MAX_PATH_CHARS, in.c_str());
    return out;
}

}  // namespace

TEST(KitFullPath, NormalisesToTheWindowsForm) {
    const std::u16string cwd = cwd_windows();
    const std::u16string parent = cwd.substr(0, cwd.rfind(u'\\') == 0 ? 1 : cwd.rfind(u'\\'));
    struct Case {
        std::u16string in, out;
    };
    // Either separator becomes a backslash and repeated separators collapse, including a leading
    // double one. "." is dropped and ".." removes the previous component but never climbs above
    // the root. A trailing separator stays unless "." follows it, and relative input is joined to
    // the current directory.
    const Case cases[] = {
        {u"\\a\\b\\c.bmp", u"\\a\\b\\c.bmp"},
        {u"/a/b/c.bmp", u"\\a\\b\\c.bmp"},
        {u"/a/./b/../c", u"\\a\\c"},
        {u"\\a\\\\b//c", u"\\a\\b\\c"},
        {u"\\\\server\\share", u"\\server\\share"},
        {u"/a/../../b", u"\\b"},
        {u"/..", u"\\"},
        {u"/", u"\\"},
        {u"/a/b/", u"\\a\\b\\"},
        {u"/a/b/.", u"\\a\\b"},
        {u"dat\\img\\title.bmp", cwd + u"\\dat\\img\\title.bmp"},
        {u"dat/se/../music/a.ogg", cwd + u"\\dat\\music\\a.ogg"},
        {u".", cwd},
        {u"..", parent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.in));
        int n = 0;
        EXPECT_EQ(narrow(full_path(c.in, &n)), narrow(c.out));
        // The return value is the length of the result without its terminator.
        EXPECT_EQ(n, static_cast<int>(c.out.size()));
    }
}

TEST(KitFullPath, FailsWhenItDoesNotFit) {
    char16_t out[8];
    // "\abcdef" is 7 characters, so 8 slots fit it with the terminator.
    EXPECT_EQ(kit_full_path_wide(out, 8, u"/abcdef"), 7);
    EXPECT_EQ(std::u16string(out), u"\\abcdef");
    out[0] = u'x';
    // With 7 slots there is no room for the terminator, so the call fails with -1. Resetting
    // out[0] first shows that it still leaves an empty string.
    EXPECT_EQ(kit_full_path_wide(out, 7, u"/abcdef"), -1);
    EXPECT_EQ(out[0], 0);
    // Empty input, null input and a zero-sized buffer all fail with -1.
    EXPECT_EQ(kit_full_path_wide(out, 8, u""), -1);
    EXPECT_EQ(kit_full_path_wide(out, 8, nullptr), -1);
    EXPECT_EQ(kit_full_path_wide(out, 0, u"/a"), -1);
}

TEST(KitWideStrings, CompareIgnoringTheCaseOfAToZOnly) {
    // Only A to Z fold, so accented and full-width letters stay unequal to their other case.
    EXPECT_EQ(kit_wide_stricmp(u"C:\\Game\\DAT.dxa", u"c:\\game\\dat.DXA"), 0);
    EXPECT_EQ(kit_wide_stricmp(u"[_]", u"[_]"), 0);
    EXPECT_NE(kit_wide_stricmp(u"\u00e9", u"\u00c9"), 0);  // é and É are different
    EXPECT_NE(kit_wide_stricmp(u"\uff41", u"\uff21"), 0);  // so are the full-width letters
    // Order follows the folded characters, and a prefix sorts before the longer string.
    EXPECT_LT(kit_wide_stricmp(u"abc", u"ABD"), 0);
    EXPECT_LT(kit_wide_stricmp(u"AB", u"abc"), 0);
    EXPECT_GT(kit_wide_stricmp(u"abc", u"AB"), 0);
    EXPECT_EQ(kit_wide_len(u"DAT.DXA"), 7u);
    EXPECT_EQ(kit_wide_len(u""), 0u);
    // Only the first n bytes count, and an n of 0 gives 0 even with null pointers.
    EXPECT_EQ(kit_memcmp("ab", "ac", 1), 0);
    EXPECT_LT(kit_memcmp("ab", "ac", 2), 0);
    EXPECT_EQ(kit_memcmp(nullptr, nullptr, 0), 0);
}

TEST(KitCurrentDir, SetsAndGetsTheProcessDirectory) {
    const fs::path saved = fs::current_path();
    std::string tmpl = (fs::temp_directory_path() / "kitcwdXXXXXX").string();
    fs::path dir = mkdtemp(tmpl.data());
    fs::create_directory(dir / "Sub");

    std::u16string upper;
    // The folder was created as Sub, but the path here spells it SUB with backslashes.
    for (char c : (dir / "SUB").string()) upper.push_back(c == '/' ? u'\\' : static_cast<char16_t>(c));
    EXPECT_EQ(kit_set_current_dir(upper.c_str()), 0);  // found whatever its case
    // fs::canonical resolves symlinks and dot components, so the comparison holds even if the temp
    // path contains a link.
    EXPECT_EQ(fs::current_path(), fs::canonical(dir / "Sub"));

    char16_t buf[KIT_MAX_PATH_CHARS];
    ASSERT_EQ(kit_get_current_dir(buf, KIT_MAX_PATH_CHARS), 0);
    EXPECT_EQ(narrow(buf), narrow(cwd_windows()));
    // A 3-slot buffer is too small, so the call fails and leaves an empty string.
    EXPECT_EQ(kit_get_current_dir(buf, 3), -1);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(kit_set_current_dir(u"no such folder"), -1);

    fs::current_path(saved);
    fs::remove_all(dir);
}

TEST(KitCodePages, ConvertBothWays) {
    struct Case {
        int codepage;
        std::string bytes;
        std::u16string text;
    };
    // Each case is converted both ways. 65001 is UTF-8, while 1200 and 1201 are UTF-16 in little-
    // and big-endian order, which takes two bytes per character.
    const Case cases[] = {
        {932, "\x83\x65\x83\x58\x83\x67 ABC", u"テスト ABC"},
        {932, "\x81\x5f", u"\uff3c"},  // the full-width backslash
        {932, "dat\\img~", u"dat\\img~"},  // the path separator stays a backslash
        {936, "\xd6\xd0\xce\xc4", u"中文"},
        {949, "\xc7\xd1", u"한"},
        {950, "\xa4\xa4", u"中"},
        {1252, "caf\xe9 \x80", u"café €"},
        {65001, "\xe3\x83\x86x", u"テx"},
        {1200, std::string("A\0\x30\x30", 4), u"A\u3030"},
        {1201, std::string("\0A\x30\x30", 4), u"A\u3030"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codepage);
        char16_t w[32];
        int n = kit_to_wide(c.codepage, c.bytes.data(), c.bytes.size(), w, 32);
        ASSERT_EQ(n, static_cast<int>(c.text.size()));
        EXPECT_TRUE(std::u16string(w) == c.text);
        char b[32];
        // The 'x' fill shows that the call writes a terminator right after the last converted
        // byte.
        std::memset(b, 'x', sizeof b);
        int m = kit_from_wide(c.codepage, c.text.data(), c.text.size(), b, sizeof b);
        ASSERT_EQ(m, static_cast<int>(c.bytes.size()));
        EXPECT_EQ(std::string(b, static_cast<size_t>(m)), c.bytes);
        EXPECT_EQ(b[m], 0);
        // For the UTF-16 pages the terminator is two zero bytes.
        if (c.codepage == 1200 || c.codepage == 1201) {
            EXPECT_EQ(b[m + 1], 0);
        }
    }
}

TEST(KitCodePages, BoundedAndAlwaysTerminated) {
    char16_t w[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(kit_to_wide(932, "abc", 3, w, 4), 3);
    // Four characters plus the terminator need five slots, so the call returns -1 and empties w.
    EXPECT_EQ(kit_to_wide(932, "abcd", 4, w, 4), -1);  // no room for the terminator
    EXPECT_EQ(w[0], 0);
    // Page numbers the layer does not handle fail the same way, leaving an empty output.
    EXPECT_EQ(kit_to_wide(32764, "abc", 3, w, 4), -1);
    EXPECT_EQ(kit_to_wide(12345, "abc", 3, w, 4), -1);
    EXPECT_EQ(w[0], 0);
    // Empty input succeeds with a count of 0.
    EXPECT_EQ(kit_to_wide(932, "", 0, w, 4), 0);

    char b[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(kit_from_wide(932, u"テス", 2, b, 4), -1);  // 4 bytes and the terminator
    EXPECT_EQ(b[0], 0);
    // One character here is two bytes, which fits with its terminator in four.
    EXPECT_EQ(kit_from_wide(932, u"テ", 1, b, 4), 2);
    // For page 1200, "ab" needs four bytes plus a two-byte terminator, more than b holds.
    EXPECT_EQ(kit_from_wide(1200, u"ab", 2, b, 4), -1);
    EXPECT_EQ(kit_from_wide(32767, u"a", 1, b, 4), -1);
    EXPECT_EQ(b[0], 0);

    // Bytes that are no character become U+FFFD; characters a page lacks, '?'.
    char16_t r[8];
    // The stray byte becomes a single U+FFFD, so the count stays at 3.
    EXPECT_EQ(kit_to_wide(932, "a\xff" "b", 3, r, 8), 3);
    EXPECT_TRUE(std::u16string(r) == u"a\ufffdb");
    EXPECT_EQ(kit_to_wide(932, "a\x83", 2, r, 8), 2);  // a lead byte cut off at the end
    EXPECT_TRUE(std::u16string(r) == u"a\ufffd");
    char s[8];
    EXPECT_EQ(kit_from_wide(1252, u"aテb", 3, s, 8), 3);
    EXPECT_STREQ(s, "a?b");
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00};
    // An unpaired surrogate is written as '?', the same as a character the page lacks.
    EXPECT_EQ(kit_from_wide(932, lone, 4, s, 8), 4);
    EXPECT_STREQ(s, "a?b?");
}
