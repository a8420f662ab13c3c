// The margin test of the play objects: whether a world point is inside the
// view widened by a margin on each side, bounds included.
#pragma once

#include "common/enemy_record.h"
#include "common/player_state.h"

inline bool point_in_view(double x, double y, double margin_x, double margin_y) {
    const double sx = x + camera_x;
    const double sy = y + camera_y;
    return sx >= -margin_x && sx <= VIEW_WIDTH + margin_x && sy >= -margin_y &&
           sy <= VIEW_HEIGHT + margin_y;
}
