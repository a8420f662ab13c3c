#include "tests/support/audio_fixtures.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace audio_fixtures {

namespace {

void put16(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put32(std::vector<unsigned char>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void put_tag(std::vector<unsigned char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}

void append_pages(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

struct MemSource {
    const std::vector<unsigned char>* bytes;
    size_t pos;
};

size_t mem_read(void* ptr, size_t size, size_t nmemb, void* source) {
    auto* m = static_cast<MemSource*>(source);
    if (size == 0 || m->pos >= m->bytes->size()) return 0;
    size_t n = std::min(nmemb, (m->bytes->size() - m->pos) / size);
    std::memcpy(ptr, m->bytes->data() + m->pos, n * size);
    m->pos += n * size;
    return n;
}
int mem_seek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemSource*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                                                   : static_cast<ogg_int64_t>(m->bytes->size());
    ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(m->bytes->size())) return -1;
    m->pos = static_cast<size_t>(target);
    return 0;
}
long mem_tell(void* source) { return static_cast<long>(static_cast<MemSource*>(source)->pos); }

struct TempFolder {
    std::string path;
    TempFolder() {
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
    uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    put_tag(out, "RIFF");
    put32(out, static_cast<uint32_t>(4 + 8 + 16 + 8 + pcm.size() + (pcm.size() & 1)));
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, 16);
    put16(out, static_cast<uint32_t>(format));
    put16(out, static_cast<uint32_t>(channels));
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate) * block);
    put16(out, block);
    put16(out, static_cast<uint32_t>(bits));
    put_tag(out, "data");
    put32(out, static_cast<uint32_t>(pcm.size()));
    out.insert(out.end(), pcm.begin(), pcm.end());
    if (pcm.size() & 1) out.push_back(0);
    return out;
}

std::vector<unsigned char> make_wav16(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<unsigned char> pcm;
    for (int16_t s : samples) put16(pcm, static_cast<uint16_t>(s));
    return make_wav_pcm(pcm, channels, rate, 16);
}

std::vector<unsigned char> make_wav8(const std::vector<uint8_t>& samples, int channels, int rate) {
    return make_wav_pcm(std::vector<unsigned char>(samples.begin(), samples.end()), channels, rate, 8);
}

std::vector<unsigned char> make_ogg(const std::vector<float>& samples, int channels, int rate,
                                    const std::vector<std::string>& comments, float quality) {
    std::vector<unsigned char> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    for (const std::string& c : comments) vorbis_comment_add(&vc, c.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5EED);  // a fixed serial: the same input gives the same bytes
    ogg_packet header, header_comm, header_code;
    vorbis_analysis_headerout(&vd, &vc, &header, &header_comm, &header_code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &header_comm);
    ogg_stream_packetin(&os, &header_code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) append_pages(out, page);

    const long frames = static_cast<long>(samples.size() / static_cast<size_t>(channels));
    const long chunk = 1024;
    bool eos = false;
    for (long done = 0; !eos;) {
        long n = std::min(chunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[static_cast<size_t>((done + i) * channels + c)];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    append_pages(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        if (n <= 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) append_pages(out, page);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool decode_ogg(const std::vector<unsigned char>& image, std::vector<float>* samples, int* channels,
                int* rate) {
    MemSource source{&image, 0};
    OggVorbis_File vf;
    ov_callbacks callbacks = {mem_read, mem_seek, nullptr, mem_tell};
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0) return false;
    vorbis_info* info = ov_info(&vf, -1);
    *channels = info->channels;
    *rate = static_cast<int>(info->rate);
    samples->clear();
    for (;;) {
        float** pcm;
        int link;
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
        float v = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * i / rate));
        for (int c = 0; c < channels; ++c) out.push_back(v);
    }
    return out;
}

std::string temp_dir() {
    static TempFolder folder;
    return folder.path;
}

std::string write_temp_file(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::string path = temp_dir() + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string write_temp_text(const std::string& name, const std::string& text) {
    return write_temp_file(name, std::vector<unsigned char>(text.begin(), text.end()));
}

}  // namespace audio_fixtures
