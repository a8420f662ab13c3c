// Tile terrain: the shapes of the terrain codes and the movement tests that
// every walking, falling or flying thing makes against terrain_layer.
//
// Codes: -1, 0 empty; 1 solid; 2-15 floor pieces (sloped or stepped top, flat
// bottom); 18-31 ceiling pieces (flat top, sloped bottom); 33-47 the shapes
// of 1-15, passable from below; 48 + 2k / 49 + 2k turn codes of walker set k.
#pragma once

constexpr int TERRAIN_SOLID = 1;
constexpr int TERRAIN_PASSABLE_FIRST = 33;
constexpr int TERRAIN_TURN_FIRST = 48;

// Results of move_body_on_map: a base of 0 (moved) or 2 (blocked sideways),
// plus 30 on the ground or 40 against a ceiling.
constexpr short MOVE_BLOCKED = 2;
constexpr short MOVE_ON_GROUND = 30;
constexpr short MOVE_HIT_CEILING = 40;
// segment_map_hit: nothing met, or the step crossed the middle of a block.
constexpr short SEGMENT_NO_HIT = -1;
constexpr short SEGMENT_IN_BLOCK = 9999;

// The cell (column or row) of a world coordinate: truncated to an int, then
// divided by 40 toward zero, so -39.9 is still cell 0. Coordinates too large
// for an int (and NaN) give a cell far outside any map.
int terrain_cell(double v);
// The code of a cell; 0 (empty) outside the map.
int terrain_code_at(int column, int row);
// True for a code with a shape: 1-47, not a multiple of 16, and not 17 (which
// the map loader consumes and which has no shape).
inline bool terrain_is_shaped(int code) { return code >= 1 && code <= 47 && code % 16 != 0 && code != 17; }

// True when the cell at (x, y) stops sideways motion dx: code 1, or a
// full-height edge facing the motion (3, 6, 12 moving right; 2, 5, 11 left).
bool tile_blocks_sideways(double dx, double x, double y);
// The top surface's y at the cell's left and right edges and the bottom
// surface's, from the cell top. Nothing is written for a code without a
// shape (see terrain_is_shaped).
void tile_shape(short code, double& top_left, double& top_right, double& bottom_left, double& bottom_right);

// The full move of a body from (old_x, old_y) to the proposed (x, y); see
// the result constants above. Writes tilt only on a slope.
short move_body_on_map(double& x, double& y, short airborne, double& speed, double& speed_before, short& tilt,
                       double above, double below, double old_x, double old_y);
// One step of a shot or bullet: -1, 9999, or the angle (0-1023) of the
// surface crossed, pointing the way the step moves. A hit is any result >= 0.
short segment_map_hit(double new_x, double new_y, double old_x, double old_y);
// Drops a body onto the first shaped cell at or below it in its column.
void snap_to_ground(double& y, double x, double height);
// Turn code of walker set k near the feet: -1 (code 48 + 2k), 1 (49 + 2k), 0.
short find_turn_code(short set, double x, double y, double height);
