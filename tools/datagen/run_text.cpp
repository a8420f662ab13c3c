/*
 * Converts between the readable run format and replay bytes. parse_run_text reads lines into a
 * RunText, which holds a weapon bitmask and one button byte per play frame. format_run_text writes
 * that back as run-length lines, and run_replay_bytes lays it into the fixed 360,000-byte replay.
 * Both the parser and the formatter map letters to bits through kButtonLetters, where a letter's
 * position is its bit number, so reordering that string changes the meaning of every file.
 */
#include "tools/datagen/run_text.h"

#include <cctype>
#include <sstream>

namespace datagen {

namespace {

constexpr size_t kReplayBytes = 360000;
// Bit order of the replay byte: LEFT, UP, RIGHT, DOWN, SHOT, JUMP, CHANGE.
constexpr char kButtonLetters[] = "LURDSJC";

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

bool parse_count(const std::string& s, long* out) {
    // Accepts 1 to 7 digits only, so the value stays at or below 9,999,999 and cannot overflow a
    // long. An empty string, a sign or any space is rejected.
    if (s.empty() || s.size() > 7) return false;
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

}  // namespace

std::string run_buttons_text(uint8_t buttons) {
    std::string s;
    for (int b = 0; b < 7; ++b)
        if (buttons & (1u << b)) s += kButtonLetters[b];
    return s.empty() ? "-" : s;
}

std::string format_run_text(const RunText& run, const std::vector<std::string>& comments) {
    std::ostringstream out;
    for (const std::string& c : comments) out << "# " << c << "\n";
    out << "weapons";
    // The weapons are printed in ascending order from the set bits: a weapons byte of 0x05 prints
    // "weapons 1 3".
    for (int w = 1; w <= 4; ++w)
        if (run.weapons & (1u << (w - 1))) out << ' ' << w;
    out << "\n";
    // Trailing frames without buttons are left out: they read as none anyway.
    size_t end = run.frames.size();
    while (end > 0 && run.frames[end - 1] == 0) --end;
    // Each stretch of equal bytes becomes one line. The frames 0,0,5,5,5 print "2 -" then "3 LR",
    // because 5 sets bit 0 (L) and bit 2 (R).
    for (size_t i = 0; i < end;) {
        size_t j = i;
        while (j < end && run.frames[j] == run.frames[i]) ++j;
        out << (j - i) << ' ' << run_buttons_text(run.frames[i]) << "\n";
        i = j;
    }
    return out.str();
}

bool parse_run_text(const std::string& text, RunText* run, std::string* error) {
    RunText r;
    bool have_weapons = false;
    std::istringstream in(text);
    std::string raw;
    int line_no = 0;
    // Records the current line number with the reason and yields false, so "return fail(...)" ends
    // the parse at once.
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(line_no) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++line_no;
        const std::string line = trim(raw);
        // Lines are trimmed first, so indented comments and whitespace-only lines are skipped, yet
        // they still count toward line_no.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string first, second, extra;
        words >> first >> second;
        if (first == "weapons") {
            if (have_weapons) return fail("a second weapons line");
            std::string third;
            words >> third >> extra;
            long a = 0, b = 0;
            if (!parse_count(second, &a) || !parse_count(third, &b) || !extra.empty())
                return fail("weapons takes two weapon numbers, as in \"weapons 1 3\"");
            if (a < 1 || a > 4 || b < 1 || b > 4 || a == b) return fail("the weapons must be two different numbers from 1 to 4");
            // "weapons 1 3" sets bits 0 and 2, giving 0x05.
            r.weapons = static_cast<uint8_t>((1u << (a - 1)) | (1u << (b - 1)));
            have_weapons = true;
            continue;
        }
        // A frame line that comes before the weapons line is refused, so weapons must be the first
        // line that is not a comment.
        if (!have_weapons) return fail("the weapons line must come before the frames");
        words >> extra;
        long count = 0;
        // A count of 0 is refused, so every frame line adds at least one frame.
        if (!parse_count(first, &count) || count < 1) return fail("\"" + first + "\" is not a frame count of 1 or more");
        if (second.empty() || !extra.empty()) return fail("a frame line is a count and one group of buttons, as in \"48 RS\"");
        uint8_t buttons = 0;
        // "-" stands alone for no button. Mixed with letters, as in "R-", the '-' is not in
        // kButtonLetters and fails as an unknown button.
        if (second != "-") {
            for (char c : second) {
                int bit = -1;
                for (int b = 0; b < 7; ++b)
                    if (kButtonLetters[b] == c) bit = b;
                if (bit < 0) return fail(std::string("unknown button '") + c + "' (buttons are L U R D S J C, or - for none)");
                if (buttons & (1u << bit)) return fail(std::string("button '") + c + "' given twice");
                buttons |= static_cast<uint8_t>(1u << bit);
            }
        }
        // The limit is 359,999 frames, because byte 0 of the replay holds the weapons. The check
        // runs before the insert, so an oversized line appends nothing, and a count of at most 7
        // digits cannot overflow the sum.
        if (r.frames.size() + static_cast<size_t>(count) > kReplayBytes - 1)
            return fail("the run is longer than the " + std::to_string(kReplayBytes - 1) + " play frames a replay holds");
        r.frames.insert(r.frames.end(), static_cast<size_t>(count), buttons);
    }
    if (!have_weapons) {
        *error = "no weapons line";
        return false;
    }
    *run = std::move(r);
    return true;
}

std::vector<uint8_t> run_replay_bytes(const RunText& run) {
    std::vector<uint8_t> bytes(kReplayBytes, 0);
    bytes[0] = run.weapons;
    // Frames past the replay's end are dropped, and frames the run does not reach stay 0, meaning
    // no button.
    for (size_t i = 0; i < run.frames.size() && i + 1 < kReplayBytes; ++i) bytes[i + 1] = run.frames[i];
    return bytes;
}

}  // namespace datagen
