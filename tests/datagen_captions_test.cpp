// Caption strips of the opening and the ending: every line of every caption
// is set in one size, so no line reads smaller than its neighbours; a line
// too long for the panel makes its whole caption smaller, never itself alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "datagen_images.h"
#include "tools/datagen/registry.h"
#include "tools/datagen/scene_kit.h"
#include "tools/datagen/story_text.h"

namespace {

using datagen::Image;
using datagen::Rgb;
using datagen::View;

// The captions' cream ink on its dark halo.
constexpr Rgb kInk{245, 240, 225}, kHalo{0, 0, 0};

bool inked(Rgb c) { return c.r > 200 && c.g > 190 && c.b > 170; }

struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
    int w() const { return x1 - x0 + 1; }
    int h() const { return y1 - y0 + 1; }
};

// The ink boxes of the lines of text in a view, top to bottom: each run of
// rows holding ink is one line.
std::vector<Box> line_boxes(const View& v) {
    std::vector<Box> out;
    bool in_line = false;
    for (int y = 0; y < v.h; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < v.w; ++x)
            if (inked(v.get(x, y))) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) {
            in_line = false;
            continue;
        }
        if (!in_line) out.push_back({first, y, last, y});
        in_line = true;
        Box& b = out.back();
        b.x0 = std::min(b.x0, first);
        b.x1 = std::max(b.x1, last);
        b.y1 = y;
    }
    return out;
}

// The size of type in which `line`, set alone as a caption, makes the same
// ink box as `seen`; -1 when no size does.
int size_of(const std::string& line, const Box& seen) {
    for (int px = 8; px <= 40; ++px) {
        Image img(900, 90, {14, 16, 30});
        datagen::caption_lines(datagen::whole(img), {line}, px, kInk, kHalo);
        const auto boxes = line_boxes(datagen::whole(img));
        if (boxes.size() == 1 && boxes[0].w() == seen.w() && boxes[0].h() == seen.h()) return px;
    }
    return -1;
}

Image sheet(const std::string& path) {
    Image img;
    for (const datagen::Job& j : datagen::build_registry().jobs)
        if (j.entry.path == path) {
            EXPECT_TRUE(datagen_test::decode_image(j.make(), &img)) << path;
        }
    return img;
}

TEST(Captions, EveryLineOfTheOpeningAndTheEndingIsSetInOneSize) {
    struct Strips {
        const char* path;
        const std::vector<datagen::CaptionEvent>& events;
    };
    std::map<int, std::vector<std::string>> lines_by_size;
    for (const Strips& s : {Strips{"dat/img/op/op_text.bmp", datagen::opening_events()},
                            Strips{"dat/img/ed/ed_text.bmp", datagen::ending_events()}}) {
        Image img = sheet(s.path);
        ASSERT_EQ(img.w, 380) << s.path;
        // Cell i (380 x 140, one column) holds the caption of event i + 1.
        for (size_t i = 0; i + 1 < s.events.size(); ++i) {
            const auto& caption = s.events[i + 1].caption;
            SCOPED_TRACE(::testing::Message() << s.path << " cell " << i << ": " << caption[0]);
            ASSERT_LE(int(i + 1) * 140, img.h);
            const auto boxes = line_boxes(datagen::whole(img).sub(0, int(i) * 140, 380, 140));
            ASSERT_EQ(boxes.size(), caption.size());
            for (size_t k = 0; k < caption.size(); ++k) {
                const int px = size_of(caption[k], boxes[k]);
                EXPECT_GT(px, 0) << caption[k] << " matches no size";
                lines_by_size[px].push_back(caption[k]);
            }
        }
    }
    std::string sizes;
    for (const auto& [px, lines] : lines_by_size) sizes += std::to_string(px) + " px: " + lines.front() + " (" + std::to_string(lines.size()) + " lines); ";
    EXPECT_EQ(lines_by_size.size(), 1u) << sizes;
}

TEST(Captions, ALineTooLongForThePanelMakesTheWholeCaptionSmaller) {
    Image img(200, 120, {14, 16, 30});
    datagen::caption_lines(datagen::whole(img), {"HHHHHHHHHHHHHHHHHHHHHHHH", "HH"}, 22, kInk, kHalo);
    const auto boxes = line_boxes(datagen::whole(img));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_GT(boxes[0].x0, 0) << "the long line runs off the panel";
    EXPECT_LT(boxes[0].x1, 199) << "the long line runs off the panel";
    EXPECT_EQ(boxes[1].h(), boxes[0].h()) << "the short line's letters stand taller than the long line's";
}

}  // namespace
