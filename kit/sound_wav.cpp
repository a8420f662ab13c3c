// RIFF WAVE sounds: 8-bit unsigned or 16-bit signed PCM, mono or stereo. Every
// chunk size is checked against the bytes that are really there; a data chunk
// cut short by the end of the file keeps the whole frames it still holds.
#include <algorithm>
#include <cstring>

#include "kit/byte_order.h"
#include "kit/load_limits.h"
#include "kit/sound_internal.h"

namespace {

constexpr uint16_t kFormatPcm = 1;

}  // namespace

// Walks the chunks that follow the 12-byte RIFF header, skipping any it does not know, and stops
// at the first data chunk, which must come after a fmt chunk.
int sound_wav_parse(Sound& s) {
    const unsigned char* img = s.image.data();
    const size_t size = s.image.size();
    if (size < 12 || std::memcmp(img, "RIFF", 4) != 0 || std::memcmp(img + 8, "WAVE", 4) != 0) return -1;

    bool have_fmt = false;
    int channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t pos = 12;
    // Needs a whole 8-byte chunk header; pos never passes size here, because the check at the
    // loop's end breaks out first.
    while (size - pos >= 8) {
        const unsigned char* chunk = img + pos;
        uint32_t length = kit_le32(chunk + 4);
        size_t body = pos + 8;
        size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || length > available) return -1;
            uint16_t format = kit_le16(chunk + 8);
            channels = kit_le16(chunk + 10);
            rate = kit_le32(chunk + 12);
            uint16_t block_align = kit_le16(chunk + 20);
            bits = kit_le16(chunk + 22);
            // block_align must equal the frame size: stereo 16-bit gives 2 * 16 / 8 = 4 bytes.
            if (format != kFormatPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
                rate < 1 || rate > 1000000 || block_align != channels * bits / 8)
                return -1;
            have_fmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!have_fmt) return -1;  // the format must come first
            if (length > kKitMaxWavDataBytes) return -1;
            // A short data chunk is cut to what is present: length 1000 with 999 bytes left,
            // stereo 16-bit, gives 999 / 4 = 249 frames, and the last 3 bytes are dropped.
            size_t bytes = std::min<size_t>(length, available);
            size_t frame_bytes = static_cast<size_t>(channels * bits / 8);
            s.codec = SoundCodec::Wav;
            s.channels = channels;
            s.rate = static_cast<int>(rate);
            s.total = static_cast<int64_t>(bytes / frame_bytes);
            s.wav = WavStream{};
            s.wav.data_offset = body;
            s.wav.channels = channels;
            s.wav.bits = bits;
            s.wav.rate = s.rate;
            s.wav.total = s.total;
            return 0;
        }
        // A chunk other than data that claims more bytes than remain fails the whole parse.
        if (length > available) return -1;
        // A length of 5 puts the next chunk at body + 6.
        pos = body + length + (length & 1u);  // chunks are padded to even sizes
        if (pos > size) break;
    }
    return -1;
}

// Reads frames straight from the image at data_offset + pos * frame_bytes; a mono sample feeds
// both output channels.
int sound_wav_decode(Sound& s, float* stereo, int max_frames) {
    WavStream& w = s.wav;
    if (max_frames <= 0 || w.pos >= w.total) return 0;
    int n = static_cast<int>(std::min<int64_t>(max_frames, w.total - w.pos));
    const size_t frame_bytes = static_cast<size_t>(w.channels * w.bits / 8);
    const unsigned char* p = s.image.data() + w.data_offset + static_cast<size_t>(w.pos) * frame_bytes;
    for (int i = 0; i < n; ++i) {
        float v[2] = {0.0f, 0.0f};
        for (int c = 0; c < w.channels; ++c) {
            if (w.bits == 8) {
                // Unsigned 8-bit centred on 128: 0 gives -1.0 and 255 gives 0.9921875.
                v[c] = static_cast<float>(static_cast<int>(p[0]) - 128) / 128.0f;
                p += 1;
            } else {
                v[c] = static_cast<float>(static_cast<int16_t>(kit_le16(p))) / 32768.0f;
                p += 2;
            }
        }
        stereo[2 * i] = v[0];
        stereo[2 * i + 1] = w.channels == 2 ? v[1] : v[0];
    }
    w.pos += n;
    return n;
}

int sound_wav_seek(Sound& s, int64_t frame) {
    // A seek to total is allowed; the next decode then returns 0.
    if (frame < 0 || frame > s.wav.total) return -1;
    s.wav.pos = frame;
    return 0;
}
