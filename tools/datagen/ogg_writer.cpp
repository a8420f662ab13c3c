/*
 * Encodes interleaved float samples as Ogg Vorbis with libvorbis and libogg. It sets up a VBR
 * encoder, writes the three header packets and flushes them onto their own pages, then feeds audio
 * 1024 frames at a time. After each batch it drains blocks, packets and pages until the
 * end-of-stream page, then frees all encoder and stream state in reverse order of setup. A channel
 * count below 1 or an encoder that refuses the settings returns an empty vector.
 */
#include "tools/datagen/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace datagen {

namespace {

void append_page(std::vector<uint8_t>& out, const ogg_page& pg) {
    out.insert(out.end(), pg.header, pg.header + pg.header_len);
    out.insert(out.end(), pg.body, pg.body + pg.body_len);
}

}  // namespace

std::vector<uint8_t> encode_ogg_vorbis(const std::vector<float>& samples, int channels, int rate, int serial,
                                       const std::vector<std::string>& comments, float quality) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // The info struct is initialised before this check, so it is cleared on the failure path too.
    if (channels < 1 || vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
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
    ogg_stream_init(&os, serial);

    ogg_packet header, header_comm, header_code;
    vorbis_analysis_headerout(&vd, &vc, &header, &header_comm, &header_code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &header_comm);
    ogg_stream_packetin(&os, &header_code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) append_page(out, og);

    const size_t chunk = 1024;
    // Frames are whole groups of `channels` samples; a trailing partial frame is dropped.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min(chunk, frames - pos);
        // Once every frame has been fed, writing zero frames tells the encoder the input has
        // ended, so its last packet is marked end of stream. Empty input reaches this on the first
        // pass.
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buf[c][i] = samples[(pos + i) * size_t(channels) + size_t(c)];
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                // Page output stops at the end-of-stream page.
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    append_page(out, og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // After the end signal, the remaining packets are flushed and eos is forced, so the loop
        // ends even if no page carried the end flag.
        if (n == 0) {
            // Flush whatever the last packets left.
            while (ogg_stream_flush(&os, &og) != 0) append_page(out, og);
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

}  // namespace datagen
