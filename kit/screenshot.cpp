// Saving an area of the back buffer as a 24-bit BMP file, and the pixel
// read-back of the test seam.
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/gfx_internal.h"
#include "kit/kit.h"
#include "kit/kit_test.h"

namespace {

// Reads w x h pixels at (x, y) of the back buffer as 0xAARRGGBB.
bool read_back(int x, int y, int w, int h, uint32_t* out) {
    if (!kit_video().up || w <= 0 || h <= 0) return false;
    if (x < 0 || y < 0 || x + w > KIT_SCREEN_WIDTH || y + h > KIT_SCREEN_HEIGHT) return false;
    SDL_Renderer* r = kit_video().renderer;
    if (SDL_GetRenderTarget(r) != kit_video().back) {
        SDL_SetRenderTarget(r, kit_video().back);
        SDL_RenderSetClipRect(r, &kit_draw_state().clip);
    }
    SDL_Rect area{x, y, w, h};
    return SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_ARGB8888, out, w * 4) == 0;
}

void put16(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

void put32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// The path as the file system names it: UTF-8 with '/' separators.
std::string file_system_path(const char* path) {
    std::string p = kit_cp932_to_utf8(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

}  // namespace

int kit_save_screen_area(int x1, int y1, int x2, int y2, const char* path, int type, int, int, int) {
    if (!path || !*path || type != KIT_SAVE_BMP) return -1;
    // A name that is taken (a file, a folder, a link even to nowhere) is
    // reported before anything is read back, so a caller can try the next.
    const std::string name = file_system_path(path);
    struct stat st;
    if (::lstat(name.c_str(), &st) == 0) return KIT_SAVE_NAME_TAKEN;
    x1 = SDL_max(0, x1);
    y1 = SDL_max(0, y1);
    x2 = SDL_min(KIT_SCREEN_WIDTH, x2);
    y2 = SDL_min(KIT_SCREEN_HEIGHT, y2);
    int w = x2 - x1, h = y2 - y1;
    if (w <= 0 || h <= 0) return -1;
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    if (!read_back(x1, y1, w, h, px.data())) return -1;

    // 14-byte file header, 40-byte info header, rows bottom-up in B, G, R
    // order, each padded to a multiple of 4 bytes.
    const uint32_t row = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    const uint32_t data_size = row * static_cast<uint32_t>(h);
    std::vector<unsigned char> file(54 + data_size, 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, static_cast<uint32_t>(file.size()));
    put32(file, 10, 54);
    put32(file, 14, 40);
    put32(file, 18, static_cast<uint32_t>(w));
    put32(file, 22, static_cast<uint32_t>(h));
    put16(file, 26, 1);
    put16(file, 28, 24);
    put32(file, 30, 0);  // uncompressed
    put32(file, 34, data_size);
    put32(file, 38, 2835);  // 72 dots per inch
    put32(file, 42, 2835);
    for (int y = 0; y < h; ++y) {
        unsigned char* dst = &file[54 + static_cast<size_t>(h - 1 - y) * row];
        const uint32_t* src = &px[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = static_cast<unsigned char>(src[x]);
            dst[3 * x + 1] = static_cast<unsigned char>(src[x] >> 8);
            dst[3 * x + 2] = static_cast<unsigned char>(src[x] >> 16);
        }
    }

    // The folder must exist already. The file is made new: a name taken since
    // the test above is never opened, so nothing is replaced or written
    // through a link.
    int fd;
    do fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno == EEXIST ? KIT_SAVE_NAME_TAKEN : -1;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        ::unlink(name.c_str());
        return -1;
    }
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        ::unlink(name.c_str());
        return -1;
    }
    return 0;
}

int kit_test_read_pixels(int x, int y, int w, int h, uint32_t* out) {
    if (!out || !read_back(x, y, w, h, out)) return -1;
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) out[i] &= 0x00FFFFFFu;
    return 0;
}

uint32_t kit_test_pixel(int x, int y) {
    uint32_t p = 0;
    return kit_test_read_pixels(x, y, 1, 1, &p) == 0 ? p : 0;
}
