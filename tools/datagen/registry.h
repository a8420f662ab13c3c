// The generator's job list: each manifest entry with the function that makes its bytes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/datagen/draw.h"
#include "tools/datagen/manifest.h"

namespace datagen {

using Bytes = std::vector<uint8_t>;
using CellPainter = std::function<void(const View& cell, int index)>;
using PicturePainter = std::function<void(Image& img)>;

struct SheetStyle {
    std::string label;          // sheet name on each cell's label; empty = file stem
    bool outline = true;        // dark edge around the shapes of each cell
    bool labels = true;         // a cell label when the registry's debug labels are on
    Rgb outline_color{24, 20, 28};
    bool label_at_bottom = false;
};

struct Job {
    ManifestEntry entry;
    std::function<Bytes()> make;
};

class Registry {
public:
    // A sheet cut into cols x rows cells of cw x ch on a magenta background.
    void sheet(const std::string& path, int cols, int rows, int cw, int ch, CellPainter paint, SheetStyle style = {});
    // One picture of w x h starting as `fill`.
    // One sprite picture (not cut into cells) painted like a one-cell sheet.
    void single(const std::string& path, int w, int h, CellPainter paint, SheetStyle style = {});
    void picture(const std::string& path, int w, int h, Rgb fill, PicturePainter paint);
    void file(const std::string& path, FileKind kind, std::function<Bytes()> make, long byte_size = -1);

    std::vector<Job> jobs;
    // Sheet name and cell number on every cell, for tracing a sprite on screen.
    // Off for the game's data; the families read it while they add their files.
    bool debug_labels = false;
};

Bytes encode_for_path(const std::string& path, const Image& img);
std::string file_stem(const std::string& path);

// The families of files, each in its own source file.
void add_bullet_sheets(Registry& r);
void add_player_sheets(Registry& r);
void add_enemy_sheets(Registry& r);
void add_part_item_sheets(Registry& r);
void add_effect_sheets(Registry& r);
void add_shot_sheets(Registry& r);
void add_status_sheets(Registry& r);
void add_font(Registry& r);
void add_title_pictures(Registry& r);
void add_cutscene_pictures(Registry& r);
void add_dialogue_pictures(Registry& r);
void add_result_pictures(Registry& r);
void add_stage_pictures(Registry& r);
void add_stage_enemy_sheets(Registry& r);
void add_sound_effects(Registry& r);
void add_music(Registry& r);
void add_scripts(Registry& r);
void add_stage_maps(Registry& r);
void add_replays(Registry& r);

Registry build_registry(bool debug_labels = false);

}  // namespace datagen
