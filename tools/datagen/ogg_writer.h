// Ogg Vorbis encoding of an interleaved float buffer with Vorbis comments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// `serial` is the stream serial number (fixed, so the bytes never change).
std::vector<uint8_t> encode_ogg_vorbis(const std::vector<float>& samples, int channels, int rate, int serial,
                                       const std::vector<std::string>& comments, float quality);

}  // namespace datagen
