// What the machine's view shows along the way: see stage_way_views.h.
#include "tools/datagen/stage_way_views.h"

#include <algorithm>
#include <set>

namespace datagen {

namespace {

constexpr int kCell = 40;
constexpr int kViewHeight = 420;     // the play view's height in pixels
constexpr int kViewCentreY = 210;    // the camera keeps the machine this far below the view's top
constexpr int kMachineHeight = 29;   // from the machine's y to its feet
constexpr int kStandFar = 10;        // the machine stands this many columns from a side ring column
constexpr int kStandNear = 9;
constexpr int kTopReach = 8;         // the ring's top row spans the view: this many columns to each side
constexpr int kGroundReach = 3;      // a ground kind is placed this many columns around its generator
constexpr int kFlyerReach = 6;       // a flyer crosses this many columns around its generator
constexpr int kFlyerClearance = 2;   // rows of open air between a flyer's row and the ground
constexpr int kMachineTop = 38;      // from the machine's feet to the top of its body
constexpr int kAircraftReach = 12;   // the machine meets an aircraft standing up to this many columns before it
constexpr int kAircraftHalf = 72 + 6;  // the aircraft's body above and below its line, with its bob
constexpr int kAircraftSide = 4;       // columns its body (320 px wide) reaches to either side
constexpr int kAircraftClearance = 24; // pixels between its body and the machine standing under it

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

WayCells::WayCells(const StageDesc& d)
    : width_(d.width), height_(d.height), way_rows_(way_rows(d)), cells_(static_cast<size_t>(d.width * d.height), 0) {
    auto set = [&](int col, int row, int code) {
        if (col >= 0 && col < width_ && row >= 0 && row < height_) cells_[static_cast<size_t>(row * width_ + col)] = code;
    };
    lay_terrain_cells(d, set);
}

int WayCells::code(int col, int row) const {
    if (col < 0 || col >= width_ || row < 0 || row >= height_) return 0;
    return cells_[static_cast<size_t>(row * width_ + col)];
}

int WayCells::surface(int col) const {
    col = std::clamp(col, 0, width_ - 1);
    for (int row = 0; row < way_rows_; ++row) {
        const int c = code(col, row);
        if (c != 0 && c != kPlatform) return row;
    }
    return way_rows_ - 1;
}

bool WayCells::level(int col) const {
    if (col < 0 || col >= width_) return false;
    const int row = surface(col);
    return code(col, row) == kSolid;
}

StandingView standing_view(const StageDesc& d, int feet_row) {
    const int camera_bottom = way_rows(d) * kCell;
    const int machine_y = feet_row * kCell - kMachineHeight;
    const int view_top = std::clamp(machine_y - kViewCentreY, 0, std::max(0, camera_bottom - kViewHeight));
    StandingView v{};
    v.view_top = view_top;
    v.top_row = floor_div(view_top, kCell);
    v.bottom_row = floor_div(view_top + kViewHeight - 1, kCell);
    v.ring_top = std::max(0, v.top_row - 1);
    v.ring_bottom = std::min(d.height - 1, floor_div(view_top + kViewHeight, kCell) + 1);
    return v;
}

GeneratorRows side_rows(const StageDesc& d, const WayCells& cells, int col) {
    GeneratorRows g{0, d.height - 1};
    for (const int stand : {col - kStandFar, col - kStandNear, col + kStandNear, col + kStandFar}) {
        if (stand < 0 || stand >= d.width) continue;
        const StandingView v = standing_view(d, cells.surface(stand));
        g.first = std::max(g.first, v.ring_top);
        g.last = std::min(g.last, v.ring_bottom);
    }
    return g;
}

int ground_generator_row(const StageDesc& d, const WayCells& cells, int col) {
    const GeneratorRows g = side_rows(d, cells, col);
    int ground = d.height;
    for (int c = col - kGroundReach; c <= col + kGroundReach; ++c) ground = std::min(ground, cells.surface(c));
    for (int row = std::min(ground - 1, g.last); row >= g.first; --row) {
        if (cells.open(col, row)) return row;
    }
    return -1;
}

int flyer_generator_row(const StageDesc& d, const WayCells& cells, int col) {
    const GeneratorRows g = side_rows(d, cells, col);
    int row = g.first;
    for (const int stand : {col - kStandFar, col - kStandNear, col + kStandNear, col + kStandFar}) {
        if (stand < 0 || stand >= d.width) continue;
        row = std::max(row, standing_view(d, cells.surface(stand)).top_row + 1);
    }
    if (row > g.last) return -1;
    for (int c = col - kFlyerReach; c <= col + kFlyerReach; ++c) {
        if (row > cells.surface(c) - kFlyerClearance) return -1;
        if (!cells.open(c, row)) return -1;
    }
    return row;
}

std::vector<int> diving_rows(const StageDesc& d, const WayCells& cells, int col) {
    std::set<int> rows;
    for (int stand = col - kTopReach; stand <= col + kTopReach; ++stand) {
        if (stand < 0 || stand >= d.width) continue;
        const int row = standing_view(d, cells.surface(stand)).ring_top;
        if (cells.open(col, row) && row < cells.surface(col) - kFlyerClearance) rows.insert(row);
    }
    return {rows.begin(), rows.end()};
}

int aircraft_row(const StageDesc& d, const WayCells& cells, int col) {
    const int first = std::max(0, col - kAircraftReach), last = std::min(col, d.width - 1);
    int view_top = 0, highest_feet = d.height * kCell;
    for (int stand = first; stand <= last; ++stand) {
        const int feet_row = cells.surface(stand);
        view_top = std::max(view_top, standing_view(d, feet_row).view_top);
        highest_feet = std::min(highest_feet, feet_row * kCell);
    }
    const int row = (view_top + kAircraftHalf + kCell - 1) / kCell;
    if (row * kCell + kAircraftHalf + kAircraftClearance > highest_feet - kMachineTop) return -1;
    // Nothing stands in the rows its body flies through on its way in.
    for (int c = first - kAircraftSide; c <= last + kAircraftSide; ++c)
        for (int r = floor_div(row * kCell - kAircraftHalf, kCell); r <= (row * kCell + kAircraftHalf - 1) / kCell; ++r)
            if (!cells.open(c, r)) return -1;
    return row;
}

bool in_way_gap(const StageDesc& d, int col) {
    for (const Span& s : d.way_gaps) {
        if (col >= s.col0 && col <= s.col1) return true;
    }
    return false;
}

}  // namespace datagen
