// Draw-speed benchmark of the kit: milliseconds per frame for N sprites drawn
// plainly, rotated (as every play sprite is), rotated with bilinear sampling
// and additive blending (as bullets are), on the software renderer unless
// SDL_RENDER_DRIVER says otherwise. Numbers only.
//
//   kit_bench [sprites per frame = 1000] [frames = 60]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_test.h"

namespace {

// A 64 x 64 sprite: a filled disc on the transparent colour, as a 24-bit BMP.
std::vector<unsigned char> sprite_bmp() {
    // The row length of 64 × 3 = 192 bytes is a multiple of four, so rows need no padding. The
    // 54-byte header is the 14-byte file header followed by the 40-byte info header.
    const int w = 64, h = 64, row = w * 3;
    std::vector<unsigned char> b(54 + row * h, 0);
    auto put32 = [&](int at, unsigned v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    // Offsets: file size at 2, pixel data offset at 10, info header size at 14, width, then height
    // (positive, so rows run bottom up), one plane, 24 bits per pixel, and compression left at 0.
    put32(2, static_cast<unsigned>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &b[54 + y * row + x * 3];
            int dx = x - 32, dy = y - 32;
            // A disc of radius 30 around (32, 32). Pixels outside it are 255, 0, 255 in B, G, R
            // order, the colour main sets as transparent. Inside, x * 4 and y * 4 stay at most
            // 252.
            bool inside = dx * dx + dy * dy < 30 * 30;
            p[0] = inside ? static_cast<unsigned char>(x * 4) : 255;  // blue
            p[1] = inside ? static_cast<unsigned char>(y * 4) : 0;    // green
            p[2] = inside ? 200 : 255;                                // red
        }
    return b;
}

template <typename Draw>
double ms_per_frame(int frames, Draw draw) {
    // The timing covers clearing, drawing and presenting every frame, and the total is divided by
    // the frame count.
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        kit_clear_screen();
        draw(f);
        kit_present_frame();
    }
    // Reading a pixel waits for the renderer to finish its queue.
    kit_test_pixel(0, 0);
    std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - t0;
    return ms.count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
    int sprites = argc > 1 ? std::atoi(argv[1]) : 1000;
    int frames = argc > 2 ? std::atoi(argv[2]) : 60;
    if (sprites <= 0 || frames <= 0) {
        std::fprintf(stderr, "usage: kit_bench [sprites per frame] [frames]\n");
        return 2;
    }
    // With overwrite 0 each variable is set only when absent, so the environment can still pick
    // other drivers.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);

    kit_set_windowed(1);
    kit_set_window_title("kit_bench");
    if (kit_init() != 0) {
        std::fprintf(stderr, "kit_init failed\n");
        return 1;
    }
    kit_set_transparent_color(255, 0, 255);
    auto path = std::filesystem::temp_directory_path() / "velkaris_kit_bench_sprite.bmp";
    {
        // The file is written inside a block so the stream is closed and flushed before the loader
        // opens it. It is removed right after loading.
        std::vector<unsigned char> bmp = sprite_bmp();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
    }
    KitHandle sprite = kit_load_graphic(path.string().c_str(), 0);
    std::filesystem::remove(path);
    if (sprite <= 0) {
        std::fprintf(stderr, "sprite load failed\n");
        kit_shutdown();
        return 1;
    }

    // Multiples of 37 and 53, wrapped to 640 × 480, spread the sprites over the screen.
    auto at_x = [](int i) { return (i * 37) % 640; };
    auto at_y = [](int i) { return (i * 53) % 480; };
    double plain = ms_per_frame(frames, [&](int) {
        // Shifts each plain draw by 32, half the sprite's width and height.
        for (int i = 0; i < sprites; ++i) kit_draw_graphic(at_x(i) - 32, at_y(i) - 32, sprite, 1);
    });
    double upright = ms_per_frame(frames, [&](int) {
        // The rotated call with angle 0, to compare its cost with the plain pass.
        for (int i = 0; i < sprites; ++i) kit_draw_graphic_rotated(at_x(i), at_y(i), 1.0, 0.0, sprite, 1);
    });
    double rotated = ms_per_frame(frames, [&](int f) {
        for (int i = 0; i < sprites; ++i)
            kit_draw_graphic_rotated(at_x(i), at_y(i), 1.0, ((i + f) % 1024) * 0.006135, sprite, 1);
    });
    double bullets = ms_per_frame(frames, [&](int f) {
        // Filter and blend are set within the frame and reset at its end, so the passes after this
        // one run with nearest sampling and no blending. Alternating the blend mode per sprite
        // changes the state on every draw.
        kit_set_texture_filter(KIT_FILTER_BILINEAR);
        for (int i = 0; i < sprites; ++i) {
            kit_set_blend_mode(i % 2 ? KIT_BLEND_ADD : KIT_BLEND_NONE, 255);
            kit_draw_graphic_rotated(at_x(i), at_y(i), 0.75, ((i * 3 + f) % 1024) * 0.006135, sprite, 1);
        }
        kit_set_blend_mode(KIT_BLEND_NONE, 0);
        kit_set_texture_filter(KIT_FILTER_NEAREST);
    });
    double text = ms_per_frame(frames, [&](int) {
        // Three lines drawn nine times each, 27 draws, each shifted by up to 2 pixels in x and y.
        for (int line = 0; line < 3; ++line)
            for (int i = 0; i < 9; ++i)
                kit_draw_text(40 + i % 3, 400 + line * 20 + i / 3, "The dialogue draws each line nine times",
                              kit_make_color(255, 255, 255), 0);
    });

    std::printf("sprites per frame: %d, frames: %d\n", sprites, frames);
    std::printf("plain draws:                 %8.3f ms/frame\n", plain);
    std::printf("rotated draws, angle 0:      %8.3f ms/frame\n", upright);
    std::printf("rotated draws, any angle:    %8.3f ms/frame\n", rotated);
    std::printf("bullets (bilinear, add/none):%8.3f ms/frame\n", bullets);
    std::printf("dialogue text (27 lines):    %8.3f ms/frame\n", text);
    kit_shutdown();
    return 0;
}
