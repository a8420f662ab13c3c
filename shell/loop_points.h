// Loop regions of music: from the Ogg comments "LOOPSTART=" and "LOOPLENGTH="
// and from a companion loop file ("<name>_loop.txt" beside the sound). The
// parsers are pure so that they can be checked without the kit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct LoopRegion {
    bool present = false;
    int64_t start = 0;
    int64_t end = 0;  // exclusive
};

// Reads a tag value: leading blanks skipped, optional sign, the digits up to
// the first other character, no digits giving 0. False when the value does
// not fit in 64 bits.
bool parse_loop_tag_value(std::string_view text, int64_t* value);

// The region the comments give for a stream of total_samples samples. A later
// comment of the same key replaces an earlier one; a comment shorter than its
// key is not compared. The region is kept only when 0 <= start < total, with
// its end clamped to total; an overflowing value gives no region.
LoopRegion loop_region_from_comments(std::span<const std::string_view> comments, int64_t total_samples);

// The loop file's bytes as text: the encoding from its first bytes (FF FE
// UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8, otherwise code page 932), at most
// LOOP_FILE_TEXT_BYTES of them after the byte-order mark, a trailing odd
// UTF-16 byte dropped, ending at the first NUL. Characters outside ASCII come
// out as U+FFFD; only the ASCII keys and digits matter.
constexpr size_t LOOP_FILE_TEXT_BYTES = 480;
std::u16string decode_loop_file_text(const unsigned char* data, size_t size);

// 0 and the region when the loop file's bytes give a valid loop, else -1:
// "LOOPSTART" first, then "LOOPEND" or "LOOPLENGTH", values up to INT_MAX,
// start < end.
int parse_loop_file(const unsigned char* data, size_t size, int64_t* start, int64_t* end);
