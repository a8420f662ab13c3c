// What the title menu pages draw, the white flash over them, and the
// pictures' brightness read back from the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "common/game_state.h"
#include "shell/title_menu.h"
#include "shell_menu_test_util.h"
#include "tests/support/image_fixtures.h"

using namespace menu_test;

namespace {

class MenuDrawTest : public MenuTest {};

TEST_F(MenuDrawTest, ListPagesDrawTheirRowsAndCursor) {
    struct Case {
        short page;
        short cursor;
        std::vector<DrawnText> want;
    } cases[] = {
        {MENU_PAGE_MAIN, 3,
         {{280, 240, "START"}, {280, 265, "REPLAY"}, {280, 290, "PRACTICE"}, {280, 315, "CONFIG"},
          {280, 340, "QUIT"}, {260, 315, ">"}}},
        {MENU_PAGE_CONFIG, 1,
         {{280, 195, "CONFIG"}, {280, 240, "PAD CONFIG"}, {280, 265, "KEY CONFIG"},
          {280, 290, "RETURN"}, {260, 265, ">"}}},
        {MENU_PAGE_DIFFICULTY, 1, {{280, 240, "EASY"}, {280, 265, "NORMAL"}, {260, 265, ">"}}},
    };
    for (const Case& c : cases) {
        run_mode = RUN_GAME;  // the main page's cursor
        menu_page = c.page;
        menu_cursor[c.page] = c.cursor;
        const auto calls = drawn_frame();
        ASSERT_FALSE(calls.empty());
        // The title picture first, opaque.
        EXPECT_EQ(calls[0].handle, TITLE_PICTURE);
        EXPECT_EQ(calls[0].x, 0);
        EXPECT_EQ(calls[0].y, 0);
        EXPECT_EQ(calls[0].transparent, 0);
        const auto texts = drawn_texts(calls);
        ASSERT_EQ(texts.size(), c.want.size()) << c.page;
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.want[i].text) << c.page;
            EXPECT_EQ(texts[i].x, c.want[i].x) << c.want[i].text;
            EXPECT_EQ(texts[i].y, c.want[i].y) << c.want[i].text;
        }
    }
}

TEST_F(MenuDrawTest, PracticePageShowsTheStageNumber) {
    menu_page = MENU_PAGE_PRACTICE;
    difficulty = 1;
    stage_progress[1] = 5;
    practice_stage = 5;
    const auto texts = frame_texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "STAGE SELECT");
    EXPECT_EQ(texts[0].x, 210);
    EXPECT_EQ(texts[1].text, "5");
    EXPECT_EQ(texts[1].x, 410);
    EXPECT_EQ(texts[1].y, 240);
}

// From 255 the flash lasts 64 frames, fading by 4, over whatever page.
TEST_F(MenuDrawTest, FlashFadesOverSixtyFourFrames) {
    flash_level = 255;
    menu_page = MENU_PAGE_CONFIG;
    int flashed = 0;
    for (int f = 0; f < 70; ++f) {
        const auto calls = drawn_frame();
        const KitDrawCall* box = nullptr;
        for (const KitDrawCall& c : calls)
            if (c.op == KitDrawOp::Box) box = &c;
        if (!box) continue;
        ++flashed;
        EXPECT_EQ(&calls.back(), box);  // over the page
        EXPECT_EQ(box->blend_mode, KIT_BLEND_ADD);
        EXPECT_EQ(box->blend_param, 255 - 4 * f);
        EXPECT_EQ(box->x, 0);
        EXPECT_EQ(box->y, 0);
        EXPECT_EQ(box->x2, 640);
        EXPECT_EQ(box->y2, 480);
        EXPECT_EQ(box->color, kit_make_color(196, 196, 196));
    }
    EXPECT_EQ(flashed, 64);
    EXPECT_EQ(flash_level, 0);
}

// A page number outside the ten pages does nothing and draws no page.
TEST_F(MenuDrawTest, UnknownPageDoesNothing) {
    menu_page = 12;
    state_frame = 1200;
    in.pad(PAD_SHOT, true);
    const auto calls = drawn_frame();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(menu_page, 12);
    EXPECT_EQ(game_state, STATE_TITLE_MENU);
    EXPECT_FALSE(requested(SE_OK));
}

// Read back from the screen: the title at full brightness on the main page,
// dimmed to 120/255 under the other title pages, and the additive flash.
TEST_F(MenuDrawTest, TitleBrightnessAndFlashOnScreen) {
    shell_test::fs::create_directories("dat");
    ASSERT_TRUE(fixtures::write_file("dat/title.bmp", fixtures::bmp24(640, 480, fixtures::solid(640, 480, 0xC8C8C8))));
    screen_picture = kit_load_graphic("dat/title.bmp", 0);
    ASSERT_GT(screen_picture, 0);
    auto grey_at = [](int x, int y) { return static_cast<int>(kit_test_pixel(x, y) & 0xFF); };
    auto draw_page = [](short page, short flash) {
        kit_clear_screen();
        menu_page = page;
        flash_level = flash;
        draw_title_menu();
    };
    game_state = STATE_TITLE_MENU;
    draw_page(MENU_PAGE_MAIN, 0);
    EXPECT_EQ(kit_test_pixel(600, 20), 0xC8C8C8u);
    for (short page : {MENU_PAGE_DIFFICULTY, MENU_PAGE_PRACTICE, MENU_PAGE_CONFIG, MENU_PAGE_PAD_CONFIG,
                       MENU_PAGE_KEY_CONFIG}) {
        draw_page(page, 0);
        EXPECT_NEAR(grey_at(600, 20), 200 * 120 / 255, 1) << page;
    }
    // Brightness is full again for whatever follows.
    kit_clear_screen();
    kit_draw_graphic(0, 0, screen_picture, 0);
    EXPECT_EQ(kit_test_pixel(600, 20), 0xC8C8C8u);

    // The flash adds grey 196 at its level over the page.
    kit_delete_handle(screen_picture, 0);
    screen_picture = -1;
    draw_page(MENU_PAGE_MAIN, 255);
    EXPECT_NEAR(grey_at(600, 20), 196, 1);
    draw_page(MENU_PAGE_MAIN, 128);
    EXPECT_NEAR(grey_at(600, 20), 196 * 128 / 255, 1);
    EXPECT_EQ(flash_level, 124);

    // Outside the title-menu state nothing is drawn and the flash waits.
    game_state = STATE_STAGE_START;
    draw_page(MENU_PAGE_MAIN, 200);
    EXPECT_EQ(kit_test_pixel(600, 20), 0u);
    EXPECT_EQ(flash_level, 200);
}

}  // namespace
