#pragma once
// Images as the asset loaders produce them: the renderer's texture data (`eng::Image`), plus
// decoding PNG and JPEG bytes into it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ew/core/result.hpp"

#include "eng/render/image.hpp"

namespace eng {

struct ImageDecodeSettings {
    bool srgb = true; // colour data; false for normal maps and other data images
    SamplerDesc sampler;
};

// Decodes PNG or JPEG bytes (the format is read from the bytes) into one RGBA8 level, rows
// top to bottom.
ew::Result<Image, std::string> decode_image(std::span<const std::uint8_t> bytes,
                                            const ImageDecodeSettings& settings = {});

} // namespace eng
