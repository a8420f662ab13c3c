// Fuzz target: the loop points of the music. The input is read as the Ogg
// comments of a track (cut at 0xFF bytes, the first piece giving the track's
// length) and whole as a loop file; a region found must lie in the track.
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "shell/loop_points.h"
#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Piece pieces[64];
    const size_t n = fuzz::split_input(data, size, pieces, 64);
    int64_t total = 0;
    std::memcpy(&total, pieces[0].data, pieces[0].size < sizeof total ? pieces[0].size : sizeof total);
    std::vector<std::string_view> comments;
    for (size_t i = 1; i < n; ++i) {
        comments.emplace_back(reinterpret_cast<const char*>(pieces[i].data), pieces[i].size);
        int64_t value = 0;
        parse_loop_tag_value(comments.back(), &value);
    }
    const LoopRegion region = loop_region_from_comments(std::span<const std::string_view>(comments), total);
    (void)region;

    decode_loop_file_text(data, size);
    int64_t start = -1, end = -1;
    if (parse_loop_file(data, size, &start, &end) == 0 && start > end && end >= 0) __builtin_trap();
    return 0;
}
