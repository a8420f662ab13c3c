// Text in the kit's default font (IPA Gothic), drawn anti-aliased with its
// top-left at the given point, and the code-page 932 to UTF-8 conversion the
// window title, question box and text need. Rendered strings are cached: the
// dialogue draws the same few lines many times a frame.
#include <SDL.h>
#include <SDL_ttf.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>

#include "kit/gfx_internal.h"
#include "kit/kit.h"
#include "kit/kit_test.h"

namespace {

// Tried in this order on first use; the first that opens is kept and only resized or restyled
// afterwards.
const char* const kFontPaths[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr int kBoldFromThickness = 7;
// Once this many strings are cached, the whole cache is emptied before the next one is stored.
constexpr size_t kCacheLimit = 512;

struct RenderedText {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

int g_size = 16;
int g_thickness = 3;
TTF_Font* g_font = nullptr;
// Set once every path fails so later draws do not retry; kit_text_start clears it.
bool g_font_failed = false;
// g_font_size and g_font_style track what the open font is set to, so TTF calls run only on a
// change.
int g_font_size = 0;
int g_font_style = TTF_STYLE_NORMAL;
std::unordered_map<std::string, RenderedText> g_cache;

void clear_cache() {
    for (auto& [key, text] : g_cache)
        if (text.texture && kit_video().up) SDL_DestroyTexture(text.texture);
    g_cache.clear();
}

// The font at the current size and weight; null when no font file opens.
TTF_Font* current_font() {
    int style = g_thickness >= kBoldFromThickness ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    if (!g_font && !g_font_failed) {
        for (const char* path : kFontPaths) {
            g_font = TTF_OpenFont(path, g_size);
            if (g_font) break;
        }
        if (!g_font) {
            g_font_failed = true;
            return nullptr;
        }
        g_font_size = g_size;
        // A fresh font starts regular, so the style check below still turns on bold when needed.
        g_font_style = TTF_STYLE_NORMAL;
    }
    if (!g_font) return nullptr;
    if (g_font_size != g_size) {
        // On failure g_font_size keeps its old value, so the next call tries the resize again.
        if (TTF_SetFontSize(g_font, g_size) != 0) return nullptr;
        g_font_size = g_size;
    }
    if (g_font_style != style) {
        TTF_SetFontStyle(g_font, style);
        g_font_style = style;
    }
    return g_font;
}

const RenderedText* render(const char* text) {
    std::string key(text);
    // The NUL keeps text and size apart: without it "a" at 16 and "a1" at 6 would both key as
    // "a16".
    key.push_back('\0');
    key += std::to_string(g_size);
    key.push_back(g_thickness >= kBoldFromThickness ? 'b' : 'r');
    auto it = g_cache.find(key);
    if (it != g_cache.end()) return &it->second;

    TTF_Font* font = current_font();
    if (!font) return nullptr;
    std::string utf8 = kit_cp932_to_utf8(text);
    RenderedText out;
    // Text that converts to nothing is cached with no texture and 0x0 size, which kit_draw_text
    // treats as nothing to draw.
    if (!utf8.empty()) {
        // White glyphs: the colour and brightness are applied as colour mod.
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        // Failures return before caching, so the next draw renders again.
        if (!s) return nullptr;
        out.texture = SDL_CreateTextureFromSurface(kit_video().renderer, s);
        out.w = s->w;
        out.h = s->h;
        SDL_FreeSurface(s);
        if (!out.texture) return nullptr;
    }
    // Clearing frees every earlier texture, so a pointer from render is only good until the next
    // render call.
    if (g_cache.size() >= kCacheLimit) clear_cache();
    return &g_cache.emplace(std::move(key), out).first->second;
}

}  // namespace

std::string kit_cp932_to_utf8(const char* text, size_t bytes) {
    std::string out;
    if (!text) return out;
    bool ascii = true;
    for (size_t i = 0; i < bytes; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) ascii = false;
    // Pure ASCII comes back byte for byte without iconv.
    if (ascii) return std::string(text, bytes);

    // Opened once and kept; if it cannot open, every non-ASCII text converts to an empty string.
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text);
    size_t in_left = bytes;
    char buffer[256];
    // Output passes through a 256-byte buffer; E2BIG means it filled, so it is appended and
    // conversion resumes where it stopped.
    while (in_left > 0) {
        char* o = buffer;
        size_t o_left = sizeof buffer;
        size_t rc = iconv(cd, &in, &in_left, &o, &o_left);
        out.append(buffer, static_cast<size_t>(o - buffer));
        if (rc != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        if (errno == EILSEQ) {  // a byte that is no character: dropped
            ++in;
            --in_left;
            continue;
        }
        break;  // a character cut off at the end
    }
    return out;
}

std::string kit_cp932_to_utf8(const char* text) { return kit_cp932_to_utf8(text, text ? std::strlen(text) : 0); }

void kit_text_start() {
    g_font_failed = false;
}

void kit_text_end() {
    clear_cache();
    if (g_font) TTF_CloseFont(g_font);
    g_font = nullptr;
}

int kit_set_font_size(int pixels) {
    // Out-of-range sizes return -1 and keep the old size; the font itself is resized at the next
    // render.
    if (pixels <= 0 || pixels > 512) return -1;
    g_size = pixels;
    return 0;
}

int kit_set_font_thickness(int thickness) {
    if (thickness < 0 || thickness > 9) return -1;
    g_thickness = thickness;
    return 0;
}

int kit_draw_text(int x, int y, const char* text, unsigned color, int) {
    // Recorded before any check, so draws with no video, null text or failed rendering still
    // appear in the record.
    KitDrawCall call{};
    call.op = KitDrawOp::Text;
    call.x = x;
    call.y = y;
    call.color = color;
    call.scale = 1.0;
    call.blend_mode = kit_draw_state().blend_mode;
    call.blend_param = kit_draw_state().blend_param;
    kit_record_draw(call);
    // No video or null text is an error; empty text or null drawing succeeds without drawing.
    if (!kit_video().up || !text) return -1;
    if (!*text || kit_null_drawing()) return 0;
    const RenderedText* t = render(text);
    if (!t) return -1;
    if (!t->texture) return 0;

    const KitDrawState& s = kit_draw_state();
    // Only KIT_BLEND_ADD adds; other modes alpha-blend, and KIT_BLEND_NONE fixes the alpha mod at
    // 255 so only glyph edges blend.
    SDL_SetTextureBlendMode(t->texture, s.blend_mode == KIT_BLEND_ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(t->texture, static_cast<Uint8>(s.blend_mode == KIT_BLEND_NONE ? 255 : s.blend_param));
    // Each channel is scaled by brightness over 255: red 200 with bright_r 128 gives 200*128/255 =
    // 100.
    SDL_SetTextureColorMod(t->texture, static_cast<Uint8>(((color >> 16) & 255) * s.bright_r / 255),
                           static_cast<Uint8>(((color >> 8) & 255) * s.bright_g / 255),
                           static_cast<Uint8>((color & 255) * s.bright_b / 255));
    SDL_Rect dst{x, y, t->w, t->h};
    SDL_RenderCopy(kit_video().renderer, t->texture, nullptr, &dst);
    return 0;
}
