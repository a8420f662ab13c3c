// Every file the data generator writes, with what a loader can check of it.
// Paths are relative to the game's working folder ("dat/...").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

enum class FileKind { Bmp, Png, Wav, Ogg, Text, Fmf, Replay };

struct ManifestEntry {
    std::string path;
    FileKind kind = FileKind::Text;
    // Images: the picture's size, and for a sheet cut into tiles its layout
    // (cols x cell_w by rows x cell_h == width x height); cols 0 = one picture.
    int width = 0, height = 0;
    int cols = 0, rows = 0, cell_w = 0, cell_h = 0;
    // Files of a fixed length (sample replays); -1 otherwise.
    long byte_size = -1;
};

// The whole list, in a fixed order.
std::vector<ManifestEntry> manifest();

struct GenerateResult {
    bool ok = false;
    std::string error;
    size_t files = 0;
    uint64_t bytes = 0;
};

// Writes every manifest file under out_root (creating dat/ and its folders).
// The bytes written do not depend on `threads`. debug_labels prints each
// sheet's name and cell number on its cells (for tracing sprites; not for play).
GenerateResult generate_data(const std::string& out_root, int threads, bool debug_labels = false);

// The game-clear picture: its name is ours to choose; the shell loads this path.
inline constexpr const char* kGameClearPicture = "dat/img/gameclear.bmp";

}  // namespace datagen
