#pragma once
// Decoded images: 8-bit RGBA pixels with the colour space and sampling they are meant for.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ew/core/result.hpp"

namespace eng {

enum class ImageFormat : std::uint8_t {
    Rgba8Srgb,  // colour data (base colour, emissive, UI)
    Rgba8Unorm, // linear data (normal maps, metallic-roughness, masks)
    // Two linear bytes a texel, sampled as (r, g, 0, 1): a unit normal's x and y, whose z the
    // shader rebuilds, at half the memory. Texture data only: decoded images are RGBA8.
    Rg8Unorm,
};

// Bytes one texel of `format` takes.
constexpr std::uint32_t texel_bytes(ImageFormat format) {
    return format == ImageFormat::Rg8Unorm ? 2u : 4u;
}

enum class AddressMode : std::uint8_t { ClampToEdge, Repeat, MirrorRepeat };
enum class FilterMode : std::uint8_t { Nearest, Linear };

struct ImageSampler {
    AddressMode address_u = AddressMode::ClampToEdge;
    AddressMode address_v = AddressMode::ClampToEdge;
    AddressMode address_w = AddressMode::ClampToEdge;
    FilterMode mag_filter = FilterMode::Linear;
    FilterMode min_filter = FilterMode::Linear;
    FilterMode mipmap_filter = FilterMode::Linear;
    float anisotropy = 1.0f; // 1 = off
    float lod_min = 0.0f;
    float lod_max = 32.0f;
    friend bool operator==(const ImageSampler&, const ImageSampler&) = default;
};

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ImageFormat format = ImageFormat::Rgba8Srgb;
    std::vector<std::uint8_t> pixels; // width × height × 4 bytes, rows top to bottom
    ImageSampler sampler;
    // Off: the 3-D renderer empties `pixels` once it has made its texture, for images only
    // materials use (the UI reads its images from here). Such an image is changed by replacing
    // it whole.
    bool keep_pixels_after_upload = true;
};

struct ImageDecodeSettings {
    bool srgb = true;
    ImageSampler sampler;
};

// Decodes PNG or JPEG bytes (the format is read from the bytes) into RGBA8.
ew::Result<Image, std::string> decode_image(std::span<const std::uint8_t> bytes,
                                            const ImageDecodeSettings& settings = {});

} // namespace eng
