#pragma once
// Texture data handed to the renderer: RGBA8 pixels with an optional caller-built mip chain.

#include <cstdint>
#include <string>
#include <vector>

#include "ew/core/result.hpp"

namespace eng {

// Colour textures are sRGB-encoded; normal, roughness and other data maps are linear.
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
    std::uint16_t anisotropy = 1; // clamped to what the driver offers
};

// `data` holds, for each layer in order, that layer's mip chain: level 0 then every smaller
// level down to `mip_levels`, each level tightly packed rows of width × height RGBA8 texels,
// level sizes halving with a floor of 1.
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

// Number of bytes one layer's chain of `levels` mips occupies.
std::size_t mip_chain_bytes(std::uint32_t width, std::uint32_t height, std::uint32_t levels);

// Checks sizes, the level count and that `data` has exactly the bytes the description needs.
ew::Result<ew::Unit, std::string> validate_image(const Image& image);

// Writes an 8-bit RGBA image (level 0 of the first layer) as PNG.
ew::Result<ew::Unit, std::string> write_png(const std::string& path, std::uint32_t width,
                                            std::uint32_t height, const std::vector<std::uint8_t>& rgba);

} // namespace eng
