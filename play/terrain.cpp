/*
 * Tests bodies, shots and walkers against the 40-unit grid of terrain_layer. Each shaped code maps
 * to a Shape of four edge offsets. top_surface and bottom_surface turn a Shape into a surface
 * line's y at any x, and slope_of turns a line's rise into tilt, speed and hit-angle values.
 * move_body_on_map tests sideways motion first, then searches two rows near the head or feet for a
 * surface to stand on, land on or bump into. segment_map_hit makes the same crossing test for one
 * step of a shot.
 */
#include "play/terrain.h"

#include <climits>
#include <cmath>
#include <initializer_list>

#include "common/map_layers.h"

namespace {

struct Shape {
    // Offsets from the cell top (0 top, 40 bottom) of each surface at the cell's left and right
    // edges. y grows downward, so code 2's top runs from 40 at the left to 0 at the right.
    double top_left, top_right, bottom_left, bottom_right;
};

// Codes 1-31 (16 and 17 have no shape).
constexpr Shape kShapes[32] = {
    {0, 0, 0, 0},     // 0: no shape
    {0, 0, 40, 40},   // 1: solid block
    {40, 0, 40, 40},  // 2: 45-degree rise to the right
    {0, 40, 40, 40},  // 3: 45-degree fall to the right
    {40, 20, 40, 40}, // 4: two-cell rise, lower half
    {20, 0, 40, 40},  // 5: two-cell rise, upper half
    {0, 20, 40, 40},  // 6: two-cell fall, upper half
    {20, 40, 40, 40}, // 7: two-cell fall, lower half
    {40, 30, 40, 40}, // 8-11: four-cell rise
    {30, 20, 40, 40},
    {20, 10, 40, 40},
    {10, 0, 40, 40},
    {0, 10, 40, 40},  // 12-15: four-cell fall
    {10, 20, 40, 40},
    {20, 30, 40, 40},
    {30, 40, 40, 40},
    {0, 0, 0, 0},     // 16: no shape
    {0, 0, 0, 0},     // 17: no shape
    {0, 0, 0, 40},    // 18-31: the floor pieces mirrored on the underside
    {0, 0, 40, 0},
    {0, 0, 0, 20},
    {0, 0, 20, 40},
    {0, 0, 40, 20},
    {0, 0, 20, 0},
    {0, 0, 0, 10},
    {0, 0, 10, 20},
    {0, 0, 20, 30},
    {0, 0, 30, 40},
    {0, 0, 40, 30},
    {0, 0, 30, 20},
    {0, 0, 20, 10},
    {0, 0, 10, 0},
};

// Slope of a surface by its rise (right edge minus left edge).
struct Slope {
    int rise;
    short tilt;
    double speed_factor;
    short angle_right, angle_left;
};
// tilt and angle_right match in every row, and angle_left is angle_right + 512 wrapped at 1024,
// the opposite direction.
constexpr Slope kSlopes[] = {
    {-40, 896, 0.7, 896, 384}, {-20, 960, 0.9, 960, 448}, {-10, 984, 0.96, 984, 472},
    {0, 0, 1.0, 0, 512},       {10, 40, 0.96, 40, 552},   {20, 64, 0.9, 64, 576},
    {40, 128, 0.7, 128, 640},
};

const Slope* slope_of(double rise) {
    for (const Slope& s : kSlopes)
        if (rise == s.rise) return &s;
    return nullptr;
}

// Passable codes 33-47 take the shape of code − 32, so 34 slopes like 2. Codes 0, 16, 17, 32 and
// anything above 47 have no shape.
bool shape_of(int code, Shape& out) {
    if (code >= TERRAIN_PASSABLE_FIRST && code <= 47) code -= 32;
    if (code < 1 || code > 31 || code == 16 || code == 17) return false;
    out = kShapes[code];
    return true;
}

// Surface lines of a shaped cell, extended to any x.
double top_surface(const Shape& s, int column, int row, double x) {
    // Linear between the two edge offsets. For code 2 in column 3, row 5, x = 130 is 10 units into
    // the cell: 200 + 40 − 10 = 230.
    return row * 40 + s.top_left + (x - column * 40) * (s.top_right - s.top_left) / 40;
}
double bottom_surface(const Shape& s, int column, int row, double x) {
    return row * 40 + s.bottom_left + (x - column * 40) * (s.bottom_right - s.bottom_left) / 40;
}

int code_at_point(double x, double y) { return terrain_code_at(terrain_cell(x), terrain_cell(y)); }

}  // namespace

int terrain_cell(double v) {
    // Without this guard, int(v) would be undefined for NaN or out-of-range values; NaN fails both
    // tests and lands on the high side. Dividing the limits by 40 leaves room for the + 1 in
    // move_body_on_map and for column × 40.
    if (!(v > -2147483648.0 && v < 2147483648.0)) return v < 0 ? INT_MIN / 40 : INT_MAX / 40;
    return int(v) / 40;
}

int terrain_code_at(int column, int row) {
    return map_cell_inside(column, row) ? terrain_layer[row][column] : 0;
}

bool tile_blocks_sideways(double dx, double x, double y) {
    if (dx == 0) return false;
    const int code = code_at_point(x, y);
    if (code == TERRAIN_SOLID) return true;
    // These codes have a full-height wall on the side the body comes from: 3, 6 and 12 start their
    // top at 0 on the left edge, 2, 5 and 11 on the right. Passable codes never block.
    if (dx > 0) return code == 3 || code == 6 || code == 12;
    return code == 2 || code == 5 || code == 11;
}

void tile_shape(short code, double& top_left, double& top_right, double& bottom_left, double& bottom_right) {
    Shape s;
    if (!shape_of(code, s)) return;
    top_left = s.top_left;
    top_right = s.top_right;
    bottom_left = s.bottom_left;
    bottom_right = s.bottom_right;
}

short move_body_on_map(double& x, double& y, short airborne, double& speed, double& speed_before, short& tilt,
                       double above, double below, double old_x, double old_y) {
    // The speed before a slope scales it below.
    speed_before = speed;

    // Beyond the map's ends the floor is a flat line.
    if (x <= 0 || x >= map_columns * 40) {
        // Only pushes a body up to the floor line; a body above it stays where it is.
        const int floor = x <= 0 ? floor_beyond_y[0] : floor_beyond_y[1];
        if (y > floor - below) y = floor - below;
        return MOVE_ON_GROUND;
    }

    short base = 0;
    if (x != old_x) {
        bool blocked = false;
        if (airborne == 0) {
            // A standing body walks up slopes; only solid blocks stop it.
            const int column = terrain_cell(x);
            // The feet point sits 20 above the feet, so a rise of less than half a cell does not
            // stop a walker.
            for (double p : {y - above, y, y + below - 20})
                if (terrain_code_at(column, terrain_cell(p)) == TERRAIN_SOLID) blocked = true;
        } else {
            for (double p : {y - above + 20, y, y + below})
                if (tile_blocks_sideways(x - old_x, x, p)) blocked = true;
        }
        if (blocked) {
            x = old_x;
            base = MOVE_BLOCKED;
        }
    }

    const bool moving_up = old_y > y;
    // Falling with the feet at 415 (y + below): the cell of 395 is 9, so r = 10 and rows 9, then
    // 10, are tried.
    const int r = moving_up ? terrain_cell(y - above + 20) : terrain_cell(y + below - 20) + 1;
    const int column = terrain_cell(x);
    for (int row : {r - 1, r}) {
        if (!map_cell_inside(column, row)) continue;
        const int code = terrain_layer[row][column];
        Shape s;
        if (!terrain_is_shaped(code) || !shape_of(code, s)) continue;
        const Slope* slope = slope_of(s.top_right - s.top_left);
        if (airborne == 0) {
            const double m = top_surface(s, column, row, x) - below;
            // Within 20 of the surface the body follows it; further off, the vertical move is
            // undone. Either way the first shaped cell decides the result.
            if (std::fabs(m - y) < 20) {
                y = m;
                if (slope && slope->rise != 0) {
                    speed *= slope->speed_factor;
                    tilt = slope->tilt;
                }
            } else {
                y = old_y;
            }
            return short(base + MOVE_ON_GROUND);
        }
        if (y >= old_y) {
            const double m = top_surface(s, column, row, x) - below;
            const double m_old = top_surface(s, column, row, old_x) - below;
            // Lands only when the step crosses the line from above, with 5 units of slack at
            // old_x. Code 1 in row 10 with below 30 gives m = 370, so a move from old_y 365 to y
            // 372 lands at 370.
            if (y >= m && old_y <= m_old + 5) {
                y = m;
                if (slope && slope->rise != 0) tilt = slope->tilt;
                return short(base + MOVE_ON_GROUND);
            }
        } else if (code < 32) {
            const double e = bottom_surface(s, column, row, x) + above;
            const double e_old = bottom_surface(s, column, row, old_x) + above;
            if (y <= e && old_y >= e_old - 5) {
                y = e;
                return short(base + MOVE_HIT_CEILING);
            }
        }
    }
    return base;
}

short segment_map_hit(double new_x, double new_y, double old_x, double old_y) {
    const bool left = old_x > new_x;
    const int column = terrain_cell(new_x), row = terrain_cell(new_y);
    const int code = terrain_code_at(column, row);
    if (code == TERRAIN_SOLID) {
        const double middle = column * 40 + 20;
        const double lo = left ? new_x : old_x, hi = left ? old_x : new_x;
        // A solid cell is a block hit only when the step crosses its middle: column 5 has its
        // middle at 220, so old_x 215 to new_x 225 gives 9999. Otherwise its flat top and bottom
        // are tested below.
        if (lo <= middle && middle <= hi) return SEGMENT_IN_BLOCK;
    }
    Shape s;
    if (!map_cell_inside(column, row) || code <= 0 || code == 16 || code >= 32 || !shape_of(code, s))
        return SEGMENT_NO_HIT;
    double rise;
    // The top line is tested first, so a step that crosses both lines reports the top.
    if (new_y >= top_surface(s, column, row, new_x) && old_y <= top_surface(s, column, row, old_x))
        rise = s.top_right - s.top_left;
    else if (new_y <= bottom_surface(s, column, row, new_x) && old_y >= bottom_surface(s, column, row, old_x))
        rise = s.bottom_right - s.bottom_left;
    else
        return SEGMENT_NO_HIT;
    const Slope* slope = slope_of(rise);
    if (!slope) return SEGMENT_NO_HIT;
    return left ? slope->angle_left : slope->angle_right;
}

void snap_to_ground(double& y, double x, double height) {
    const int row = terrain_cell(y), column = terrain_cell(x);
    if (!map_cell_inside(column, row)) return;
    // Starts at the row holding y, so a body inside a shaped cell rises to that cell's top. With
    // no shaped cell below, y is unchanged.
    for (int r = row; r < map_rows && r < MAP_MAX_ROWS; ++r) {
        const int code = terrain_layer[r][column];
        Shape s;
        if (terrain_is_shaped(code) && shape_of(code, s)) {
            y = top_surface(s, column, r, x) - height;
            return;
        }
    }
}

short find_turn_code(short set, double x, double y, double height) {
    const int column = terrain_cell(x);
    // The feet row is tried first, then the row above, then the row below; the first match wins.
    // Set 1 looks for 50 (−1) and 51 (1).
    const double feet = y + height - 2;
    const int turn_left = TERRAIN_TURN_FIRST + 2 * set, turn_right = turn_left + 1;
    for (double p : {feet, feet - 40, feet + 40}) {
        const int code = terrain_code_at(column, terrain_cell(p));
        if (code == turn_left) return -1;
        if (code == turn_right) return 1;
    }
    return 0;
}
