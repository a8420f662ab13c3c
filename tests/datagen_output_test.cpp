// Runs the data generator into two temporary folders and checks what it wrote:
// identical bytes, the sizes the loaders cut, the formats the game reads.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "datagen_images.h"
#include "tools/datagen/fmf.h"
#include "tools/datagen/image.h"
#include "tools/datagen/manifest.h"
#include "tools/datagen/registry.h"

namespace fs = std::filesystem;
using datagen::FileKind;
using datagen_test::decode_image;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

fs::path fresh_dir(const char* tag) {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("velkaris_datagen_" + std::string(tag) + "_" + std::to_string(rd()));
    fs::remove_all(p);
    return p;
}

bool cell_blank(const datagen::Image& img, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (!(img.get(x, y) == datagen::kMagenta)) return false;
    return true;
}

class GeneratedData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_a = new fs::path(fresh_dir("a"));
        dir_b = new fs::path(fresh_dir("b"));
        result_a = datagen::generate_data(dir_a->string(), 4);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(*dir_a, ec);
        fs::remove_all(*dir_b, ec);
        delete dir_a;
        delete dir_b;
    }
    static Bytes file(const std::string& rel) { return read_file(*dir_a / rel); }

    static fs::path* dir_a;
    static fs::path* dir_b;
    static datagen::GenerateResult result_a, result_b;
};
fs::path* GeneratedData::dir_a = nullptr;
fs::path* GeneratedData::dir_b = nullptr;
datagen::GenerateResult GeneratedData::result_a, GeneratedData::result_b;

TEST_F(GeneratedData, TwoRunsWriteTheSameFilesByteForByte) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    // The second run on one thread: the bytes depend neither on the run nor on the threads.
    result_b = datagen::generate_data(dir_b->string(), 1);
    ASSERT_TRUE(result_b.ok) << result_b.error;
    std::set<std::string> a, b;
    for (auto& e : fs::recursive_directory_iterator(*dir_a))
        if (e.is_regular_file()) a.insert(fs::relative(e.path(), *dir_a).string());
    for (auto& e : fs::recursive_directory_iterator(*dir_b))
        if (e.is_regular_file()) b.insert(fs::relative(e.path(), *dir_b).string());
    ASSERT_EQ(a, b);
    EXPECT_EQ(a.size(), datagen::manifest().size());
    for (const std::string& rel : a) EXPECT_TRUE(read_file(*dir_a / rel) == read_file(*dir_b / rel)) << rel << " differs between runs";
}

TEST_F(GeneratedData, EveryPictureHasItsManifestSizeAndSheetLayout) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    for (const auto& e : datagen::manifest()) {
        if (e.kind != FileKind::Bmp && e.kind != FileKind::Png) continue;
        Bytes d = file(e.path);
        int w = 0, h = 0;
        ASSERT_TRUE(datagen::read_image_size(d, &w, &h)) << e.path;
        EXPECT_EQ(w, e.width) << e.path;
        EXPECT_EQ(h, e.height) << e.path;
        EXPECT_EQ(e.kind == FileKind::Png, e.path.ends_with(".png")) << e.path;
        if (e.cols > 0) {
            EXPECT_EQ(e.cols * e.cell_w, e.width) << e.path;
            EXPECT_EQ(e.rows * e.cell_h, e.height) << e.path;
        }
        datagen::Image img;
        EXPECT_TRUE(decode_image(d, &img)) << e.path << " does not decode";
    }
}

// Cell labels ("hips 4", "bl_04 1", the numbers on the HUD's weapon icons)
// sit on a plate of one dark colour. The game's data carries none of them;
// the generator prints them only when asked.
TEST_F(GeneratedData, CellLabelsAppearOnlyWhenAskedFor) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    const datagen::Rgb plate{16, 18, 28};
    auto plate_pixels = [&](const datagen::Image& img) {
        int n = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) n += img.get(x, y) == plate;
        return n;
    };
    for (const auto& e : datagen::manifest()) {
        if (e.kind != FileKind::Bmp && e.kind != FileKind::Png) continue;
        datagen::Image img;
        ASSERT_TRUE(decode_image(file(e.path), &img)) << e.path;
        EXPECT_EQ(plate_pixels(img), 0) << e.path << " carries cell labels";
    }
    const std::set<std::string> traced = {"dat/jiki0_2.bmp", "dat/img/bullet/b0.png", "dat/img/char/bl_04.bmp",
                                          "dat/img/board/weapon_icon2.bmp", "dat/img/enemy/enemyparts01.bmp"};
    int seen = 0;
    for (const datagen::Job& j : datagen::build_registry(true).jobs) {
        if (!traced.count(j.entry.path)) continue;
        ++seen;
        datagen::Image img;
        ASSERT_TRUE(decode_image(j.make(), &img)) << j.entry.path;
        EXPECT_GT(plate_pixels(img), 0) << j.entry.path << " has no labels although they were asked for";
    }
    EXPECT_EQ(seen, int(traced.size()));
}

TEST_F(GeneratedData, OpaquePicturesHoldNoMagenta) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    std::vector<std::string> opaque = {"dat/title.bmp", "dat/img/board/board.bmp", "dat/img/result.bmp", "dat/img/gameover.bmp",
                                       "dat/img/gameover_chara.bmp", "dat/img/gameover_caption.bmp", datagen::kGameClearPicture};
    for (int s = 1; s <= 6; ++s) opaque.push_back("dat/img/subtitle0" + std::to_string(s) + ".bmp");
    for (const std::string& p : opaque) {
        datagen::Image img;
        ASSERT_TRUE(decode_image(file(p), &img)) << p;
        int magenta = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) magenta += img.get(x, y) == datagen::kMagenta;
        EXPECT_EQ(magenta, 0) << p;
    }
}

TEST_F(GeneratedData, FontHasNinetySixCellsWithTheGlyphsTheGameDraws) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    const auto m = datagen::manifest();
    auto it = std::find_if(m.begin(), m.end(), [](const auto& e) { return e.path == "dat/font.png"; });
    ASSERT_NE(it, m.end());
    EXPECT_EQ(it->cell_w, 24);
    EXPECT_EQ(it->cell_h, 24);
    EXPECT_EQ(it->cols, 16);
    EXPECT_GE(it->cols * it->rows, 96);
    datagen::Image img;
    ASSERT_TRUE(decode_image(file("dat/font.png"), &img));
    auto blank = [&](int c) { return cell_blank(img, (c % 16) * 24, (c / 16) * 24, 24, 24); };
    EXPECT_TRUE(blank(' '));
    for (int c = 17; c <= 91; ++c)
        if (c != ' ') {
            EXPECT_FALSE(blank(c)) << "glyph " << c << " is empty";
        }
    for (int c = 0; c <= 16; ++c) EXPECT_TRUE(blank(c)) << c;
}

// The game steps 14 pixels per character: a glyph wider than that runs into
// its neighbour ("NORMAL"), a thin one set off-centre reads as a space ("CONF IG").
TEST_F(GeneratedData, FontGlyphsSitCentredInsideTheFourteenPixelStep) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    datagen::Image img;
    ASSERT_TRUE(decode_image(file("dat/font.png"), &img));
    for (int c = 17; c <= 91; ++c) {
        int left = 24, right = -1;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (!(img.get((c % 16) * 24 + x, (c / 16) * 24 + y) == datagen::kMagenta)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        if (right < 0) continue;  // the space
        EXPECT_LT(right, 14) << "glyph " << c << " '" << char(c) << "' spills into the next character";
        EXPECT_LE(std::abs(left - (13 - right)), 1) << "glyph " << c << " '" << char(c) << "' is off-centre";
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            EXPECT_GE(right - left + 1, 8) << "glyph " << char(c) << " leaves a gap beside it";
        }
    }
}

// Replay names are the only text set in rows closer than a glyph is tall (16
// pixels apart): the underscore in them must end above where the letters of
// the next row begin, or it shows as a bar over the next name.
TEST_F(GeneratedData, FontUnderscoreStaysAboveTheNextReplayRow) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    datagen::Image img;
    ASSERT_TRUE(decode_image(file("dat/font.png"), &img));
    auto rows = [&](int c, int* top, int* bottom) {
        *top = 24, *bottom = -1;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (!(img.get((c % 16) * 24 + x, (c / 16) * 24 + y) == datagen::kMagenta)) *top = std::min(*top, y), *bottom = std::max(*bottom, y);
    };
    int letters_top = 24, t, b;
    for (int c = 'A'; c <= 'Z'; ++c) rows(c, &t, &b), letters_top = std::min(letters_top, t);
    rows(91, &t, &b);
    ASSERT_GE(b, 0);
    EXPECT_LT(b, 16 + letters_top);
    int h_top, h_bottom;
    rows('H', &h_top, &h_bottom);
    EXPECT_GE(b, h_bottom - 2) << "the underscore sits on the letters' baseline";
}

// The replay list sets its names 16 pixels apart: any glyph's ink (its halo
// included) in one row and any glyph's in the next must leave a clear pixel
// row between them, so an underscore, a Q's tail or a comma never touches the
// letters of the name below. All ink of all drawn glyphs fits 15 rows.
TEST_F(GeneratedData, FontInkLeavesAClearRowBetweenRowsSixteenPixelsApart) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    datagen::Image img;
    ASSERT_TRUE(decode_image(file("dat/font.png"), &img));
    constexpr int kRowPitch = 16;
    int top = 24, bottom = -1, top_glyph = 0, bottom_glyph = 0;
    for (int c = 17; c <= 91; ++c)
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                if (img.get((c % 16) * 24 + x, (c / 16) * 24 + y) == datagen::kMagenta) continue;
                if (y < top) top = y, top_glyph = c;
                if (y > bottom) bottom = y, bottom_glyph = c;
            }
    ASSERT_GE(bottom, 0);
    EXPECT_LT(bottom + 1, top + kRowPitch) << "glyph " << bottom_glyph << " '" << char(bottom_glyph) << "' reaches row " << bottom
                                           << ", glyph " << top_glyph << " '" << char(top_glyph) << "' starts on row " << top;
}

// The title picture lies under every page of the title menu, dimmed on all
// but the main page. Wherever a page prints text (the font's white glyphs,
// 14 pixels a character, 24 high) the picture must be dark enough, after that
// page's dimming, for the text to read: no subtitle, machine or plate edge
// under a heading, a row or a key name.
TEST_F(GeneratedData, TitlePictureIsDarkUnderTheTextOfEveryMenuPage) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    datagen::Image img;
    ASSERT_TRUE(decode_image(file("dat/title.bmp"), &img));
    struct Text {
        const char* page;
        int brightness;
        int x, y, chars, rows, step;  // `rows` lines of up to `chars` characters, `step` apart
    };
    const Text texts[] = {
        {"main", 255, 280, 240, 8, 5, 25},           {"main cursor", 255, 260, 240, 1, 5, 25},
        {"difficulty", 120, 280, 240, 10, 4, 25},    {"difficulty cursor", 120, 260, 240, 1, 4, 25},
        {"replay list", 60, 40, 3, 28, 29, 16},      {"replay cursor", 60, 16, 3, 7, 29, 16},
        {"stage select", 120, 210, 240, 12, 1, 0},   {"stage number", 120, 410, 240, 1, 1, 0},
        {"config heading", 120, 280, 195, 6, 1, 0},  {"config rows", 120, 260, 240, 11, 3, 25},
        {"pad rows", 120, 260, 240, 15, 6, 25},      {"pad numbers", 120, 480, 240, 1, 4, 25},
        {"key heading", 120, 180, 160, 10, 1, 0},    {"key rows", 120, 160, 200, 15, 11, 20},
        {"key names", 120, 380, 200, 11, 9, 20},     {"key arrows", 120, 380, 200, 17, 4, 20},
    };
    for (const Text& t : texts) {
        int worst = 0, wx = 0, wy = 0;
        for (int r = 0; r < t.rows; ++r)
            for (int y = t.y + r * t.step; y < t.y + r * t.step + 24; ++y)
                for (int x = t.x; x < t.x + 14 * t.chars; ++x) {
                    datagen::Rgb c = img.get(x, y);
                    int lum = (299 * c.r + 587 * c.g + 114 * c.b) / 1000 * t.brightness / 255;
                    if (lum > worst) worst = lum, wx = x, wy = y;
                }
        EXPECT_LE(worst, 64) << t.page << ": the picture is too bright under the text at " << wx << "," << wy;
    }
}

// The stage-clear screen prints its numbers, texts, weapon panels and gauges
// over the result picture: wherever they go (a run of the base weapon and two
// picks gives three rows), the picture is one flat colour, so nothing of its
// own (a label, a box edge) hides under them or shows through beside them.
TEST_F(GeneratedData, ResultPictureIsFlatUnderEverythingTheGameDrawsOnIt) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    datagen::Image img;
    ASSERT_TRUE(decode_image(file("dat/img/result.bmp"), &img));
    struct Area {
        const char* what;
        int x, y, w, h;
    };
    auto text = [](const char* what, int x, int y, int chars) { return Area{what, x, y, 14 * (chars - 1) + 24, 24}; };
    std::vector<Area> areas = {
        {"seconds", 132, 116, 2 * 23 + 24, 24},
        text("REST OF TIME+%4d SEC", 279, 116, 20),
        text("TOTAL OF LIFE+%3d$", 320, 257, 18),
        text("BONUS+%6d # %3d # %3d$ = %7d PTS", 42, 397, 39),
    };
    for (int j = 0; j < 3; ++j) {
        areas.push_back({"weapon panel", 71, 177 + 60 * j, 61, 61});
        areas.push_back({"gauge", 146, 200 + 60 * j, 96, 16});
    }
    for (const Area& a : areas) {
        const datagen::Rgb first = img.get(a.x, a.y);
        int odd = 0, ox = 0, oy = 0;
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x)
                if (!(img.get(x, y) == first) && !odd++) ox = x, oy = y;
        EXPECT_EQ(odd, 0) << a.what << " at " << a.x << "," << a.y << ": the picture shows something of its own at " << ox << "," << oy;
    }
}

// The replay list fills the left of the dimmed title picture from top to bottom
// (29 rows from y 3, names from x 40, the longest the game writes 20 characters);
// the logo and the line under it keep to the right of it, so a full list reads
// clear of them. The logo's letters are the picture's brightest ink.
TEST_F(GeneratedData, TitleLogoLiesRightOfTheFullestReplayList) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    datagen::Image img;
    ASSERT_TRUE(decode_image(file("dat/title.bmp"), &img));
    auto lum = [&](int x, int y) {
        datagen::Rgb c = img.get(x, y);
        return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
    };
    // Where the logo is: the bright warm letters in the band above the menu glass.
    int logo_left = 640, logo_bottom = 0, logo_px = 0;
    for (int y = 0; y < 146; ++y)
        for (int x = 0; x < 640; ++x) {
            datagen::Rgb c = img.get(x, y);
            if (lum(x, y) > 200 && c.r > c.b + 30) logo_left = std::min(logo_left, x), logo_bottom = std::max(logo_bottom, y), ++logo_px;
        }
    ASSERT_GT(logo_px, 2000) << "no logo found";
    const int list_right = 40 + 14 * 19 + 24;  // the 20th character's cell
    EXPECT_GT(logo_left, list_right) << "the logo reaches under the replay names";
    // Nor the logo's line: above the menu glass the rows lie over sky, where
    // only the odd star shines.
    int bright = 0;
    for (int y = 3; y < 146; ++y)
        for (int x = 16; x < list_right; ++x) bright += lum(x, y) > 120;
    EXPECT_LE(bright, 200) << "bright ink under the replay rows";  // the stars give about a hundred
}

// The opening draws its three overlay layers of one set together, at x 36,
// 229 and 282 (the last one cut by the screen's edge at 640): no point of the
// screen is inked by two of them, so the face, the name and the job never pile up.
TEST_F(GeneratedData, OpeningOverlayLayersOfOneSetDoNotOverlap) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    struct Layer {
        const char* path;
        int w, x;
    };
    const Layer layers[3] = {{"dat/img/op/op3_sozai1.png", 214, 36}, {"dat/img/op/op3_sozai2.png", 160, 229}, {"dat/img/op/op3_sozai3.png", 408, 282}};
    datagen::Image img[3];
    for (int l = 0; l < 3; ++l) ASSERT_TRUE(decode_image(file(layers[l].path), &img[l])) << layers[l].path;
    for (int k = 0; k < 5; ++k) {
        std::vector<int> owner(640 * 200, -1);
        int clashes = 0;
        for (int l = 0; l < 3; ++l)
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < layers[l].w && layers[l].x + x < 640; ++x) {
                    if (img[l].get(x, 200 * k + y) == datagen::kMagenta) continue;
                    int& o = owner[y * 640 + layers[l].x + x];
                    clashes += o >= 0;
                    o = l;
                }
        EXPECT_EQ(clashes, 0) << "overlay set " << k + 1;
    }
}

// Each boss and walking fortress has an outline of its own: the first cell
// of every body sheet, scaled onto one grid, shares at most three quarters of
// its outline (intersection over union) with any other.
TEST_F(GeneratedData, BossBodiesHaveOutlinesOfTheirOwn) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    struct Body {
        const char* path;
        int w, h;  // first cell
    };
    const Body bodies[] = {
        {"dat/img/enemy/stage1/enemyR1_010_1.bmp", 352, 244}, {"dat/img/enemy/stage2/enemyR1_010_2.bmp", 308, 262},
        {"dat/img/enemy/stage3/enemyR1_010_3.bmp", 250, 170}, {"dat/img/enemy/stage4/enemyR1_010_4.bmp", 460, 208},
        {"dat/img/enemy/stage4/enemyR1_011_4.bmp", 344, 208}, {"dat/img/enemy/stage5/enemyR1_010_5.bmp", 352, 244},
        {"dat/img/enemy/stage6/enemyR1_010_6.bmp", 308, 262}, {"dat/img/enemy/stage6/enemyR1_020_6.bmp", 444, 320},
    };
    constexpr int kGrid = 48;
    std::vector<std::vector<bool>> masks;
    for (const Body& b : bodies) {
        datagen::Image img;
        ASSERT_TRUE(decode_image(file(b.path), &img)) << b.path;
        std::vector<bool> m(kGrid * kGrid);
        for (int gy = 0; gy < kGrid; ++gy)
            for (int gx = 0; gx < kGrid; ++gx)
                m[gy * kGrid + gx] = !(img.get((2 * gx + 1) * b.w / (2 * kGrid), (2 * gy + 1) * b.h / (2 * kGrid)) == datagen::kMagenta);
        masks.push_back(m);
    }
    for (size_t a = 0; a < masks.size(); ++a)
        for (size_t b = a + 1; b < masks.size(); ++b) {
            int both = 0, either = 0;
            for (int i = 0; i < kGrid * kGrid; ++i) both += masks[a][i] && masks[b][i], either += masks[a][i] || masks[b][i];
            EXPECT_LE(4 * both, 3 * either) << bodies[a].path << " and " << bodies[b].path << " share their outline";
        }
}

// Weapon select draws only the base card and the cursor's card, so the
// background carries all five where the game puts them (15 + 123 w, 54).
TEST_F(GeneratedData, WeaponSelectBackgroundShowsTheFiveChoices) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    datagen::Image img;
    ASSERT_TRUE(decode_image(file("dat/img/weapon/weapon1.bmp"), &img));
    // The emblem band of each card: a card shows its weapon, unlike its neighbours.
    auto band = [&](int w) {
        std::vector<datagen::Rgb> px;
        for (int y = 54 + 70; y < 54 + 180; ++y)
            for (int x = 15 + 123 * w + 14; x < 15 + 123 * w + 104; ++x) px.push_back(img.get(x, y));
        return px;
    };
    for (int w = 0; w < 5; ++w) {
        const auto a = band(w);
        for (int o = w + 1; o < 5; ++o) {
            const auto b = band(o);
            size_t differ = 0;
            for (size_t i = 0; i < a.size(); ++i) differ += !(a[i] == b[i]);
            EXPECT_GT(differ, a.size() / 10) << "cards " << w << " and " << o << " look alike";
        }
    }
}

TEST_F(GeneratedData, SizesTheLoadersCutMatch) {
    // A sample of the load tables, so that a slip in the generator's own tables shows.
    struct Want {
        const char* path;
        int w, h;
    };
    const Want wants[] = {
        {"dat/img/bullet/b15.png", 375, 328},         {"dat/img/bullet/b24.png", 328, 156},
        {"dat/jiki0_2.bmp", 270, 64},                 {"dat/jiki1_4.bmp", 270, 14},
        {"dat/img/enemy/enemyR1_007.bmp", 320, 432},  {"dat/img/enemy/enemyR2_009.bmp", 192, 92},
        {"dat/img/enemy/enemyR3_003.bmp", 256, 36},   {"dat/img/bak/bak9.png", 288, 924},
        {"dat/img/bak/bak26.png", 51, 156},           {"dat/img/char/bl_03_lav4.png", 304, 304},
        {"dat/img/char/bl_05_lav4.png", 512, 128},    {"dat/img/board/weapon_icon2.bmp", 366, 366},
        {"dat/img/demo/character.png", 1800, 600},    {"dat/img/demo/ce02.bmp", 546, 240},
        {"dat/img/op/op_text.bmp", 380, 1820},        {"dat/img/ed/ed_text.bmp", 380, 1680},
        {"dat/img/map/stage3/map3b.bmp", 960, 960},   {"dat/img/map/stage6/map6_1.bmp", 640, 640},
        {"dat/img/enemy/stage6/enemyR2_010_6_2.bmp", 284, 336}, {"dat/img/enemy/stage4/enemyR1_013_4.bmp", 160, 176},
        {"dat/img/enemy/stage3/enemyR1_013_4.bmp", 760, 102},   {"dat/img/gameover_chara.bmp", 220, 1000},
    };
    std::map<std::string, datagen::ManifestEntry> by_path;
    for (const auto& e : datagen::manifest()) by_path[e.path] = e;
    for (const Want& w : wants) {
        ASSERT_TRUE(by_path.count(w.path)) << w.path << " missing";
        EXPECT_EQ(by_path[w.path].width, w.w) << w.path;
        EXPECT_EQ(by_path[w.path].height, w.h) << w.path;
    }
    // Sources of derived cells hold every rectangle cut from them.
    const Want at_least[] = {{"dat/img/enemy/enemyparts01.bmp", 208, 205}, {"dat/img/item.bmp", 160, 87},
                             {"dat/img/enemy/stage1/enemyparts01_1.bmp", 230, 123}, {"dat/img/enemy/stage2/enemyparts01_2.bmp", 460, 310},
                             {"dat/img/enemy/stage3/enemyparts01_3.bmp", 468, 298}, {"dat/img/enemy/stage4/enemyparts01_4.bmp", 351, 504},
                             {"dat/img/enemy/stage5/enemyparts01_5.bmp", 230, 252}, {"dat/img/enemy/stage6/enemyparts01_6.bmp", 482, 471}};
    for (const Want& w : at_least) {
        ASSERT_TRUE(by_path.count(w.path)) << w.path;
        EXPECT_GE(by_path[w.path].width, w.w) << w.path;
        EXPECT_GE(by_path[w.path].height, w.h) << w.path;
    }
}

int code_of(uint16_t v) { return (v & 0xFF) < 16 ? (v >> 8) * 16 + (v & 0xFF) : -1; }

TEST_F(GeneratedData, StageMapsHaveAFloorAStartAndTheFloorBeyondBothEnds) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    for (int s = 1; s <= 6; ++s) {
        const std::string base = "dat/img/map/stage" + std::to_string(s) + "/map" + std::to_string(s);
        datagen::FmfMap map(1, 1, 1);
        Bytes main = file(base + ".fmf");
        ASSERT_TRUE(datagen::FmfMap::decode(main, &map)) << base;
        ASSERT_EQ(map.layers(), 4);
        EXPECT_GE(map.width(), 16);
        EXPECT_GE(map.height(), 11);
        EXPECT_LE(map.width(), 320);
        EXPECT_LE(map.height(), 80);
        int starts = 0, beyond = 0;
        for (int y = 0; y < map.height(); ++y)
            for (int x = 0; x < map.width(); ++x) {
                int c = code_of(map.get(2, x, y));
                if (c == 16) {
                    ++starts;
                    EXPECT_EQ(code_of(map.get(2, x, y + 1)), 1) << "the start stands on the floor, stage " << s;
                }
                if (c == 32) ++beyond;
                if ((c >= 1 && c <= 15) || (c >= 18 && c <= 31) || (c >= 33 && c <= 47)) {
                    EXPECT_NE(map.get(0, x, y), datagen::kNoChip) << "terrain without a chip at " << x << "," << y;
                }
            }
        EXPECT_EQ(starts, 1) << "stage " << s;
        EXPECT_EQ(beyond, 2) << "stage " << s;
        // The bottom row is floor; a scroll area's mark there (its cell left
        // empty in play) lies under the floor above it, out of reach.
        for (int x = 0; x < map.width(); ++x) {
            const int bottom = code_of(map.get(2, x, map.height() - 1));
            if (bottom == 80) EXPECT_EQ(code_of(map.get(2, x, map.height() - 2)), 1) << "scroll area mark open at column " << x;
            else EXPECT_EQ(bottom, 1) << "no floor at column " << x;
        }
        std::vector<std::string> bgs = {base + "b.fmf"};
        if (s == 4) bgs.push_back(base + "b2.fmf");
        for (const std::string& bg : bgs) {
            datagen::FmfMap b(1, 1, 1);
            ASSERT_TRUE(datagen::FmfMap::decode(file(bg), &b)) << bg;
            EXPECT_EQ(b.layers(), 2);
            EXPECT_GE(b.width(), 8);
            EXPECT_GE(b.height(), 6);
            EXPECT_LE(b.width(), 80);
            EXPECT_LE(b.height(), 20);
            for (int y = 0; y < b.height(); ++y)
                for (int x = 0; x < b.width(); ++x) EXPECT_LT(b.get(0, x, y) & 0xFF, 12) << bg;
        }
    }
}

// The set pieces beyond the way: each named code is in its layer; no
// floor-beyond cell hangs in the air over a lower end; each falling structure hangs
// over ground whose top is the depth where it bursts, in a map deep enough
// for the view to show that ground; the stage-5 scroll area holds the machine
// on the fortress's ground, wide enough for the view.
TEST_F(GeneratedData, StageMapsHoldTheirSetPieces) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    constexpr int kTerrain = 2, kSpawn = 3;
    struct Piece {
        int stage, layer, code;
        const char* what;
    };
    const Piece pieces[] = {
        {3, kSpawn, 12, "the train"},
        {3, kSpawn, 13, "the second vehicle"},
        {3, kSpawn, 14, "the first structure"},
        {3, kSpawn, 15, "the second structure"},
        {3, kTerrain, 82, "the scroll lock"},
        {3, kTerrain, 84, "rectangle A's first cell"},
        {3, kTerrain, 85, "rectangle A's last cell"},
        {3, kTerrain, 86, "rectangle B's first cell"},
        {3, kTerrain, 87, "rectangle B's last cell"},
        {3, kTerrain, 64, "the high ground's camera zone's start"},
        {3, kTerrain, 65, "the high ground's camera zone's end"},
        {4, kSpawn, 11, "the boss"},
        {4, kTerrain, 88, "the warp's first end"},
        {4, kTerrain, 89, "the warp's second end"},
        {4, kTerrain, 64, "the way's camera zone's start"},
        {4, kTerrain, 65, "the way's camera zone's end"},
        {5, kSpawn, 12, "the fortress"},
        {5, kSpawn, 15, "the structure"},
        {5, kTerrain, 80, "the scroll area's left edge and floor"},
        {5, kTerrain, 81, "the scroll area's right edge"},
        {5, kTerrain, 84, "the fortress rectangle's first cell"},
        {5, kTerrain, 85, "the fortress rectangle's last cell"},
    };
    struct Fall {
        int stage, burst_y;
    };
    const Fall falls[] = {{3, 880}, {5, 920}};

    datagen::FmfMap maps[7] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    for (int s = 1; s <= 6; ++s) {
        const std::string path = "dat/img/map/stage" + std::to_string(s) + "/map" + std::to_string(s) + ".fmf";
        ASSERT_TRUE(datagen::FmfMap::decode(file(path), &maps[s])) << path;
    }
    // The first cell holding the code in the layer, (-1, -1) for none.
    auto find = [&](int stage, int layer, int code) {
        const datagen::FmfMap& m = maps[stage];
        for (int y = 0; y < m.height(); ++y)
            for (int x = 0; x < m.width(); ++x)
                if (code_of(m.get(layer, x, y)) == code) return std::pair<int, int>{x, y};
        return std::pair<int, int>{-1, -1};
    };
    // The top of the solid ground at or below the row in the column, in pixels.
    auto ground_below = [&](int stage, int x, int row) {
        const datagen::FmfMap& m = maps[stage];
        for (int y = row; y < m.height(); ++y)
            if (code_of(m.get(kTerrain, x, y)) == 1) return y * 40;
        return -1;
    };

    for (const Piece& p : pieces) EXPECT_GE(find(p.stage, p.layer, p.code).first, 0) << "stage " << p.stage << ": " << p.what;

    for (int s = 1; s <= 6; ++s) {
        const datagen::FmfMap& m = maps[s];
        for (int y = 0; y + 1 < m.height(); ++y)
            for (int x = 0; x < m.width(); ++x)
                if (code_of(m.get(kTerrain, x, y)) == 32)
                    EXPECT_NE(m.get(kTerrain, x, y + 1), datagen::kNoChip) << "floor beyond in the air, stage " << s << " column " << x;
    }

    for (const Fall& f : falls) {
        SCOPED_TRACE(f.stage);
        const auto [x, y] = find(f.stage, kSpawn, 15);
        ASSERT_GE(x, 0);
        const int ground = ground_below(f.stage, x, y + 1);
        EXPECT_EQ(ground, f.burst_y) << "the structure bursts on the ground under it";
        EXPECT_GE(maps[f.stage].height() * 40, ground + 40) << "the view reaches that ground";
    }

    const auto [area_col, area_row] = find(5, kTerrain, 80);
    const auto [right_col, right_row] = find(5, kTerrain, 81);
    const auto [fortress_col, fortress_row] = find(5, kSpawn, 12);
    ASSERT_GE(area_col, 0);
    ASSERT_GE(right_col, 0);
    ASSERT_GE(fortress_col, 0);
    const int area_left = 40 * area_col, area_right = 40 * right_col + 40, area_bottom = (area_row + 1) * 40;
    EXPECT_GE(area_right - area_left, 640);
    EXPECT_LT(area_left, 40 * fortress_col);
    EXPECT_GT(area_right, 40 * fortress_col + 40);
    // The machine standing on the fortress's ground (29 px above its top) is inside the area.
    EXPECT_LT(ground_below(5, fortress_col, fortress_row) - 29, area_bottom);

    // Stage 4's warp: the world shifts from the first end to the second while
    // the machine is left of the first and below it. Only the tunnel lies
    // there: the way above is closed off from it along its whole length.
    // Wherever the view can stand around either end, the tunnel looks the
    // same at both, so the shift never shows; the boss waits beyond.
    const auto [from_col, from_row] = find(4, kTerrain, 88);
    const auto [to_col, to_row] = find(4, kTerrain, 89);
    ASSERT_GE(from_col, 0);
    ASSERT_GE(to_col, from_col + 4);
    EXPECT_EQ(to_row, from_row);
    const datagen::FmfMap& m4 = maps[4];
    for (int x = 0; x <= from_col; ++x) {
        const int code = code_of(m4.get(kTerrain, x, from_row - 1));  // camera zone marks are solid too
        EXPECT_TRUE(code == 1 || (code >= 64 && code <= 69)) << "the way reaches the warp area at column " << x;
    }
    // Terrain with the two ends read as the open cells they become.
    auto seen = [&](int layer, int x, int y) {
        const int v = m4.get(layer, x, y);
        return layer == kTerrain && (code_of(v) == 88 || code_of(v) == 89) ? int(datagen::kNoChip) : v;
    };
    // Columns: a view's half width and the camera's lead; rows: a view's
    // height above the tunnel's top, for a machine jumping in it.
    const int shift = to_col - from_col, reach = 13;
    for (int x = from_col - reach; x <= from_col + reach; ++x)
        for (int y = from_row - 11; y < m4.height(); ++y)
            for (int layer : {0, 1, kTerrain})
                ASSERT_EQ(seen(layer, x, y), seen(layer, x + shift, y)) << "layer " << layer << " differs at column " << x
                                                                       << " and " << x + shift << ", row " << y;
    EXPECT_GT(find(4, kSpawn, 11).first, to_col + reach) << "the boss waits beyond the loop";
}

TEST_F(GeneratedData, SoundEffectsAreTheFortyNineNamedPcmWaves) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    const char* names[49] = {"enemy_shot1", "jikishot1", "jikishot2", "jikishot3", "jikishot4", "jikishot5", "item_p", "char_death",
                             "hit", "change", "damage", "boss_death", "enemy_death0", "enemy_death1", "enemy_death2", "hougeki",
                             "enemy_shot2", "enemy_shot3", "enemy_shot4", "enemy_shot5", "rakka", "mech", "quake", "item_t",
                             "item_l", "cursor", "ok", "cancel", "enemy_shot6", "cater", "robo_down", "jump1",
                             "jump2", "mech2", "quake2", "charge", "enemy_shot7", "drill1", "drill2", "saw",
                             "drill3", "drill4", "enemy_shot8", "castle2", "jet", "fall00", "train", "ufo", "ufoout"};
    int count = 0;
    for (const auto& e : datagen::manifest()) count += e.kind == FileKind::Wav;
    EXPECT_EQ(count, 49);
    std::set<Bytes> distinct;
    for (const char* n : names) {
        Bytes d = file(std::string("dat/se/") + n + ".wav");
        ASSERT_GE(d.size(), 44u) << n;
        EXPECT_EQ(std::memcmp(d.data(), "RIFF", 4), 0) << n;
        EXPECT_EQ(std::memcmp(&d[8], "WAVEfmt ", 8), 0) << n;
        EXPECT_EQ(d[20] | d[21] << 8, 1) << n << " is not PCM";
        EXPECT_EQ(d[34] | d[35] << 8, 16) << n << " is not 16-bit";
        uint32_t rate = d[24] | d[25] << 8 | d[26] << 16 | uint32_t(d[27]) << 24;
        uint32_t data = d[40] | d[41] << 8 | d[42] << 16 | uint32_t(d[43]) << 24;
        EXPECT_EQ(data + 44, d.size()) << n;
        EXPECT_GT(data, 0u) << n;
        EXPECT_LE(data / 2.0 / rate, 3.0) << n << " is too long for an effect";
        distinct.insert(d);
    }
    EXPECT_EQ(distinct.size(), 49u);
}

struct MemFile {
    const Bytes* d;
    size_t pos = 0;
};
size_t mem_read(void* p, size_t s, size_t n, void* src) {
    auto* m = static_cast<MemFile*>(src);
    size_t k = std::min(s * n, m->d->size() - m->pos);
    std::memcpy(p, m->d->data() + m->pos, k);
    m->pos += k;
    return s ? k / s : 0;
}
int mem_seek(void* src, ogg_int64_t off, int whence) {
    auto* m = static_cast<MemFile*>(src);
    long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (long long)m->pos : (long long)m->d->size();
    long long np = base + off;
    if (np < 0 || np > (long long)m->d->size()) return -1;
    m->pos = size_t(np);
    return 0;
}
long mem_tell(void* src) { return long(static_cast<MemFile*>(src)->pos); }

TEST_F(GeneratedData, MusicDecodesAndLoopRegionsLieInsideTheStream) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    const char* names[15] = {"opening", "stage1", "stage2", "stage3", "stage4", "stage5", "stage6", "boss",
                             "boss2", "clear", "demo", "demo2", "gameover", "endgame", "ending"};
    const std::set<std::string> looping = {"stage1", "stage2", "stage3", "stage4", "stage5", "stage6", "boss", "boss2", "demo", "demo2"};
    std::set<int> serials;
    for (const char* n : names) {
        Bytes d = file(std::string("dat/music/") + n + ".ogg");
        ASSERT_GT(d.size(), 58u) << n;
        serials.insert(d[14] | d[15] << 8 | d[16] << 16 | d[17] << 24);
        MemFile mf{&d};
        OggVorbis_File vf;
        ov_callbacks cb{mem_read, mem_seek, nullptr, mem_tell};
        ASSERT_EQ(ov_open_callbacks(&mf, &vf, nullptr, 0, cb), 0) << n;
        vorbis_info* vi = ov_info(&vf, -1);
        EXPECT_GT(vi->rate, 0);
        long long total = ov_pcm_total(&vf, -1);
        EXPECT_GE(total, vi->rate * 3) << n;
        EXPECT_LE(total, vi->rate * 20) << n << " is longer than a short tune";
        long long start = -1, length = -1;
        vorbis_comment* vc = ov_comment(&vf, -1);
        for (int i = 0; i < vc->comments; ++i) {
            std::string c(vc->user_comments[i], size_t(vc->comment_lengths[i]));
            if (c.rfind("LOOPSTART=", 0) == 0) start = std::stoll(c.substr(10));
            if (c.rfind("LOOPLENGTH=", 0) == 0) length = std::stoll(c.substr(11));
        }
        if (looping.count(n)) {
            EXPECT_GE(start, 0) << n;
            EXPECT_GT(length, 0) << n;
            EXPECT_LT(start, total) << n;
            EXPECT_LE(start + length, total) << n;
            if (std::string(n) == "stage1") {
                Bytes lf = file("dat/music/stage1_loop.txt");
                std::string want = "LOOPSTART=" + std::to_string(start) + "\r\nLOOPLENGTH=" + std::to_string(length) + "\r\n";
                EXPECT_EQ(std::string(lf.begin(), lf.end()), want);
            }
        } else {
            EXPECT_EQ(start, -1) << n;
            EXPECT_EQ(length, -1) << n;
        }
        ov_clear(&vf);
    }
    EXPECT_EQ(serials.size(), 15u);
}

std::vector<std::string> crlf_lines(const Bytes& d, std::string* fault) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < d.size(); ++i) {
        if (d[i] == '\r' && i + 1 < d.size() && d[i + 1] == '\n') {
            lines.push_back(cur);
            cur.clear();
            ++i;
        } else if (d[i] == '\n' || d[i] == '\r') {
            *fault = "bare line break";
        } else if (d[i] >= 0x81 && d[i] <= 0x9F && i + 1 < d.size() && d[i + 1] >= 0x40 && d[i + 1] <= 0xFC && d[i + 1] != 0x7F) {
            cur += char(d[i]);  // a two-byte character of code page 932
            cur += char(d[++i]);
        } else if (d[i] >= 0x80 || d[i] < 0x20) {
            *fault = "byte outside printable ASCII";
        } else {
            cur += char(d[i]);
        }
    }
    if (!cur.empty()) *fault = "last line without CR LF";
    return lines;
}

TEST_F(GeneratedData, ScriptsUseCrLfShortAsciiLinesAndEndWith9999) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    std::vector<std::string> scripts = {"dat/img/op/op.txt", "dat/img/ed/ed.txt"};
    for (int s : {3, 6, 7})
        for (int p = 0; p < 6; ++p) scripts.push_back("dat/img/demo/demo" + std::to_string(s) + "_" + std::to_string(p) + ".txt");
    for (const std::string& path : scripts) {
        std::string fault;
        auto lines = crlf_lines(file(path), &fault);
        EXPECT_TRUE(fault.empty()) << path << ": " << fault;
        ASSERT_GE(lines.size(), 2u) << path;
        EXPECT_EQ(lines.back(), "9999") << path;
        // The line reader hands out 63 bytes at a time: a line of exactly 63
        // would leave its line end for the next read, an extra empty line.
        for (const std::string& l : lines) EXPECT_LE(l.size(), 62u) << path << ": " << l;
        if (path.find("/demo/") == std::string::npos) {
            // Events of four lines after the title; at most 14 (opening) or 13 (ending); durations of 1 or more.
            ASSERT_EQ((lines.size() - 2) % 4, 0u) << path;
            size_t events = (lines.size() - 2) / 4;
            EXPECT_LE(events, path.find("op.txt") != std::string::npos ? 14u : 13u) << path;
            for (size_t e = 0; e < events; ++e) EXPECT_GE(std::stoi(lines[1 + 4 * e + 2]), 1) << path;
        } else {
            const bool final_dialogue = path.find("demo7_") != std::string::npos;
            EXPECT_EQ(lines[0].size(), final_dialogue ? 4u : 3u) << path;
            ASSERT_EQ((lines.size() - 3) % 7, 0u) << path;
            for (size_t p = 2; p + 1 < lines.size(); p += 7) {
                EXPECT_EQ(lines[p].size(), final_dialogue ? 5u : 3u) << path << " page code " << lines[p];
                // Plain ASCII, which every font the kit may fall back on can
                // draw; the ideographic full stop read as a typo. Each page
                // ends its last sentence with a stop, not mid-sentence.
                std::string last;
                for (size_t k = p + 2; k < p + 5; ++k) {
                    for (unsigned char ch : lines[k]) EXPECT_LT(ch, 0x80) << path << ": " << lines[k];
                    if (!lines[k].empty()) last = lines[k];
                }
                ASSERT_FALSE(last.empty()) << path << " page " << lines[p];
                EXPECT_NE(std::string(".!?").find(last.back()), std::string::npos) << path << ": " << last;
            }
        }
    }
}

TEST_F(GeneratedData, SampleReplaysAreWholeButtonBuffers) {
    ASSERT_TRUE(result_a.ok) << result_a.error;
    for (int d = 0; d < 4; ++d) {
        Bytes r = file("dat/mihon" + std::to_string(d) + ".rpy");
        ASSERT_EQ(r.size(), 360000u);
        EXPECT_LE(r[0], 0x0F);
        EXPECT_EQ(__builtin_popcount(r[0]), 2) << "two weapons picked";
        EXPECT_TRUE(std::none_of(r.begin() + 1, r.end(), [](uint8_t b) { return b & 0x80; }));
    }
}

}  // namespace
