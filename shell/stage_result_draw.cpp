// The stage result's drawing, and the rise of rank by how well the stage
// was cleared.
#include <cstdio>

#include "common/game_state.h"
#include "common/player_state.h"
#include "kit/kit.h"
#include "shell/font_text.h"
#include "shell/resources.h"
#include "shell/results.h"

namespace {

// Index in icon_images of the panel drawn behind each weapon's icon.
constexpr int WEAPON_PANEL_CELL = 33;
// Vertical gap in pixels between weapon rows; only enabled weapons take a row.
constexpr int ROW_STEP = 60;

// Rank grows on every difficulty but EASY after a good clear of stage 2 on.
void raise_rank() {
    const int d = difficulty;
    const int seconds = result_time_seconds();
    const int life = result_life_percent();
    int r = 0;
    // Time part: with more than 1800 frames left and life above 50, r = (seconds − 30) × d / 24.
    // For example, 3600 frames (60 seconds) on d = 2 gives 30 × 2 / 24 = 2.
    if (time_left > 1800 && life > 50) r = (seconds - 30) * d / 24;
    if (life > 84) r += 6 * d;
    else if (life > 76) r += 9 * d / 2;
    else if (life > 68) r += 3 * d;
    else if (life > 60) r += 3 * d / 2;
    int power = 0;
    for (int w = 0; w < WEAPON_COUNT; ++w)
        if (weapon_enabled[w]) power += weapon_power[w];
    if (power >= 300) r += 4 * d;
    else if (power >= 250) r += 3 * d;
    else if (power >= 200) r += 2 * d;
    else if (power >= 150) r += d;
    // Only three fifths of r is added, and the total is capped at 10 × (d + 1). On EASY (d = 0)
    // every term is 0, so r is 0.
    int raised = rank + r * 3 / 5;
    const int cap = 10 * (d + 1);
    if (raised > cap) raised = cap;
    rank = static_cast<short>(raised);
}

void draw_weapon_rows() {
    int j = 0;
    for (int w = 0; w < WEAPON_COUNT; ++w) {
        if (!weapon_enabled[w]) continue;
        const int y = ROW_STEP * j;
        kit_draw_graphic(71, 177 + y, icon_images[WEAPON_PANEL_CELL], 1);
        kit_draw_graphic(71, 177 + y, icon_images[6 * w + 1], 1);
        kit_draw_graphic(146, 200 + y, weapon_gauge_sprites[w], 1);
        if (weapon_life[w] > 0) {
            // The gauge is life scaled to 80 pixels, at least 1 while any life remains; for
            // example, life 50 gives 40.
            int g = weapon_life[w] * 80 / 100;
            if (g < 1) g = 1;
            kit_draw_graphic_quad(154, 204 + y, 154 + g, 204 + y, 154 + g, 212 + y, 154, 212 + y,
                                  weapon_gauge_small_sprites[w], 1);
        }
        ++j;
    }
}

}  // namespace

void draw_stage_result() {
    if (state_frame < 1 || state_frame > STAGE_RESULT_FRAMES) return;
    // The first drawn frame raises rank once per result, and never after stage 1, since
    // current_stage is still the stage just cleared.
    if (state_frame == 1 && current_stage >= 2) raise_rank();

    const int seconds = result_time_seconds();
    const int life = result_life_percent();
    char text[96];
    kit_draw_graphic(0, 0, screen_picture, 0);
    draw_font_number(132, 116, seconds, 3, 23);
    std::snprintf(text, sizeof text, "REST OF TIME+%4d SEC", seconds);
    draw_font_text(279, 116, text);
    std::snprintf(text, sizeof text, "TOTAL OF LIFE+%3d$", life);
    draw_font_text(320, 257, text);
    draw_weapon_rows();
    std::snprintf(text, sizeof text, "BONUS+%6d # %3d # %3d$ = %7d PTS", clear_bonus_base(), seconds, life,
                  clear_bonus());
    draw_font_text(42, 397, text);
}
