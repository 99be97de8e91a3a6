#pragma once
// A sound: interleaved 16-bit samples, one or two channels, decoded whole, or for a long sound
// (the music) its Ogg Vorbis bytes, which each voice playing it decodes in pieces as it goes
// (VorbisStream). Samples and bytes are shared with the voices playing them, so copying a sound
// is cheap and a voice outlives a removal of the sound from its store.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ew/core/result.hpp"

namespace eng {

struct Sound {
    std::uint32_t sample_rate = 44100;
    std::uint32_t channels = 1;                               // 1 or 2
    std::shared_ptr<const std::vector<std::int16_t>> samples; // frames × channels, interleaved
    // Streamed instead: the Ogg Vorbis file and its length in frames; `samples` is then empty.
    std::shared_ptr<const std::vector<std::uint8_t>> encoded;
    std::size_t streamed_frames = 0;

    bool streamed() const { return encoded != nullptr; }
    std::size_t frames() const {
        if (streamed())
            return streamed_frames;
        return channels == 0 || !samples ? 0 : samples->size() / channels;
    }
    float duration_seconds() const {
        return sample_rate == 0 ? 0.0f : static_cast<float>(frames()) / static_cast<float>(sample_rate);
    }
};

// Decodes a whole Ogg Vorbis file. Files with more than two channels keep the first two.
ew::Result<Sound, std::string> decode_vorbis(std::span<const std::uint8_t> bytes);

// Sounds longer than this are streamed by the loader: a minute of music decoded whole holds
// megabytes, its Ogg file a few hundred kilobytes.
inline constexpr float kStreamedSoundSeconds = 10.0f;

// The loader's reading of an Ogg Vorbis file: decoded whole, or streamed (its bytes kept) when it
// runs longer than kStreamedSoundSeconds.
ew::Result<Sound, std::string> load_vorbis(std::vector<std::uint8_t> bytes);

// Every sample of a sound, decoding a streamed one whole (for tests and tools).
ew::Result<std::vector<std::int16_t>, std::string> all_samples(const Sound& sound);

} // namespace eng
