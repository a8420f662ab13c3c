// The common placed enemies, drop-in bombs and item boxes along the way of each
// stage. They are spread from column 8 up to 50 columns before the map's end
// (the boss arena lies beyond), so they follow the stage's length; each one is
// put where its kind belongs: turrets, walkers and hatches on the ground, spin
// turrets under a platform (or high in the air), aircraft high up.
#include <algorithm>
#include <vector>

#include "tools/datagen/stage_map_desc.h"
#include "tools/datagen/stage_way_views.h"

namespace datagen {

namespace {

// Spawn codes of the common placed kinds and the boxes.
constexpr int kTurretLeft = 1, kCannonLeft = 2, kWalkerLeft = 3, kTurretRight = 4, kCannonRight = 5;
constexpr int kSpinTurret = 7, kAircraft = 8, kHatchLeft = 9, kHatchRight = 10;
constexpr int kDropIn = 129;
constexpr int kWalkerTurnLeft = 50, kWalkerTurnRight = 51;  // walker set 1
constexpr int kBoxHeal = 193, kBoxTime = 194, kBoxPower = 195, kBoxBigHeal = 196, kBoxBigTime = 197;

constexpr int kFirstColumn = 8;
constexpr int kSpacing = 7;  // columns between two beats of the way
// The large walker's stretch: it closes in toward the machine (toward -x)
// and backs away ahead of it, so it gets more room on its right.
constexpr int kWalkerRoomLeft = 5, kWalkerRoomRight = 8;
constexpr int kLevelReach = 5;  // columns a ground beat may move to find level ground
constexpr int kAircraftShift = 20;  // columns an aircraft may move to find open air before it

// Which cells the description makes into terrain (hills, ramps, floor,
// platforms), as the map builder lays them out.
class Ground {
public:
    explicit Ground(const StageDesc& d) : d_(d), top_(d.width, d.floor_row), platform_(d.width, -1) {
        for (int x = 0; x < d.width; ++x) top_[x] = floor_top(d, x);
        for (const Hill& h : d.hills) {
            for (int x = h.col0; x <= h.col1; ++x) lift(x, h.top_row);
            const int height = d.floor_row - h.top_row;
            for (int j = 0; j < height; ++j) {
                lift(h.col0 - 1 - j, h.top_row + j);
                lift(h.col1 + 1 + j, h.top_row + j);
            }
        }
        for (const Span& p : d.platforms) {
            for (int x = p.col0; x <= p.col1; ++x) {
                if (inside(x)) platform_[x] = std::max(platform_[x], p.row);
            }
        }
    }
    bool inside(int x) const { return x >= 0 && x < d_.width; }
    // The first terrain row of the column (ground, hill or ramp; not platforms).
    int top(int x) const { return inside(x) ? top_[x] : d_.floor_row; }
    // The lowest platform row over the column, -1 for none.
    int platform(int x) const { return inside(x) ? platform_[x] : -1; }
    // The cell just above the ground, unless a platform fills it.
    int stand_row(int x) const {
        const int r = top(x) - 1;
        return platform(x) == r ? -1 : r;
    }

private:
    void lift(int x, int row) {
        if (inside(x)) top_[x] = std::min(top_[x], row);
    }
    const StageDesc& d_;
    std::vector<int> top_;
    std::vector<int> platform_;
};

enum class Spot { OnGround, UnderPlatform, HighUp, DropZone };

struct Beat {
    int code;
    Spot spot;
};

// The round of beats each stage repeats along its way.
std::vector<Beat> beats_of(int stage) {
    const Beat turret{kTurretLeft, Spot::OnGround}, cannon{kCannonLeft, Spot::OnGround};
    const Beat turret_r{kTurretRight, Spot::OnGround}, cannon_r{kCannonRight, Spot::OnGround};
    const Beat hatch{kHatchLeft, Spot::OnGround}, hatch_r{kHatchRight, Spot::OnGround};
    const Beat spin{kSpinTurret, Spot::UnderPlatform}, aircraft{kAircraft, Spot::HighUp};
    const Beat drop{kDropIn, Spot::DropZone}, heal{kBoxHeal, Spot::OnGround}, time{kBoxTime, Spot::OnGround};
    switch (stage) {
        case 1: return {turret, hatch, aircraft, cannon, heal, spin, turret, drop, hatch_r, cannon};
        case 2: return {cannon, spin, turret, hatch, aircraft, heal, turret_r, drop, cannon, hatch};
        case 3: return {hatch, turret, drop, cannon, spin, heal, aircraft, turret, cannon_r, hatch};
        case 4: return {turret, spin, cannon, hatch, time, aircraft, spin, turret, drop, cannon_r};
        case 5: return {cannon, turret, hatch, drop, spin, heal, aircraft, cannon, hatch_r, turret};
        case 6: return {spin, cannon, turret, drop, hatch, heal, aircraft, turret_r, cannon, spin};
        default: return {};
    }
}

// Where the way is laid from the view, a ground beat stands on level ground
// (a ramp would leave it drawn level, half inside the slope): the nearest
// column whose top and both neighbours' are flat, -1 for none.
int level_column(const WayCells& cells, int x) {
    for (int dx = 0; dx <= kLevelReach; ++dx) {
        for (const int c : {x + dx, x - dx}) {
            if (cells.level(c - 1) && cells.level(c) && cells.level(c + 1) && cells.surface(c - 1) == cells.surface(c) &&
                cells.surface(c + 1) == cells.surface(c))
                return c;
        }
    }
    return -1;
}

// The cell for a beat near column x: false when the spot does not fit.
// `level`: ground beats keep to level ground.
bool place_beat(const StageDesc& d, const Ground& g, const WayCells& cells, const Beat& b, int x, Mark& out, bool level) {
    switch (b.spot) {
        case Spot::OnGround: {
            if (level) {
                x = level_column(cells, x);
                if (x < 0) return false;
            }
            const int row = g.stand_row(x);
            if (row < 1) return false;
            out = {x, row, b.code};
            return true;
        }
        case Spot::UnderPlatform: {
            // Hung under the nearest platform, else well above the ground.
            for (int dx = 0; dx <= 4; ++dx) {
                for (int px : {x + dx, x - dx}) {
                    const int p = g.platform(px);
                    if (p >= 0 && p + 1 < g.top(px) - 1) {
                        out = {px, p + 1, b.code};
                        return true;
                    }
                }
            }
            const int row = g.top(x) - 5;
            if (row < 1) return false;
            out = {x, row, b.code};
            return true;
        }
        case Spot::HighUp: {
            // High, but where the machine meets it the view shows its whole
            // body: near x, where the way before it lets it fly so.
            for (int dx = 0; dx <= kAircraftShift; ++dx) {
                for (const int c : {x + dx, x - dx}) {
                    const int row = aircraft_row(d, cells, c);
                    if (row < 0) continue;
                    out = {c, row, b.code};
                    return true;
                }
            }
            return false;
        }
        case Spot::DropZone: {
            const int row = g.top(x) - 3;
            if (row < 1) return false;
            out = {x, row, b.code};
            return true;
        }
    }
    return false;
}

void add(StageDesc& d, const Mark& m) {
    if (in_way_gap(d, m.col)) return;
    for (Mark& s : d.spawns) {
        if (s.col == m.col && s.row == m.row) {
            s.code = m.code;
            return;
        }
    }
    d.spawns.push_back(m);
}

}  // namespace

void add_placed_way(StageDesc& d) {
    const std::vector<Beat> round = beats_of(d.stage);
    const int last = d.width - d.arena_columns;  // exclusive
    if (round.empty() || last <= kFirstColumn + 4) return;
    const Ground g(d);
    const WayCells cells(d);
    const bool level = d.views_checked;

    // A power box at the start of the way.
    Mark m{};
    if (place_beat(d, g, cells, {kBoxPower, Spot::OnGround}, kFirstColumn, m, level)) add(d, m);

    // The round of beats, repeated along the way.
    int i = 0;
    for (int x = kFirstColumn + 4; x < last - 4; x += kSpacing, ++i) {
        const Beat& b = round[static_cast<size_t>(i) % round.size()];
        if (b.code == kSpinTurret && !d.spin_turrets) continue;
        if (!place_beat(d, g, cells, b, x, m, level)) continue;
        add(d, m);
        if (b.spot == Spot::DropZone) {
            // A drop-in cell acts from the side columns of the ring around
            // the view; three in a row make a short stretch of bomb rain.
            for (int k = 1; k < 3 && x + k < last; ++k) add(d, {x + k, m.row, kDropIn});
        }
    }

    // One large walker two thirds along (before a way gap there), and the
    // boxes to face the boss with.
    int walker_x = kFirstColumn + (last - kFirstColumn) * 2 / 3;
    if (d.views_checked) {
        for (const Span& gap : d.way_gaps) {
            if (walker_x + kWalkerRoomRight >= gap.col0 && walker_x - kWalkerRoomLeft <= gap.col1)
                walker_x = gap.col0 - kWalkerRoomRight - 1;
        }
    }
    if (place_beat(d, g, cells, {kWalkerLeft, Spot::OnGround}, walker_x, m, level)) {
        add(d, m);
        // It keeps between turn codes of its set, in the row over the
        // ground at each end, so that it never backs away out of the
        // stretch where the machine meets it.
        if (d.views_checked) {
            const int left = m.col - kWalkerRoomLeft, right = m.col + kWalkerRoomRight;
            d.terrain.push_back({left, cells.surface(left) - 1, kWalkerTurnLeft});
            d.terrain.push_back({right, cells.surface(right) - 1, kWalkerTurnRight});
        }
    }
    if (place_beat(d, g, cells, {kBoxBigHeal, Spot::OnGround}, last - 3, m, level)) add(d, m);
    if (place_beat(d, g, cells, {kBoxBigTime, Spot::OnGround}, last - 2, m, level)) add(d, m);
    if (place_beat(d, g, cells, {kBoxPower, Spot::OnGround}, last - 1, m, level)) add(d, m);
}

}  // namespace datagen
