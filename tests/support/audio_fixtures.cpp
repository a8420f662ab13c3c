/*
 * Builds audio test inputs in memory and checks the mixer against them. WAV images are assembled
 * byte by byte with little-endian writers. Ogg images come from the data generator's encoder and
 * are decoded back through libvorbisfile, which reads straight from the vector through custom
 * callbacks, so a test can compare the mixer with a reference decode. A temporary folder is
 * created on the first call to temp_dir and shared by all later calls; it holds the files tests
 * write. make_stereo_track ties these together: tone, encode, decode and frame count.
 */
#include "tests/support/audio_fixtures.h"

#include "tools/datagen/ogg_writer.h"

#include <gtest/gtest.h>

#include "kit/kit_test.h"

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace audio_fixtures {

namespace {

// Low byte first, as RIFF fields require: 0x1234 is written as 0x34, 0x12. Only the low 16 bits of
// v are used.
void put16(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
// The low half goes first, so 32-bit values also come out little-endian.
void put32(std::vector<unsigned char>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Copies exactly four characters and no terminator, so the tag must have at least four.
void put_tag(std::vector<unsigned char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}

// A read cursor over a borrowed vector, which must outlive the decoder that reads it.
struct MemSource {
    const std::vector<unsigned char>* bytes;
    size_t pos;
};

size_t mem_read(void* ptr, size_t size, size_t nmemb, void* source) {
    auto* m = static_cast<MemSource*>(source);
    if (size == 0 || m->pos >= m->bytes->size()) return 0;
    // Only whole items are copied: with 10 bytes left and size 4, n is 2, 8 bytes are consumed and
    // 2 stay unread.
    size_t n = std::min(nmemb, (m->bytes->size() - m->pos) / size);
    std::memcpy(ptr, m->bytes->data() + m->pos, n * size);
    m->pos += n * size;
    return n;
}
int mem_seek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemSource*>(source);
    // Any whence other than SEEK_SET or SEEK_CUR counts from the end.
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                                                   : static_cast<ogg_int64_t>(m->bytes->size());
    ogg_int64_t target = base + offset;
    // A target before the start or past the end returns -1 and leaves pos unchanged; exactly the
    // end is allowed.
    if (target < 0 || target > static_cast<ogg_int64_t>(m->bytes->size())) return -1;
    m->pos = static_cast<size_t>(target);
    return 0;
}
long mem_tell(void* source) { return static_cast<long>(static_cast<MemSource*>(source)->pos); }

struct TempFolder {
    std::string path;
    TempFolder() {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern is copied into a writable,
        // null-terminated buffer. If it fails, path stays empty and the destructor removes
        // nothing.
        std::string pattern = (std::filesystem::temp_directory_path() / "velkaris_test_XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path = buf.data();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

std::vector<unsigned char> make_wav_pcm(const std::vector<unsigned char>& pcm, int channels, int rate,
                                        int bits, int format) {
    std::vector<unsigned char> out;
    // Bytes per frame: 2 channels of 16 bits give 4.
    uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    put_tag(out, "RIFF");
    // Counts everything after this field: 4 for "WAVE", 8 + 16 for the fmt chunk, 8 for the data
    // header, then the data and a pad byte when its length is odd. For 3 PCM bytes: 4 + 8 + 16 + 8
    // + 3 + 1 = 40.
    put32(out, static_cast<uint32_t>(4 + 8 + 16 + 8 + pcm.size() + (pcm.size() & 1)));
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, 16);
    put16(out, static_cast<uint32_t>(format));
    put16(out, static_cast<uint32_t>(channels));
    put32(out, static_cast<uint32_t>(rate));
    // Byte rate, e.g. 44100 × 4 = 176400.
    put32(out, static_cast<uint32_t>(rate) * block);
    put16(out, block);
    put16(out, static_cast<uint32_t>(bits));
    put_tag(out, "data");
    // The unpadded length. The pad byte added below is counted only in the RIFF size.
    put32(out, static_cast<uint32_t>(pcm.size()));
    out.insert(out.end(), pcm.begin(), pcm.end());
    if (pcm.size() & 1) out.push_back(0);
    return out;
}

std::vector<unsigned char> make_wav16(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<unsigned char> pcm;
    // The unsigned cast keeps the two's-complement bits, so -1 is written as FF FF.
    for (int16_t s : samples) put16(pcm, static_cast<uint16_t>(s));
    return make_wav_pcm(pcm, channels, rate, 16);
}

std::vector<unsigned char> make_wav8(const std::vector<uint8_t>& samples, int channels, int rate) {
    return make_wav_pcm(std::vector<unsigned char>(samples.begin(), samples.end()), channels, rate, 8);
}

std::vector<unsigned char> make_ogg(const std::vector<float>& samples, int channels, int rate,
                                    const std::vector<std::string>& comments, float quality) {
    // A fixed serial: the same input gives the same bytes.
    const std::vector<uint8_t> image = datagen::encode_ogg_vorbis(samples, channels, rate, 0x5EED, comments, quality);
    return std::vector<unsigned char>(image.begin(), image.end());
}

bool decode_ogg(const std::vector<unsigned char>& image, std::vector<float>* samples, int* channels,
                int* rate) {
    MemSource source{&image, 0};
    OggVorbis_File vf;
    // No close callback is given, so vorbisfile never tries to close the memory source. Seek and
    // tell let it treat the stream as seekable.
    ov_callbacks callbacks = {mem_read, mem_seek, nullptr, mem_tell};
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0) return false;
    vorbis_info* info = ov_info(&vf, -1);
    *channels = info->channels;
    *rate = static_cast<int>(info->rate);
    samples->clear();
    for (;;) {
        float** pcm;
        int link;
        // Returns frames per channel as planar arrays, which the inner loop interleaves. OV_HOLE,
        // a gap in the data, is skipped. 0 (end) and other negative codes both end the loop, so a
        // stream error still returns true with the samples decoded so far.
        long n = ov_read_float(&vf, &pcm, 4096, &link);
        if (n == OV_HOLE) continue;
        if (n <= 0) break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < *channels; ++c) samples->push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    return true;
}

std::vector<float> tone(int frames, int channels, int rate, double hz, double amplitude) {
    std::vector<float> out;
    out.reserve(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        // The phase uses i / rate, so hz is in cycles per second: 441 Hz at 44100 repeats every
        // 100 frames.
        float v = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * i / rate));
        for (int c = 0; c < channels; ++c) out.push_back(v);
    }
    return out;
}

std::string temp_dir() {
    // A function-local static, built on the first call and destroyed at exit, so every caller
    // shares one folder. If mkdtemp failed, the path is empty and callers get paths beginning with
    // "/".
    static TempFolder folder;
    return folder.path;
}

std::string write_temp_file(const std::string& name, const std::vector<unsigned char>& bytes) {
    // The name may contain subfolders; they are created first. The write is not checked.
    std::string path = temp_dir() + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string write_temp_text(const std::string& name, const std::string& text) {
    return write_temp_file(name, std::vector<unsigned char>(text.begin(), text.end()));
}

OggTrack make_stereo_track(int frames, const std::vector<std::string>& comments) {
    OggTrack t;
    std::vector<float> s = tone(frames, 2, 44100, 441.0, 0.5);
    // The right channel is replaced by a slow cosine so the channels differ and a channel swap
    // would show. The left channel keeps the 441 Hz sine.
    for (int i = 0; i < frames; ++i) s[2 * i + 1] = static_cast<float>(0.25 * std::cos(i * 0.01));
    t.image = make_ogg(s, 2, 44100, comments);
    int channels = 0, rate = 0;
    EXPECT_TRUE(decode_ogg(t.image, &t.ref, &channels, &rate));
    EXPECT_EQ(channels, 2);
    // The count comes from the reference decode, not from the frames argument, so it matches what
    // the decoder yields.
    t.frames = static_cast<int64_t>(t.ref.size() / 2);
    return t;
}

void expect_mixer_loop(const OggTrack& t, int64_t start, int64_t end, int frames) {
    std::vector<float> out(static_cast<size_t>(2 * frames));
    kit_test_mix(out.data(), frames);
    int64_t pos = 0;
    for (int i = 0; i < frames; ++i) {
        ASSERT_NEAR(out[2 * i], t.ref[2 * pos], 1e-5) << "output frame " << i << ", source frame " << pos;
        ASSERT_NEAR(out[2 * i + 1], t.ref[2 * pos + 1], 1e-5) << "output frame " << i;
        // Wraps to start after end - 1: start 2, end 5 expects source frames 0, 1, 2, 3, 4, 2, 3,
        // 4. ASSERT_NEAR returns at the first mismatch.
        if (++pos == end) pos = start;
    }
}

}  // namespace audio_fixtures
