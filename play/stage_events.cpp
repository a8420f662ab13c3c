#include "play/stage_events.h"

#include <initializer_list>

#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "play/effects.h"
#include "play/stage_start.h"
#include "play/terrain.h"

namespace {

// --- Stage 1: the collapse of the bridge section --------------------------

constexpr double COLLAPSE_TRIGGER_X = 3480;

struct Debris {
    short kind;
    short angle;  // 576 and 608 point up and to the left
    double speed;
    double x, y;
    short start_frame;
};

// In spawning order; each draws one random rotation.
constexpr Debris kCollapseDebris[] = {
    {14, 576, 6.2, 3680, 360, 0}, {13, 576, 6.0, 3680, 440, 0}, {15, 576, 6.4, 3680, 520, 0},
    {15, 608, 5.4, 3720, 280, 1}, {15, 608, 5.4, 3720, 320, 1}, {14, 608, 5.2, 3720, 440, 1},
    {13, 608, 5.0, 3720, 520, 1}, {13, 608, 5.0, 3720, 560, 1}, {13, 608, 4.0, 3760, 280, 0},
    {13, 608, 4.0, 3760, 360, 0}, {15, 608, 4.4, 3760, 440, 0}, {14, 608, 4.2, 3760, 520, 0},
    {14, 576, 3.2, 3800, 320, 1}, {14, 576, 3.2, 3800, 360, 1}, {13, 576, 3.0, 3800, 440, 1},
    {15, 576, 3.4, 3800, 520, 1}, {15, 576, 3.4, 3800, 560, 1}, {15, 608, 2.4, 3840, 280, 0},
    {15, 608, 2.4, 3840, 360, 0}, {14, 608, 2.2, 3840, 440, 0}, {13, 608, 2.0, 3840, 520, 0},
};
static_assert(sizeof(kCollapseDebris) / sizeof(kCollapseDebris[0]) == 21);

void stage1_collapse() {
    if (tiles_cleared != 0 || player_x < COLLAPSE_TRIGGER_X) return;
    for (double x : {3680.0, 3800.0, 3920.0, 4040.0}) {
        for (double y : {360.0, 480.0}) explode_rubble_large(x, y);
    }
    for (const Debris& d : kCollapseDebris) {
        // Drawn even when the pool is full, so the sequence never depends on its load.
        const short rotation = static_cast<short>(game_rand() % 1024);
        const short slot = spawn_effect(d.kind, rotation, d.x, d.y, d.angle, d.speed);
        if (slot >= 0) effects[slot].anim = d.start_frame;
    }
    clear_destructible_tiles();
}

// --- Stage 2: the first camera zone applies 40 px higher -------------------

void stage2_camera_zone() {
    if (camera_zone_shift[0] == 0) camera_zone_shift[0] = -40;
}

// --- Stage 3: the slow-wave countdown, a fixed far background ---------------

void stage3_events() {
    if (wave_slow_timer > 0) --wave_slow_timer;
    far_bg_scrolls = 0;
}

// --- Stage 4: the warp area, the route and the background set ---------------

void stage4_events() {
    // A warp needs both its ends: a map with only one of the two codes has
    // no warp (the missing end would throw the machine out of the view).
    const bool both_ends = warp_from_x >= 0 && warp_from_y >= 0 && warp_to_x >= 0 && warp_to_y >= 0;
    warp_active = (both_ends && player_x <= warp_from_x && player_y >= warp_from_y) ? 1 : 0;
    if (route_choice == 0 && player_x >= 4000) {
        if (player_y <= 200) route_choice = 1;       // upper route
        else if (player_y >= 400) route_choice = 2;  // lower route
    }
    if (bg_set == 0 && player_x >= 2000 && player_y >= 480) bg_set = 1;
    far_bg_scrolls = bg_set == 1 ? 1 : 0;
}

}  // namespace

void update_stage_events() {
    switch (current_stage) {
        case 1: stage1_collapse(); break;
        case 2: stage2_camera_zone(); break;
        case 3: stage3_events(); break;
        case 4: stage4_events(); break;
        default: break;  // stages 5 and 6 have no scripted event
    }
}

void clear_destructible_tiles() {
    // A map may hold only one of the two corner codes (its other corner stays
    // -1): such a rectangle clears nothing. A whole one changes only the
    // cells that lie inside the map.
    const int* r = destructible_rect_a;
    tiles_cleared = 1;
    if (!destructible_rect_whole(r)) return;
    for (int column = r[0]; column <= r[2]; ++column) {
        for (int row = r[1]; row <= r[3]; ++row) {
            if (!map_cell_inside(column, row)) continue;
            if (terrain_layer[row][column] < TERRAIN_TURN_FIRST) terrain_layer[row][column] = -1;
            front_layer[row][column] = -1;
        }
    }
}
