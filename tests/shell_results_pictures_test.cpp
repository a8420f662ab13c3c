// The result and end screens on real pictures and sounds: what they load,
// what reaches the screen (the last weapon's cells, the dimmed scores) and
// that leaving releases every handle again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/menu_pages.h"
#include "shell/results.h"
#include "shell/states.h"
#include "tests/shell_results_test_util.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/image_fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace results_test;

// Each picture gets its own colour, so reading one pixel tells which picture reached that spot of
// the screen.
constexpr uint32_t kResult = 0x204060;
constexpr uint32_t kGameOver = 0x101010;
constexpr uint32_t kGameClear = 0x305070;
// Indexed by weapon: for last weapon w the game over screen is expected to show band w of each
// sheet.
constexpr uint32_t kChara[5] = {0xC00000, 0x00C000, 0x0000C0, 0xC0C000, 0x00C0C0};
constexpr uint32_t kCaption[5] = {0x400000, 0x004000, 0x000040, 0x404000, 0x004040};

// A picture of w x h made of five bands, band k of colour c[k].
std::vector<uint32_t> bands(int w, int h, const uint32_t* c) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    // Band height is h / 5, so for h = 1000 row 430 falls in band 430 / 200 = 2 and takes c[2].
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = c[y / (h / 5)];
    return px;
}

void put_bmp(const std::string& path, int w, int h, const std::vector<uint32_t>& px) {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(fixtures::write_file(path, fixtures::bmp24(w, h, px)));
}

void put_tune(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    // WAV bytes of constant samples, written under an .ogg name.
    std::vector<int16_t> samples(2 * 44100, 1000);
    ASSERT_TRUE(fixtures::write_file(path, audio_fixtures::make_wav16(samples, 2, 44100)));
}

class ResultPictures : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        reset_run();
        put_bmp("dat/img/result.bmp", 640, 480, fixtures::solid(640, 480, kResult));
        put_bmp("dat/img/gameover.bmp", 640, 260, fixtures::solid(640, 260, kGameOver));
        put_bmp("dat/img/gameclear.bmp", 640, 260, fixtures::solid(640, 260, kGameClear));
        put_bmp("dat/img/gameover_chara.bmp", 220, 1000, bands(220, 1000, kChara));
        put_bmp("dat/img/gameover_caption.bmp", 460, 200, bands(460, 200, kCaption));
        put_tune("dat/music/gameover.ogg");
        put_tune("dat/music/endgame.ogg");
        // Every glyph is one white square, so text shows the brightness it was drawn at.
        white_glyph_ = load_bmp(24, 24, fixtures::solid(24, 24, 0xFFFFFF));
        // All glyph slots share the one loaded square; base_graphics_ is read after it, so the
        // tests' counts compare only what a screen loads on top.
        for (KitHandle& g : font_glyphs) g = white_glyph_;
        base_graphics_ = kit_test_live_graphics();
    }
    void TearDown() override {
        // The music a screen started is deleted and its slots set back to -1 before the run is
        // reset.
        for (KitHandle h : bgm_handles) kit_delete_handle(h, 0);
        std::fill(std::begin(bgm_handles), std::end(bgm_handles), -1);
        clear_named_handles();
        reset_run();
        KitTest::TearDown();
    }
    // One game frame: the screen is cleared first so pixels show only this frame, and buttons are
    // released last so a press lasts a single frame.
    void frame() {
        clear_se_requests();
        kit_clear_screen();
        run_game_state();
        service_se_requests();
        release_buttons();
    }
    KitHandle white_glyph_ = -1;
    int base_graphics_ = 0;
    // Built before SetUp runs, so the relative dat/ paths written there land in this temporary
    // folder.
    shell_test::TempFolder folder;
};

TEST_F(ResultPictures, StageResultShowsItsPictureThenReleasesIt) {
    game_state = STATE_STAGE_CLEAR;
    frame();
    // The first frame loads the result picture, one live graphic above the base.
    EXPECT_EQ(kit_test_live_graphics(), base_graphics_ + 1);
    EXPECT_EQ(kit_test_pixel(600, 20), kResult);
    // Frames 2 through 241: the screen's last frame switches state and releases the picture.
    for (int f = 2; f <= 241; ++f) frame();
    EXPECT_EQ(game_state, STATE_STAGE_START);
    EXPECT_EQ(kit_test_live_graphics(), base_graphics_);
    EXPECT_EQ(screen_picture, 0);
}

TEST_F(ResultPictures, GameOverShowsTheLastWeaponsCellsAndDimmedScores) {
    // The two weapons pick different bands; running the screen twice also shows that it loads
    // again after its release.
    for (short w : {short{0}, short{3}}) {
        reset_run();
        game_state = STATE_GAME_OVER;
        last_selected_weapon = w;
        frame();
        EXPECT_EQ(kit_test_live_graphics(), base_graphics_ + 5) << w;
        EXPECT_EQ(kit_test_pixel(10, 120), kChara[w]) << w;
        EXPECT_EQ(kit_test_pixel(100, 330), kCaption[w]) << w;
        EXPECT_EQ(kit_test_pixel(600, 300), kGameOver) << w;
        // The score's 0 in its last cell, at brightness 128.
        EXPECT_EQ(kit_test_pixel(5 + 13 * 14 + 2, 8), 0x808080u) << w;
        // Brightness is back to full afterwards.
        kit_draw_graphic(600, 440, white_glyph_, 0);
        EXPECT_EQ(kit_test_pixel(605, 445), 0xFFFFFFu) << w;
        EXPECT_EQ(kit_sound_playing(bgm_handles[0]), 1) << w;
        // Frames 2 through 121 pass before the press, which is taken on frame 122.
        for (int f = 2; f <= 121; ++f) frame();
        press(BUTTON_SHOT);
        frame();
        EXPECT_EQ(game_state, STATE_OPENING_LOAD) << w;
        EXPECT_EQ(kit_test_live_graphics(), base_graphics_) << w;
    }
}

TEST_F(ResultPictures, GameClearShowsItsPictureAndPlaysTheClearTune) {
    game_state = STATE_GAME_CLEAR;
    frame();
    EXPECT_EQ(kit_test_live_graphics(), base_graphics_ + 1);
    // The 260-row picture drawn from y 110 covers rows 110 to 369, so y 200 is inside it.
    EXPECT_EQ(kit_test_pixel(320, 200), kGameClear);
    EXPECT_EQ(kit_test_pixel(320, 50), 0u);  // drawn from y 110 on
    EXPECT_EQ(kit_sound_playing(bgm_handles[1]), 1);
    EXPECT_EQ(kit_sound_playing(bgm_handles[0]), 0);
    for (int f = 2; f <= 6001; ++f) frame();
    EXPECT_EQ(game_state, STATE_OPENING_LOAD);
    EXPECT_EQ(kit_test_live_graphics(), base_graphics_);
}

TEST_F(ResultPictures, ReplayListDimsTheTitle) {
    // A white page, so the read-back shade shows the brightness the title was drawn at: 0x3C per
    // channel.
    screen_picture = load_bmp(640, 480, fixtures::solid(640, 480, 0xFFFFFF));
    build_replay_list();
    kit_clear_screen();
    draw_replay_list_page();
    EXPECT_EQ(kit_test_pixel(600, 400), 0x3C3C3Cu);
    EXPECT_EQ(kit_test_pixel(16 + 5, 3 + 5), 0xFFFFFFu);  // "NOTHING" at full brightness
    // The test loaded this picture itself, so it deletes it and zeroes the handle before TearDown.
    kit_delete_handle(screen_picture, 0);
    screen_picture = 0;
}

}  // namespace
