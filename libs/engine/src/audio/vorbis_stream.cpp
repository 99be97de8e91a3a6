/*
 * Decodes an Ogg Vorbis file held in memory piece by piece, giving interleaved 16-bit samples in
 * one or two channels. open checks the data and returns a stream that owns its decoder and shares
 * the bytes; read then continues from where the last read ended, and rewind goes back to the
 * start. There is no locking here, so one stream must not be used from two threads at once.
 */
#include "eng/audio/vorbis_stream.hpp"

#include <algorithm>
#include <climits>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace eng {

ew::Result<std::unique_ptr<VorbisStream>, std::string>
VorbisStream::open(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    if (!bytes || bytes->empty())
        return ew::err(std::string("the sound data is empty"));
    if (bytes->size() > static_cast<std::size_t>(INT_MAX))
        return ew::err(std::string("the sound data is too large"));
    int error = 0;
    stb_vorbis* decoder =
        stb_vorbis_open_memory(bytes->data(), static_cast<int>(bytes->size()), &error, nullptr);
    if (decoder == nullptr)
        return ew::err(std::string("the file is not a readable Ogg Vorbis stream"));
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    if (info.channels <= 0 || info.sample_rate == 0) {
        // No VorbisStream owns the decoder yet, so it has to be closed by hand on this path.
        stb_vorbis_close(decoder);
        return ew::err(std::string("the file is not a readable Ogg Vorbis stream"));
    }
    std::unique_ptr<VorbisStream> s(new VorbisStream());
    // stb_vorbis reads from this memory for as long as the decoder is open and does not copy it,
    // so the stream must keep the bytes alive.
    s->bytes_ = std::move(bytes);
    s->decoder_ = decoder;
    s->rate_ = info.sample_rate;
    s->file_channels_ = static_cast<std::uint32_t>(info.channels);
    // Callers see at most two channels; file_channels_ keeps the real count, which read needs for
    // decoding.
    s->channels_ = std::min<std::uint32_t>(s->file_channels_, 2);
    s->frames_ = stb_vorbis_stream_length_in_samples(decoder);
    return s;
}

VorbisStream::~VorbisStream() {
    if (decoder_ != nullptr)
        stb_vorbis_close(decoder_);
}

// Returns the frames written, fewer than max_frames when the decoder has no more to give. out
// needs room for max_frames * channels_ samples.
std::size_t VorbisStream::read(std::int16_t* out, std::size_t max_frames) {
    std::size_t done = 0;
    // As many channels as the file has, so no channel is mixed into another: the first two
    // are kept as they are, as a whole-file decode keeps them.
    const auto file_channels = static_cast<int>(file_channels_);
    while (done < max_frames) {
        // The cap bounds the size of scratch_ and keeps the sample count passed below within an
        // int.
        const std::size_t want = std::min<std::size_t>(max_frames - done, 4096);
        std::int16_t* target = out + done * channels_;
        if (file_channels_ > 2) {
            scratch_.resize(want * file_channels_);
            target = scratch_.data();
        }
        // The last argument counts samples over all channels, but the result counts frames: 4096
        // frames of six channels ask for 24576 samples and return at most 4096.
        const int got = stb_vorbis_get_samples_short_interleaved(decoder_, file_channels, target,
                                                                 static_cast<int>(want) * file_channels);
        if (got <= 0)
            break;
        if (file_channels_ > 2)
            for (std::size_t f = 0; f < static_cast<std::size_t>(got); ++f)
                for (std::size_t c = 0; c < channels_; ++c)
                    out[(done + f) * channels_ + c] = scratch_[f * file_channels_ + c];
        done += static_cast<std::size_t>(got);
    }
    position_ += done;
    return done;
}

void VorbisStream::rewind() {
    stb_vorbis_seek_start(decoder_);
    position_ = 0;
}

} // namespace eng
