/*
 * Loads an FMF map into an FmfMap and reads chips from it. fmf_load checks the header's magic and
 * claimed size before reading any chip data, then reads that data in pieces and checks that it
 * covers every chip the header describes. On any failure it leaves the chips empty and the header
 * zeroed. The accessors decode header fields from the stored bytes on each call, so they stay
 * valid only while the header holds a loaded file.
 */
#include "play/fmf_map.h"

#include <algorithm>
#include <cstring>

#include "kit/win_calls.h"

namespace {

// Assembles four bytes with the lowest first.
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Reads up to `want` bytes into `out`, growing it piece by piece, so that a
// header claiming more data than the file holds costs no more memory than
// the file itself. True when all `want` bytes came.
bool read_exactly(WinHandle file, std::vector<uint8_t>& out, uint32_t want) {
    constexpr uint32_t PIECE = 64 * 1024;
    out.clear();
    while (out.size() < want) {
        const uint32_t ask = std::min<uint32_t>(PIECE, want - uint32_t(out.size()));
        const size_t at = out.size();
        out.resize(at + ask);
        uint32_t got = 0;
        // A zero-byte read means the file ended before `want` bytes, and the loop ends with false.
        if (!ReadFile(file, out.data() + at, ask, &got, nullptr) || got > ask) return false;
        out.resize(at + got);
        if (got == 0) return false;
    }
    return true;
}

}  // namespace

uint32_t FmfMap::data_size() const { return le32(header + 4); }
uint32_t FmfMap::width() const { return le32(header + 8); }
uint32_t FmfMap::height() const { return le32(header + 12); }
uint8_t FmfMap::layer_count() const { return header[18]; }
int FmfMap::chip_bytes() const { return header[19] == 8 ? 1 : 2; }

int fmf_load(FmfMap& map, const char* path, const char** why) {
    const char* unused = nullptr;
    // Binds to *why when given, else to a local, so each failure sets its message the same way.
    const char*& fault = why ? *why : unused;
    fmf_free(map);
    WinHandle file = CreateFileA(path, WIN_GENERIC_READ, WIN_FILE_SHARE_READ, nullptr, WIN_OPEN_EXISTING, 0, nullptr);
    if (file == WIN_INVALID_HANDLE) {
        fault = "cannot be opened (missing, or not a regular file)";
        return 0;
    }
    uint32_t got = 0;
    // The size limit is checked before read_exactly, so an oversized claim never allocates.
    if (!ReadFile(file, map.header, FMF_HEADER_SIZE, &got, nullptr) || got != FMF_HEADER_SIZE ||
        std::memcmp(map.header, "FMF_", 4) != 0 || map.data_size() > FMF_MAX_DATA_BYTES) {
        // When the header was whole and the magic matched, only the size limit can have failed.
        fault = got == FMF_HEADER_SIZE && std::memcmp(map.header, "FMF_", 4) == 0
                    ? "claims more chip data than a map may hold"
                    : "is not a map file (no FMF_ header)";
        CloseHandle(file);
        std::memset(map.header, 0, sizeof map.header);
        return 0;
    }
    const bool complete = read_exactly(file, map.chips, map.data_size());
    CloseHandle(file);
    // The chips of every layer must lie inside the data that was read.
    const uint64_t needed = uint64_t(map.width()) * map.height() * map.layer_count() * uint64_t(map.chip_bytes());
    if (!complete || needed > map.chips.size()) {
        fault = !complete ? "is cut short: it holds less chip data than its header claims"
                          : "holds fewer chips than its width, height and layers need";
        fmf_free(map);
        std::memset(map.header, 0, sizeof map.header);
        return 0;
    }
    return 1;
}

int fmf_get_chip(const FmfMap& map, uint8_t layer, uint32_t x, uint32_t y) {
    if (layer >= map.layer_count() || x >= map.width() || y >= map.height()) return -1;
    const uint64_t bytes = uint64_t(map.chip_bytes());
    // Layer-major, then row-major; for example, layer 1, y 2, x 5 in a 320 by 80 map of 2-byte
    // chips gives ((80+2)*320+5)*2 = 52490.
    const uint64_t at = ((uint64_t(layer) * map.height() + y) * map.width() + x) * bytes;
    if (at + bytes > map.chips.size()) return -1;  // never for a loaded map
    if (bytes == 1) return map.chips[at];
    return int(map.chips[at]) | int(map.chips[at + 1]) << 8;
}

void fmf_free(FmfMap& map) {
    map.chips.clear();
    map.chips.shrink_to_fit();
}

// For example, value 515 with 16 columns is column 3, row 2, which gives index 35; a column at or
// beyond `columns` gives -1.
int chip_index(int value, int columns) {
    if (value < 0) return -1;
    const int column = value % 256;
    const int row = value / 256;
    if (column >= columns) return -1;
    return row * columns + column;
}
