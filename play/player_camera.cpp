// The camera of the play screen follows the machine within the camera zones
// and scroll limits that the stage map sets.
#include <algorithm>

#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "play/player.h"
#include "play/terrain.h"

namespace {

// At this stage frame the camera, its eased bottom and the horizontal scroll jump straight to
// their targets instead of easing, and the machine is dropped onto the ground.
constexpr int FIRST_PLAY_FRAME = 160;
constexpr double VIEW_WIDTH = 640.0;
constexpr double VIEW_HEIGHT = 420.0;
constexpr double CAMERA_CENTRE_X = 320.0;
constexpr double CAMERA_CENTRE_Y = 210.0;
constexpr double CAMERA_EASE_X = 8.0;
constexpr double BOTTOM_EASE_DOWN = 16.0;
constexpr double BOTTOM_EASE_UP = 8.0;
constexpr double PLAYER_HEIGHT = 29.0;

// The bottom of the first camera zone the machine is in, else the map's.
void update_camera_floor() {
    // Up to three zones are tried in order; a negative start marks an unused zone, and a zone
    // counts only while the machine is inside its x range and above its bottom plus shift.
    for (int k = 0; k < 3; ++k) {
        if (camera_zone_start_x[k] < 0) continue;
        if (player_x < camera_zone_start_x[k] || player_x > camera_zone_end_x[k]) continue;
        if (player_y >= camera_zone_bottom_y[k] + camera_zone_shift[k]) continue;
        // A jump keeps the floor it took off from.
        if (!(player_airborne != 0 && camera_floor != 0)) camera_floor = camera_zone_bottom_y[k];
        // A zero floor, from a zone bottom of 0, falls back to the map's full height.
        if (camera_floor == 0) camera_floor = map_rows * TILE_SIZE;
        return;
    }
    camera_floor = map_rows * TILE_SIZE;
}

// The bottom eases toward camera_floor, 16 per frame downward and 8 upward, never past the floor.
// Going down it starts from the lower of itself and the view's bottom edge: bottom 400, camera_y 0
// (edge 420), floor 600 gives min(420 + 16, 600) = 436.
void update_camera_bottom() {
    if (stage_frame == FIRST_PLAY_FRAME) {
        camera_bottom = camera_floor;
        return;
    }
    const double v = VIEW_HEIGHT - camera_y;  // world y of the view's bottom edge
    const double floor = camera_floor;
    if (floor > camera_bottom) {
        camera_bottom = std::min(std::max(camera_bottom, v) + BOTTOM_EASE_DOWN, floor);
    } else if (floor < camera_bottom) {
        // Going up it starts from the higher of itself and the view edge: bottom 600, edge 500,
        // floor 420 gives 492.
        camera_bottom = std::max(std::min(camera_bottom, v) - BOTTOM_EASE_UP, floor);
    }
}

void update_scroll_limits() {
    // Each latch sets once the machine passes its x and is not cleared here; an x of -1 disables
    // it. A latched limit sits 40 pixels beyond the lock x.
    if (scroll_lock_x != -1 && player_x > scroll_lock_x) scroll_lock_left = 1;
    if (scroll_lock_right_x != -1 && player_x < scroll_lock_right_x) scroll_lock_right = 1;

    double left = 0.0;
    double right = double(map_columns) * TILE_SIZE;
    // A negative area bottom turns the scroll area off, and the area limits apply only while the
    // machine is above that bottom.
    if (scroll_area_bottom_y >= 0 && player_y < scroll_area_bottom_y) {
        left = scroll_area_left_x;
        // The index is a stage flag; one outside the pair reads the first entry.
        const int index = (scroll_area_right_index == 1) ? 1 : 0;
        right = scroll_area_right_x[index];
    }
    if (scroll_lock_left) left = scroll_lock_x - 40.0;
    if (scroll_lock_right) right = scroll_lock_right_x + 40.0;
    scroll_left_limit = left;
    scroll_right_limit = right;
}

// camera_x is the negated world x of the view's left edge. The target centres p at 320 but keeps
// the view inside the limits: with limits 0 and 2000, p = 1000 gives -680, p = 100 gives 0, and p
// = 1900 gives -1360. The result then eases 8 pixels per frame.
void update_camera_position() {
    const double left = scroll_left_limit;
    const double right = scroll_right_limit;
    const double p = player_x + camera_lead_x;
    double target;
    if (left + CAMERA_CENTRE_X > p) {
        target = -left;
    } else if (p > right - CAMERA_CENTRE_X) {
        target = -(right - VIEW_WIDTH);
    } else {
        target = CAMERA_CENTRE_X - p;
    }
    if (stage_frame == FIRST_PLAY_FRAME) {
        camera_x = target;
    } else if (camera_x < target) {
        camera_x = std::min(camera_x + CAMERA_EASE_X, target);
    } else if (camera_x > target) {
        camera_x = std::max(camera_x - CAMERA_EASE_X, target);
    }

    // Vertical follows at once, with no easing, bounded by the eased bottom: q = 500 and bottom
    // 800 give 210 - 500 = -290.
    const double q = player_y + camera_lead_y;
    if (q < CAMERA_CENTRE_Y) {
        camera_y = 0.0;
    } else if (q > camera_bottom - CAMERA_CENTRE_Y) {
        camera_y = -(camera_bottom - VIEW_HEIGHT);
    } else {
        camera_y = CAMERA_CENTRE_Y - q;
    }
}

}  // namespace

// Order matters: the warp shift moves the machine first, the floor reads its position, the bottom
// reads the floor and the previous camera_y, and the position reads the limits and the bottom.
void update_player_camera() {
    if (current_stage == 4 && warp_active == 1) {
        player_x += warp_to_x - warp_from_x;
        player_y += warp_to_y - warp_from_y;
    }
    update_camera_floor();
    update_camera_bottom();
    update_scroll_limits();
    update_camera_position();
    if (stage_frame == FIRST_PLAY_FRAME) snap_to_ground(player_y, player_x, PLAYER_HEIGHT);
}
