// Loading pictures into handles: formats, colour key, tiles, derived
// rectangles and the harmlessness of every kind of bad handle.
#include <gtest/gtest.h>

#include <vector>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/kit_test.h"
#include "tests/support/image_fixtures.h"

using fixtures::kMagenta;

namespace {

// The four opaque colours are written as 0xRRGGBB with no alpha byte; PNG inputs get 0xFF000000
// ORed in to make them opaque, and readbacks compare against these plain values.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Adds nothing to KitTest; put, load_bmp, fill and dir_ used below come from it.
class KitGraphicsLoad : public KitTest {};

// A picture whose cell (cx, cy) of cw x ch pixels has the colour colours[k].
std::vector<uint32_t> grid(int columns, int rows, int cw, int ch, const std::vector<uint32_t>& colours) {
    // The buffer holds (columns*cw) x (rows*ch) pixels in row-major order, e.g. grid(3, 2, 3, 2,
    // ...) gives 9 x 4 = 36 pixels.
    std::vector<uint32_t> px(static_cast<size_t>(columns * cw) * rows * ch, 0);
    // Each pixel finds its cell by integer division: with columns 3, cw 3, ch 2, pixel (4, 3) lies
    // in cell row 1, column 1, so it takes colours[1*3+1] = colours[4].
    for (int y = 0; y < rows * ch; ++y)
        for (int x = 0; x < columns * cw; ++x)
            px[static_cast<size_t>(y) * columns * cw + x] = colours[(y / ch) * columns + x / cw];
    return px;
}

// Reading each 2x2 block back in row order must give the file's pixels in the same order, so both
// decoders keep orientation; the PNG's opaque alpha does not appear in the readback.
TEST_F(KitGraphicsLoad, BmpAndPngLoadAndDrawTheirPixels) {
    int bmp = load_bmp(2, 2, {kRed, kGreen, kBlue, kWhite});
    int png = kit_load_graphic(
        put("a.png", fixtures::png_rgba(2, 2, {0xFF000000u | kBlue, 0xFF000000u | kWhite, 0xFF000000u | kRed,
                                               0xFF000000u | kGreen}))
            .c_str(),
        0);
    ASSERT_GT(bmp, 0);
    ASSERT_GT(png, 0);
    EXPECT_EQ(kit_test_live_graphics(), 2);
    // The last argument is the colour-key flag; neither picture holds magenta, so both show every
    // pixel either way.
    EXPECT_EQ(kit_draw_graphic(10, 20, bmp, 1), 0);
    EXPECT_EQ(kit_draw_graphic(30, 20, png, 0), 0);
    uint32_t got[4];
    ASSERT_EQ(kit_test_read_pixels(10, 20, 2, 2, got), 0);
    EXPECT_EQ(std::vector<uint32_t>(got, got + 4), (std::vector<uint32_t>{kRed, kGreen, kBlue, kWhite}));
    ASSERT_EQ(kit_test_read_pixels(30, 20, 2, 2, got), 0);
    EXPECT_EQ(std::vector<uint32_t>(got, got + 4), (std::vector<uint32_t>{kBlue, kWhite, kRed, kGreen}));
}

// Each failing case returns -1: a missing path, bytes that are not a picture, an empty file, a PNG
// cut in half, a BMP cut to 40 bytes and a null path.
TEST_F(KitGraphicsLoad, MissingOrUnreadableFilesGiveMinusOne) {
    EXPECT_EQ(kit_load_graphic((dir_ / "none.bmp").string().c_str(), 0), -1);
    EXPECT_EQ(kit_load_graphic(put("junk.png", {1, 2, 3, 4, 5, 6, 7, 8, 9}).c_str(), 0), -1);
    EXPECT_EQ(kit_load_graphic(put("empty.bmp", {}).c_str(), 0), -1);
    std::vector<unsigned char> cut = fixtures::png_rgba(4, 4, fixtures::solid(4, 4, 0xFF123456u));
    // Halving keeps the PNG's valid start, so the refusal must come from the missing rest, not
    // from the signature.
    cut.resize(cut.size() / 2);
    EXPECT_EQ(kit_load_graphic(put("cut.png", cut).c_str(), 0), -1);
    std::vector<unsigned char> bmp = fixtures::bmp24(4, 4, fixtures::solid(4, 4, kRed));
    bmp.resize(40);
    EXPECT_EQ(kit_load_graphic(put("cut.bmp", bmp).c_str(), 0), -1);
    EXPECT_EQ(kit_load_graphic(nullptr, 0), -1);
    // Zero live graphics shows that no failed load left anything allocated.
    EXPECT_EQ(kit_test_live_graphics(), 0);
}

TEST_F(KitGraphicsLoad, BadHandlesAreHarmlessEverywhere) {
    int h = load_bmp(2, 2, fixtures::solid(2, 2, kWhite));
    ASSERT_GT(h, 0);
    int stale = load_bmp(2, 2, fixtures::solid(2, 2, kWhite));
    ASSERT_EQ(kit_delete_handle(stale, 0), 0);
    int foreign = (2 << 28) | 5;  // a sound's tag
    // The bad values are zero, a negative, a deleted handle, one tagged as another kind, the value
    // one past a live handle, and the largest int; every call must answer -1.
    for (int bad : {0, -1, stale, foreign, h + 1, 0x7FFFFFFF}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(kit_draw_graphic(0, 0, bad, 1), -1);
        EXPECT_EQ(kit_draw_graphic_mirrored(0, 0, bad, 1), -1);
        EXPECT_EQ(kit_draw_graphic_rotated(5, 5, 1.0, 0.5, bad, 1), -1);
        EXPECT_EQ(kit_draw_graphic_quad(0, 0, 4, 0, 4, 4, 0, 4, bad, 1), -1);
        EXPECT_EQ(kit_derive_graphic(0, 0, 1, 1, bad), -1);
        EXPECT_EQ(kit_delete_handle(bad, 0), -1);
    }
    // None of the refused draws touched the screen, so the draw positions (0, 0) and (5, 5) still
    // read 0.
    EXPECT_EQ(kit_test_pixel(0, 0), 0u);
    EXPECT_EQ(kit_test_pixel(5, 5), 0u);
    // The live handle was never touched, and the stale one stays dead after new loads.
    EXPECT_EQ(kit_draw_graphic(0, 0, h, 1), 0);
    int later = load_bmp(2, 2, fixtures::solid(2, 2, kRed));
    // A new load must not reuse the stale handle's value, so a kept copy of it cannot reach the
    // new picture.
    EXPECT_NE(later, stale);
    EXPECT_EQ(kit_draw_graphic(0, 0, stale, 1), -1);
    // Two live graphics: h and later, with stale's deletion counted.
    EXPECT_EQ(kit_test_live_graphics(), 2);
}

TEST_F(KitGraphicsLoad, ColourKeyHidesMagentaOnlyWithTheFlag) {
    std::vector<uint32_t> px = {kMagenta, kRed, 0xFE00FF, kMagenta};
    // The same four pixels go into a BMP and an opaque PNG, so the key is checked on both
    // decoders.
    int bmp = load_bmp(2, 2, px);
    std::vector<uint32_t> argb;
    for (uint32_t p : px) argb.push_back(0xFF000000u | p);
    int png = kit_load_graphic(put("k.png", fixtures::png_rgba(2, 2, argb)).c_str(), 0);
    ASSERT_GT(bmp, 0);
    ASSERT_GT(png, 0);
    for (int h : {bmp, png}) {
        // Each handle is drawn keyed at x=0 and unkeyed at x=10 over blue, so hidden pixels show
        // blue; refilling keeps the first handle's output out of the second's check.
        fill(kBlue);
        kit_draw_graphic(0, 0, h, 1);
        kit_draw_graphic(10, 0, h, 0);
        uint32_t keyed[4], opaque[4];
        kit_test_read_pixels(0, 0, 2, 2, keyed);
        kit_test_read_pixels(10, 0, 2, 2, opaque);
        // Exact match only: (254, 0, 255) is drawn.
        EXPECT_EQ(std::vector<uint32_t>(keyed, keyed + 4), (std::vector<uint32_t>{kBlue, kRed, 0xFE00FF, kBlue}));
        // Without the flag every stored pixel, magenta included, is copied as it is.
        EXPECT_EQ(std::vector<uint32_t>(opaque, opaque + 4), px);
    }
}

TEST_F(KitGraphicsLoad, TheKeyIsTheOneSetBeforeTheLoad) {
    // The picture loads while green is the key and is drawn after the key is set back to magenta;
    // green is hidden and magenta shown, so the key in force at load time is the one used.
    kit_set_transparent_color(0, 255, 0);
    int h = load_bmp(2, 1, {kGreen, kMagenta});
    kit_set_transparent_color(255, 0, 255);
    fill(kBlue);
    kit_draw_graphic(0, 0, h, 1);
    EXPECT_EQ(kit_test_pixel(0, 0), kBlue);
    EXPECT_EQ(kit_test_pixel(1, 0), kMagenta);
}

TEST_F(KitGraphicsLoad, PngAlphaIsHonouredWithTheFlagAndIgnoredWithout) {
    int h = kit_load_graphic(
        put("a.png", fixtures::png_rgba(3, 1, {0x80FFFFFFu, 0x00FF0000u, 0xFFFF00FFu})).c_str(), 0);
    ASSERT_GT(h, 0);
    fill(0x000000);
    kit_draw_graphic(0, 0, h, 1);
    kit_draw_graphic(0, 1, h, 0);
    uint32_t half = kit_test_pixel(0, 0);
    // White at alpha 128 over black gives about 255*128/255 = 128 per channel; only the low byte
    // is checked, with one step of room for rounding.
    EXPECT_NEAR(static_cast<int>(half & 255), 128, 1);
    EXPECT_EQ(kit_test_pixel(1, 0), 0u);  // fully transparent
    EXPECT_EQ(kit_test_pixel(2, 0), 0u);  // opaque magenta is keyed as well
    // Without the flag alpha is ignored: every pixel's colour is copied in full, even the fully
    // transparent red.
    EXPECT_EQ(kit_test_pixel(0, 1), kWhite);
    EXPECT_EQ(kit_test_pixel(1, 1), kRed);
    EXPECT_EQ(kit_test_pixel(2, 1), kMagenta);
}

TEST_F(KitGraphicsLoad, TilesAreCutRowByRow) {
    std::vector<uint32_t> colours = {0x100000, 0x200000, 0x300000, 0x400000, 0x500000, 0x600000};
    // The 9x4 sheet holds a 3x2 grid of 3x2 cells; taking 5 tiles, 3 per row, gives the whole
    // first row and the first two cells of the second, so tile k shows colours[k].
    std::string path = put("sheet.bmp", fixtures::bmp24(9, 4, grid(3, 2, 3, 2, colours)));
    int out[5];
    ASSERT_EQ(kit_load_graphic_tiles(path.c_str(), 5, 3, 2, 3, 2, out, 0, 0, 0), 0);
    EXPECT_EQ(kit_test_live_graphics(), 5);
    for (int k = 0; k < 5; ++k) {
        ASSERT_GT(out[k], 0);
        EXPECT_EQ(kit_draw_graphic(100, 100, out[k], 1), 0);
        uint32_t cell[6];
        kit_test_read_pixels(100, 100, 3, 2, cell);
        for (uint32_t p : cell) EXPECT_EQ(p, colours[k]) << "cell " << k;
        // The pixels just right of and below the 3x2 block stay 0, so no tile is larger than its
        // cell.
        EXPECT_EQ(kit_test_pixel(103, 100), 0u);  // the cell is 3 x 2
        EXPECT_EQ(kit_test_pixel(100, 102), 0u);
    }
}

TEST_F(KitGraphicsLoad, OnlyTheCellsTakenMustFitTheImage) {
    // 96 cells 16 per row: six rows, though the layout names 16 rows.
    std::string font = put("font.bmp", fixtures::bmp24(16 * 4, 6 * 4, fixtures::solid(64, 24, kWhite)));
    // Filled with 77 so any write past the 96 requested entries shows.
    std::vector<int> out(97, 77);
    // 96 cells of 16 per row use rows 0 to 5, 24 pixels, which the 64x24 image holds; the layout's
    // 16 rows are not checked against the image.
    ASSERT_EQ(kit_load_graphic_tiles(font.c_str(), 96, 16, 16, 4, 4, out.data(), 0, 0, 0), 0);
    EXPECT_EQ(out[96], 77);  // nothing written past the count
    // Deleted so that the live count checked at the end covers only the failing calls.
    for (int k = 0; k < 96; ++k) kit_delete_handle(out[k], 0);

    // One cell more lies outside: every entry is -1 and nothing stays loaded.
    EXPECT_EQ(kit_load_graphic_tiles(font.c_str(), 97, 16, 16, 4, 4, out.data(), 0, 0, 0), -1);
    for (int k = 0; k < 97; ++k) EXPECT_EQ(out[k], -1) << k;
    // Cells wider than the image by one pixel.
    EXPECT_EQ(kit_load_graphic_tiles(font.c_str(), 3, 3, 1, 22, 4, out.data(), 0, 0, 0), -1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], -1);
    // No handle stays live after either failed tile load.
    EXPECT_EQ(kit_test_live_graphics(), 0);
}

TEST_F(KitGraphicsLoad, FailedTileLoadsFillEveryEntryWithMinusOne) {
    // The sheet is a valid 8x8 BMP, so every case but the first fails on its layout rather than on
    // the file.
    std::string sheet = put("s.bmp", fixtures::bmp24(8, 8, fixtures::solid(8, 8, kWhite)));
    struct Case {
        const char* why;
        std::string path;
        int columns, w, h;
    } cases[] = {
        {"missing file", (dir_ / "none.png").string(), 2, 4, 4},
        {"no columns", sheet, 0, 4, 4},
        {"empty cell", sheet, 2, 0, 4},
        {"negative cell", sheet, 2, 4, -4},
    };
    for (const Case& c : cases) {
        int out[4] = {5, 5, 5, 5};
        // Each case must fill all four entries with -1, overwriting the preset 5s.
        EXPECT_EQ(kit_load_graphic_tiles(c.path.c_str(), 4, c.columns, 2, c.w, c.h, out, 0, 0, 0), -1) << c.why;
        for (int v : out) EXPECT_EQ(v, -1) << c.why;
    }
    EXPECT_EQ(kit_test_live_graphics(), 0);
}

TEST_F(KitGraphicsLoad, DerivedHandlesShowTheirRectangleWithoutCopying) {
    // src is 4x2: row 0 is red, green, blue, white and row 1 is white, blue, green, red, so the
    // rectangle (1, 0, 2x2) is green, blue over blue, green.
    int src = load_bmp(4, 2, {kRed, kGreen, kBlue, kWhite, kWhite, kBlue, kGreen, kRed});
    int d = kit_derive_graphic(1, 0, 2, 2, src);
    ASSERT_GT(d, 0);
    kit_draw_graphic(0, 0, d, 1);
    uint32_t got[4];
    kit_test_read_pixels(0, 0, 2, 2, got);
    EXPECT_EQ(std::vector<uint32_t>(got, got + 4), (std::vector<uint32_t>{kGreen, kBlue, kBlue, kGreen}));
    // Pixel (2, 0) stays 0: only the 2x2 rectangle is drawn.
    EXPECT_EQ(kit_test_pixel(2, 0), 0u);

    // A rectangle of a derived handle is taken within it.
    int dd = kit_derive_graphic(1, 1, 1, 1, d);
    // The rectangle is taken within d: d's (1, 1) is src's (2, 1), green, and nothing is drawn to
    // its right.
    kit_draw_graphic(20, 0, dd, 1);
    EXPECT_EQ(kit_test_pixel(20, 0), kGreen);
    EXPECT_EQ(kit_test_pixel(21, 0), 0u);

    // A rectangle reaching past the source is cut to it; one wholly outside fails.
    int cut = kit_derive_graphic(3, 0, 5, 5, src);
    // The rectangle from (3, 0) of 5x5 is cut to src's last column, two rows: white over red, with
    // (41, 0) left at 0.
    kit_draw_graphic(40, 0, cut, 1);
    EXPECT_EQ(kit_test_pixel(40, 0), kWhite);
    EXPECT_EQ(kit_test_pixel(40, 1), kRed);
    EXPECT_EQ(kit_test_pixel(41, 0), 0u);
    // Starting at x=4 leaves no column of the 4-wide source, and a width of 0 is refused as well.
    EXPECT_EQ(kit_derive_graphic(4, 0, 2, 2, src), -1);
    EXPECT_EQ(kit_derive_graphic(0, 0, 0, 2, src), -1);
}

TEST_F(KitGraphicsLoad, DerivedHandleSurvivesItsSourceInEitherOrder) {
    // With the source deleted first the derived handle still shows src's (1, 0), green; with the
    // derived deleted first the source still draws red at (0, 0).
    for (bool source_first : {true, false}) {
        SCOPED_TRACE(source_first);
        int src = load_bmp(2, 1, {kRed, kGreen});
        int d = kit_derive_graphic(1, 0, 1, 1, src);
        ASSERT_GT(d, 0);
        int first = source_first ? src : d, second = source_first ? d : src;
        EXPECT_EQ(kit_delete_handle(first, 0), 0);
        EXPECT_EQ(kit_draw_graphic(0, 0, first, 1), -1);
        // Clears the previous pass's pixels so the colour read belongs to this draw.
        fill(0);
        EXPECT_EQ(kit_draw_graphic(0, 0, second, 1), 0);
        EXPECT_EQ(kit_test_pixel(0, 0), source_first ? kGreen : kRed);
        EXPECT_EQ(kit_delete_handle(second, 0), 0);
        // A second delete of the same handle fails, and the live count returns to zero each pass.
        EXPECT_EQ(kit_delete_handle(second, 0), -1);
        EXPECT_EQ(kit_test_live_graphics(), 0);
    }
}

TEST_F(KitGraphicsLoad, ShutdownReleasesEveryGraphic) {
    int h = load_bmp(2, 2, fixtures::solid(2, 2, kWhite));
    int d = kit_derive_graphic(0, 0, 1, 1, h);
    ASSERT_GT(d, 0);
    // Shutdown releases the source and its derived handle alike, and loads fail until kit_init
    // runs again.
    kit_shutdown();
    EXPECT_EQ(kit_test_live_graphics(), 0);
    EXPECT_EQ(kit_load_graphic(put("x.bmp", fixtures::bmp24(1, 1, {kRed})).c_str(), 0), -1);  // kit is down
    ASSERT_EQ(kit_init(), 0);
    // Handles issued before shutdown stay refused after kit_init.
    EXPECT_EQ(kit_draw_graphic(0, 0, h, 1), -1);
    EXPECT_EQ(kit_delete_handle(d, 0), -1);
}

}  // namespace
