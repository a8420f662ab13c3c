// What the machine can reach on a loaded stage map and what the view can
// show from there: the standing places found by walking and jumping from the
// start with the terrain moves of the game, the views the camera takes while
// the machine stands or jumps there, and the rectangle an enemy record
// covers with its circles, box and parts.
#pragma once

#include <vector>

#include "common/enemy_record.h"

namespace fixtures {

// A view: camera_x, camera_y as the camera writes them, and the machine's
// position that produced it.
struct ReachView {
    double camera_x, camera_y;
    double player_x, player_y;
};

// Every view of the loaded map that the camera takes with the machine on a
// place reachable from its start (standing, or in the air of a jump from
// there), one per distinct camera position. Leaves the camera and the
// machine's position as it found them.
std::vector<ReachView> reachable_views();

// Rectangle in world pixels covered by a record: its position, its feet, its
// hit circles and box, and its live parts with their circles.
struct WorldRect {
    double left, top, right, bottom;
};
WorldRect enemy_rect(const EnemyRecord& record);

// True while the rectangle overlaps the 640 by 420 view of the camera.
bool rect_in_view(const WorldRect& rect, double camera_x, double camera_y);

// How deep the point lies inside solid terrain: the distance from the top
// surface of the solid column that holds it down to the point; 0 when the
// point lies in the open.
double depth_in_terrain(double x, double y);

}  // namespace fixtures
