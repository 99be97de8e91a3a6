/*
 * Turns mono samples into Ogg Vorbis bytes in memory, measures what those bytes decode to, and
 * saves them to disk. Encoding passes samples through libvorbis analysis into packets, which
 * libogg gathers into pages that are appended to the output. encode_ogg_vorbis_at_peak closes the
 * loop by decoding its own result and rescaling the input until the peak fits. Failures show up as
 * an empty vector, a peak of 0 or false, not as error codes.
 */
#include "vorbis_writer.hpp"

#include <fstream>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace ew::synth {

namespace {

// Any fixed number: the stream serial is the only value an encoder would otherwise pick at
// random.
constexpr int kStreamSerial = 0x45574157;

// Copies the page at once, because its pointers refer to the stream's own memory, which later
// calls reuse.
void append_page(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<std::uint8_t> encode_ogg_vorbis(const std::vector<float>& mono, int rate, float quality) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "emberwall asset generator");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kStreamSerial);

    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    // Flushing instead of waiting for full pages makes the audio start on a fresh page, as the
    // Vorbis format requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        append_page(out, page);

    constexpr std::size_t kChunk = 1024;
    std::size_t at = 0;
    bool done = false;
    while (!done) {
        // 2500 samples go in as 1024, 1024 and 452; the next pass gets 0, which marks the end of
        // input.
        const std::size_t n = std::min(kChunk, mono.size() - at);
        if (n == 0) {
            // Writing zero frames tells the encoder to finish, so that it can mark the last packet
            // as the end of the stream.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i)
                buffer[0][i] = mono[at + i];
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append_page(out, page);
                    if (ogg_page_eos(&page))
                        done = true;
                }
            }
        }
        // Ends the loop even if no end-of-stream page came out above, after flushing what the
        // stream still holds.
        if (n == 0 && !done) {
            while (ogg_stream_flush(&stream, &page) != 0)
                append_page(out, page);
            done = true;
        }
    }
    // The block and the analysis state go before info, since they were set up from it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

namespace {

struct MemoryFile {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

// Follows the fread contract: returns whole items read, with 0 at the end of the data.
std::size_t read_memory(void* dst, std::size_t size, std::size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    const std::size_t n = std::min(size * count, f->bytes->size() - f->at);
    std::memcpy(dst, f->bytes->data() + f->at, n);
    f->at += n;
    return size == 0 ? 0 : n / size;
}

} // namespace

float decoded_peak(const std::vector<std::uint8_t>& bytes) {
    MemoryFile file{&bytes};
    OggVorbis_File vf;
    // Without a seek callback the data is read as a plain forward stream; without a close callback
    // the bytes stay with the caller.
    ov_callbacks callbacks{read_memory, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0)
        return 0.0f;
    float peak = 0.0f;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Returns 0 at the end and a negative value on an error; both stop the loop and keep the
        // peak found so far.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0)
            break;
        for (long i = 0; i < n; ++i)
            peak = std::max(peak, std::abs(pcm[0][i]));
    }
    ov_clear(&vf);
    return peak;
}

std::vector<std::uint8_t> encode_ogg_vorbis_at_peak(std::vector<float> mono, int rate, float quality,
                                                    float peak) {
    std::vector<std::uint8_t> bytes = encode_ogg_vorbis(mono, rate, quality);
    // Accepts a peak within 2% of the target, so 0.784 to 0.816 for 0.8. A decoded 1.0 would scale
    // the samples by 0.8 before the next try. Scaling builds up in the local copy over at most
    // four rounds, and the result of the last round is returned unmeasured.
    for (int round = 0; round < 4; ++round) {
        const float got = decoded_peak(bytes);
        if (got <= 0.0f || std::abs(got - peak) <= 0.02f * peak)
            break;
        const float k = peak / got;
        for (auto& v : mono)
            v *= k;
        bytes = encode_ogg_vorbis(mono, rate, quality);
    }
    return bytes;
}

bool write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // Taking an error code keeps a failed folder creation from throwing; whether the file opens
    // then decides the outcome.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream f(file, std::ios::binary);
    if (!f)
        return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

} // namespace ew::synth
