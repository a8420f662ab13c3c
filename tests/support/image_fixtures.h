// Pictures made by the tests themselves (BMP and PNG bytes), and a kit that is
// up for the length of one test, with a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fixtures {

constexpr uint32_t kMagenta = 0xFF00FF;

// w x h pixels given row by row from the top as 0x00RRGGBB.
std::vector<unsigned char> bmp24(int w, int h, const std::vector<uint32_t>& rgb);
// w x h pixels given row by row from the top as 0xAARRGGBB.
std::vector<unsigned char> png_rgba(int w, int h, const std::vector<uint32_t>& argb);

bool write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

// An image of one colour.
std::vector<uint32_t> solid(int w, int h, uint32_t rgb);

// A fresh empty folder under the system's temporary folder.
std::filesystem::path scratch_folder();

}  // namespace fixtures

// Brings the kit up in a window (no question asked) before each test and
// down after it; every test starts from the initial draw state.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes bytes into the scratch folder and returns the file's path.
    std::string put(const std::string& name, const std::vector<unsigned char>& bytes);
    // Loads a picture of w x h pixels (0x00RRGGBB, top row first) as a BMP.
    int load_bmp(int w, int h, const std::vector<uint32_t>& rgb);
    // Fills the whole back buffer with one colour.
    void fill(uint32_t rgb);

    std::filesystem::path dir_;
    int files_ = 0;
};
