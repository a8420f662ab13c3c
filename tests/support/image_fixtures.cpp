/*
 * Builds 24-bit BMP and RGBA PNG bytes in memory, writes them into per-call scratch folders, and
 * implements the KitTest fixture. SetUp forces headless SDL drivers, makes the scratch folder and
 * brings the kit up. TearDown stops draw recording, shuts the kit down and removes the folder.
 * load_bmp writes through put into dir_, so it depends on SetUp having run first. fill draws from
 * the reset draw state and then puts back the caller's state and clip.
 */
#include "tests/support/image_fixtures.h"

#include <png.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

#include "kit/gfx_internal.h"
#include "kit/kit.h"
#include "kit/kit_test.h"

namespace fixtures {

namespace {
// Writes the low 16 bits of v little-endian, the byte order of BMP header fields.
void put16(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
// Writes v as four little-endian bytes at offset at.
void put32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
}  // namespace

std::vector<unsigned char> bmp24(int w, int h, const std::vector<uint32_t>& rgb) {
    // Each pixel row is padded to a multiple of 4 bytes. For example, w = 5 gives 15 bytes,
    // rounded up to 16.
    const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    // 54 bytes cover the 14-byte file header and the 40-byte info header. The zero fill leaves row
    // padding and every header field not set below at zero.
    std::vector<unsigned char> b(54 + row * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(w));
    // A positive height makes the rows run bottom-up, which the row loop below follows.
    put32(b, 22, static_cast<uint32_t>(h));
    put16(b, 26, 1);
    put16(b, 28, 24);
    put32(b, 34, static_cast<uint32_t>(row * h));
    for (int y = 0; y < h; ++y) {
        // Top row y of the input lands in file row h-1-y, because the file stores the bottom row
        // first.
        unsigned char* dst = &b[54 + static_cast<size_t>(h - 1 - y) * row];
        for (int x = 0; x < w; ++x) {
            uint32_t p = rgb[static_cast<size_t>(y) * w + x];
            // Each pixel is stored as blue, green, red, taken from the low, middle and high bytes
            // of 0x00RRGGBB.
            dst[3 * x] = static_cast<unsigned char>(p);
            dst[3 * x + 1] = static_cast<unsigned char>(p >> 8);
            dst[3 * x + 2] = static_cast<unsigned char>(p >> 16);
        }
    }
    return b;
}

std::vector<unsigned char> png_rgba(int w, int h, const std::vector<uint32_t>& argb) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        // Reorders 0xAARRGGBB into the R, G, B, A byte order that PNG_FORMAT_RGBA expects.
        rgba[4 * i] = static_cast<unsigned char>(argb[i] >> 16);
        rgba[4 * i + 1] = static_cast<unsigned char>(argb[i] >> 8);
        rgba[4 * i + 2] = static_cast<unsigned char>(argb[i]);
        rgba[4 * i + 3] = static_cast<unsigned char>(argb[i] >> 24);
    }
    png_image image;
    // The libpng simplified API needs a zeroed png_image with version set before the write calls.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call passes a null buffer, so libpng only reports the needed size; any failure
    // yields an empty vector.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<unsigned char> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    // Shrinks the buffer to the byte count libpng actually wrote.
    out.resize(size);
    return out;
}

bool write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream state is false when the file could not be opened or the write failed.
    return static_cast<bool>(f);
}

std::vector<uint32_t> solid(int w, int h, uint32_t rgb) { return std::vector<uint32_t>(static_cast<size_t>(w) * h, rgb); }

std::filesystem::path scratch_folder() {
    // A pid plus a per-process counter gives each call its own folder, even across test processes
    // running in parallel.
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("velkaris_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    // Clears anything left from an earlier process that had the same pid.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace fixtures

void KitTest::SetUp() {
    // Headless even when run by hand outside CTest.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // A last argument of 0 keeps a value that is already set, for example one set by the test
    // entry point.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    // The folder is made before kit_init, so put works for the whole test.
    dir_ = fixtures::scratch_folder();
    kit_set_windowed(1);
    kit_set_window_resizable(1, 1);
    // ASSERT_EQ returns from SetUp on failure, which skips the remaining setup.
    ASSERT_EQ(kit_init(), 0);
    kit_set_transparent_color(255, 0, 255);
}

void KitTest::TearDown() {
    // Switches draw recording off, so a test that turned it on does not pass it to the shutdown or
    // the next test.
    kit_test_record_draws(0);
    kit_shutdown();
    std::error_code ec;
    // The error_code overload reports a failed removal there instead of throwing.
    std::filesystem::remove_all(dir_, ec);
}

std::string KitTest::put(const std::string& name, const std::vector<unsigned char>& bytes) {
    auto path = dir_ / name;
    EXPECT_TRUE(fixtures::write_file(path, bytes));
    return path.string();
}

int KitTest::load_bmp(int w, int h, const std::vector<uint32_t>& rgb) {
    // files_ numbers the files img0.bmp, img1.bmp and so on, so several pictures in one test do
    // not overwrite each other. The return value is kit_load_graphic's result.
    return kit_load_graphic(put("img" + std::to_string(files_++) + ".bmp", fixtures::bmp24(w, h, rgb)).c_str(), 0);
}

void KitTest::fill(uint32_t rgb) {
    // Drawn with the initial state, which is put back afterwards.
    KitDrawState saved = kit_draw_state();
    kit_draw_state_reset();
    kit_draw_box(0, 0, KIT_SCREEN_WIDTH, KIT_SCREEN_HEIGHT, rgb, 1);
    kit_draw_state() = saved;
    // The saved clip is given back as corners, x, y, x+w, y+h.
    kit_set_clip_area(saved.clip.x, saved.clip.y, saved.clip.x + saved.clip.w, saved.clip.y + saved.clip.h);
}
