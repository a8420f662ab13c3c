// Drawing into the back buffer: the draw state (blend, brightness, filter,
// clip), pictures plain, mirrored, rotated and stretched, boxes, and the draw
// log of the test seam.
#include <SDL.h>

#include <cmath>
#include <vector>

#include "kit/gfx_internal.h"
#include "kit/gfx_texture.h"
#include "kit/kit.h"
#include "kit/kit_test.h"

namespace {

// A scaled picture larger than this on either side is not drawn: no screen
// shows it and the software renderer would allocate it whole.
constexpr double kMaxScaledSide = 16384.0;
constexpr double kQuarterTurnSnap = 0.001;  // radians

// The one draw state; setters only change it, and kit_texture_for_draw reads it at each picture
// draw.
KitDrawState g_state;
// The log is emptied each time recording is turned on. Calls are logged before the video and
// null-drawing checks, so it also holds draws that put nothing on screen.
bool g_recording = false;
// While on, draws are logged but reach no renderer: picture draws return -1, boxes and clears 0.
bool g_null_drawing = false;
std::vector<KitDrawCall> g_calls;

// 300 becomes 255 and -5 becomes 0.
int clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// The blend state is captured when the call is made; scale 1 and angle 0 are left for every
// operation but Rotated.
KitDrawCall make_call(KitDrawOp op, int x, int y, KitHandle h, int transparent) {
    KitDrawCall c{};
    c.op = op;
    c.x = x;
    c.y = y;
    c.handle = h;
    c.transparent = transparent;
    c.scale = 1.0;
    c.radians = 0.0;
    c.blend_mode = g_state.blend_mode;
    c.blend_param = g_state.blend_param;
    return c;
}

// Without video the clip is only stored; kit_draw_state_reset and kit_set_draw_target apply it
// later.
void apply_clip() {
    if (kit_video().up) SDL_RenderSetClipRect(kit_video().renderer, &g_state.clip);
}

// The SDL blend mode and alpha of the current state for a picture.
void blend_for(bool keyed_texels, SDL_BlendMode* mode, int* alpha) {
    // With no blend mode, a picture whose keyed texels are wanted still blends so its colour key
    // shows through; otherwise it is copied opaque. blend_param is 255 in that mode, as
    // kit_set_blend_mode forces it.
    switch (g_state.blend_mode) {
    case KIT_BLEND_ALPHA: *mode = SDL_BLENDMODE_BLEND; *alpha = g_state.blend_param; break;
    case KIT_BLEND_ADD: *mode = SDL_BLENDMODE_ADD; *alpha = g_state.blend_param; break;
    default: *mode = keyed_texels ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE; *alpha = 255; break;
    }
}

// The live graphic and its texture ready to draw, or false.
bool prepare(KitHandle h, int transparent, KitGraphic** g, SDL_Texture** tex) {
    // False with no video, with null drawing, for a stale handle, or when the texture cannot be
    // made; callers then return -1.
    if (!kit_video().up || g_null_drawing) return false;
    *g = kit_graphic_get(h);
    if (!*g) return false;
    *tex = kit_texture_for_draw(*(*g)->texture, transparent);
    return *tex != nullptr;
}

}  // namespace

KitDrawState& kit_draw_state() { return g_state; }

void kit_draw_state_reset() {
    g_state = KitDrawState{};
    apply_clip();
}

void kit_record_draw(const KitDrawCall& call) {
    if (g_recording) g_calls.push_back(call);
}

void kit_test_record_draws(int on) {
    g_recording = on != 0;
    if (g_recording) g_calls.clear();
}

const std::vector<KitDrawCall>& kit_test_draw_calls() { return g_calls; }

void kit_test_set_null_drawing(int on) { g_null_drawing = on != 0; }

bool kit_null_drawing() { return g_null_drawing; }

// The opaque twin is used only when transparency is off and the picture has transparent texels;
// otherwise keyed serves both. It is made on first need, and only then are its pixels freed (swap
// releases the capacity), so a failed make keeps them for a retry. Each texture's Applied record
// starts at -1, so the first draw sets every property and later ones set only what changed.
SDL_Texture* kit_texture_for_draw(KitTexture& t, int transparent) {
    bool use_opaque = transparent == 0 && t.has_transparency;
    if (use_opaque && !t.opaque) {
        t.opaque = kit_make_argb_texture(t.opaque_pixels.data(), t.w, t.h);
        if (!t.opaque) return nullptr;
        std::vector<uint32_t>().swap(t.opaque_pixels);
    }
    SDL_Texture* tex = use_opaque ? t.opaque : t.keyed;
    KitTexture::Applied& a = use_opaque ? t.applied_opaque : t.applied_keyed;
    SDL_BlendMode mode;
    int alpha;
    blend_for(transparent != 0 && t.has_transparency, &mode, &alpha);
    if (a.blend != static_cast<int>(mode)) {
        SDL_SetTextureBlendMode(tex, mode);
        a.blend = static_cast<int>(mode);
    }
    if (a.alpha != alpha) {
        SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(alpha));
        a.alpha = alpha;
    }
    if (a.r != g_state.bright_r || a.g != g_state.bright_g || a.b != g_state.bright_b) {
        SDL_SetTextureColorMod(tex, static_cast<Uint8>(g_state.bright_r), static_cast<Uint8>(g_state.bright_g),
                               static_cast<Uint8>(g_state.bright_b));
        a.r = g_state.bright_r;
        a.g = g_state.bright_g;
        a.b = g_state.bright_b;
    }
    // The scale mode lives on each texture, so a filter change reaches a texture only when it is
    // next drawn.
    int scale = g_state.filter == KIT_FILTER_BILINEAR ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (a.scale != scale) {
        SDL_SetTextureScaleMode(tex, static_cast<SDL_ScaleMode>(scale));
        a.scale = scale;
    }
    return tex;
}

// --- Draw state -----------------------------------------------------------------

int kit_set_blend_mode(int mode, int param) {
    // An unknown mode fails and leaves the state as it was.
    if (mode != KIT_BLEND_NONE && mode != KIT_BLEND_ALPHA && mode != KIT_BLEND_ADD) return -1;
    g_state.blend_mode = mode;
    g_state.blend_param = mode == KIT_BLEND_NONE ? 255 : clamp255(param);
    return 0;
}

int kit_set_draw_brightness(int r, int g, int b) {
    g_state.bright_r = clamp255(r);
    g_state.bright_g = clamp255(g);
    g_state.bright_b = clamp255(b);
    return 0;
}

int kit_set_texture_filter(int filter) {
    if (filter != KIT_FILTER_NEAREST && filter != KIT_FILTER_BILINEAR) return -1;
    g_state.filter = filter;
    return 0;
}

int kit_set_clip_area(int x1, int y1, int x2, int y2) {
    // Cut to the screen: x1 -10 becomes 0, an x2 beyond the width becomes the width, and x2 below
    // x1 gives width 0.
    int cx1 = SDL_max(0, x1), cy1 = SDL_max(0, y1);
    int cx2 = SDL_min(KIT_SCREEN_WIDTH, x2), cy2 = SDL_min(KIT_SCREEN_HEIGHT, y2);
    g_state.clip = SDL_Rect{cx1, cy1, SDL_max(0, cx2 - cx1), SDL_max(0, cy2 - cy1)};
    apply_clip();
    return 0;
}

// Only the back buffer is accepted; the clip returns to the full screen even without video.
int kit_set_draw_target(int target) {
    if (target != KIT_SCREEN_BACK) return -1;
    g_state.clip = SDL_Rect{0, 0, KIT_SCREEN_WIDTH, KIT_SCREEN_HEIGHT};
    if (!kit_video().up) return 0;
    SDL_SetRenderTarget(kit_video().renderer, kit_video().back);
    apply_clip();
    return 0;
}

// Each part keeps its low 8 bits as 0xRRGGBB: (300, 0, 1) gives 44 << 16 | 1, 0x2C0001.
unsigned kit_make_color(int r, int g, int b) {
    return (static_cast<unsigned>(r & 255) << 16) | (static_cast<unsigned>(g & 255) << 8) |
           static_cast<unsigned>(b & 255);
}

// Clearing ignores blend mode and brightness; the fill runs with blending off so black overwrites,
// and leaves the renderer's draw blend mode off. An empty or inverted rectangle clears nothing.
int kit_clear_screen_rect(const KitRect* rect) {
    if (!kit_video().up || g_null_drawing) return 0;
    SDL_Renderer* r = kit_video().renderer;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    if (!rect) {
        SDL_RenderClear(r);  // the whole target, whatever the clip
        return 0;
    }
    if (rect->x2 > rect->x1 && rect->y2 > rect->y1) {
        SDL_Rect area{rect->x1, rect->y1, rect->x2 - rect->x1, rect->y2 - rect->y1};
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(r, &area);
    }
    return 0;
}

int kit_clear_screen() { return kit_clear_screen_rect(nullptr); }

// --- Pictures -------------------------------------------------------------------

int kit_draw_graphic(int x, int y, KitHandle h, int transparent) {
    kit_record_draw(make_call(KitDrawOp::Graphic, x, y, h, transparent));
    KitGraphic* g;
    SDL_Texture* tex;
    if (!prepare(h, transparent, &g, &tex)) return -1;
    // Drawn at the picture's own size with its top-left at (x, y).
    SDL_Rect dst{x, y, g->rect.w, g->rect.h};
    SDL_RenderCopy(kit_video().renderer, tex, &g->rect, &dst);
    return 0;
}

int kit_draw_graphic_mirrored(int x, int y, KitHandle h, int transparent) {
    kit_record_draw(make_call(KitDrawOp::Mirrored, x, y, h, transparent));
    KitGraphic* g;
    SDL_Texture* tex;
    if (!prepare(h, transparent, &g, &tex)) return -1;
    SDL_Rect dst{x, y, g->rect.w, g->rect.h};
    SDL_RenderCopyEx(kit_video().renderer, tex, &g->rect, &dst, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
    return 0;
}

int kit_draw_graphic_rotated(int cx, int cy, double scale, double radians, KitHandle h, int transparent, int,
                             int) {
    KitDrawCall call = make_call(KitDrawOp::Rotated, cx, cy, h, transparent);
    call.scale = scale;
    call.radians = radians;
    kit_record_draw(call);
    KitGraphic* g;
    SDL_Texture* tex;
    if (!prepare(h, transparent, &g, &tex)) return -1;
    if (scale == 0.0) return 0;  // nothing to see
    if (!std::isfinite(scale) || !std::isfinite(radians)) return -1;
    // A negative scale is the positive one turned half a turn about the centre.
    double s = scale, angle = radians;
    if (s < 0.0) {
        s = -s;
        angle += M_PI;
    }
    int w = g->rect.w, hgt = g->rect.h;
    double dw = w * s, dh = hgt * s;
    if (dw > kMaxScaledSide || dh > kMaxScaledSide) return -1;
    // For w 5 and s 2, px is 2 * 2 = 4, not 5, so the 10-wide picture starts at cx - 4; the
    // turning centre below uses the same 4.
    double px = (w / 2) * s, py = (hgt / 2) * s;  // the centre: integer halves
    SDL_FRect dst{static_cast<float>(cx - px), static_cast<float>(cy - py), static_cast<float>(dw),
                  static_cast<float>(dh)};
    double degrees = angle * (180.0 / M_PI);
    // The game's quarter turns are a hair off (its angle unit is 0.006135
    // radians); within 0.001 radians they are drawn as exact quarter turns,
    // which place every texel on a whole pixel. The picture moves by less
    // than a fifth of a pixel for sprites up to 200 pixels.
    double quarters = std::nearbyint(angle / (M_PI / 2));
    // An angle of 1.5706 lies 0.0002 from pi/2, so quarters is 1 and degrees 90; quarters -1 gives
    // fmod -1, shifted to 3, so 270.
    if (std::fabs(angle - quarters * (M_PI / 2)) < kQuarterTurnSnap) {
        double q = std::fmod(quarters, 4.0);
        degrees = (q < 0 ? q + 4.0 : q) * 90.0;
    }
    // No turn, including a full turn after snapping or a negative scale at -pi, takes the plain
    // copy.
    if (degrees == 0.0) {
        SDL_RenderCopyF(kit_video().renderer, tex, &g->rect, &dst);
    } else {
        SDL_FPoint centre{static_cast<float>(px), static_cast<float>(py)};
        SDL_RenderCopyExF(kit_video().renderer, tex, &g->rect, &dst, degrees, &centre, SDL_FLIP_NONE);
    }
    return 0;
}

int kit_draw_graphic_quad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, KitHandle h,
                          int transparent) {
    // The log keeps only corners 1 and 3 of the four.
    KitDrawCall call = make_call(KitDrawOp::Quad, x1, y1, h, transparent);
    call.x2 = x3;
    call.y2 = y3;
    kit_record_draw(call);
    KitGraphic* g;
    SDL_Texture* tex;
    if (!prepare(h, transparent, &g, &tex)) return -1;
    SDL_Renderer* r = kit_video().renderer;
    // Corners in order top-left, top-right, bottom-right, bottom-left, axis-aligned.
    // (10,10),(4,10),(4,20),(10,20) gives w -6: flipped horizontally, dst x 4, width 6.
    if (y1 == y2 && x2 == x3 && y3 == y4 && x4 == x1) {
        // An upright rectangle: exactly the pixels x1 <= x < x3, y1 <= y < y3.
        int w = x3 - x1, hgt = y3 - y1;
        if (w == 0 || hgt == 0) return 0;
        int flip = SDL_FLIP_NONE;
        SDL_Rect dst{x1, y1, w, hgt};
        if (w < 0) {
            flip |= SDL_FLIP_HORIZONTAL;
            dst.x = x3;
            dst.w = -w;
        }
        if (hgt < 0) {
            flip |= SDL_FLIP_VERTICAL;
            dst.y = y3;
            dst.h = -hgt;
        }
        if (flip == SDL_FLIP_NONE) SDL_RenderCopy(r, tex, &g->rect, &dst);
        else SDL_RenderCopyEx(r, tex, &g->rect, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return 0;
    }
    // Any other shape: two triangles; colour and opacity ride on the vertices.
    KitTexture& t = *g->texture;
    // Texture coordinates of the graphic's rectangle in 0..1: corner 1 takes its top-left, 2
    // top-right, 3 bottom-right, 4 bottom-left.
    float u1 = static_cast<float>(g->rect.x) / t.w, v1 = static_cast<float>(g->rect.y) / t.h;
    float u2 = static_cast<float>(g->rect.x + g->rect.w) / t.w, v2 = static_cast<float>(g->rect.y + g->rect.h) / t.h;
    int alpha = g_state.blend_mode == KIT_BLEND_NONE ? 255 : g_state.blend_param;
    SDL_Color c{static_cast<Uint8>(g_state.bright_r), static_cast<Uint8>(g_state.bright_g),
                static_cast<Uint8>(g_state.bright_b), static_cast<Uint8>(alpha)};
    SDL_Vertex v[4] = {
        {{static_cast<float>(x1), static_cast<float>(y1)}, c, {u1, v1}},
        {{static_cast<float>(x2), static_cast<float>(y2)}, c, {u2, v1}},
        {{static_cast<float>(x3), static_cast<float>(y3)}, c, {u2, v2}},
        {{static_cast<float>(x4), static_cast<float>(y4)}, c, {u1, v2}},
    };
    // Two triangles sharing the diagonal from corner 1 to corner 3.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, tex, v, 4, indices, 6);
    return 0;
}

// --- Boxes ------------------------------------------------------------------------

int kit_draw_box(int x1, int y1, int x2, int y2, unsigned color, int fill) {
    // Logged with handle 0; fails only without video, while an empty box or null drawing still
    // returns 0.
    KitDrawCall call = make_call(KitDrawOp::Box, x1, y1, 0, 0);
    call.x2 = x2;
    call.y2 = y2;
    call.color = color;
    kit_record_draw(call);
    if (!kit_video().up) return -1;
    if (x2 <= x1 || y2 <= y1) return 0;  // x1 <= x < x2, y1 <= y < y2 is empty
    if (g_null_drawing) return 0;
    SDL_Renderer* r = kit_video().renderer;
    SDL_BlendMode mode;
    int alpha;
    blend_for(false, &mode, &alpha);
    SDL_SetRenderDrawBlendMode(r, mode);
    // Brightness scales the colour with integer division: red 200 at brightness 128 gives 25600 /
    // 255 = 100.
    int cr = static_cast<int>((color >> 16) & 255) * g_state.bright_r / 255;
    int cg = static_cast<int>((color >> 8) & 255) * g_state.bright_g / 255;
    int cb = static_cast<int>(color & 255) * g_state.bright_b / 255;
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(cr), static_cast<Uint8>(cg), static_cast<Uint8>(cb),
                           static_cast<Uint8>(alpha));
    // Coordinates far off screen are cut to it so the width cannot overflow.
    long long lx1 = SDL_max(x1, -1), ly1 = SDL_max(y1, -1);
    long long lx2 = SDL_min(x2, KIT_SCREEN_WIDTH + 1), ly2 = SDL_min(y2, KIT_SCREEN_HEIGHT + 1);
    if (lx2 <= lx1 || ly2 <= ly1) return 0;
    SDL_Rect rect{static_cast<int>(lx1), static_cast<int>(ly1), static_cast<int>(lx2 - lx1),
                  static_cast<int>(ly2 - ly1)};
    if (fill) {
        SDL_RenderFillRect(r, &rect);
        return 0;
    }
    // The outline: the edge pixels of the whole box, each drawn once, cut to
    // the screen (an edge beyond it stays unseen).
    SDL_Rect edges[4];
    int n = 0;
    bool top = y1 >= ly1, bottom = y2 <= ly2, left = x1 >= lx1, right = x2 <= lx2;
    int inner_y = rect.y + (top ? 1 : 0), inner_h = rect.h - (top ? 1 : 0) - (bottom ? 1 : 0);
    if (top) edges[n++] = SDL_Rect{rect.x, rect.y, rect.w, 1};
    // A one-row box has top and bottom on the same row, drawn once; a one-column box likewise for
    // left and right.
    if (bottom && (rect.h > 1 || !top)) edges[n++] = SDL_Rect{rect.x, rect.y + rect.h - 1, rect.w, 1};
    if (inner_h > 0) {
        if (left) edges[n++] = SDL_Rect{rect.x, inner_y, 1, inner_h};
        if (right && (rect.w > 1 || !left)) edges[n++] = SDL_Rect{rect.x + rect.w - 1, inner_y, 1, inner_h};
    }
    if (n) SDL_RenderFillRects(r, edges, n);
    return 0;
}
