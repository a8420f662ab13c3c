// Loading pictures (PNG and BMP, read through the kit's file layer) into
// graphic handles: the colour key, tiles, derived rectangles and release.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "kit/byte_order.h"
#include "kit/gfx_internal.h"
#include "kit/gfx_texture.h"
#include "kit/handles.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/kit_test.h"
#include "kit/load_limits.h"
#include "kit/png_decode.h"

namespace {

uint32_t g_color_key = 0xFF00FF;  // magenta until the game sets its own

KitHandleTable<KitGraphic>& graphics() {
    static KitHandleTable<KitGraphic> table(KitHandleKind::Graphic);
    return table;
}

struct Decoded {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;  // row by row, 0xAARRGGBB
};

// The size a PNG claims in its first chunk, which must be IHDR.
bool png_header_ok(const std::vector<unsigned char>& file) {
    if (file.size() < 8 + 8 + 13 || std::memcmp(file.data() + 12, "IHDR", 4) != 0) return false;
    return kit_picture_size_ok(kit_be32(file.data() + 16), kit_be32(file.data() + 20));
}

// The size a BMP claims in its information header: 16-bit sides in the old
// 12-byte header, signed 32-bit ones (a negative height runs top-down) in
// every later one. Read here because the decoder allocates the whole picture
// before it looks at the pixels.
bool bmp_header_ok(const std::vector<unsigned char>& file) {
    if (file.size() < 14 + 12) return false;
    const uint32_t info_size = kit_le32(file.data() + 14);
    long long w, h;
    if (info_size == 12) {
        w = kit_le16(file.data() + 18);
        h = kit_le16(file.data() + 20);
    } else {
        if (info_size < 16 || file.size() < 14 + 16) return false;
        w = static_cast<int32_t>(kit_le32(file.data() + 18));
        h = static_cast<int32_t>(kit_le32(file.data() + 22));
        if (h < 0) h = -h;
    }
    return kit_picture_size_ok(w, h);
}

bool decode_png(const std::vector<unsigned char>& file, Decoded& out) {
    return png_header_ok(file) && kit_png_decode(file, &out.w, &out.h, &out.argb);
}

bool decode_bmp(const std::vector<unsigned char>& file, Decoded& out) {
    if (file.size() > static_cast<size_t>(SDL_MAX_SINT32) || !bmp_header_ok(file)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!rw) return false;
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    bool ok = kit_picture_size_ok(s->w, s->h) && SDL_LockSurface(s) == 0;
    if (ok) {
        out.w = s->w;
        out.h = s->h;
        out.argb.resize(static_cast<size_t>(out.w) * out.h);
        for (int y = 0; y < out.h; ++y)
            std::memcpy(&out.argb[static_cast<size_t>(y) * out.w],
                        static_cast<const unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                        static_cast<size_t>(out.w) * 4);
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(s);
    return ok;
}

bool decode_image(const std::vector<unsigned char>& file, Decoded& out) {
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() >= 8 && std::memcmp(file.data(), kPngSignature, 8) == 0) return decode_png(file, out);
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') return decode_bmp(file, out);
    return false;
}

// Hidden texels take the average colour of their visible neighbours, so a
// bilinear draw blends an edge towards its own colour and not towards the key.
void fill_hidden_colours(std::vector<uint32_t>& px, const std::vector<uint32_t>& original, int w, int h) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t& p = px[static_cast<size_t>(y) * w + x];
            if ((p >> 24) != 0) continue;
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    uint32_t q = px[static_cast<size_t>(ny) * w + nx];
                    if ((q >> 24) == 0) continue;
                    uint32_t o = original[static_cast<size_t>(ny) * w + nx];
                    r += (o >> 16) & 255;
                    g += (o >> 8) & 255;
                    b += o & 255;
                    ++n;
                }
            }
            p = n ? ((r / n) << 16) | ((g / n) << 8) | (b / n) : 0;
        }
    }
}

// The picture of a file as a texture, with the colour key applied.
std::shared_ptr<KitTexture> load_texture(const char* path) {
    if (!kit_video().up || !path) return nullptr;
    std::vector<unsigned char> file;
    // A file larger than any picture could sensibly be is not read at all.
    if (kit_read_whole_file(path, &file, kKitMaxPictureFileBytes) != 0) return nullptr;
    Decoded img;
    if (!decode_image(file, img)) return nullptr;
    file.clear();
    file.shrink_to_fit();

    auto tex = std::make_shared<KitTexture>();
    tex->w = img.w;
    tex->h = img.h;
    std::vector<uint32_t> keyed = img.argb;
    for (uint32_t& p : keyed) {
        if ((p & 0xFFFFFFu) == g_color_key) p &= 0x00FFFFFFu;
        if ((p >> 24) != 0xFF) tex->has_transparency = true;
    }
    if (tex->has_transparency) {
        fill_hidden_colours(keyed, img.argb, img.w, img.h);
        tex->opaque_pixels = std::move(img.argb);
        for (uint32_t& p : tex->opaque_pixels) p |= 0xFF000000u;
    }
    tex->keyed = kit_make_argb_texture(keyed.data(), img.w, img.h);
    if (!tex->keyed) return nullptr;
    return tex;
}

}  // namespace

KitTexture::~KitTexture() {
    // Textures die with their renderer; only a live one can be asked.
    if (!kit_video().up) return;
    if (keyed) SDL_DestroyTexture(keyed);
    if (opaque) SDL_DestroyTexture(opaque);
}

KitGraphic* kit_graphic_get(KitHandle h) { return graphics().get(h); }

SDL_Texture* kit_make_argb_texture(const uint32_t* px, int w, int h) {
    if (!kit_video().up) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(kit_video().renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    if (SDL_UpdateTexture(t, nullptr, px, w * 4) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    return t;
}

int kit_set_transparent_color(int r, int g, int b) {
    g_color_key = (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
                  static_cast<uint32_t>(b & 255);
    return 0;
}

KitHandle kit_load_graphic(const char* path, int) {
    std::shared_ptr<KitTexture> tex = load_texture(path);
    if (!tex) return -1;
    KitGraphic g;
    g.rect = SDL_Rect{0, 0, tex->w, tex->h};
    g.texture = std::move(tex);
    return graphics().add(std::move(g));
}

int kit_load_graphic_tiles(const char* path, int count, int columns, int, int cell_w, int cell_h,
                           KitHandle* out, int, int, int) {
    if (!out || count <= 0) return -1;
    for (int k = 0; k < count; ++k) out[k] = -1;
    if (columns <= 0 || cell_w <= 0 || cell_h <= 0) return -1;
    std::shared_ptr<KitTexture> tex = load_texture(path);
    if (!tex) return -1;
    // Only the cells taken must lie inside the image: a sheet may hold fewer
    // rows than its layout names.
    for (int k = 0; k < count; ++k) {
        long long x = static_cast<long long>(k % columns) * cell_w;
        long long y = static_cast<long long>(k / columns) * cell_h;
        if (x + cell_w > tex->w || y + cell_h > tex->h) return -1;
    }
    for (int k = 0; k < count; ++k) {
        KitGraphic g;
        g.texture = tex;
        g.rect = SDL_Rect{(k % columns) * cell_w, (k / columns) * cell_h, cell_w, cell_h};
        KitHandle h = graphics().add(std::move(g));
        if (h == -1) {
            for (int j = 0; j < k; ++j) {
                graphics().remove(out[j]);
                out[j] = -1;
            }
            return -1;
        }
        out[k] = h;
    }
    return 0;
}

KitHandle kit_derive_graphic(int x, int y, int w, int h, KitHandle source) {
    KitGraphic* src = graphics().get(source);
    if (!src || w <= 0 || h <= 0) return -1;
    // The rectangle is taken within the source and cut to it.
    long long x1 = std::max<long long>(src->rect.x, static_cast<long long>(src->rect.x) + x);
    long long y1 = std::max<long long>(src->rect.y, static_cast<long long>(src->rect.y) + y);
    long long x2 = std::min<long long>(static_cast<long long>(src->rect.x) + src->rect.w,
                                       static_cast<long long>(src->rect.x) + x + w);
    long long y2 = std::min<long long>(static_cast<long long>(src->rect.y) + src->rect.h,
                                       static_cast<long long>(src->rect.y) + y + h);
    if (x2 <= x1 || y2 <= y1) return -1;
    KitGraphic g;
    g.texture = src->texture;
    g.rect = SDL_Rect{static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1), static_cast<int>(y2 - y1)};
    return graphics().add(std::move(g));
}

int kit_gfx_delete(KitHandle h) { return graphics().remove(h) ? 0 : -1; }

void kit_graphics_release_all() {
    std::vector<KitHandle> live;
    graphics().for_each([&](KitHandle h, KitGraphic&) { live.push_back(h); });
    for (KitHandle h : live) graphics().remove(h);
}

int kit_test_live_graphics() { return graphics().live(); }
