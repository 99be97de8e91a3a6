/*
 * Turns Ogg Vorbis bytes into a Sound, either fully decoded or kept encoded for streaming.
 * load_vorbis opens the stream to learn its length and picks one of the two forms, using
 * decode_vorbis for short sounds. all_samples gives the plain samples back for either form.
 */
#include <climits>
#include <cstdlib>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "eng/audio/sound.hpp"
#include "eng/audio/vorbis_stream.hpp"

namespace eng {

ew::Result<Sound, std::string> decode_vorbis(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return ew::err(std::string("the sound data is empty"));
    // stb_vorbis takes the length as an int, so anything larger could not be passed on intact.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return ew::err(std::string("the sound data is too large"));
    int channels = 0, rate = 0;
    short* output = nullptr;
    int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || output == nullptr || channels <= 0 || rate <= 0) {
        // The output buffer comes from malloc inside stb_vorbis and has to be released with free
        // on each path; free accepts null.
        std::free(output);
        return ew::err(std::string("the file is not a readable Ogg Vorbis stream"));
    }
    Sound sound;
    sound.sample_rate = static_cast<std::uint32_t>(rate);
    sound.channels = channels >= 2 ? 2 : 1;
    auto samples =
        std::make_shared<std::vector<std::int16_t>>(static_cast<std::size_t>(frames) * sound.channels);
    for (std::size_t f = 0; f < static_cast<std::size_t>(frames); ++f)
        for (std::size_t c = 0; c < sound.channels; ++c)
            (*samples)[f * sound.channels + c] = output[f * static_cast<std::size_t>(channels) + c];
    std::free(output);
    sound.samples = std::move(samples);
    return sound;
}

ew::Result<Sound, std::string> load_vorbis(std::vector<std::uint8_t> bytes) {
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    auto stream = VorbisStream::open(shared);
    if (!stream.ok())
        return ew::err(stream.error());
    const VorbisStream& s = *stream.value();
    // Short sounds keep just their samples; the encoded bytes are released on return.
    if (static_cast<double>(s.frames()) <= static_cast<double>(kStreamedSoundSeconds) * s.sample_rate())
        return decode_vorbis(*shared);
    Sound sound;
    sound.sample_rate = s.sample_rate();
    sound.channels = s.channels();
    // The stream holds its own reference to the bytes, so s stays usable after shared is moved
    // away.
    sound.encoded = std::move(shared);
    sound.streamed_frames = s.frames();
    return sound;
}

ew::Result<std::vector<std::int16_t>, std::string> all_samples(const Sound& sound) {
    if (!sound.streamed())
        return sound.samples ? *sound.samples : std::vector<std::int16_t>{};
    auto stream = VorbisStream::open(sound.encoded);
    if (!stream.ok())
        return ew::err(stream.error());
    std::vector<std::int16_t> out(sound.frames() * sound.channels);
    // The stream may end before its stated length, so the result is cut to the frames actually
    // read.
    out.resize(stream.value()->read(out.data(), sound.frames()) * sound.channels);
    return out;
}

} // namespace eng
