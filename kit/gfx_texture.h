// Loaded pictures: one texture shared by every handle cut from it (tiles and
// derived rectangles), released when the last of those handles goes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/kit.h"

struct KitTexture {
    SDL_Texture* keyed = nullptr;   // colour key and image alpha as alpha
    SDL_Texture* opaque = nullptr;  // every texel opaque, made on first use
    int w = 0, h = 0;
    bool has_transparency = false;  // false: keyed serves both flags
    std::vector<uint32_t> opaque_pixels;  // ARGB of the opaque twin until made

    // State last set on each texture, so a draw only sets what changed.
    struct Applied {
        int blend = -1;
        int alpha = -1;
        int r = -1, g = -1, b = -1;
        int scale = -1;
    };
    Applied applied_keyed, applied_opaque;

    KitTexture() = default;
    KitTexture(const KitTexture&) = delete;
    KitTexture& operator=(const KitTexture&) = delete;
    ~KitTexture();
};

// What a graphic handle names: a rectangle of a shared texture.
struct KitGraphic {
    std::shared_ptr<KitTexture> texture;
    SDL_Rect rect{0, 0, 0, 0};
};

// The live graphic behind a handle, or null.
KitGraphic* kit_graphic_get(KitHandle h);

// A static ARGB8888 texture of w x h pixels; null on failure.
SDL_Texture* kit_make_argb_texture(const uint32_t* argb, int w, int h);

// The texture to draw with for the transparency flag, with the current draw
// state applied to it; null when it cannot be made.
SDL_Texture* kit_texture_for_draw(KitTexture& t, int transparent);
