// What the machine's view shows along the way of a stage description: the
// ground surface of each column, the rows the view and the ring of cells
// around it cover while the machine stands on that ground, and from these the
// rows where a wave generator or a placed enemy can do what its kind does in
// view of the player.
#pragma once

#include <vector>

#include "tools/datagen/stage_map_desc.h"

namespace datagen {

// The terrain cells the description lays out (floor, hills with their ramps,
// blocks, platforms), as the map builder lays them: 0 open, else the code.
class WayCells {
public:
    explicit WayCells(const StageDesc& d);
    int width() const { return width_; }
    int height() const { return height_; }
    int code(int col, int row) const;
    bool open(int col, int row) const { return code(col, row) == 0; }
    // The first row from the top that holds ground (solid or a ramp; not a
    // platform) among the rows the view keeps to along the way; the way's
    // bottom row when there is none.
    int surface(int col) const;
    // True when the column's ground is a flat solid top (not a ramp).
    bool level(int col) const;

private:
    int width_, height_, way_rows_;
    std::vector<int> cells_;
};

// The view while the machine stands with its feet on the top of `feet_row`.
struct StandingView {
    int view_top;       // the world y of the view's top edge
    int top_row;        // the first row the view shows (in part)
    int bottom_row;     // the last row the view shows (in part)
    int ring_top;       // the row of the ring above the view (the top spawn row)
    int ring_bottom;    // the last row the side columns of the ring reach
};
StandingView standing_view(const StageDesc& d, int feet_row);

// A wave generator in `col` is met by the view's side edges while the
// machine stands about ten columns to either side: the rows every such view
// offers from its side columns.
struct GeneratorRows {
    int first, last;  // first > last: no row fits
};
GeneratorRows side_rows(const StageDesc& d, const WayCells& cells, int col);

// The row for a generator of ground kinds in `col`: the row just above the
// lowest ground top near the column, so that a kind placed at the view's
// edge drops onto the surface the view shows; -1 when no such row lies in
// every view that meets the column.
int ground_generator_row(const StageDesc& d, const WayCells& cells, int col);
// The row for a generator of flyers in `col`: the view's top row, in open
// air over all the ground the flyer crosses near the column; -1 for none.
int flyer_generator_row(const StageDesc& d, const WayCells& cells, int col);
// The rows from which the top row of the ring meets a diving-flyer cell in
// `col` (one per distinct view that shows the column), open cells only.
std::vector<int> diving_rows(const StageDesc& d, const WayCells& cells, int col);

// The row for an aircraft placed in `col`, which flies toward the machine
// along its row's top line: the first row from which its body (72 px above
// and below that line, and a bob of 6 px) lies inside every view the machine
// has while it stands on the ground up to a dozen columns before the cell;
// -1 when no such row keeps the body clear of the machine and of the
// terrain along that way.
int aircraft_row(const StageDesc& d, const WayCells& cells, int col);

// True when the column lies in one of the stage's way gaps.
bool in_way_gap(const StageDesc& d, int col);

}  // namespace datagen
