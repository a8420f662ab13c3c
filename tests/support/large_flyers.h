// The large flyers of the stages and how much of their body a view shows:
// the stage-2 large hovering enemy, the transport aircraft of every stage
// and the stage-6 airship. A flyer's body is the cell of its picture, drawn
// centred on the record.
#pragma once

#include <string>

#include "common/enemy_record.h"

namespace fixtures {

// A flyer fought in view shows at least this share of its body's height.
constexpr double MOST_OF_ITS_HEIGHT = 0.95;

struct LargeFlyer {
    int stage;            // 0: every stage
    int kind;             // in placed_enemies
    int code;             // the spawn code that places it
    const char* name;
    const char* picture;  // in the data folder
    int rows;             // cells of the picture, one above the other
};
extern const LargeFlyer kLargeFlyers[3];

// The flyer of `kind` on `stage`, or null.
const LargeFlyer* large_flyer(int stage, int kind);

// Width and height of the flyer's picture cell, read from the data folder
// (`data_dir` ends in "dat"); false when the picture cannot be read.
bool flyer_body_size(const std::string& data_dir, const LargeFlyer& flyer, int* w, int* h);

// The share of the body's height (w x h, centred on the record as drawn)
// that lies inside the rows of the view of the camera; -1 when no part of
// the body lies in the view.
double height_in_view(const EnemyRecord& r, int w, int h, double camera_x, double camera_y);

}  // namespace fixtures
