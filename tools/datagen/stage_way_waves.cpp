// The wave generators, turn codes and scenery along the way of each stage.
//
// A generator acts while its cell lies in the ring of cells just outside the
// view, so the generators are laid as stretches of columns one after the
// other: the view's edge keeps meeting one of them while the machine passes. Everything stays between column
// 8 and 50 columns before the map's end (the boss arena's part).
#include <algorithm>
#include <vector>

#include "tools/datagen/stage_map_desc.h"
#include "tools/datagen/stage_way_views.h"

namespace datagen {

namespace {

// Wave generator codes.
constexpr int kRunnersVehicle = 65, kRunnersFast = 66, kRunnerPairs = 67, kHoverFlyers = 68;
constexpr int kRunnersGunVehicle = 69, kFastGunVehicle = 70, kRunnersMissile = 71, kFastMissile = 72;
constexpr int kVehicles = 73, kGunVehicles = 74, kMissileCarriers = 75, kDivingFlyers = 76;
constexpr int kBombers = 77, kVehicleMix = 78, kFastRunners = 79, kMixA = 80, kMixB = 81;
constexpr int kFleeMixA = 82, kFleeMixB = 83, kFleeGun = 84, kFleeFast = 85, kRunnersVehicleB = 86;
constexpr int kFastBombers = 87, kRunnersMissileB = 88, kStageKind = 89, kRaider = 96;
// Turn codes: walker set 0 (wave ground kinds) and set 1 (the stage-5 carrier).
constexpr int kTurnLeft0 = 48, kTurnRight0 = 49, kTurnLeft1 = 50, kTurnRight1 = 51;
// Scenery: kind code - 225.
constexpr int kScenery0 = 225, kScenery1 = 226, kScenery2 = 227, kScenery4 = 229;

int first_col() { return 8; }
int last_col(const StageDesc& d) { return d.width - d.arena_columns; }

// The column at a fraction of the way (0 at column 8, 1 at 50 columns
// before the end).
int col_at(const StageDesc& d, double at) {
    const int span = std::max(0, last_col(d) - first_col());
    return first_col() + static_cast<int>(at * span);
}

// The row the generators sit in: in a low map (at most 14 rows along the
// way), the ring's top row over the view the machine has on the floor; in a
// tall map a row that stays in the ring while the view follows the machine
// on the floor.
int generator_row(const StageDesc& d) {
    return way_rows(d) <= 14 ? standing_view(d, d.floor_row).ring_top : std::max(0, d.floor_row - 8);
}

// A cell that already holds a placed enemy or an item box keeps it; the
// stage's way gaps stay empty.
void put_spawn(StageDesc& d, int col, int row, int code) {
    if (col < first_col() || col >= last_col(d) || row < 0 || row >= d.height) return;
    if (in_way_gap(d, col)) return;
    for (const Mark& m : d.spawns) {
        if (m.col == col && m.row == row) return;
    }
    d.spawns.push_back({col, row, code});
}

// The generators that release only flyers; the others release ground kinds
// (some with a flyer among them).
bool releases_flyers(int code) {
    return code == kHoverFlyers || code == kBombers || code == kFastBombers || code == kStageKind;
}

// The row of a generator in a column: where the way is laid from the view,
// a row the view's edges meet over the ground the view shows there (none: -1).
int generator_row_at(const StageDesc& d, const WayCells& cells, int col, int code) {
    if (!d.views_checked) return generator_row(d);
    return releases_flyers(code) ? flyer_generator_row(d, cells, col) : ground_generator_row(d, cells, col);
}

// The generators one after the other along the whole way, each over an equal
// stretch, with one empty column between stretches.
void lay_strips(StageDesc& d, std::initializer_list<int> codes) {
    const WayCells cells(d);
    const int n = static_cast<int>(codes.size());
    // The columns of the way; the stretches share those outside the gaps.
    std::vector<int> way;
    for (int c = first_col(); c < last_col(d); ++c) {
        if (!in_way_gap(d, c)) way.push_back(c);
    }
    const int count = static_cast<int>(way.size());
    int i = 0;
    for (const int code : codes) {
        int c0 = col_at(d, static_cast<double>(i) / n);
        int c1 = col_at(d, static_cast<double>(i + 1) / n) - 1;
        const bool gaps = !d.way_gaps.empty() && count > 0;
        if (gaps) {
            c0 = i * count / n;
            c1 = (i + 1) * count / n - 1;
        }
        for (int c = c0; c < c1; ++c) {
            const int col = gaps ? way[static_cast<size_t>(c)] : c;
            const int row = generator_row_at(d, cells, col, code);
            if (row >= 0) put_spawn(d, col, row, code);
        }
        ++i;
    }
}

// A shorter stretch of one code in the given row.
void lay_stretch(StageDesc& d, double at, int length, int row, int code) {
    const int c0 = col_at(d, at);
    for (int c = c0; c < c0 + length; ++c) put_spawn(d, c, row, code);
}

// The diving flyers come only from the top row of the ring; in a tall map a
// short column of the code covers the heights the view's top may take.
void lay_diving_flyers(StageDesc& d, double at, int length) {
    const int c0 = col_at(d, at);
    if (d.views_checked) {
        // The top row of the ring in every view that shows the column.
        const WayCells cells(d);
        for (int c = c0; c < c0 + length; ++c)
            for (const int row : diving_rows(d, cells, c)) put_spawn(d, c, row, kDivingFlyers);
        return;
    }
    if (way_rows(d) <= 14) {
        for (int c = c0; c < c0 + length; ++c) put_spawn(d, c, generator_row(d), kDivingFlyers);
        return;
    }
    for (int c = c0; c < c0 + length; ++c)
        for (int row = d.floor_row - 14; row <= d.floor_row - 9; ++row) put_spawn(d, c, row, kDivingFlyers);
}

// True when the cell holds no hill (top, ramps or the ground under them).
bool open_of_hills(const StageDesc& d, int col, int row) {
    for (const Hill& h : d.hills) {
        const int height = d.floor_row - h.top_row;
        if (col >= h.col0 - height && col <= h.col1 + height && row >= h.top_row) return false;
    }
    return true;
}

void put_terrain(StageDesc& d, int col, int row, int code) {
    if (col < first_col() || col >= last_col(d) || row < 0 || row >= d.floor_row) return;
    if (!open_of_hills(d, col, row)) return;
    for (const Mark& m : d.terrain) {
        if (m.col == col && m.row == row) return;  // a mark of the stage's own keeps its cell
    }
    d.terrain.push_back({col, row, code});
}

// Turn codes above both ends of every platform, so that the ground kinds
// turn back rather than drive off; set 1 one row higher where asked.
void mark_platform_ends(StageDesc& d, bool carrier_set) {
    const std::vector<Span> platforms = d.platforms;
    for (const Span& p : platforms) {
        put_terrain(d, p.col0, p.row - 1, kTurnLeft0);
        put_terrain(d, p.col1, p.row - 1, kTurnRight0);
        if (carrier_set) {
            put_terrain(d, p.col0, p.row - 2, kTurnLeft1);
            put_terrain(d, p.col1, p.row - 2, kTurnRight1);
        }
    }
}

// In each stage the scenery and the short stretches come first, so that the
// long stretches of generators fill only the cells left free.

void stage1(StageDesc& d) {
    // The propeller craft waits near the start and rises once left behind.
    put_spawn(d, col_at(d, 0.15), 0, kScenery0);
    lay_diving_flyers(d, 0.56, 3);
    lay_strips(d, {kRunnersVehicle, kRunnerPairs, kHoverFlyers, kRunnersGunVehicle, kBombers, kVehicles,
                   kFleeMixB, kFastBombers, kRunnersVehicleB, kFleeMixA});
    mark_platform_ends(d, false);
}

void stage2(StageDesc& d) {
    // Two machines with their gears in the background.
    const int row = std::max(0, d.floor_row - 3);
    put_spawn(d, col_at(d, 0.25), row, kScenery4);
    put_spawn(d, col_at(d, 0.70), row, kScenery4);
    lay_strips(d, {kRunnersFast, kFastGunVehicle, kRunnersMissile, kHoverFlyers, kGunVehicles, kVehicleMix,
                   kFleeGun, kFastRunners, kMissileCarriers, kBombers});
    mark_platform_ends(d, false);
}

void stage3(StageDesc& d) {
    const int row = std::max(0, d.floor_row - 4);
    put_spawn(d, col_at(d, 0.08), row, kScenery0);
    put_spawn(d, col_at(d, 0.40), row, kScenery1);
    put_spawn(d, col_at(d, 0.55), row, kScenery2);
    // The raider drives along the row of its cell, just above the floor, and
    // comes from behind once the machine has passed the cell; it goes
    // straight through whatever stands in that row, so its stretches lie
    // where the machine walks on the flat floor when it comes (columns 72
    // and 141 on, clear of the hills).
    lay_stretch(d, 0.334, 8, d.floor_row - 1, kRaider);
    lay_stretch(d, 0.693, 8, d.floor_row - 1, kRaider);
    lay_strips(d, {kRunnersVehicle, kFastMissile, kBombers, kFleeFast, kMissileCarriers, kRunnersVehicleB,
                   kHoverFlyers, kMixA});
    mark_platform_ends(d, false);
}

void stage4(StageDesc& d) {
    // The far machine turns its gears once the second background is shown;
    // the far piece drifts along then. The machine stands near the start: it
    // slides off the view's left edge before the tunnel, where the warp would
    // make it jump.
    const int row = std::max(0, d.floor_row - 4);
    put_spawn(d, 12, row, kScenery0);
    put_spawn(d, col_at(d, 0.30), row, kScenery4);
    lay_diving_flyers(d, 0.42, 3);
    lay_strips(d, {kMixA, kMixB, kStageKind, kFleeMixA, kRunnersMissileB, kFastBombers, kStageKind, kFleeMixA});
    mark_platform_ends(d, false);
}

// Far flyers at three depths.
void far_flyers(StageDesc& d) {
    put_spawn(d, col_at(d, 0.05), 0, kScenery0);
    put_spawn(d, col_at(d, 0.35), 0, kScenery1);
    put_spawn(d, col_at(d, 0.65), 0, kScenery2);
}

void stage5(StageDesc& d) {
    far_flyers(d);
    lay_strips(d, {kRunnersFast, kStageKind, kRunnersGunVehicle, kRunnersMissile, kStageKind, kHoverFlyers,
                   kFastRunners, kStageKind, kRunnersVehicleB});
    mark_platform_ends(d, true);
}

void stage6(StageDesc& d) {
    far_flyers(d);
    lay_strips(d, {kRunnersVehicle, kFastGunVehicle, kFastMissile, kBombers, kVehicleMix, kFleeGun, kFleeFast,
                   kRunnersMissileB});
    mark_platform_ends(d, false);
}

}  // namespace

void add_wave_way(StageDesc& d) {
    switch (d.stage) {
        case 1: stage1(d); break;
        case 2: stage2(d); break;
        case 3: stage3(d); break;
        case 4: stage4(d); break;
        case 5: stage5(d); break;
        case 6: stage6(d); break;
        default: break;
    }
}

}  // namespace datagen
