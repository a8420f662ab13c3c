// Services of other play modules that the items call. Declared here, with
// the signatures those modules define, until their own headers land:
//   terrain_layer, map_rows, map_columns - the map layers (stage map module);
//   tile_shape, snap_to_ground           - the tile terrain module;
//   damage_player                        - collisions and damage.
#pragma once

// Shape codes of the ground, [row][column] of 40-pixel cells; -1 is empty.
extern int terrain_layer[80][320];
extern short map_rows;
extern short map_columns;

// Top surface y at the cell's left and right edge and bottom surface y at its
// left and right edge, in pixels from the cell's top; nothing is written for a
// code without a shape.
void tile_shape(short code, double& top_left, double& top_right, double& bottom_left,
                double& bottom_right);
// Drops y onto the first shaped cell at or below it in column x / 40, its
// surface at x minus height; y stays when there is none.
void snap_to_ground(double& y, double x, double height);
// 1 when the machine took the damage, 0 while it was already hit or invulnerable.
short damage_player(short damage);
