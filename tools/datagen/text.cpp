/*
 * Renders UTF-8 text with FreeType. A per-thread FontSet opens three DejaVu faces once and caches
 * each rendered glyph by face, pixel size and code point. The width and height measures come from
 * those glyphs. draw_text builds a coverage mask for the whole line box, then an optional halo
 * mask around it, and then blends both into the view. The centred, fitted, plate and label helpers
 * are all built on these measures.
 */
#include "tools/datagen/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace datagen {

namespace {

// left and top are the bitmap's offsets from the pen and the baseline, and advance is in whole
// pixels. cov holds w × h coverage bytes, row by row. A code that fails to load keeps all zeros,
// so it draws nothing and adds no width.
struct Glyph {
    int left = 0, top = 0, w = 0, h = 0, advance = 0;
    std::vector<uint8_t> cov;
};

// One FreeType library per thread: FreeType objects are not shared between threads.
class FontSet {
public:
    // The && chain stops at the first face that fails to open and leaves the later slots null. ok_
    // is true only when all three faces open.
    FontSet() {
        if (FT_Init_FreeType(&lib_)) return;
        const std::string dir = VELKARIS_DATAGEN_FONT_DIR;
        ok_ = FT_New_Face(lib_, (dir + "/DejaVuSans.ttf").c_str(), 0, &faces_[0]) == 0 &&
              FT_New_Face(lib_, (dir + "/DejaVuSans-Bold.ttf").c_str(), 0, &faces_[1]) == 0 &&
              FT_New_Face(lib_, (dir + "/DejaVuSansMono-Bold.ttf").c_str(), 0, &faces_[2]) == 0;
    }
    // Faces are released before the library that owns them, and null slots are skipped.
    ~FontSet() {
        for (FT_Face f : faces_)
            if (f) FT_Done_Face(f);
        if (lib_) FT_Done_FreeType(lib_);
    }
    bool ok() const { return ok_; }

    // mono takes precedence over bold, so a mono style always uses the bold monospaced face.
    static int face_index(const TextStyle& st) { return st.mono ? 2 : st.bold ? 1 : 0; }

    // The three faces are shared by every size, so each call sets the size again. Any metrics must
    // be read right after this call, before another size is set.
    FT_Face face(const TextStyle& st) {
        FT_Face f = faces_[face_index(st)];
        FT_Set_Pixel_Sizes(f, 0, FT_UInt(st.px));
        return f;
    }

    // A std::map keeps its references valid on insert, so the returned reference survives later
    // cache misses. A failed load is cached as an empty glyph and is not tried again.
    const Glyph& glyph(const TextStyle& st, uint32_t code) {
        auto key = std::make_tuple(face_index(st), st.px, code);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        Glyph g;
        FT_Face f = face(st);
        if (ok_ && FT_Load_Char(f, code, FT_LOAD_RENDER) == 0) {
            FT_GlyphSlot s = f->glyph;
            g.left = s->bitmap_left;
            g.top = s->bitmap_top;
            g.w = int(s->bitmap.width);
            g.h = int(s->bitmap.rows);
            // The advance is in 26.6 fixed point, and adding 32 before the shift rounds to the
            // nearest pixel. For example, 480 (7.5 px) becomes 512 >> 6 = 8.
            g.advance = int((s->advance.x + 32) >> 6);
            g.cov.resize(size_t(g.w) * g.h);
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x) g.cov[size_t(y) * g.w + x] = s->bitmap.buffer[y * s->bitmap.pitch + x];
        }
        return cache_.emplace(key, std::move(g)).first->second;
    }

    int ascender(const TextStyle& st) { return ok_ ? int((face(st)->size->metrics.ascender + 32) >> 6) : st.px; }
    // The descender is negative, so this is the full line span rounded to the nearest pixel.
    // Without fonts, the style's pixel size stands in.
    int height(const TextStyle& st) {
        if (!ok_) return st.px;
        FT_Face f = face(st);
        return int((f->size->metrics.ascender - f->size->metrics.descender + 32) >> 6);
    }

private:
    FT_Library lib_ = nullptr;
    FT_Face faces_[3] = {nullptr, nullptr, nullptr};
    bool ok_ = false;
    std::map<std::tuple<int, int, uint32_t>, Glyph> cache_;
};

// Each thread builds its own set on first use and frees it when the thread exits.
FontSet& fonts() {
    thread_local FontSet set;
    return set;
}

// The lead byte alone decides how many continuation bytes follow, and no check is made on them.
// For example, C3 A9 gives (3 << 6) | 0x29 = 0xE9. A sequence cut short at the end of the string
// yields whatever bits were read.
std::vector<uint32_t> decode_utf8(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        uint8_t c = uint8_t(s[i]);
        uint32_t cp = c;
        int extra = 0;
        if (c >= 0xF0) { cp = c & 7; extra = 3; }
        else if (c >= 0xE0) { cp = c & 15; extra = 2; }
        else if (c >= 0xC0) { cp = c & 31; extra = 1; }
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (uint8_t(s[i]) & 63);
        out.push_back(cp);
    }
    return out;
}

}  // namespace

// This opens the fonts for the calling thread if they are not open yet. error may be null.
bool fonts_available(std::string* error) {
    if (fonts().ok()) return true;
    if (error) *error = std::string("cannot open the DejaVu fonts in ") + VELKARIS_DATAGEN_FONT_DIR;
    return false;
}

// Only the advances are summed, plus the halo on both sides. Parts of a glyph that overhang its
// advance are clipped by draw_text.
int text_width(std::string_view utf8, const TextStyle& st) {
    int w = 0;
    for (uint32_t cp : decode_utf8(utf8)) w += fonts().glyph(st, cp).advance;
    return w + 2 * st.halo_px;
}

int line_height(const TextStyle& st) { return fonts().height(st) + 2 * st.halo_px; }

// An empty string with no halo has W = 0 and draws nothing.
void draw_text(const View& v, int x, int y, std::string_view utf8, const TextStyle& st) {
    const int W = text_width(utf8, st), H = line_height(st);
    if (W <= 0 || H <= 0) return;
    std::vector<uint8_t> cov(size_t(W) * H, 0);
    // The baseline sits one ascender below the top of the box, plus the halo margin. Each glyph's
    // top is counted upward from the baseline, which is why it is subtracted below.
    const int base = st.halo_px + fonts().ascender(st);
    int pen = st.halo_px;
    for (uint32_t cp : decode_utf8(utf8)) {
        const Glyph& g = fonts().glyph(st, cp);
        for (int gy = 0; gy < g.h; ++gy)
            for (int gx = 0; gx < g.w; ++gx) {
                int px = pen + g.left + gx, py = base - g.top + gy;
                if (px < 0 || py < 0 || px >= W || py >= H) continue;
                uint8_t& d = cov[size_t(py) * W + px];
                // Where neighbouring glyphs overlap, the stronger coverage is kept.
                d = std::max(d, g.cov[size_t(gy) * g.w + gx]);
            }
        pen += g.advance;
    }
    std::vector<uint8_t> halo;
    // The halo dilates every pixel with coverage of at least 40 into a disc of radius r. The test
    // dx² + dy² ≤ r² + r rounds that disc out: r = 1 gives the full 3×3 square, and r = 2 gives
    // 5×5 without its four corners.
    if (st.halo_px > 0) {
        halo.assign(cov.size(), 0);
        const int r = st.halo_px;
        for (int yy = 0; yy < H; ++yy)
            for (int xx = 0; xx < W; ++xx) {
                if (cov[size_t(yy) * W + xx] < 40) continue;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        if (dx * dx + dy * dy > r * r + r) continue;
                        int nx = xx + dx, ny = yy + dy;
                        if (nx >= 0 && ny >= 0 && nx < W && ny < H) halo[size_t(ny) * W + nx] = 1;
                    }
            }
    }
    for (int yy = 0; yy < H; ++yy)
        for (int xx = 0; xx < W; ++xx) {
            int dx = x + xx, dy = y + yy;
            if (!v.inside(dx, dy)) continue;
            uint8_t c = cov[size_t(yy) * W + xx];
            bool in_halo = !halo.empty() && halo[size_t(yy) * W + xx];
            if (!in_halo && c == 0) continue;
            // Inside the halo, the glyph blends into halo_color instead of into the view. Halo
            // pixels with zero coverage come out as plain halo_color.
            Rgb under = in_halo ? st.halo_color : v.get(dx, dy);
            // Soft edges would mix with the magenta background, so the glyph is thresholded:
            // coverage of 110 or more sets the full colour, and anything less is left untouched.
            if (!in_halo && under == kMagenta) {
                // No halo on a transparent background: keep the glyph crisp.
                if (c >= 110) v.set(dx, dy, safe(st.color));
                continue;
            }
            v.set(dx, dy, safe(mix(under, st.color, c / 255.0)));
        }
}

// Adding 0.5 before truncating rounds the top-left corner to the nearest pixel. For example, cx =
// 50 and w = 21 give 50 - 10.5 + 0.5 = 40.
void draw_text_centered(const View& v, double cx, double cy, std::string_view utf8, const TextStyle& st) {
    int w = text_width(utf8, st), h = line_height(st);
    draw_text(v, int(cx - w / 2.0 + 0.5), int(cy - h / 2.0 + 0.5), utf8, st);
}

// The size steps down one pixel at a time. If the text is still too wide at min_px, min_px is
// returned anyway. st is passed by copy, so the caller's style is unchanged.
int fit_text_px(std::string_view utf8, TextStyle st, int max_w, int min_px) {
    while (st.px > min_px && text_width(utf8, st) > max_w) --st.px;
    return st.px;
}

// The plate is 3 px wider than the text. Drawing the text at x + 2 leaves 2 px of plate on the
// left and 1 px on the right.
void draw_plate_text(const View& v, int x, int y, std::string_view text, int px) {
    TextStyle st;
    st.px = px;
    st.color = {250, 250, 210};
    int w = text_width(text, st) + 3, h = line_height(st);
    fill_rect(v, x, y, w, h, {16, 18, 28});
    draw_text(v, x + 2, y, text, st);
}

// Nothing is drawn when the cell is less than a line plus 8 px tall or less than 14 px wide. The
// full "sheet index" text is tried first, then the index alone, each with the plate's 3 px margin.
void draw_label(const View& cell, const std::string& sheet, int index, bool at_bottom) {
    TextStyle st;
    st.px = 9;
    const int h = line_height(st);
    if (cell.h < h + 8 || cell.w < 14) return;
    std::string full = sheet + " " + std::to_string(index);
    std::string shortl = std::to_string(index);
    const std::string* pick = nullptr;
    if (text_width(full, st) + 3 <= cell.w) pick = &full;
    else if (text_width(shortl, st) + 3 <= cell.w) pick = &shortl;
    if (!pick) return;
    draw_plate_text(cell, 0, at_bottom ? cell.h - h : 0, *pick, st.px);
}

}  // namespace datagen
