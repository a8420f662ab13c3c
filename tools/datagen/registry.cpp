/*
 * Collects every generated file as a Job that pairs its manifest entry with a deferred maker,
 * which produces the bytes only when it is called. The sheet, single, picture and file methods
 * fill in the entry at once and capture their arguments by value in a lambda, so nothing is
 * painted or encoded while the registry is being built. build_registry sets debug_labels before it
 * calls the family functions, because sheet reads that flag as each job is added. manifest builds
 * a fresh registry and keeps only the entries.
 */
#include "tools/datagen/registry.h"

#include "tools/datagen/text.h"

namespace datagen {

// Strips the directories and the last extension: "dat/img/bullet/b3.png" gives "b3", "a.b.c" gives
// "a.b", and a name with no dot is returned whole.
std::string file_stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

static bool ends_with(const std::string& s, const char* suffix) {
    std::string t(suffix);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The encoder is chosen by suffix alone. Only a path ending in lower-case ".png" gets PNG; every
// other path, ".PNG" included, gets BMP.
Bytes encode_for_path(const std::string& path, const Image& img) {
    return ends_with(path, ".png") ? encode_png(img) : encode_bmp(img);
}

void Registry::sheet(const std::string& path, int cols, int rows, int cw, int ch, CellPainter paint, SheetStyle style) {
    ManifestEntry e;
    e.path = path;
    e.kind = ends_with(path, ".png") ? FileKind::Png : FileKind::Bmp;
    // The whole sheet's size: 4 columns of 38 px by 3 rows of 38 px gives 152 x 114.
    e.width = cols * cw;
    e.height = rows * ch;
    e.cols = cols;
    e.rows = rows;
    e.cell_w = cw;
    e.cell_h = ch;
    if (style.label.empty()) style.label = file_stem(path);
    // Labels are drawn only when both the style and the registry ask for them. debug_labels is
    // read here, at add time, so changing it after the families have run leaves the queued jobs as
    // they were.
    style.labels = style.labels && debug_labels;
    jobs.push_back({e, [path, cols, rows, cw, ch, paint, style]() {
                        // The image starts magenta, so any pixel a painter leaves untouched stays
                        // the background colour.
                        Image img(cols * cw, rows * ch, kMagenta);
                        for (int i = 0; i < cols * rows; ++i) {
                            // Cells are numbered row by row. With 4 columns, index 5 is column 1,
                            // row 1, at offset (cw, ch).
                            View cell = whole(img).sub((i % cols) * cw, (i / cols) * ch, cw, ch);
                            paint(cell, i);
                            if (style.outline) outline(cell, style.outline_color);
                            if (style.labels) draw_label(cell, style.label, i, style.label_at_bottom);
                        }
                        return encode_for_path(path, img);
                    }});
}

void Registry::single(const std::string& path, int w, int h, CellPainter paint, SheetStyle style) {
    // The one-cell sheet is painted exactly like sheet's cells. The cell fields are then zeroed on
    // the entry that sheet has just pushed, so the manifest lists a plain picture; this must read
    // jobs.back() straight after that push.
    sheet(path, 1, 1, w, h, std::move(paint), std::move(style));
    ManifestEntry& e = jobs.back().entry;
    e.cols = e.rows = e.cell_w = e.cell_h = 0;
}

void Registry::picture(const std::string& path, int w, int h, Rgb fill, PicturePainter paint) {
    ManifestEntry e;
    e.path = path;
    e.kind = ends_with(path, ".png") ? FileKind::Png : FileKind::Bmp;
    e.width = w;
    e.height = h;
    jobs.push_back({e, [path, w, h, fill, paint]() {
                        Image img(w, h, fill);
                        paint(img);
                        return encode_for_path(path, img);
                    }});
}

// Only path, kind and byte_size are set. byte_size is -1 when the caller gives none, and the image
// fields keep their defaults.
void Registry::file(const std::string& path, FileKind kind, std::function<Bytes()> make, long byte_size) {
    ManifestEntry e;
    e.path = path;
    e.kind = kind;
    e.byte_size = byte_size;
    jobs.push_back({e, std::move(make)});
}

Registry build_registry(bool debug_labels) {
    Registry r;
    r.debug_labels = debug_labels;
    add_bullet_sheets(r);
    add_player_sheets(r);
    add_enemy_sheets(r);
    add_part_item_sheets(r);
    add_status_sheets(r);
    add_font(r);
    add_effect_sheets(r);
    add_shot_sheets(r);
    add_title_pictures(r);
    add_cutscene_pictures(r);
    add_dialogue_pictures(r);
    add_result_pictures(r);
    add_stage_pictures(r);
    add_stage_enemy_sheets(r);
    add_sound_effects(r);
    add_music(r);
    add_scripts(r);
    add_stage_maps(r);
    add_replays(r);
    return r;
}

std::vector<ManifestEntry> manifest() {
    std::vector<ManifestEntry> out;
    // Builds with debug labels off, so the manifest matches the game's data. None of the makers
    // are run.
    for (const Job& j : build_registry().jobs) out.push_back(j.entry);
    return out;
}

}  // namespace datagen
