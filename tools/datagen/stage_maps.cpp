// The stage maps: each stage is a short description (size, floor, hills,
// platforms, props, marks), turned into the 4-layer main map and the 2-layer
// background map(s). Layer 0 middle chips, 1 front chips, 2 terrain codes,
// 3 spawn codes.
#include <string>
#include <vector>

#include "tools/datagen/fmf.h"
#include "tools/datagen/registry.h"
#include "tools/datagen/stage_map_desc.h"
#include "tools/datagen/stage_way_views.h"

namespace datagen {

namespace {

enum Layer { kMiddle = 0, kFront = 1, kTerrain = 2, kSpawn = 3 };

uint16_t chip16(int index) { return chip_value(index, 16); }

bool solid_at(const FmfMap& m, int x, int y) {
    uint16_t v = m.get(kTerrain, x, y);
    return v != kNoChip && v != 0 && (v & 0xFF) < 16 && ((v >> 8) * 16 + (v & 0xFF)) >= 1 && ((v >> 8) * 16 + (v & 0xFF)) <= 15;
}

Bytes main_map(const StageDesc& d) {
    FmfMap m(d.width, d.height, 4);
    auto terrain = [&](int x, int y, int code) { m.set(kTerrain, x, y, chip16(code)); };
    lay_terrain_cells(d, terrain);
    // The middle layer shows every piece of terrain: a surface where the cell
    // above is open, the ground's inside below it.
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            uint16_t v = m.get(kTerrain, x, y);
            if (v == kNoChip) continue;
            int code = (v >> 8) * 16 + (v & 0xFF);
            if (code == kSolid) m.set(kMiddle, x, y, chip16(solid_at(m, x, y - 1) || y == 0 ? kChipInside : kSolid));
            else m.set(kMiddle, x, y, chip16(code));
        }
    for (const Block& b : d.ground_in_front)
        for (int x = b.col0; x <= b.col1; ++x)
            for (int y = b.row0; y <= b.row1; ++y) {
                if (!solid_at(m, x, y)) continue;
                const uint16_t v = m.get(kMiddle, x, y);
                m.set(kFront, x, y, chip16(kFrontGroundShapes + (v >> 8) * 16 + (v & 0xFF)));
            }
    for (const Mark& p : d.props) m.set(kMiddle, p.col, p.row, chip16(p.code));
    if (d.tuft_every > 0)
        for (int x = 1; x < d.width; x += d.tuft_every)
            if (floor_top(d, x) == d.floor_row && m.get(kTerrain, x, d.floor_row - 1) == kNoChip)
                m.set(kFront, x, d.floor_row - 1, chip16(kFrontTuft));
    for (const Block& b : d.covers)
        for (int x = b.col0; x <= b.col1; ++x)
            for (int y = b.row0; y <= b.row1; ++y) m.set(kFront, x, y, chip16(y == b.row0 ? kFrontCoverTop : kFrontCover));
    // Stages 2 and 6: rails overhead, in the row the view's top edge crosses
    // while the machine stands on the floor.
    if (d.stage == 2 || d.stage == 6) {
        const int rail_row = standing_view(d, d.floor_row).top_row;
        for (int x = 0; x < d.width; x += 9) m.set(kFront, x, rail_row, chip16(kFrontRail));
    }
    // Specials: the start above the floor, the floor beyond both ends.
    terrain(d.start_col, d.floor_row - 1, kStart);
    terrain(0, floor_top(d, 0) - 1, kFloorBeyond);
    terrain(d.width - 1, floor_top(d, d.width - 1) - 1, kFloorBeyond);
    for (const Mark& t : d.terrain) terrain(t.col, t.row, t.code);
    for (const Mark& s : d.spawns) m.set(kSpawn, s.col, s.row, chip16(s.code));
    return m.encode(40, 40);
}

// Background: a 16 x 6 panorama of 80-pixel chips; layer 0 far, layer 1 near.
// Stage 4's deep set repeats every chip in the far layer and every two in the
// near one: the tunnel's warp moves them by those amounts.
Bytes background_map(bool deep) {
    FmfMap m(16, 6, 2);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 16; ++x) {
            m.set(0, x, y, chip_value(deep ? 96 + y * 8 + x % 8 : y * 16 + x, 12));
            m.set(1, x, y, chip_value(deep ? 96 + y * 2 + x % 2 : y * 16 + x, 12));
        }
    return m.encode(80, 80);
}

}  // namespace

void add_stage_maps(Registry& r) {
    for (StageDesc d : {stage1_desc(), stage2_desc(), stage3_desc(), stage4_desc(), stage5_desc(), stage6_desc()}) {
        add_placed_way(d);
        add_wave_way(d);
        const std::string base = "dat/img/map/stage" + std::to_string(d.stage) + "/map" + std::to_string(d.stage);
        r.file(base + "b.fmf", FileKind::Fmf, []() { return background_map(false); });
        if (d.stage == 4) r.file(base + "b2.fmf", FileKind::Fmf, []() { return background_map(true); });
        r.file(base + ".fmf", FileKind::Fmf, [d]() { return main_map(d); });
    }
}

}  // namespace datagen
