// The loop-point readers plugged into the kit's sound loader.
#include <cstring>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "kit/load_limits.h"
#include "shell/loop_points.h"
#include "shell/music.h"

// Returns -1 only when the stream fails to open. A stream without usable tags still returns 0 and
// plays without a loop, because the loop is set only when the region is present.
int open_ogg_with_loop_tags(KitSoundContext* ctx) {
    if (kit_sound_ctx_open_ogg(ctx) != 0) return -1;
    std::vector<std::string_view> comments;
    const int count = kit_sound_ctx_comment_count(ctx);
    for (int i = 0; i < count; ++i) {
        int length = 0;
        const char* text = kit_sound_ctx_comment(ctx, i, &length);
        // Empty comments and comments the kit returns as null are dropped, so they never reach the
        // tag scan.
        if (text != nullptr && length > 0) comments.emplace_back(text, static_cast<size_t>(length));
    }
    const LoopRegion r = loop_region_from_comments(comments, kit_sound_ctx_total_samples(ctx));
    if (r.present) kit_sound_ctx_set_loop(ctx, r.start, r.end);
    return 0;
}

// Example: "bgm/a.ogg" keeps 5 characters and becomes "bgm/a_loop.txt". The size check needs 5 + 9
// + 1 bytes for the terminator, so an out_size of 15 is just enough for it.
int build_loop_file_name(const char* sound_path, char* out, int out_size) {
    if (out == nullptr || out_size <= 0) return -1;
    out[0] = 0;
    if (sound_path == nullptr) return -1;
    // Up to the last "." anywhere in the path, or the whole path without one.
    static constexpr std::string_view kSuffix = "_loop.txt";
    const std::string_view path = sound_path;
    const size_t dot = path.rfind('.');
    const size_t keep = dot == std::string_view::npos ? path.size() : dot;
    if (keep + kSuffix.size() + 1 > static_cast<size_t>(out_size)) return -1;
    std::memcpy(out, path.data(), keep);
    std::memcpy(out + keep, kSuffix.data(), kSuffix.size());
    out[keep + kSuffix.size()] = 0;
    return 0;
}

// Gives parse_loop_file's result. On success it is 0 with both ends written; on any failure it is
// -1 and start and end are left untouched.
int read_loop_file(const char* loop_path, int64_t* start, int64_t* end) {
    if (loop_path == nullptr || start == nullptr || end == nullptr) return -1;
    std::vector<unsigned char> bytes;
    // Only the start of the file counts (the parser reads its first 480 bytes).
    if (kit_read_file_start(loop_path, &bytes, kKitLoopFileReadBytes) != 0) return -1;
    return parse_loop_file(bytes.data(), bytes.size(), start, end);
}

void install_loop_point_readers() {
    // Static, so the table the kit is handed a pointer to outlives this call.
    static const KitSoundHooks hooks = {open_ogg_with_loop_tags, build_loop_file_name, read_loop_file};
    kit_set_sound_hooks(&hooks);
}
