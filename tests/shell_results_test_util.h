// Shared by the result, end-screen and replay-list tests: a fresh run in a
// temporary folder, logical-button presses, and the draw calls a screen is
// expected to make, built from the same glyph rules the bitmap font uses.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "common/player_state.h"
#include "common/replay_buffer.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "shell/font_text.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/replay_files.h"
#include "shell/resources.h"
#include "shell/se_service.h"
#include "tests/shell_test_util.h"

namespace results_test {

// One draw as the tests compare it.
struct Draw {
    KitDrawOp op;
    int x, y, x2, y2;
    KitHandle handle;
    int transparent;
    bool operator==(const Draw&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Draw& d) {
    return os << "{op " << static_cast<int>(d.op) << " (" << d.x << "," << d.y << ")-(" << d.x2 << "," << d.y2
              << ") h " << d.handle << " t " << d.transparent << "}";
}

inline std::vector<Draw> recorded_draws() {
    std::vector<Draw> out;
    for (const KitDrawCall& c : kit_test_draw_calls()) {
        const bool quad = c.op == KitDrawOp::Quad;
        out.push_back({c.op, c.x, c.y, quad ? c.x2 : 0, quad ? c.y2 : 0, c.handle, c.transparent});
    }
    return out;
}

// The expected draws of a screen, in order.
class Expected {
public:
    Expected& graphic(int x, int y, KitHandle h, int transparent) {
        d_.push_back({KitDrawOp::Graphic, x, y, 0, 0, h, transparent});
        return *this;
    }
    // A quad over the upright rectangle (x1, y1)-(x3, y3).
    Expected& quad(int x1, int y1, int x3, int y3, KitHandle h, int transparent) {
        d_.push_back({KitDrawOp::Quad, x1, y1, x3, y3, h, transparent});
        return *this;
    }
    Expected& text(int x, int y, const std::string& s) {
        for_each_font_text_glyph(x, y, s.c_str(), [&](int gx, int gy, int glyph) { graphic(gx, gy, font_glyphs[glyph], 1); });
        return *this;
    }
    Expected& number(int x, int y, int value, int cells, short step) {
        for_each_font_number_glyph(x, y, value, cells, step,
                                   [&](int gx, int gy, int glyph) { graphic(gx, gy, font_glyphs[glyph], 1); });
        return *this;
    }
    const std::vector<Draw>& draws() const { return d_; }

private:
    std::vector<Draw> d_;
};

// True when the draws of want appear in got one after another.
inline bool contains_run(const std::vector<Draw>& got, const std::vector<Draw>& want) {
    return std::search(got.begin(), got.end(), want.begin(), want.end()) != got.end();
}

// Handles that name what was drawn: glyph c is 5000 + c, the result and
// end-screen sheets have their own ranges. None of them is a live handle, so
// nothing reaches the screen; the draw log still names them.
inline void give_named_handles() {
    for (int c = 0; c < 96; ++c) font_glyphs[c] = 5000 + c;
    for (int i = 0; i < 34; ++i) icon_images[i] = 6000 + i;
    for (int w = 0; w < WEAPON_COUNT; ++w) {
        weapon_gauge_sprites[w] = 6100 + w;
        weapon_gauge_small_sprites[w] = 6200 + w;
    }
    for (int i = 0; i < 4; ++i) scene_images[i] = 6300 + i;
    screen_picture = 6400;
}

inline void clear_named_handles() {
    std::fill(std::begin(font_glyphs), std::end(font_glyphs), 0);
    std::fill(std::begin(icon_images), std::end(icon_images), 0);
    std::fill(std::begin(weapon_gauge_sprites), std::end(weapon_gauge_sprites), 0);
    std::fill(std::begin(weapon_gauge_small_sprites), std::end(weapon_gauge_small_sprites), 0);
    std::fill(std::begin(scene_images), std::end(scene_images), 0);
    screen_picture = 0;
}

// Logical buttons read pad bits 0..7 in button order; a press is a count of 1.
inline void assign_buttons_in_order() {
    for (int b = 0; b < BUTTON_COUNT; ++b) button_assign[b] = b;
}
inline void press(int b) { button_hold[b] = 1; }
inline void hold(int b) { button_hold[b] = 2; }
inline void release_buttons() { std::memset(button_hold, 0, sizeof button_hold); }

// The run values a result or end screen reads, at a plain start.
inline void reset_run() {
    shell_test::reset_shell_globals();
    assign_buttons_in_order();
    current_stage = 1;
    difficulty = 1;
    rank = 0;
    score = 0;
    std::fill(std::begin(high_score), std::end(high_score), 0);
    std::fill(std::begin(stage_progress), std::end(stage_progress), 1);
    time_left = 0;
    run_mode = RUN_GAME;
    demo_playback = 0;
    yes_no_cursor = 1;
    last_selected_weapon = 0;
    const short life_max[WEAPON_COUNT] = {100, 90, 50, 55, 60};
    for (int w = 0; w < WEAPON_COUNT; ++w) {
        weapon_life_max[w] = life_max[w];
        weapon_life[w] = 0;
        weapon_power[w] = 0;
        weapon_enabled[w] = 0;
    }
    weapon_enabled[0] = 1;
    weapon_life[0] = 100;
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        const int base[4] = {50000, 100000, 200000, 2500};
        for (int c = 0; c < 4; ++c) score_table[d][c] = base[c] * (d + 1);
    }
    result_picture_loaded = 0;
    game_over_loaded = 0;
    bgm_set = -1;
    bgm_current = -1;
    std::fill(std::begin(bgm_handles), std::end(bgm_handles), -1);
    free_replay_file_list();
    std::memset(replay_input, 0, sizeof replay_input);
}

// A test in a temporary working folder with a fresh run and named handles.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_run();
        give_named_handles();
    }
    void TearDown() override {
        kit_test_record_draws(0);
        free_replay_file_list();
        clear_named_handles();
        result_picture_loaded = 0;
        game_over_loaded = 0;
        shell_test::reset_shell_globals();
    }
    shell_test::TempFolder folder;
};

}  // namespace results_test
