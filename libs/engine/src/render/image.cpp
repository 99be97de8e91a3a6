/*
 * Sizes, checks and saves pixel data held in memory. An image becomes a texture by copying its
 * fields, and validation compares the texture's byte count with the size worked out for its whole
 * mip chain, so both rest on the same size formula. Errors come back as text and nothing is
 * changed on failure.
 */
#include "eng/render/image.hpp"

#include <algorithm>

// Static linkage keeps this copy of the writer private to the renderer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {

// Sums one layer's levels, halving each side and stopping at 1: 4x2 with 3 levels of 4 bytes is (8
// + 2 + 1) * 4 = 44. `levels` must not exceed 32, as a wider shift is undefined.
std::size_t mip_chain_bytes(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                            std::uint32_t bytes_per_texel) {
    std::size_t total = 0;
    for (std::uint32_t l = 0; l < levels; ++l) {
        total +=
            static_cast<std::size_t>(std::max(width >> l, 1u)) * std::max(height >> l, 1u) * bytes_per_texel;
    }
    return total;
}

// Fields not set here keep the defaults of TextureData.
TextureData texture_from_image(const Image& image) {
    TextureData t;
    t.width = image.width;
    t.height = image.height;
    t.format = image.format;
    t.sampler = image.sampler;
    t.data = image.pixels;
    return t;
}

ew::Result<ew::Unit, std::string> validate_texture(const TextureData& image) {
    if (image.width == 0 || image.height == 0 || image.layers == 0)
        return ew::err(std::string("image has a zero size"));
    if (image.dimension == TextureDimension::D2 && image.layers != 1)
        return ew::err(std::string("a 2-D image has exactly one layer"));
    // One level per halving of the longer side down to 1: 5x3 gives 5, 2, 1, so 3.
    std::uint32_t max_levels = 1;
    for (std::uint32_t s = std::max(image.width, image.height); s > 1; s >>= 1)
        ++max_levels;
    if (image.mip_levels == 0 || image.mip_levels > max_levels)
        return ew::err(std::string("mip level count ") + std::to_string(image.mip_levels) +
                       " is out of range");
    const std::size_t expected =
        mip_chain_bytes(image.width, image.height, image.mip_levels, texel_bytes(image.format)) *
        image.layers;
    if (image.data.size() != expected)
        return ew::err(std::string("image data holds ") + std::to_string(image.data.size()) +
                       " bytes, expected " + std::to_string(expected));
    return ew::Unit{};
}

// Rows are tightly packed RGBA, so the stride is width * 4; surplus bytes at the end are ignored.
ew::Result<ew::Unit, std::string> write_png(const std::string& path, std::uint32_t width,
                                            std::uint32_t height, const std::vector<std::uint8_t>& rgba) {
    if (rgba.size() < static_cast<std::size_t>(width) * height * 4u || width == 0 || height == 0)
        return ew::err(std::string("not enough pixels for a PNG of that size"));
    if (stbi_write_png(path.c_str(), static_cast<int>(width), static_cast<int>(height), 4, rgba.data(),
                       static_cast<int>(width * 4)) == 0)
        return ew::err("could not write " + path);
    return ew::Unit{};
}

} // namespace eng
