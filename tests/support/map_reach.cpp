/*
 * Explores a loaded stage map breadth-first from the player's position, moving a body with the
 * game's own move_body_on_map and the player constants. Camera views come from running
 * update_player_camera on the game's globals. Saved copies those globals when constructed and
 * writes them back when destroyed, so reachable_views leaves them as it found them. enemy_rect and
 * rect_in_view bound an enemy record and test it against a view. depth_in_terrain uses tile_shape
 * to measure how far a point lies below the top of solid ground.
 */
#include "map_reach.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <utility>

#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "play/player.h"
#include "play/terrain.h"

namespace fixtures {

namespace {

// The machine's moves, as the game makes them.
constexpr double WALK = PLAYER_WALK_SPEED;
constexpr double GRAVITY = PLAYER_GRAVITY;
constexpr double JUMP_SPEED = PLAYER_JUMP_SPEED;
constexpr int JUMP_RISE_FRAMES = PLAYER_JUMP_RISE_FRAMES;
constexpr double ABOVE = PLAYER_BODY_ABOVE;
constexpr double BELOW = PLAYER_BODY_BELOW;
// Caps the number of distinct places, so the search ends even on a large map.
constexpr size_t MAX_PLACES = 200000;

// air counts the frames since the last landing; 0 means standing.
struct Body {
    double x, y, vy;
    int air;
};

// The sideways limits of the machine: the map's ends, or the scroll area
// while the machine is above its bottom (either right end of the pair).
void x_limits(double y, double& lo, double& hi) {
    // Keeps the body's centre 20 pixels inside the map's ends, which lie at map_columns * 40.
    lo = 20.0;
    hi = map_columns * 40.0 - 20.0;
    if (scroll_area_bottom_y >= 0 && y < scroll_area_bottom_y) {
        lo = std::max(lo, scroll_area_left_x + 20.0);
        // The larger of the two right ends is used; a value of 0 or less leaves the map end in
        // place.
        const int right = std::max(scroll_area_right_x[0], scroll_area_right_x[1]);
        if (right > 0) hi = std::min(hi, right - 20.0);
    }
}

void step(Body& b, double dx, bool rising) {
    // Rising frames skip gravity, so a jump keeps JUMP_SPEED for JUMP_RISE_FRAMES frames.
    if (!rising) b.vy += GRAVITY;
    double nx = b.x + dx, ny = b.y + b.vy;
    double lo, hi;
    x_limits(b.y, lo, hi);
    // The body is clamped to the sideways limits before the terrain move sees it.
    nx = std::clamp(nx, lo, hi);
    double speed = std::fabs(dx), before = 0;
    short tilt = 0;
    // air is capped to the short range that move_body_on_map takes.
    const short r = move_body_on_map(nx, ny, short(std::min(b.air, 32767)), speed, before, tilt, ABOVE, BELOW,
                                     b.x, b.y);
    b.x = nx;
    b.y = ny;
    // Results from 30 to 39 count as landing, which clears the vertical speed and air. Results
    // from 40 to 49 stop the vertical speed while the body stays airborne.
    if (r >= 30 && r < 40) {
        b.vy = 0;
        b.air = 0;
    } else {
        ++b.air;
        if (r >= 40 && r < 50) b.vy = 0;
    }
}

// Each member is read from its global when the object is built, and the destructor writes it back,
// so every return path restores them.
struct Saved {
    double px = player_x, py = player_y, cx = camera_x, cy = camera_y, bottom = camera_bottom;
    int frame = stage_frame, floor = camera_floor, airborne = player_airborne;
    short index = scroll_area_right_index;
    uint8_t lock_l = scroll_lock_left, lock_r = scroll_lock_right, warp = warp_active;
    double left = scroll_left_limit, right = scroll_right_limit;
    ~Saved() {
        player_x = px;
        player_y = py;
        camera_x = cx;
        camera_y = cy;
        camera_bottom = bottom;
        stage_frame = frame;
        camera_floor = floor;
        player_airborne = airborne;
        scroll_area_right_index = index;
        scroll_lock_left = lock_l;
        scroll_lock_right = lock_r;
        warp_active = warp;
        scroll_left_limit = left;
        scroll_right_limit = right;
    }
};

class ViewSet {
public:
    // The camera as it settles on the machine at (x, y): standing (the
    // camera floor of that place) or in the air (the floor kept from the
    // take-off, already in camera_floor).
    void add(double x, double y, bool airborne) {
        // When a second right end exists, a view is taken for each scroll_area_right_index.
        const int indexes = scroll_area_right_x[1] >= 0 ? 2 : 1;
        for (int index = 0; index < indexes; ++index) {
            // The floor is kept because update_player_camera may change camera_floor; for airborne
            // bodies it is put back, so each call uses the take-off floor.
            const int floor = camera_floor;
            scroll_area_right_index = short(index);
            scroll_lock_left = scroll_lock_right = 0;
            warp_active = 0;
            player_x = x;
            player_y = y;
            player_airborne = airborne ? 1 : 0;
            stage_frame = 160;  // the camera settles at once on the first play frame
            update_player_camera();
            player_x = x;
            player_y = y;
            // Camera positions are keyed at 4 pixels after rounding. For example, -1000 and -1001
            // both give -250, so only the first is recorded.
            const std::pair<long, long> key{std::lround(camera_x / 4), std::lround(camera_y / 4)};
            if (seen_.insert(key).second) views.push_back({camera_x, camera_y, x, y});
            if (airborne) camera_floor = floor;
        }
    }
    std::vector<ReachView> views;

private:
    std::set<std::pair<long, long>> seen_;
};

}  // namespace

std::vector<ReachView> reachable_views() {
    Saved saved;
    ViewSet views;
    // A body falling 80 pixels past the map's last row is treated as lost.
    const double bottom = map_rows * 40.0 + 80.0;
    // A place is keyed by 8-pixel columns and 4-pixel rows, so bodies that differ by less share
    // one entry.
    auto key_of = [](const Body& b) { return std::pair<long, long>{long(std::floor(b.x / 8)), long(std::floor(b.y / 4))}; };

    Body start{player_x, player_y, 0, 0};
    // The start is snapped to the ground, so the first body stands.
    snap_to_ground(start.y, start.x, BELOW);
    std::set<std::pair<long, long>> known{key_of(start)};
    std::deque<Body> open{start};
    while (!open.empty() && known.size() < MAX_PLACES) {
        const Body from = open.front();
        open.pop_front();
        // Each standing place gets its view with the machine on the ground and the camera floor
        // cleared.
        player_airborne = 0;
        camera_floor = 0;
        views.add(from.x, from.y, false);
        auto reach = [&](Body b) {
            // Only bodies that ended standing become new places.
            if (b.air != 0) return;
            if (known.insert(key_of(b)).second) open.push_back(b);
        };
        // Walking a few steps either way, falling off a ledge to where it lands.
        for (const double dx : {-WALK, WALK}) {
            Body b = from;
            // A walk ends after moving 8 pixels while standing, on being blocked (x unchanged),
            // after 900 frames, or below the bottom line.
            for (int i = 0; i < 900 && b.y < bottom; ++i) {
                const double old_x = b.x;
                step(b, dx, false);
                // Every third airborne frame's view is recorded, which keeps the number of camera
                // updates down.
                if (b.air != 0 && i % 3 == 0) views.add(b.x, b.y, true);
                if (b.air == 0 && (std::fabs(b.x - from.x) >= 8 || b.x == old_x)) break;
            }
            // A walk that did not move, or fell out of the map, adds no place.
            if (b.y < bottom && b.x != from.x) reach(b);
        }
        // A full jump straight up or to either side, to where it lands.
        for (const double dx : {-WALK, 0.0, WALK}) {
            Body b = from;
            b.vy = JUMP_SPEED;
            b.air = 1;
            for (int i = 0; i < 900 && b.y < bottom; ++i) {
                // The first JUMP_RISE_FRAMES steps rise without gravity; gravity then applies
                // until landing.
                step(b, dx, i < JUMP_RISE_FRAMES);
                if (b.air == 0) break;
                if (i % 3 == 0) views.add(b.x, b.y, true);
            }
            // A jump still in the air after 900 frames is dropped by reach.
            if (b.y < bottom) reach(b);
        }
    }
    return views.views;
}

WorldRect enemy_rect(const EnemyRecord& r) {
    // The rectangle starts as 16 x 16 pixels around the position.
    WorldRect w{r.x - 8, r.y - 8, r.x + 8, r.y + 8};
    auto take = [&w](double l, double t, double rr, double b) {
        w.left = std::min(w.left, l);
        w.top = std::min(w.top, t);
        w.right = std::max(w.right, rr);
        w.bottom = std::max(w.bottom, b);
    };
    // body_height extends the rectangle down from y; a negative height counts as 0.
    take(r.x, r.y, r.x, r.y + std::max(0.0, r.body_height));
    for (int i = 0; i < RECORD_HIT_CIRCLES; ++i) {
        if (r.hit_radius[i] <= 0) continue;
        // Offsets are added as absolute values, which bounds the circle in any facing. Example:
        // forward 10, side -4 and radius 6 give a reach of 20.
        const double reach = std::abs(r.hit_forward[i]) + std::abs(r.hit_side[i]) + r.hit_radius[i];
        take(r.x - reach, r.y - reach, r.x + reach, r.y + reach);
    }
    if (r.box_half_w > 0) {
        const double cx = r.x + r.box_dx, cy = r.y + r.box_dy;
        take(cx - r.box_half_w, cy - r.box_half_h, cx + r.box_half_w, cy + r.box_half_h);
    }
    auto parts = [&](const EnemyPart* list, int count, int capacity) {
        // The count is capped at the list's capacity.
        for (int i = 0; i < std::min(count, capacity); ++i) {
            const EnemyPart& p = list[i];
            if (p.state == 0) continue;
            // A live part covers at least 8 pixels around its position, even without circles.
            double reach = 8;
            for (int c = 0; c < PART_HIT_CIRCLES; ++c)
                if (p.hit_radius[c] > 0)
                    reach = std::max(reach, double(std::abs(p.hit_forward[c]) + std::abs(p.hit_side[c]) +
                                                   p.hit_radius[c]));
            take(p.x - reach, p.y - reach, p.x + reach, p.y + reach);
        }
    };
    parts(r.parts_a, r.part_count_a, PARTS_A_CAPACITY);
    parts(r.parts_b, r.part_count_b, PARTS_B_CAPACITY);
    return w;
}

bool rect_in_view(const WorldRect& rect, double cx, double cy) {
    // World coordinates plus the camera offsets give view coordinates; a rectangle touching an
    // edge counts as overlapping.
    return rect.right + cx >= 0 && rect.left + cx <= VIEW_WIDTH && rect.bottom + cy >= 0 &&
           rect.top + cy <= VIEW_HEIGHT;
}

namespace {

// The top and bottom surface of a cell's shape at x; false for a cell that
// holds no shape.
bool surfaces(int column, int row, double x, double& top, double& bottom) {
    // Cells outside the map have no shape.
    if (!map_cell_inside(column, row)) return false;
    int code = terrain_layer[row][column];
    // Codes 33 to 47 take the shape of codes 1 to 15.
    if (code >= 33 && code <= 47) code -= 32;
    // Codes outside 1 to 31, and codes 16 and 17, have no shape.
    if (code < 1 || code > 31 || code == 16 || code == 17) return false;
    double tl = 0, tr = 0, bl = 0, br = 0;
    tile_shape(short(code), tl, tr, bl, br);
    const double u = x - column * 40.0;
    // Both surfaces are interpolated linearly across the 40-pixel cell. For example, tl = 0 and tr
    // = 40 at u = 10 give a top 10 pixels below the cell's top.
    top = row * 40.0 + tl + u * (tr - tl) / 40.0;
    bottom = row * 40.0 + bl + u * (br - bl) / 40.0;
    return true;
}

}  // namespace

double depth_in_terrain(double x, double y) {
    // Negative coordinates always give 0.
    if (x < 0 || y < 0) return 0;
    const int column = int(x) / 40;
    int row = int(y) / 40;
    double top = 0, bottom = 0;
    // The point must lie strictly between the cell's top and bottom surfaces.
    if (!surfaces(column, row, x, top, bottom) || !(y > top && y < bottom)) return 0;
    // Up through the cells that are solid down to their bottom edge.
    for (;;) {
        double t = 0, b = 0;
        // The climb goes on while the cell above has a shape that reaches its bottom edge and is
        // not empty; depth is measured from the top of the highest such cell.
        if (!surfaces(column, row - 1, x, t, b) || b < (row - 1) * 40.0 + 40.0 || t >= b) break;
        --row;
        top = t;
    }
    return y - top;
}

}  // namespace fixtures
