// The largest outside files the kit will take in, and the largest sizes their
// headers may claim. The game's own data stays far below them (its largest
// picture is 1800 by 600, its largest picture file under 3 MB, its largest
// sound about 100 KB, its longest script under 1 KB); a file beyond them is
// refused like a broken one before anything of its claimed size is
// allocated, so a hostile or damaged file costs bounded memory.
#pragma once

#include <cstdint>

// Pictures: each side and the pixel count a header may claim, and the file.
// The decoded picture is 4 bytes a pixel, held up to three times while the
// colour key is applied (32 MiB each at the limit).
constexpr int64_t kKitMaxPictureSide = 4096;
constexpr int64_t kKitMaxPicturePixels = 8LL << 20;       // 8 Mi pixels
constexpr uint64_t kKitMaxPictureFileBytes = 33ULL << 20;  // an uncompressed 32-bit BMP at the pixel limit
inline bool kit_picture_size_ok(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= kKitMaxPictureSide && h <= kKitMaxPictureSide && w * h <= kKitMaxPicturePixels;
}
// Sounds and music: the file (held whole while it plays), the data a WAV
// header may claim, and the length of an Ogg stream.
constexpr uint64_t kKitMaxSoundFileBytes = 64ULL << 20;
constexpr uint64_t kKitMaxWavDataBytes = 64ULL << 20;
constexpr int64_t kKitMaxOggFrames = 30LL * 60 * 48000;  // 30 minutes at 48 kHz
// Cut-scene scripts, and how much of a loop file is read (its reader looks at
// the first 480 bytes only).
constexpr uint64_t kKitMaxScriptFileBytes = 1ULL << 20;
constexpr uint64_t kKitLoopFileReadBytes = 4096;
