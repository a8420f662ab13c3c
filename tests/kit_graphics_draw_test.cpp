// Drawing: blend modes, brightness, rotation about integer halves, stretched
// quads, boxes, clipping, filtering, text and the draw log, checked on the
// pixels of the back buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "tests/support/image_fixtures.h"

using fixtures::kMagenta;

namespace {

// Colours are 0xRRGGBB, as channel's shifts of 16, 8 and 0 read them; kGrey is 100 in each
// channel.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kGrey = 0x646464;

class KitGraphicsDraw : public KitTest {
protected:
    // The bounding box of the non-black pixels in a region; false when none.
    bool lit_bounds(int x0, int y0, int w, int h, int* bx1, int* by1, int* bx2, int* by2) {
        // Rows are read in row-major order, and any non-zero pixel counts as lit. The bounds are
        // half-open: lit columns 10 to 12 give bx1 10 and bx2 13. The ±2^30 starting values let
        // the first lit pixel set all four bounds.
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        kit_test_read_pixels(x0, y0, w, h, px.data());
        bool any = false;
        *bx1 = *by1 = 1 << 30;
        *bx2 = *by2 = -(1 << 30);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[static_cast<size_t>(y) * w + x] != 0) {
                    any = true;
                    *bx1 = std::min(*bx1, x0 + x);
                    *by1 = std::min(*by1, y0 + y);
                    *bx2 = std::max(*bx2, x0 + x + 1);
                    *by2 = std::max(*by2, y0 + y + 1);
                }
        return any;
    }
    int lit_count(int x0, int y0, int w, int h) {
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        kit_test_read_pixels(x0, y0, w, h, px.data());
        int n = 0;
        for (uint32_t p : px) n += p != 0;
        return n;
    }
};

// Takes one 8-bit channel; shift 16 is red, 8 green and 0 blue.
int channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 255); }

// With flag 1 the magenta texel is keyed out and grey shows through. Alpha 128 turns white over
// 100 into 100 + 155 * 128 / 255 ≈ 178. Add 128 gives 100 + 128 = 228. KIT_BLEND_NONE ignores its
// parameter.
TEST_F(KitGraphicsDraw, BlendModeAndParameterTable) {
    // A white texel and a keyed texel drawn over grey 100.
    int img = load_bmp(2, 1, {kWhite, kMagenta});
    struct Case {
        int mode, param, flag;
        int white_over_grey, key_over_grey;  // red channel expected
    } cases[] = {
        {KIT_BLEND_NONE, 0, 1, 255, 100},     {KIT_BLEND_NONE, 100, 1, 255, 100},
        {KIT_BLEND_NONE, 0, 0, 255, 255},     {KIT_BLEND_ALPHA, 0, 1, 100, 100},
        {KIT_BLEND_ALPHA, 128, 1, 178, 100},  {KIT_BLEND_ALPHA, 255, 1, 255, 100},
        {KIT_BLEND_ALPHA, 128, 0, 178, 178},  {KIT_BLEND_ADD, 0, 1, 100, 100},
        {KIT_BLEND_ADD, 128, 1, 228, 100},    {KIT_BLEND_ADD, 255, 1, 255, 100},
        {KIT_BLEND_ADD, 64, 0, 164, 164},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " param " << c.param << " flag " << c.flag);
        fill(kGrey);
        ASSERT_EQ(kit_set_blend_mode(c.mode, c.param), 0);
        ASSERT_EQ(kit_draw_graphic(0, 0, img, c.flag), 0);
        // Restored before the checks, so each case starts from the plain mode, whatever the
        // previous case set.
        kit_set_blend_mode(KIT_BLEND_NONE, 0);
        EXPECT_NEAR(channel(kit_test_pixel(0, 0), 16), c.white_over_grey, 1);
        EXPECT_NEAR(channel(kit_test_pixel(1, 0), 16), c.key_over_grey, 1);
        // Green of the magenta texel: 0 drawn over 100.
        int key_green = c.flag ? 100 : (c.mode == KIT_BLEND_NONE ? 0 : (c.mode == KIT_BLEND_ALPHA ? 100 - 100 * c.param / 255 : 100));
        EXPECT_NEAR(channel(kit_test_pixel(1, 0), 8), key_green, 1);
    }
}

TEST_F(KitGraphicsDraw, BrightnessMultipliesPicturesBoxesAndText) {
    // Brightness scales each channel by b / 255: 200 * 120 / 255 = 94, 100 → 47 and 50 → 23. The
    // white box becomes 0x78 (120).
    int img = load_bmp(1, 1, {0xC86432});  // 200, 100, 50
    fill(0);
    kit_set_draw_brightness(120, 120, 120);
    kit_draw_graphic(0, 0, img, 1);
    kit_draw_box(2, 0, 3, 1, kWhite, 1);
    // Green 128 halves 100 to 50 and blue 0 removes 50, for both the plain and the rotated draw.
    // 255 in every channel leaves the texel exact.
    kit_set_draw_brightness(255, 128, 0);
    kit_draw_graphic(4, 0, img, 1);
    kit_draw_graphic_rotated(6, 0, 1.0, 0.0, img, 1);
    kit_set_draw_brightness(255, 255, 255);
    kit_draw_graphic(8, 0, img, 1);
    uint32_t p = kit_test_pixel(0, 0);
    EXPECT_NEAR(channel(p, 16), 200 * 120 / 255, 1);
    EXPECT_NEAR(channel(p, 8), 100 * 120 / 255, 1);
    EXPECT_NEAR(channel(p, 0), 50 * 120 / 255, 1);
    EXPECT_EQ(kit_test_pixel(2, 0), 0x787878u);
    for (int x : {4, 6}) {
        p = kit_test_pixel(x, 0);
        EXPECT_EQ(channel(p, 16), 200);
        EXPECT_NEAR(channel(p, 8), 50, 1);
        EXPECT_EQ(channel(p, 0), 0);
    }
    EXPECT_EQ(kit_test_pixel(8, 0), 0xC86432u);
}

// The right and bottom edges are exclusive: (10,20)–(13,22) covers 3 × 2 = 6 pixels. Zero width or
// height, or reversed corners, draw nothing.
TEST_F(KitGraphicsDraw, BoxesAreHalfOpenAndEmptyWhenDegenerate) {
    fill(0);
    EXPECT_EQ(kit_draw_box(10, 20, 13, 22, kRed, 1), 0);
    int x1, y1, x2, y2;
    ASSERT_TRUE(lit_bounds(0, 0, 40, 40, &x1, &y1, &x2, &y2));
    EXPECT_EQ(x1, 10);
    EXPECT_EQ(y1, 20);
    EXPECT_EQ(x2, 13);
    EXPECT_EQ(y2, 22);
    EXPECT_EQ(lit_count(0, 0, 40, 40), 6);
    for (auto [a, b, c, d] : std::vector<std::array<int, 4>>{{50, 50, 50, 60}, {50, 50, 60, 50}, {60, 50, 50, 60},
                                                             {50, 60, 60, 50}}) {
        EXPECT_EQ(kit_draw_box(a, b, c, d, kWhite, 1), 0);
    }
    EXPECT_EQ(lit_count(40, 40, 40, 40), 0);
    // Far off-screen corners neither crash nor wrap.
    EXPECT_EQ(kit_draw_box(-2000000000, -2000000000, 2000000000, 2000000000, kBlue, 1), 0);
    EXPECT_EQ(kit_test_pixel(639, 479), kBlue);
}

// The outline of a 4 × 3 box has 2 * 4 + 2 * 1 = 10 edge pixels. Under additive 255, a pixel drawn
// twice would read 0x808080, so exactly 0x404040 proves each edge pixel is drawn once.
TEST_F(KitGraphicsDraw, BoxOutlineDrawsTheEdgePixelsOnce) {
    fill(0);
    kit_set_blend_mode(KIT_BLEND_ADD, 255);
    kit_draw_box(10, 10, 14, 13, 0x404040, 0);
    kit_set_blend_mode(KIT_BLEND_NONE, 0);
    EXPECT_EQ(lit_count(0, 0, 30, 30), 10);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{10, 10}, {13, 10}, {10, 12}, {13, 12}, {10, 11}})
        EXPECT_EQ(kit_test_pixel(x, y), 0x404040u) << x << "," << y;
    EXPECT_EQ(kit_test_pixel(11, 11), 0u);
}

// Add 128 of 196 over 50 gives 50 + 98 = 148. Alpha 128 of 250 gives 50 + 200 * 128 / 255 ≈ 150.
// NONE ignores its 100, so the colour lands unchanged.
TEST_F(KitGraphicsDraw, BoxesTakeTheBlendMode) {
    fill(0x323232);  // 50
    kit_set_blend_mode(KIT_BLEND_ADD, 128);
    kit_draw_box(0, 0, 1, 1, kit_make_color(196, 196, 196), 1);
    kit_set_blend_mode(KIT_BLEND_ALPHA, 128);
    kit_draw_box(1, 0, 2, 1, kit_make_color(250, 250, 250), 1);
    kit_set_blend_mode(KIT_BLEND_NONE, 100);
    kit_draw_box(2, 0, 3, 1, kit_make_color(7, 8, 9), 1);
    EXPECT_NEAR(channel(kit_test_pixel(0, 0), 0), 148, 1);
    EXPECT_NEAR(channel(kit_test_pixel(1, 0), 0), 150, 1);
    EXPECT_EQ(kit_test_pixel(2, 0), 0x070809u);
}

// The pivot is (w / 2, h / 2) with integer division. A 5-wide image at x 100 covers 98 to 102, and
// at scale 2 it covers 96 to 105, so the pivot stays on the grid.
TEST_F(KitGraphicsDraw, RotatedDrawsAreCentredOnIntegerHalves) {
    struct Case {
        int w, h;
    } cases[] = {{4, 4}, {5, 5}, {5, 2}, {1, 1}, {37, 37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        fill(0);
        int img = load_bmp(c.w, c.h, fixtures::solid(c.w, c.h, kWhite));
        ASSERT_EQ(kit_draw_graphic_rotated(100, 100, 1.0, 0.0, img, 1), 0);
        int x1, y1, x2, y2;
        ASSERT_TRUE(lit_bounds(40, 40, 120, 120, &x1, &y1, &x2, &y2));
        EXPECT_EQ(x1, 100 - c.w / 2);
        EXPECT_EQ(y1, 100 - c.h / 2);
        EXPECT_EQ(x2, 100 - c.w / 2 + c.w);
        EXPECT_EQ(y2, 100 - c.h / 2 + c.h);
        // Scale 2 doubles about the same centre.
        fill(0);
        ASSERT_EQ(kit_draw_graphic_rotated(100, 100, 2.0, 0.0, img, 1), 0);
        ASSERT_TRUE(lit_bounds(0, 0, 200, 200, &x1, &y1, &x2, &y2));
        EXPECT_EQ(x1, 100 - 2 * (c.w / 2));
        EXPECT_EQ(x2 - x1, 2 * c.w);
        EXPECT_EQ(y2 - y1, 2 * c.h);
        kit_delete_handle(img, 0);
    }
}

// Pixel centres turn about the grid corner (1,1). Green's centre offset (+0.5,-0.5) becomes
// (+0.5,+0.5) after a clockwise quarter turn, landing at (50,50). 256 * 0.006135 = 1.57056 is
// close enough to π/2 to land on the same pixels.
TEST_F(KitGraphicsDraw, RotationIsClockwiseOnScreen) {
    // 3 x 2: top row red, green, blue; bottom row white. Pivot (1, 1), at (50, 50).
    int img = load_bmp(3, 2, {kRed, kGreen, kBlue, kWhite, kWhite, kWhite});
    struct Case {
        double radians;
        int red_x, red_y, green_x, green_y, blue_x, blue_y, white_x, white_y;
    } cases[] = {
        {M_PI / 2, 50, 49, 50, 50, 50, 51, 49, 50},      // a quarter turn clockwise
        {256 * 0.006135, 50, 49, 50, 50, 50, 51, 49, 50},  // the game's quarter turn
        {512 * 0.006135, 50, 50, 49, 50, 48, 50, 49, 49},  // half a turn
        {-256 * 0.006135, 49, 50, 49, 49, 49, 48, 50, 50}, // a quarter turn back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radians);
        fill(0);
        ASSERT_EQ(kit_draw_graphic_rotated(50, 50, 1.0, c.radians, img, 1), 0);
        EXPECT_EQ(kit_test_pixel(c.red_x, c.red_y), kRed);
        EXPECT_EQ(kit_test_pixel(c.green_x, c.green_y), kGreen);
        EXPECT_EQ(kit_test_pixel(c.blue_x, c.blue_y), kBlue);
        EXPECT_EQ(kit_test_pixel(c.white_x, c.white_y), kWhite);
        // Six lit pixels means no texel was lost or doubled by the turn.
        EXPECT_EQ(lit_count(40, 40, 20, 20), 6);
    }
}

// 20 * (cos 0.3 + sin 0.3) = 20 * (0.955 + 0.296) ≈ 25. The area stays near 20 * 20 = 400, with
// slack for the sampled edges.
TEST_F(KitGraphicsDraw, AnyAngleTurnsAboutTheCentre) {
    int img = load_bmp(20, 20, fixtures::solid(20, 20, kWhite));
    fill(0);
    ASSERT_EQ(kit_draw_graphic_rotated(100, 100, 1.0, 0.3, img, 1), 0);
    int x1, y1, x2, y2;
    ASSERT_TRUE(lit_bounds(60, 60, 80, 80, &x1, &y1, &x2, &y2));
    // A square turned by 0.3 rad spans 20 (cos + sin) = 25 pixels.
    EXPECT_NEAR(x2 - x1, 25, 2);
    EXPECT_NEAR(y2 - y1, 25, 2);
    EXPECT_NEAR((x1 + x2) / 2.0, 100, 1.5);
    EXPECT_NEAR((y1 + y2) / 2.0, 100, 1.5);
    EXPECT_NEAR(lit_count(60, 60, 80, 80), 400, 30);
}

// A zero scale succeeds and draws nothing, while a NaN or huge scale is rejected with -1.
TEST_F(KitGraphicsDraw, ScaleZeroDrawsNothing) {
    int img = load_bmp(8, 8, fixtures::solid(8, 8, kWhite));
    fill(0);
    EXPECT_EQ(kit_draw_graphic_rotated(100, 100, 0.0, 0.0, img, 1), 0);
    EXPECT_EQ(kit_draw_graphic_rotated(100, 100, 0.0, 1.0, img, 0), 0);
    EXPECT_EQ(lit_count(80, 80, 40, 40), 0);
    EXPECT_EQ(kit_draw_graphic_rotated(100, 100, NAN, 1.0, img, 0), -1);
    EXPECT_EQ(kit_draw_graphic_rotated(100, 100, 1e9, 1.0, img, 0), -1);
}

// Only the colours and the count are pinned: exactly the two texels appear, with no blending and
// no extra pixels.
TEST_F(KitGraphicsDraw, NegativeScaleIsAHalfTurn) {
    int img = load_bmp(2, 1, {kRed, kGreen});
    fill(0);
    kit_draw_graphic_rotated(50, 50, -1.0, 0.0, img, 1);
    // Pivot (1, 0): red at offset -1 goes to +1 ... turned about the pixel grid.
    std::set<uint32_t> seen;
    for (int x = 47; x < 54; ++x)
        for (int y = 47; y < 54; ++y)
            if (uint32_t p = kit_test_pixel(x, y)) seen.insert(p);
    EXPECT_EQ(seen, (std::set<uint32_t>{kRed, kGreen}));
    EXPECT_EQ(lit_count(45, 45, 10, 10), 2);
}

// The texels reverse within the same rectangle, and the keyed texel stays transparent over blue.
TEST_F(KitGraphicsDraw, MirroredDrawFlipsLeftToRight) {
    int img = load_bmp(3, 1, {kRed, kGreen, kMagenta});
    fill(kBlue);
    ASSERT_EQ(kit_draw_graphic_mirrored(10, 10, img, 1), 0);
    EXPECT_EQ(kit_test_pixel(10, 10), kBlue);  // the keyed texel, now on the left
    EXPECT_EQ(kit_test_pixel(11, 10), kGreen);
    EXPECT_EQ(kit_test_pixel(12, 10), kRed);
}

// Corners go clockwise from the top-left. The loop leaves the last case on screen, so the quarter
// checks after it need the stretched case to stay last.
TEST_F(KitGraphicsDraw, UprightQuadsCoverExactlyTheirRectangle) {
    int img = load_bmp(2, 2, {kRed, kGreen, kBlue, kWhite});
    struct Case {
        int x1, y1, x2, y2;  // top-left and bottom-right
        int lit;
    } cases[] = {
        {100, 100, 101, 108, 8},   // one pixel wide
        {100, 100, 100, 108, 0},   // no width
        {100, 100, 110, 100, 0},   // no height
        {100, 100, 110, 108, 80},  // stretched 5 x 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        fill(0);
        EXPECT_EQ(kit_draw_graphic_quad(c.x1, c.y1, c.x2, c.y1, c.x2, c.y2, c.x1, c.y2, img, 1), 0);
        EXPECT_EQ(lit_count(90, 90, 40, 40), c.lit);
        int x1, y1, x2, y2;
        if (c.lit && lit_bounds(90, 90, 40, 40, &x1, &y1, &x2, &y2)) {
            EXPECT_EQ(x1, c.x1);
            EXPECT_EQ(y1, c.y1);
            EXPECT_EQ(x2, c.x2);
            EXPECT_EQ(y2, c.y2);
        }
    }
    // The stretched quad keeps the picture's quarters.
    EXPECT_EQ(kit_test_pixel(100, 100), kRed);
    EXPECT_EQ(kit_test_pixel(109, 100), kGreen);
    EXPECT_EQ(kit_test_pixel(100, 107), kBlue);
    EXPECT_EQ(kit_test_pixel(109, 107), kWhite);
}

// (182,182) is 18 + 18 = 36 from the centre in x plus y, beyond the diamond's radius of 20, so it
// stays dark.
TEST_F(KitGraphicsDraw, OtherQuadsAreDrawnAsTwoTriangles) {
    int img = load_bmp(4, 4, fixtures::solid(4, 4, kWhite));
    fill(0);
    // A diamond around (200, 200).
    EXPECT_EQ(kit_draw_graphic_quad(200, 180, 220, 200, 200, 220, 180, 200, img, 1), 0);
    EXPECT_EQ(kit_test_pixel(200, 200), kWhite);
    EXPECT_EQ(kit_test_pixel(182, 182), 0u);
    EXPECT_EQ(kit_test_pixel(218, 218), 0u);
}

// The clip is half-open: (10,10)–(20,20) passes 100 pixels, so (20,20) stays dark. It survives
// kit_clear_screen, and setting the draw target again clears it, so 30 × 30 = 900 pixels are lit.
// Target 0 is rejected.
TEST_F(KitGraphicsDraw, ClipAreaLimitsDrawingUntilTheTargetIsSetAgain) {
    fill(0);
    kit_set_clip_area(10, 10, 20, 20);
    kit_draw_box(0, 0, 30, 30, kWhite, 1);
    EXPECT_EQ(lit_count(0, 0, 40, 40), 100);
    EXPECT_EQ(kit_test_pixel(10, 10), kWhite);
    EXPECT_EQ(kit_test_pixel(20, 20), 0u);
    // Clearing ignores the clip.
    kit_clear_screen();
    EXPECT_EQ(lit_count(0, 0, 40, 40), 0);
    kit_draw_box(0, 0, 30, 30, kWhite, 1);
    EXPECT_EQ(lit_count(0, 0, 40, 40), 100);
    ASSERT_EQ(kit_set_draw_target(KIT_SCREEN_BACK), 0);
    kit_draw_box(0, 0, 30, 30, kWhite, 1);
    EXPECT_EQ(lit_count(0, 0, 40, 40), 900);
    EXPECT_EQ(kit_set_draw_target(0), -1);
}

// {5,5,10,8} clears 5 × 3 = 15 pixels, with (10,8) just outside. nullptr clears the whole 640 ×
// 480.
TEST_F(KitGraphicsDraw, ClearScreenRectClearsOnlyItsRectangle) {
    fill(kWhite);
    KitRect r{5, 5, 10, 8};
    EXPECT_EQ(kit_clear_screen_rect(&r), 0);
    EXPECT_EQ(lit_count(0, 0, 20, 20), 400 - 15);
    EXPECT_EQ(kit_test_pixel(5, 5), 0u);
    EXPECT_EQ(kit_test_pixel(10, 8), kWhite);
    EXPECT_EQ(kit_clear_screen_rect(nullptr), 0);
    EXPECT_EQ(lit_count(0, 0, 640, 480), 0);
}

TEST_F(KitGraphicsDraw, BilinearFilterSmoothsScaledDrawsAndNearestDoesNot) {
    int img = load_bmp(2, 1, {0x000000, kWhite});
    // Indexed by the filter value, which relies on KIT_FILTER_NEAREST being 0 and
    // KIT_FILTER_BILINEAR being 1.
    std::set<int> values[2];
    for (int filter : {KIT_FILTER_NEAREST, KIT_FILTER_BILINEAR}) {
        fill(kBlue);
        ASSERT_EQ(kit_set_texture_filter(filter), 0);
        // Scale 8 with pivot 1 spans x 92 to 107. Flag 0 draws the black texel too, so nearest
        // filtering gives only 0 and 255.
        kit_draw_graphic_rotated(100, 100, 8.0, 0.0, img, 0);
        for (int x = 92; x < 108; ++x) values[filter].insert(channel(kit_test_pixel(x, 100), 16));
    }
    kit_set_texture_filter(KIT_FILTER_NEAREST);
    EXPECT_EQ(values[0], (std::set<int>{0, 255}));
    EXPECT_GT(values[1].size(), 2u);
}

// Magenta's blue is 255, so a blue of 0 at every sampled pixel shows that smoothing never mixes in
// the keyed texels.
TEST_F(KitGraphicsDraw, BilinearEdgesDoNotTakeTheKeyColour) {
    // A red texel beside keyed ones, scaled up smoothly over black: the edge
    // fades towards red, never towards magenta.
    int img = load_bmp(3, 1, {kMagenta, kRed, kMagenta});
    fill(0);
    kit_set_texture_filter(KIT_FILTER_BILINEAR);
    kit_draw_graphic_rotated(100, 100, 10.0, 0.0, img, 1);
    kit_set_texture_filter(KIT_FILTER_NEAREST);
    for (int x = 70; x < 130; ++x) EXPECT_EQ(channel(kit_test_pixel(x, 100), 0), 0) << x;
}

// The first lit column may sit up to 3 pixels right of x, and size 16 fits within 17 rows below y.
TEST_F(KitGraphicsDraw, TextIsDrawnFromItsTopLeftInItsColour) {
    fill(0);
    kit_set_font_size(16);
    kit_set_font_thickness(3);
    ASSERT_EQ(kit_draw_text(100, 200, "Velkaris", kit_make_color(255, 0, 0), 0), 0);
    int x1, y1, x2, y2;
    ASSERT_TRUE(lit_bounds(0, 150, 640, 100, &x1, &y1, &x2, &y2));
    EXPECT_GE(x1, 100);
    EXPECT_LE(x1, 103);
    EXPECT_GE(y1, 200);
    EXPECT_LE(y2, 200 + 17);
    EXPECT_GT(x2 - x1, 40);
    // Only red is drawn, anti-aliased.
    std::vector<uint32_t> px(static_cast<size_t>(x2 - x1) * (y2 - y1));
    kit_test_read_pixels(x1, y1, x2 - x1, y2 - y1, px.data());
    std::set<int> reds;
    for (uint32_t p : px) {
        // Green and blue stay 0, and more than three red levels including 255 show anti-aliasing.
        EXPECT_EQ(p & 0xFFFF, 0u);
        reds.insert(channel(p, 16));
    }
    EXPECT_TRUE(reds.count(255));
    EXPECT_GT(reds.size(), 3u);
    // Japanese text in code page 932 ("テスト") draws too; bold is wider.
    fill(0);
    EXPECT_EQ(kit_draw_text(10, 10, "\x83\x65\x83\x58\x83\x67", kWhite, 0), 0);
    int n_regular = lit_count(0, 0, 100, 40);
    EXPECT_GT(n_regular, 20);
    fill(0);
    // A larger thickness must light more pixels than thickness 3 for the same text.
    kit_set_font_thickness(7);
    EXPECT_EQ(kit_draw_text(10, 10, "\x83\x65\x83\x58\x83\x67", kWhite, 0), 0);
    EXPECT_GT(lit_count(0, 0, 100, 40), n_regular);
    // Larger sizes give taller text.
    fill(0);
    kit_set_font_size(32);
    kit_draw_text(10, 10, "H", kWhite, 0);
    ASSERT_TRUE(lit_bounds(0, 0, 100, 100, &x1, &y1, &x2, &y2));
    EXPECT_GT(y2 - y1, 16);
    EXPECT_EQ(kit_draw_text(0, 0, "", kWhite, 0), 0);
    // An empty string succeeds, and a null one fails with -1.
    EXPECT_EQ(kit_draw_text(0, 0, nullptr, kWhite, 0), -1);
}

// Each "I" has its own 20-column band, and the brightest green in it is measured. Brightness 128
// gives 128, and alpha 64 over black gives 64.
TEST_F(KitGraphicsDraw, TextTakesBlendAndBrightness) {
    fill(0);
    kit_draw_text(10, 10, "I", kWhite, 0);
    kit_set_draw_brightness(128, 128, 128);
    kit_draw_text(30, 10, "I", kWhite, 0);
    kit_set_draw_brightness(255, 255, 255);
    kit_set_blend_mode(KIT_BLEND_ALPHA, 64);
    kit_draw_text(50, 10, "I", kWhite, 0);
    kit_set_blend_mode(KIT_BLEND_NONE, 0);
    auto brightest = [&](int x0) {
        int best = 0;
        for (int x = x0; x < x0 + 20; ++x)
            for (int y = 5; y < 35; ++y) best = std::max(best, channel(kit_test_pixel(x, y), 8));
        return best;
    };
    EXPECT_EQ(brightest(10), 255);
    EXPECT_NEAR(brightest(30), 128, 1);
    EXPECT_NEAR(brightest(50), 64, 1);
}

// Calls are logged as made, even with handles -1 or 0, along with the blend state at that moment.
// kit_set_blend_mode itself is not logged, so six draws give six entries. Switching off keeps the
// log, and switching on clears it.
TEST_F(KitGraphicsDraw, DrawLogRecordsEveryCallAsMade) {
    int img = load_bmp(2, 2, fixtures::solid(2, 2, kWhite));
    kit_draw_graphic(1, 1, img, 1);  // before recording: not logged
    kit_test_record_draws(1);
    kit_set_blend_mode(KIT_BLEND_ADD, 200);
    kit_draw_graphic(3, 4, img, 1);
    kit_draw_graphic_mirrored(5, 6, -1, 0);
    kit_draw_graphic_rotated(7, 8, 0.5, 1.25, 0, 1);
    kit_set_blend_mode(KIT_BLEND_NONE, 0);
    kit_draw_graphic_quad(1, 2, 9, 2, 9, 12, 1, 12, img, 1);
    kit_draw_box(10, 11, 12, 13, 0x123456, 1);
    kit_draw_text(14, 15, "x", 0xABCDEF, 0);
    const auto& calls = kit_test_draw_calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].op, KitDrawOp::Graphic);
    EXPECT_EQ(calls[0].x, 3);
    EXPECT_EQ(calls[0].y, 4);
    EXPECT_EQ(calls[0].handle, img);
    EXPECT_EQ(calls[0].blend_mode, KIT_BLEND_ADD);
    EXPECT_EQ(calls[0].blend_param, 200);
    EXPECT_EQ(calls[1].op, KitDrawOp::Mirrored);
    EXPECT_EQ(calls[1].handle, -1);
    EXPECT_EQ(calls[1].transparent, 0);
    EXPECT_EQ(calls[2].op, KitDrawOp::Rotated);
    EXPECT_EQ(calls[2].x, 7);
    EXPECT_EQ(calls[2].handle, 0);
    EXPECT_DOUBLE_EQ(calls[2].scale, 0.5);
    EXPECT_DOUBLE_EQ(calls[2].radians, 1.25);
    EXPECT_EQ(calls[3].op, KitDrawOp::Quad);
    EXPECT_EQ(calls[3].x2, 9);
    EXPECT_EQ(calls[3].y2, 12);
    EXPECT_EQ(calls[3].blend_mode, KIT_BLEND_NONE);
    EXPECT_EQ(calls[4].op, KitDrawOp::Box);
    EXPECT_EQ(calls[4].x2, 12);
    EXPECT_EQ(calls[4].color, 0x123456u);
    EXPECT_EQ(calls[5].op, KitDrawOp::Text);
    EXPECT_EQ(calls[5].x, 14);
    EXPECT_EQ(calls[5].color, 0xABCDEFu);
    kit_test_record_draws(0);
    kit_draw_graphic(1, 1, img, 1);
    EXPECT_EQ(kit_test_draw_calls().size(), 6u);  // off: kept, not grown
    kit_test_record_draws(1);
    EXPECT_TRUE(kit_test_draw_calls().empty());  // on again: cleared
}

// Each changed setting (alpha 10, brightness 1, bilinear, a 1 × 1 clip) would change or hide the
// pixel at (300,300). Exact white therefore shows that kit_shutdown followed by kit_init restores
// every one.
TEST_F(KitGraphicsDraw, StartsInTheInitialDrawState) {
    int img = load_bmp(1, 1, {kWhite});
    kit_set_blend_mode(KIT_BLEND_ALPHA, 10);
    kit_set_draw_brightness(1, 1, 1);
    kit_set_texture_filter(KIT_FILTER_BILINEAR);
    kit_set_clip_area(0, 0, 1, 1);
    kit_shutdown();
    ASSERT_EQ(kit_init(), 0);
    // Loaded again after kit_init instead of reusing the earlier handle.
    img = load_bmp(1, 1, {kWhite});
    kit_draw_graphic(300, 300, img, 1);
    EXPECT_EQ(kit_test_pixel(300, 300), kWhite);
}

}  // namespace
