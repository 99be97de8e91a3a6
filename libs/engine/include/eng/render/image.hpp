#pragma once
// Texture data handed to the renderer: RGBA8 (or, for normal maps, RG8) texels of one or more
// layers, each with an optional caller-built mip chain. Formats and sampler settings are those of
// decoded images.

#include <cstdint>
#include <string>
#include <vector>

#include "eng/assets/image.hpp"
#include "ew/core/result.hpp"

namespace eng {

enum class TextureDimension : std::uint8_t { D2, D2Array };

// `data` holds, for each layer in order, that layer's mip chain: level 0 then every smaller
// level down to `mip_levels`, each level tightly packed rows of width × height RGBA8 texels,
// level sizes halving with a floor of 1.
struct TextureData {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t layers = 1;
    std::uint32_t mip_levels = 1;
    ImageFormat format = ImageFormat::Rgba8Srgb;
    TextureDimension dimension = TextureDimension::D2;
    ImageSampler sampler;
    std::vector<std::uint8_t> data;
    // Off: the renderer empties `data` once it has taken the pixels, for large images nothing
    // reads back (a second copy of a baked ground would cost hundreds of megabytes). Such an
    // image is changed by replacing it whole.
    bool keep_data_after_upload = true;
};

// A single-level 2-D texture of a decoded image.
TextureData texture_from_image(const Image& image);

// Number of bytes one layer's chain of `levels` mips occupies, at `bytes_per_texel`.
std::size_t mip_chain_bytes(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                            std::uint32_t bytes_per_texel = 4);

// Checks sizes, the level count and that `data` has exactly the bytes the description needs.
ew::Result<ew::Unit, std::string> validate_texture(const TextureData& texture);

// Writes an 8-bit RGBA image (level 0 of the first layer) as PNG.
ew::Result<ew::Unit, std::string> write_png(const std::string& path, std::uint32_t width,
                                            std::uint32_t height, const std::vector<std::uint8_t>& rgba);

} // namespace eng
