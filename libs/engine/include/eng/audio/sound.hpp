#pragma once
// A decoded sound: interleaved 16-bit samples, one or two channels. The samples are shared
// with the voices playing them, so copying a sound is cheap and a voice outlives a removal of
// the sound from its store.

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

    std::size_t frames() const { return channels == 0 || !samples ? 0 : samples->size() / channels; }
    float duration_seconds() const {
        return sample_rate == 0 ? 0.0f : static_cast<float>(frames()) / static_cast<float>(sample_rate);
    }
};

// Decodes a whole Ogg Vorbis file. Files with more than two channels keep the first two.
ew::Result<Sound, std::string> decode_vorbis(std::span<const std::uint8_t> bytes);

} // namespace eng
