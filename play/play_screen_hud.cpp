// The status display: the top line, the board with its weapon panels and
// gauges, the boss gauge and the time-out warning.
#include <algorithm>

#include "common/boss_state.h"
#include "common/game_state.h"
#include "kit/kit.h"
#include "play/play_screen.h"
#include "shell/font_text.h"
#include "shell/game_main.h"
#include "shell/music.h"
#include "shell/resources.h"

short weapon_hit_timer[WEAPON_COUNT];
short timeout_flash;
short timeout_flash_step = 4;

namespace {

constexpr int BOARD_Y = 420;
constexpr int PANEL_STEP = 164;
constexpr int LIFE_BAR_WIDTH = 80;
constexpr int BOSS_BAR_WIDTH = 156;
constexpr int ICONS_PER_WEAPON = 6;
constexpr int ICON_SELECTION = 30;

// These timers count down here, once per draw_hud call, and not in the simulation.
void tick_timers() {
    for (int w = 0; w < WEAPON_COUNT; ++w) {
        if (weapon_hit_timer[w] > 0) --weapon_hit_timer[w];
        if (weapon_powerup_timer[w] > 0) --weapon_powerup_timer[w];
    }
}

void draw_top_line() {
    draw_font_text(540, 5, "FPS+");
    draw_font_number(540, 5, fps_value + 1, 6, FONT_ADVANCE);
    draw_font_text(240, 5, "HI-SCORE+");
    // An out-of-range difficulty reads the high score of difficulty 0. The high score shown never
    // falls below the current score.
    const int d = difficulty >= 0 && difficulty < DIFFICULTY_COUNT ? difficulty : 0;
    draw_font_number(240, 5, std::max(score, high_score[d]), 17, FONT_ADVANCE);
    draw_font_text(5, 5, "SCORE+");
    draw_font_number(5, 5, score, 14, FONT_ADVANCE);
}

// Checks in priority order: spent (icon 5), then hit (3), then powered-up (2), then normal (1).
// Each weapon owns six consecutive icons. Only the current weapon shakes while it is hit.
KitHandle weapon_icon(int w, bool& shaken) {
    shaken = false;
    if (weapon_life[w] <= 0) return icon_images[ICONS_PER_WEAPON * w + 5];
    if (weapon_hit_timer[w] > 0) {
        shaken = w == current_weapon;
        return icon_images[ICONS_PER_WEAPON * w + 3];
    }
    if (weapon_powerup_timer[w] > 0) return icon_images[ICONS_PER_WEAPON * w + 2];
    return icon_images[ICONS_PER_WEAPON * w + 1];
}

void draw_weapon_panel(int w, int x) {
    kit_draw_graphic(x + 183, 460, board_images[w], 1);
    bool shaken = false;
    const KitHandle icon = weapon_icon(w, shaken);
    int ix = x + 118;
    int iy = BOARD_Y;
    if (shaken) {
        // The icon jitters by -2 to +2 pixels, horizontally every third frame and vertically every
        // frame.
        ix += (state_frame / 3) % 5 - 2;
        iy += state_frame % 5 - 2;
    }
    kit_draw_graphic(ix, iy, icon, 1);
    // The selection frame cycles through icons 30, 31 and 32, changing every four frames.
    if (w == current_weapon) kit_draw_graphic(ix, iy, icon_images[ICON_SELECTION + (state_frame / 4) % 3], 1);

    const bool alive = weapon_life[w] > 0;
    // The pips and the power sheet stay inside their rows whatever the power.
    const int level = std::clamp(weapon_power[w] / 25, 0, 4);
    const int blink = std::clamp(weapon_powerup_timer[w] / 12, 0, 4);
    const KitHandle pip = alive ? board_power_sprites[5 * w + blink] : board_power_sprites[4];
    for (int k = 0; k <= level; ++k) kit_draw_graphic(x + 182 + 19 * k, 424, pip, 1);
    kit_draw_graphic(x + 181, 443, weapon_gauge_sprites[w], 1);
    if (alive) {
        // The bar scales life 0..100 to 80 pixels and keeps at least 1 pixel while any life is
        // left: life 50 gives 40 pixels, life 1 gives 1.
        const int b = std::max(1, weapon_life[w] * LIFE_BAR_WIDTH / 100);
        const KitHandle bar = weapon_gauge_small_sprites[w];
        const int x1 = x + 189;
        kit_draw_graphic_quad(x1, 447, x1 + b, 447, x1 + b, 455, x1, 455, bar, 1);
    }
}

void draw_boss_gauge() {
    int max_sum = 0;
    int hp_sum = 0;
    for (int g = 0; g < BOSS_GAUGE_COUNT; ++g) {
        // A negative hp is clamped to zero in the shared state itself, not only in the sum.
        if (boss_gauge_hp[g] < 0) boss_gauge_hp[g] = 0;
        max_sum += boss_gauge_max[g];
        hp_sum += boss_gauge_hp[g];
    }
    if (max_sum <= 0) max_sum = 1;
    // The product is taken in 64 bits so large hp totals cannot overflow. For example, hp 300 of
    // 1000 gives 156 * 300 / 1000 = 46 pixels; any remaining hp shows at least 1 pixel.
    int b = static_cast<int>(static_cast<long long>(hp_sum) * BOSS_BAR_WIDTH / max_sum);
    if (b == 0 && hp_sum >= 1) b = 1;
    kit_draw_graphic(421, 375, boss_gauge_base_image, 1);
    kit_draw_graphic_quad(470, 391, 470 + b, 391, 470 + b, 402, 470, 402, boss_gauge_image, 1);
}

void draw_timeout_warning() {
    // The warning runs only when time is up and the boss still stands; otherwise the pulse is
    // reset so it restarts from 0.
    if (time_left != 0 || boss_defeated != 0) {
        timeout_flash = 0;
        timeout_flash_step = 4;
        return;
    }
    // The red alpha rises by 4 to 128 and falls back to 0, a 64-frame cycle.
    if (timeout_flash >= 128) timeout_flash_step = -4;
    else if (timeout_flash <= 0) timeout_flash_step = 4;
    timeout_flash = static_cast<short>(timeout_flash + timeout_flash_step);
    kit_set_blend_mode(KIT_BLEND_ALPHA, timeout_flash);
    kit_draw_box(0, BOARD_Y, 640, 480, kit_make_color(255, 0, 0), 1);
    kit_set_blend_mode(KIT_BLEND_NONE, 0);
}

}  // namespace

void draw_hud() {
    tick_timers();
    draw_top_line();
    kit_draw_graphic(0, BOARD_Y, board_image, 0);
    kit_draw_graphic(-2, 419, board_anim_sprites[(state_frame / 4) % 4], 1);
    kit_draw_graphic(609, 419, board_anim_sprites[4 + (state_frame / 4) % 4], 1);
    // time_left counts frames, so dividing by 60 shows whole 60-frame units.
    draw_font_number(39, 438, time_left / 60, 3, 23);
    int n = 0;
    // Panels are placed by their position among the enabled weapons, 164 pixels apart, so a
    // disabled weapon leaves no gap.
    for (int w = 0; w < WEAPON_COUNT; ++w) {
        if (weapon_enabled[w] == 0) continue;
        draw_weapon_panel(w, PANEL_STEP * n);
        ++n;
    }
    // The boss gauge appears only while music request 1 is active.
    if (bgm_request == 1) draw_boss_gauge();
    draw_timeout_warning();
}
