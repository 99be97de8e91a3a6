#pragma once
// Images as the asset loaders produce them: the renderer's texture data (`eng::Image`), plus
// decoding PNG and JPEG bytes into it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ew/core/result.hpp"

#if __has_include("eng/render/image.hpp")
#include "eng/render/image.hpp"
#else
// Until the renderer's texture header is part of the tree, the same description lives here so
// the loaders and their tests build on their own.
namespace eng {

enum class TextureFormat : std::uint8_t { Rgba8Srgb, Rgba8Unorm };
enum class TextureDimension : std::uint8_t { D2, D2Array };
enum class AddressMode : std::uint8_t { ClampToEdge, Repeat, MirrorRepeat };
enum class FilterMode : std::uint8_t { Nearest, Linear };

struct SamplerDesc {
    AddressMode address_u = AddressMode::ClampToEdge;
    AddressMode address_v = AddressMode::ClampToEdge;
    AddressMode address_w = AddressMode::ClampToEdge;
    FilterMode mag_filter = FilterMode::Linear;
    FilterMode min_filter = FilterMode::Linear;
    FilterMode mipmap_filter = FilterMode::Linear;
    float lod_min = 0.0f;
    float lod_max = 32.0f;
    std::uint16_t anisotropy = 1;
};

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t layers = 1;
    std::uint32_t mip_levels = 1;
    TextureFormat format = TextureFormat::Rgba8Srgb;
    TextureDimension dimension = TextureDimension::D2;
    SamplerDesc sampler;
    std::vector<std::uint8_t> data;
};

} // namespace eng
#endif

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
