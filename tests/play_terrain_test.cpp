// Tile terrain: shapes, the body move, the segment test, the drop to the
// ground and the turn codes, on a small hand-made terrain layer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/map_layers.h"
#include "play/terrain.h"

namespace {

// 10 x 6 cells. Row 5 is floor. (3,4) a 45-degree slope rising to the right
// (code 2), (6,4) a block, (8,2) a one-way platform (33), (1,1) a ceiling
// piece whose underside falls to the right (18), (4,1) a block overhead,
// (7,4) and (8,3) the turn codes of walker set 2.
class TerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        clear_map_layers();
        map_columns = 10;
        map_rows = 6;
        for (int c = 0; c < 10; ++c) terrain_layer[5][c] = 1;
        terrain_layer[4][3] = 2;
        terrain_layer[4][6] = 1;
        terrain_layer[2][8] = 33;
        terrain_layer[1][1] = 18;
        terrain_layer[1][4] = 1;
        terrain_layer[4][7] = 52;
        terrain_layer[3][8] = 53;
        floor_beyond_y[0] = 200;
        floor_beyond_y[1] = 120;
    }
    void TearDown() override {
        clear_map_layers();
        map_columns = map_rows = 0;
    }
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(TerrainShape, CodesAndTheirShapes) {
    struct Case {
        short code;
        bool shaped;
        double tl, tr, bl, br;
    };
    const Case cases[] = {
        {1, true, 0, 0, 40, 40},   {2, true, 40, 0, 40, 40},  {7, true, 20, 40, 40, 40},
        {15, true, 30, 40, 40, 40}, {18, true, 0, 0, 0, 40},  {31, true, 0, 0, 10, 0},
        {33, true, 0, 0, 40, 40},  {35, true, 0, 40, 40, 40}, {47, true, 30, 40, 40, 40},
        {0, false}, {-1, false}, {16, false}, {17, false}, {32, false}, {48, false}, {82, false},
    };
    for (const Case& c : cases) {
        double v[4] = {-7, -7, -7, -7};
        tile_shape(c.code, v[0], v[1], v[2], v[3]);
        EXPECT_EQ(terrain_is_shaped(c.code), c.shaped) << c.code;
        const double want[4] = {c.shaped ? c.tl : -7, c.shaped ? c.tr : -7, c.shaped ? c.bl : -7, c.shaped ? c.br : -7};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i], want[i]) << c.code << " value " << i;
    }
}

TEST(TerrainCell, TruncatesTowardZeroAndKeepsWildValuesOutside) {
    EXPECT_EQ(terrain_cell(-39.9), 0);
    EXPECT_EQ(terrain_cell(-40.0), -1);
    EXPECT_EQ(terrain_cell(79.99), 1);
    for (double v : {kNaN, kInf, -kInf, 1e300, -1e300, 3e9}) {
        const int c = terrain_cell(v);
        EXPECT_TRUE(c < 0 || c >= MAP_MAX_COLUMNS) << v;
        EXPECT_FALSE(map_cell_inside(c, 0));
    }
}

TEST_F(TerrainTest, SidewaysBlocking) {
    EXPECT_TRUE(tile_blocks_sideways(1, 250, 170));    // block
    EXPECT_TRUE(tile_blocks_sideways(-1, 250, 170));
    EXPECT_FALSE(tile_blocks_sideways(0, 250, 170));   // no motion
    EXPECT_TRUE(tile_blocks_sideways(-1, 130, 170));   // the slope's full right edge
    EXPECT_FALSE(tile_blocks_sideways(1, 130, 170));   // walked up from the left
    EXPECT_FALSE(tile_blocks_sideways(1, 330, 90));    // one-way platform
    EXPECT_FALSE(tile_blocks_sideways(1, -50, 210));   // outside the map
    EXPECT_FALSE(tile_blocks_sideways(1, kNaN, 210));
}

struct MoveCase {
    const char* what;
    double x, y, old_x, old_y;
    short airborne;
    short result;
    double want_x, want_y;
    double want_speed;
    short want_tilt;  // 7 = not written
};

TEST_F(TerrainTest, BodyMoves) {
    const MoveCase cases[] = {
        {"standing on the flat floor", 52, 171, 50, 171, 0, 30, 52, 171, 2.0, 7},
        {"standing, walking onto the slope", 122, 171, 118, 171, 0, 30, 122, 169, 1.4, 896},
        {"standing, into a block", 242, 171, 238, 171, 0, 32, 238, 171, 2.0, 7},
        {"standing, surface 20 px below keeps the old y", 51, 151, 50, 150, 0, 30, 51, 150, 2.0, 7},
        {"standing, nothing below becomes airborne", 51, 100, 50, 100, 0, 0, 51, 100, 2.0, 7},
        {"falling onto the floor", 50, 175, 50, 165, 5, 30, 50, 171, 2.0, 7},
        {"falling from 5 px below the line still lands", 50, 180, 50, 176, 5, 30, 50, 171, 2.0, 7},
        {"falling from further below passes through", 50, 190, 50, 177, 5, 0, 50, 190, 2.0, 7},
        {"falling onto the slope writes the tilt, not the speed", 130, 165, 130, 150, 5, 30, 130, 161, 2.0, 896},
        {"landing on a one-way platform", 330, 55, 330, 45, 5, 30, 330, 51, 2.0, 7},
        {"rising through a one-way platform", 330, 125, 330, 130, 5, 0, 330, 125, 2.0, 7},
        {"rising into a block", 170, 86, 170, 92, 5, 40, 170, 89, 2.0, 7},
        {"rising into a sloped ceiling", 50, 58, 50, 64, 5, 40, 50, 59, 2.0, 7},
        {"in the air into a block, then landing", 242, 171, 238, 171, 5, 32, 238, 171, 2.0, 7},
        {"in the air into the slope's full edge", 158, 171, 162, 171, 5, 32, 162, 171, 2.0, 7},
        {"in the air up the slope's open side", 118, 100, 114, 100, 5, 0, 118, 100, 2.0, 7},
        {"beyond the left end, below the floor", -5, 300, 2, 300, 5, 30, -5, 171, 2.0, 7},
        {"at x = 0, above the floor", 0, 100, 2, 100, 0, 30, 0, 100, 2.0, 7},
        {"beyond the right end", 400, 100, 398, 100, 0, 30, 400, 91, 2.0, 7},
    };
    for (const MoveCase& c : cases) {
        double x = c.x, y = c.y, speed = 2.0, before = -1;
        short tilt = 7;
        const short r = move_body_on_map(x, y, c.airborne, speed, before, tilt, 9, 29, c.old_x, c.old_y);
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ(x, c.want_x) << c.what;
        EXPECT_DOUBLE_EQ(y, c.want_y) << c.what;
        EXPECT_DOUBLE_EQ(speed, c.want_speed) << c.what;
        EXPECT_EQ(before, 2.0) << c.what;
        EXPECT_EQ(tilt, c.want_tilt) << c.what;
    }
}

TEST_F(TerrainTest, QuarterStepsSlowAndTiltLess) {
    terrain_layer[4][2] = 12;  // four-cell fall, top from 0 to 10
    double x = 90, y = 131, speed = 1.0, before = 0;
    short tilt = 0;
    EXPECT_EQ(move_body_on_map(x, y, 0, speed, before, tilt, 9, 29, 86, 131), 30);
    EXPECT_DOUBLE_EQ(y, 160 + 2.5 - 29);
    EXPECT_DOUBLE_EQ(speed, 0.96);
    EXPECT_EQ(tilt, 40);
}

TEST_F(TerrainTest, BodiesFarOutsideTheMapDoNotReadOutsideTheLayers) {
    for (double v : {kNaN, 1e300, -1e300, 1e12}) {
        double x = 200, y = v, speed = 1, before = 0;
        short tilt = 0;
        (void)move_body_on_map(x, y, 5, speed, before, tilt, 9, 29, 200, 0);
        double y2 = v;
        snap_to_ground(y2, 200, 29);
        EXPECT_EQ(segment_map_hit(200, v, 200, 0), -1) << v;  // outside the map, NaN included
        EXPECT_EQ(find_turn_code(2, 200, v, 29), 0);
    }
    double x = 5000, y = 100, speed = 1, before = 0;
    short tilt = 0;
    EXPECT_EQ(move_body_on_map(x, y, 0, speed, before, tilt, 9, 29, 4990, 100), 30);  // right end floor
    EXPECT_EQ(segment_map_hit(5000, 100, 4990, 100), -1);
}

struct SegmentCase {
    const char* what;
    double new_x, new_y, old_x, old_y;
    short result;
};

TEST_F(TerrainTest, SegmentsAgainstTheTerrain) {
    const SegmentCase cases[] = {
        {"right across a block's middle line", 262, 170, 250, 170, 9999},
        {"left across a block's middle line", 258, 170, 270, 170, 9999},
        {"right, inside a block short of the middle", 255, 170, 245, 170, -1},
        {"down through a block's top face, moving right", 255, 165, 250, 155, 0},
        {"down through a block's top face, moving left", 250, 165, 255, 155, 512},
        {"down through the slope, moving right", 132, 191, 130, 185, 896},
        {"down through the slope, moving left", 130, 191, 132, 185, 384},
        {"up through a ceiling piece", 52, 49, 50, 55, 128},
        {"up through a ceiling piece, moving left", 50, 48, 52, 55, 640},
        {"one-way platform never stops a shot", 330, 90, 330, 70, -1},
        {"empty cell", 50, 150, 45, 150, -1},
        {"turn code is not terrain", 290, 170, 285, 150, -1},
        {"outside the map", -100, -100, -90, -90, -1},
        {"far outside the map", 1e300, 10, 0, 10, -1},
        {"NaN", kNaN, kNaN, 0, 0, -1},
    };
    for (const SegmentCase& c : cases) EXPECT_EQ(segment_map_hit(c.new_x, c.new_y, c.old_x, c.old_y), c.result) << c.what;
}

TEST_F(TerrainTest, SnapToGround) {
    struct Case {
        double x, y, want;
    };
    const Case cases[] = {
        {130, 10, 190 - 29},   // onto the slope's surface at x
        {50, 10, 40 - 29},     // the ceiling piece's flat top is the first shaped cell
        {370, 0, 200 - 29},    // down to the floor
        {370, 230, 200 - 29},  // from inside the floor row: lifted onto it
        {-50, 10, 10},         // outside: nothing
        {130, -50, -50},
        {130, 250, 250},       // below the last row
        {1e300, 10, 10},
    };
    for (const Case& c : cases) {
        double y = c.y;
        snap_to_ground(y, c.x, 29);
        EXPECT_DOUBLE_EQ(y, c.want) << c.x << "," << c.y;
    }
    // A column without shaped cells leaves y alone.
    for (int r = 0; r < 6; ++r) terrain_layer[r][9] = r == 5 ? 48 : -1;
    double y = 10;
    snap_to_ground(y, 370, 29);
    EXPECT_EQ(y, 10);
}

TEST_F(TerrainTest, TurnCodes) {
    EXPECT_EQ(find_turn_code(2, 290, 171, 29), -1);  // at the feet
    EXPECT_EQ(find_turn_code(2, 330, 171, 29), 1);   // the cell above the feet
    EXPECT_EQ(find_turn_code(2, 290, 131, 29), -1);  // the cell below the feet
    EXPECT_EQ(find_turn_code(0, 290, 171, 29), 0);   // another walker set
    EXPECT_EQ(find_turn_code(2, 50, 171, 29), 0);
    EXPECT_EQ(find_turn_code(2, -1000, 171, 29), 0);
}

// Every rise of the slope table, with one cell at column 2, row 5 (x 80..120,
// y 200..240): the standing body's snap, speed factor and tilt, and the
// segment test through the top surface (and, for the underside pieces,
// through the bottom surface) both ways.
TEST(TerrainSlopes, EveryRiseGivesItsTiltFactorAndAngles) {
    struct Rise {
        int rise;
        short top_code;     // a floor piece with that top rise
        short bottom_code;  // an underside piece with that bottom rise
        short tilt;         // -1: left as it was
        double factor;
        short right, left;  // surface angle moving right / left
    };
    const Rise rises[] = {
        {-40, 2, 19, 896, 0.7, 896, 384}, {-20, 4, 23, 960, 0.9, 960, 448}, {-10, 8, 31, 984, 0.96, 984, 472},
        {0, 1, 1, -1, 1.0, 0, 512},       {10, 12, 24, 40, 0.96, 40, 552},  {20, 6, 20, 64, 0.9, 64, 576},
        {40, 3, 18, 128, 0.7, 128, 640},
    };
    const auto top = [](short code, double x) {
        double tl = 0, tr = 0, bl = 0, br = 0;
        tile_shape(code, tl, tr, bl, br);
        return 200 + tl + (x - 80) * (tr - tl) / 40;
    };
    const auto bottom = [](short code, double x) {
        double tl = 0, tr = 0, bl = 0, br = 0;
        tile_shape(code, tl, tr, bl, br);
        return 200 + bl + (x - 80) * (br - bl) / 40;
    };
    for (const Rise& r : rises) {
        SCOPED_TRACE(r.rise);
        clear_map_layers();
        map_columns = 6;
        map_rows = 8;
        terrain_layer[5][2] = r.top_code;
        // Standing, one pixel above the surface at x 100.
        double x = 100, y = top(r.top_code, 100) - 29 - 1, speed = 2.0, before = 0;
        short tilt = 777;
        EXPECT_EQ(move_body_on_map(x, y, 0, speed, before, tilt, 9, 29, 99, y), 30);
        EXPECT_EQ(y, top(r.top_code, 100) - 29);
        EXPECT_EQ(speed, 2.0 * r.factor);
        EXPECT_EQ(before, 2.0);
        EXPECT_EQ(tilt, r.tilt < 0 ? 777 : r.tilt);
        // Down through the top surface, right and left.
        EXPECT_EQ(segment_map_hit(96, top(r.top_code, 96) + 0.5, 84, top(r.top_code, 84) - 0.5), r.right);
        EXPECT_EQ(segment_map_hit(84, top(r.top_code, 84) + 0.5, 96, top(r.top_code, 96) - 0.5), r.left);
        // Up through the bottom surface, right and left.
        terrain_layer[5][2] = r.bottom_code;
        const short b = r.bottom_code;
        EXPECT_EQ(segment_map_hit(96, bottom(b, 96) - 0.5, 84, bottom(b, 84) + 0.5), r.right);
        EXPECT_EQ(segment_map_hit(84, bottom(b, 84) - 0.5, 96, bottom(b, 96) + 0.5), r.left);
    }
    clear_map_layers();
    map_columns = map_rows = 0;
}

// The surface line is computed as written, r*40 + top_left + (x - c*40) *
// rise / 40, in that order: a reordered formula gives the neighbouring double.
TEST(TerrainSlopes, TheSurfaceLineIsComputedInItsOwnOrder) {
    clear_map_layers();
    map_columns = 2;
    map_rows = 2;
    terrain_layer[0][1] = 12;
    double y = 1.0;
    snap_to_ground(y, 65.99988705169561, 0);
    EXPECT_EQ(y, 6.499971762923903);
    clear_map_layers();
    map_columns = map_rows = 0;
}

}  // namespace
