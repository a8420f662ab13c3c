/*
 * Movement helpers the wave kinds share. Ground handlers take counted_turn_code once per frame,
 * apply their own speed rule, and then pass that code to turn_code_stop, so a platform edge
 * overrides whatever the rule chose.
 */
#include "enemies/wave_frame.h"

#include "common/angles.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "play/terrain.h"

namespace {

constexpr short SMOKE_EFFECT = 12;
constexpr double SPEED_STEP = 0.2;

}  // namespace

void place_beyond_view_edge(EnemyRecord& r, double distance) {
    if (r.x >= player_x) {
        // -camera_x is the world x of the view's left edge, so VIEW_WIDTH - camera_x is the right
        // edge.
        r.x = VIEW_WIDTH - camera_x + distance;
    } else {
        r.x = -camera_x - distance;
    }
}

void brake(double& speed, double step) {
    if (speed > 0.0) {
        speed -= step;
        if (speed < 0.0) speed = 0.0;
    } else if (speed < 0.0) {
        speed += step;
        if (speed > 0.0) speed = 0.0;
    }
}

void approach_to(double& speed, double top) {
    // The test comes before the step, so speed can end up to 0.2 past top: 1.9 with top 2.0
    // becomes 2.1. back_off_to overshoots the same way.
    if (speed <= top) speed += SPEED_STEP;
}

void back_off_to(double& speed, double limit) {
    if (speed >= -limit) speed -= SPEED_STEP;
}

int counted_turn_code(const EnemyRecord& r, short set) {
    const short code = find_turn_code(set, r.x, r.y, r.body_height);
    // A record with vx exactly 0 counts both codes, so a standing record is stopped by either
    // edge.
    if (code == -1 && !(r.vx > 0.0)) return -1;
    if (code == 1 && !(r.vx < 0.0)) return 1;
    return 0;
}

void turn_code_stop(EnemyRecord& r, int code) {
    if (code == 0) return;
    r.push_speed = 0.0;
    // drive is the speed in screen terms, positive rightward. Code 1 zeroes rightward drive and
    // code -1 zeroes leftward drive.
    const double drive = r.facing != 0 ? r.speed : -r.speed;
    if ((code == 1 && drive > 0.0) || (code == -1 && drive < 0.0)) r.speed = 0.0;
}

void wave_smoke(const EnemyRecord& r, double forward_right, double forward_left, double side) {
    const double f = r.facing != 0 ? forward_right : forward_left;
    smoke_puff(SMOKE_EFFECT, polar_offset_x(r.angle, r.x, f, side), polar_offset_y(r.angle, r.y, f, side));
}

// A zero or negative push_speed adds nothing.
double push_dx(const EnemyRecord& r) { return r.push_speed > 0.0 ? cos_at(r.push_angle) * r.push_speed : 0.0; }
double push_dy(const EnemyRecord& r) { return r.push_speed > 0.0 ? sin_at(r.push_angle) * r.push_speed : 0.0; }
