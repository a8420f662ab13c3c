// Back to the title, the animated title intro and the title menu state.
#include "common/game_state.h"
#include "common/player_state.h"
#include "kit/kit.h"
#include "play/stage_map.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/replay_files.h"
#include "shell/resources.h"
#include "shell/se_service.h"
#include "shell/states.h"
#include "shell/title_menu.h"

// Intro animation state, set on the intro's first frame and stepped by run_title_intro_state:
// screen positions, zoom scales kept in tenths, and the zoom growth rate.
short intro_jiki_y;
short intro_grd_y;
short intro_bg_y;
short intro_bak_scale;
short intro_bul_scale;
short intro_bul_dy;
short intro_speed;

namespace {

constexpr int SE_HOUGEKI = 15;
constexpr int SE_CATER = 29;
constexpr int INTRO_LAST_FRAME = 236;

// Zeroing state_frame starts the menu's idle count from the hand-over.
void leave_intro_for_menu() {
    game_state = STATE_TITLE_MENU;
    state_frame = 0;
}

}  // namespace

void run_title_reset_state() {
    free_replay_file_list();

    menu_page = MENU_PAGE_MAIN;
    state_frame = 0;
    // A full flash level makes the menu open under a white flash that fades over 64 frames.
    flash_level = 255;
    rank = 0;
    demo_playback = 0;
    score = 0;
    game_state = STATE_TITLE_INTRO;

    const short life_max[WEAPON_COUNT] = {100, 90, 50, 55, 60};
    for (int w = 0; w < WEAPON_COUNT; ++w) {
        weapon_life_max[w] = life_max[w];
        weapon_power[w] = 0;
        weapon_life[w] = 0;
    }
    // Only the first weapon starts with life; the others start at zero.
    weapon_life[0] = weapon_life_max[0];

    current_weapon = 0;
    player_hit_radius[0] = 15;
    player_hit_radius[1] = 10;
    player_hit_dx[0] = 0;
    player_hit_dx[1] = 0;
    player_hit_dy[0] = -8;
    player_hit_dy[1] = 16;
    player_body_extent[0] = 9.0;
    player_body_extent[1] = 29.0;

    unload_weapon_select_resources();
    load_title_resources();
    unload_stage();
}

void run_title_intro_state() {
    // The title is silent.
    stop_current_bgm();
    bgm_current = -1;

    // state_frame is 0 only on entering the intro, because the frame count is bumped right after.
    if (state_frame == 0) {
        intro_speed = 1;
        intro_bg_y = 0;
        intro_jiki_y = 580;
        intro_grd_y = 480;
        intro_bak_scale = 0;
        intro_bul_scale = 0;
        intro_bul_dy = 0;
    }
    const int f = ++state_frame;

    if (intro_grd_y > 340) {
        --intro_grd_y;
        if (f % 2 == 0) --intro_bg_y;
    }
    // From 580 in steps of 3, the ship reaches 160 at frame 140, the same frame the ground reaches
    // 340. Until then the cater sound plays every 16th frame.
    if (intro_jiki_y > 160) {
        intro_jiki_y -= 3;
        if (f % 16 == 0) request_se(SE_CATER, 4);
    }
    // From frame 205 the shot zooms and rises ever faster, because its speed grows by one every
    // other frame.
    if (f > 204) {
        if (f == 205) request_se(SE_HOUGEKI, 4);
        intro_bul_scale += intro_speed;
        intro_bul_dy -= 4 * intro_speed;
        if (f % 2 == 0) ++intro_speed;
    }
    if (f > 205) intro_bak_scale += 2;

    // The frame that hands over to the menu draws nothing.
    if (f > INTRO_LAST_FRAME || button_pressed(BUTTON_JUMP) || button_pressed(BUTTON_SHOT)) {
        leave_intro_for_menu();
        return;
    }

    // The ship shakes by 0 to 2 pixels, changing every 4 frames, and only while it is still
    // rising.
    const int shake = intro_jiki_y > 160 ? (f / 4) % 3 : 0;
    kit_draw_graphic(0, intro_bg_y, scene_images[4], 1);
    kit_draw_graphic(233 + shake, intro_jiki_y + shake, scene_images[1], 1);
    kit_draw_graphic(0, intro_grd_y, scene_images[0], 1);
    // The zoom scales are whole numbers: tenths are dropped before drawing.
    kit_draw_graphic_rotated(256, 231, static_cast<double>(intro_bak_scale / 10), 0.0,
                             scene_images[2], 1);
    kit_draw_graphic_rotated(256, 231 + intro_bul_dy, static_cast<double>(intro_bul_scale / 10), 0.0,
                             scene_images[3], 1);
}

void run_title_menu_state() {
    update_title_menu();
    draw_title_menu();
    // This frame count is the idle count that update_title_menu restarts on each return to the
    // main page.
    ++state_frame;
}
