// The stage maps as short descriptions: size, floor, hills, platforms, props,
// terrain marks and spawn marks. Each stage's geometry and its boss arena live
// in the stage's own file; the common enemies, waves, scenery and item boxes
// along the way are added by the two "way" files for every stage.
#pragma once

#include <vector>

namespace datagen {

// Terrain codes used by the descriptions.
constexpr int kSolid = 1, kSlopeUp = 2, kSlopeDown = 3, kStart = 16, kFloorBeyond = 32, kPlatform = 33;
// Middle chips beyond the terrain shapes (see the chip sheets).
constexpr int kChipInside = 0, kChipCrate = 48, kChipPipe = 49, kChipPillar = 50, kChipLamp = 51, kChipFence = 52;
// Front chips.
constexpr int kFrontTuft = 0, kFrontRail = 1, kFrontCover = 3, kFrontCoverTop = 4;
// Front chips 16 to 31 are the ground's shapes of middle chips 0 to 15.
constexpr int kFrontGroundShapes = 16;

struct Hill {
    int col0, col1, top_row;  // flat top from col0 to col1; 45-degree ramps on both sides
};
struct Span {
    int col0, col1, row;
};
struct Mark {
    int col, row, code;
};
struct Block {
    int col0, col1, row0, row1;  // a solid rectangle of cells, both ends included
};

struct StageDesc {
    int stage;
    int width, height, floor_row;
    int start_col;
    std::vector<Hill> hills;
    std::vector<Span> platforms;
    std::vector<Mark> props;     // middle-layer decoration chips on empty cells
    std::vector<Mark> terrain;   // extra terrain codes (scroll locks, turn codes, ...)
    std::vector<Mark> spawns;    // spawn codes (enemies, item boxes, scenery)
    int tuft_every;              // front-layer tufts along the floor, every n columns (0 = none)
    // Stretches of columns where the ground lies lower than `floor_row`: its
    // top is at the span's row (a drop to a lower level).
    std::vector<Span> low_floors = {};
    // The rows the view keeps to along the way (a camera zone holds it there
    // in a map that is taller for its end); 0 = the whole height.
    int way_view_rows = 0;
    // Solid rectangles laid over the floor and the hills: a roof over a
    // lower stretch, a wall.
    std::vector<Block> blocks = {};
    // Stretches of columns kept for the stage's own set pieces: the common
    // enemies, waves and boxes of the way leave them empty (row unused).
    std::vector<Span> way_gaps = {};
    // The way is laid from what the view shows (stage_way_views.h): wave
    // generators in rows the view's edges meet above the ground it shows,
    // ground enemies on level ground, each large walker between its own turn
    // codes.
    bool views_checked = false;
    // The columns at the map's end kept free of the common enemies and waves
    // along the way (the boss arena's part).
    int arena_columns = 50;
    // Whether the round of common enemies along the way holds spin turrets
    // (each one counts as a stage event when it is set up).
    bool spin_turrets = true;
    // Rectangles of front-layer chips that look like the ground (its surface
    // along the top row): drawn over whatever rests inside that ground.
    std::vector<Block> covers = {};
    // Rectangles in which every cell of ground (a block or a slope) is drawn
    // again in front with its own shape, so that what swings or sinks into
    // the ground goes behind it wherever the ground lies.
    std::vector<Block> ground_in_front = {};
};

// The top row of the ground in a column: the floor row, or that of a lower
// stretch.
inline int floor_top(const StageDesc& d, int col) {
    for (const Span& s : d.low_floors) {
        if (col >= s.col0 && col <= s.col1) return s.row;
    }
    return d.floor_row;
}

// The terrain cells the description makes, in the order the map builder
// lays them: the floor under the whole stage (lower where a low stretch says
// so), hills with a flat top, 45-degree ramps down both sides and solid
// below, blocks, then platforms. set(col, row, code) takes each cell.
template <typename Set>
void lay_terrain_cells(const StageDesc& d, Set&& set) {
    for (int x = 0; x < d.width; ++x)
        for (int y = floor_top(d, x); y < d.height; ++y) set(x, y, kSolid);
    for (const Hill& h : d.hills) {
        const int height = d.floor_row - h.top_row;
        for (int x = h.col0; x <= h.col1; ++x)
            for (int y = h.top_row; y < d.floor_row; ++y) set(x, y, kSolid);
        for (int j = 0; j < height; ++j) {
            const int y = h.top_row + j;
            set(h.col0 - 1 - j, y, kSlopeUp);
            set(h.col1 + 1 + j, y, kSlopeDown);
            for (int yy = y + 1; yy < d.floor_row; ++yy) {
                set(h.col0 - 1 - j, yy, kSolid);
                set(h.col1 + 1 + j, yy, kSolid);
            }
        }
    }
    for (const Block& b : d.blocks)
        for (int x = b.col0; x <= b.col1; ++x)
            for (int y = b.row0; y <= b.row1; ++y) set(x, y, kSolid);
    for (const Span& p : d.platforms)
        for (int x = p.col0; x <= p.col1; ++x) set(x, p.row, kPlatform);
}

// The rows of the map the view covers along the way.
inline int way_rows(const StageDesc& d) { return d.way_view_rows > 0 ? d.way_view_rows : d.height; }

// Each stage's geometry and boss arena (stage_map_stageN.cpp).
StageDesc stage1_desc();
StageDesc stage2_desc();
StageDesc stage3_desc();
StageDesc stage4_desc();
StageDesc stage5_desc();
StageDesc stage6_desc();

// The common placed enemies, drop-in bombs and item boxes along the way of
// the stage (stage_way_placed.cpp).
void add_placed_way(StageDesc& d);
// The wave generators, turn codes and scenery along the way of the stage
// (stage_way_waves.cpp).
void add_wave_way(StageDesc& d);

}  // namespace datagen
